// The "NFT" contract: creation of NFTs and their items, change of owner, bids
// and the item conditions.

#include "Smartcontract.Nft.h"

#include <initializer_list>

#include "Blockchain.Account.h"
#include "Blockchain.Storage.h"
#include "Lib.Types.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.System.h"

namespace {

using enum TNftCondition;

// NFT creation fees go to the platform in this coin.
constexpr char kNftFeeSymbol[] = "NUBX";
// The items fee: this for the first item, one more for each further one.
constexpr long double kFirstItemFee = 10;
// The size fee is one coin per megabyte of the data file.
constexpr long double kBytesPerMegabyte = 1024.0L * 1024.0L;
// NFT flag: new items start AVAILABLE.
constexpr uint8_t kNftFlagAvailable = 2;

using TConditionSet = uint16_t;
// Packs condition codes into a bit mask, code n as bit n: codes 1 and 3 give 2 + 8 = 10. The mask
// has 16 bits, so a code of 16 or more would be lost in the cast.
constexpr TConditionSet Conditions(std::initializer_list<TNftCondition> codes) {
  TConditionSet set = 0;
  for (const TNftCondition code : codes) set |= TConditionSet(1u << uint8_t(code));
  return set;
}
// The range test comes first because shifting by the width of the promoted integer or more is
// undefined; a code beyond the mask simply counts as absent.
bool Contains(TConditionSet set, TNftCondition code) {
  return uint8_t(code) < 16 && (set >> uint8_t(code) & 1);
}

// An item held by a bid or a sale keeps its owner.
constexpr TConditionSet kOwnerChangeable =
    Conditions({CONDITION_CODE_NONE, CONDITION_CODE_AVAILABLE, CONDITION_CODE_REJECTED, CONDITION_CODE_SOLD,
                CONDITION_CODE_CANCELLED});

// Who may make a transition. SetCondition matches Owner against the item's current owner and
// Dealer against the account that placed the bid.
enum class TSetter { Anyone, Owner, Dealer };

// One row of the condition table: the target code, the current codes it may be reached from, and
// who may set it.
struct TTransition {
  TNftCondition Code;  // the new one
  TConditionSet From;
  TSetter Setter;
};

// REQUEST is reached only through a bid and SOLD only through a settled sale,
// so no request sets them.
constexpr TTransition kTransitions[] = {
    {CONDITION_CODE_NONE,
     Conditions(
         {CONDITION_CODE_AVAILABLE, CONDITION_CODE_REQUEST, CONDITION_CODE_APPROVED, CONDITION_CODE_SOLD}),
     TSetter::Owner},
    {CONDITION_CODE_AVAILABLE,
     Conditions({CONDITION_CODE_NONE, CONDITION_CODE_REJECTED, CONDITION_CODE_CANCELLED}), TSetter::Anyone},
    {CONDITION_CODE_APPROVED, Conditions({CONDITION_CODE_REQUEST}), TSetter::Owner},
    {CONDITION_CODE_REJECTED, Conditions({CONDITION_CODE_REQUEST, CONDITION_CODE_APPROVED}), TSetter::Owner},
    {CONDITION_CODE_SALE, Conditions({CONDITION_CODE_APPROVED}), TSetter::Dealer},
    {CONDITION_CODE_CANCELLED, Conditions({CONDITION_CODE_APPROVED, CONDITION_CODE_SALE}), TSetter::Dealer},
};

// Each target code has one row in the table, so the first match decides. REQUEST to APPROVED finds
// its row, while REQUEST to SALE gives null because SALE is entered from APPROVED alone. The
// result points into the static table and is not to be freed.
const TTransition* FindTransition(TNftCondition from, TNftCondition to) {
  for (const TTransition& transition : kTransitions)
    if (transition.Code == to && Contains(transition.From, from)) return &transition;
  return nullptr;
}

}  // namespace

// The token contract gets the same request and blockchain, so the fee transfers in Forge belong to
// the request being handled.
TContractNft::TContractNft(const TRequest& request, TBlockchain& blockchain)
    : TContract(request, blockchain), TokenContract(request, blockchain) {}

// The signature is required ahead of the dispatch, so no branch has to ask for it. Burn calls
// ChangeOwner directly with owner 0, a value that Transfer refuses.
void TContractNft::DoTransaction() {
  RequireSigned();
  const std::string& method = Request.Method;
  const std::string& params = Request.Params;
  if (method == "Forge")
    Forge(TDataNftForge::Parse(params));
  else if (method == "ForgeItem")
    ForgeItem(TDataNftForgeItem::Parse(params));
  else if (method == "Burn")
    ChangeOwner(TDataNftBurn::Parse(params).ItemID, 0);
  else if (method == "Transfer")
    Transfer(TDataNftTransfer::Parse(params));
  else if (method == "AddBid")
    AddBid(TDataNftBid::Parse(params));
  else if (method == "SetCondition")
    SetCondition(TDataNftState::Parse(params));
  else if (method == "CreatePayment")
    CreatePayment(TDataNftPayment::Parse(params));
  else if (method == "Buy")
    Buy(TDataNftBuy::Parse(params));
  else
    RaiseUnknownCall(method);
}

void TContractNft::Forge(const TDataNftForge& data) {
  Require(!data.Name.empty(), "name is empty");
  Require(data.TotalSupply != 0, "invalid supply");
  TFilesChain& files = *Blockchain.FilesChain();
  if (data.PromoFileID != 0) Require(files.Exists(data.PromoFileID), "NFT preview file not exists");
  if (data.CoverFileID != 0) Require(files.Exists(data.CoverFileID), "NFT cover file not exists");
  TFilesChain::TBlock file;
  Require(files.TryGet(data.DataFileID, file), "NFT data file not exists");
  Require(IsOwner(file.Data.OwnerID), "NFT data file owner should be same as NFT creator");
  Require(Blockchain.NftChain()->CheckAlreadyUsedDataFile(data.DataFileID));

  // Two separate fees are charged. A supply of 5 costs 10 + 4 = 14 coins, and a data file of
  // 2621440 bytes adds 2.5.
  TokenContract.Transfer(Request.SenderID, kPlatformFeeAccountID, kNftFeeSymbol,
                         kFirstItemFee + (long double)(data.TotalSupply - 1));
  TokenContract.Transfer(Request.SenderID, kPlatformFeeAccountID, kNftFeeSymbol,
                         (long double)file.Data.FileSize / kBytesPerMegabyte);

  TNftCoauthorsChain& coauthors = *Blockchain.NftCoAuthorsChain();
  // Builds a linked list from the tail: each block points at the one written before it, and the
  // first at 0. If two co-authors land in blocks 7 and 8, then 8 points to 7 and the NFT stores 8
  // as the head. The list must therefore be written before the NFT.
  int64_t lastCoauthor = 0;
  for (const TDataNftCoauthor& coauthor : data.Coauthors.Coauthors) {
    auto block = coauthors.NewBlock();
    block.Data.CoauthorID = coauthor.AccountID;
    block.Data.CoauthorType = TNftCoauthorType::COAUTHOR_AGENT;
    block.Data.CoauthorRoyalty = ResultAmount(coauthor.Royalty);
    block.Data.NextBlock = lastCoauthor;
    lastCoauthor = AppendBlock(Blockchain, coauthors, block, Request.TimeEvent);
  }

  auto nft = Blockchain.NftChain()->NewBlock();
  nft.Data.AuthorID = Request.SenderID;
  nft.Data.Name = TString<32>::Create(data.Name);
  nft.Data.Description = TString<60>::Create(data.Description);
  nft.Data.DataFileID = data.DataFileID;
  nft.Data.PromoFileID = data.PromoFileID;
  nft.Data.CoverFileID = data.CoverFileID;
  nft.Data.DataURI = TAnsiString<40>::Create(data.DataURI);
  nft.Data.Coauthors = lastCoauthor;
  nft.Data.PairsKeys = TAnsiString<100>::Create(data.PairsKeys);
  nft.Data.AuthorRoyalty = ResultAmount(data.AuthorRoyalty);
  nft.Data.TotalSupply = data.TotalSupply;
  nft.Data.Flags = data.Flags;
  AppendBlock(Blockchain, *Blockchain.NftChain(), nft, Request.TimeEvent);

  auto state = Blockchain.NftStateChain()->NewBlock();
  state.Status = 1;
  // An NFT with a supply of 1 gets its only item at once; larger supplies are filled through
  // ForgeItem. AddItem changes the state in memory, so it has to run before the state is added.
  if (data.TotalSupply == 1) AddItem(nft, state, "");
  Blockchain.NftStateChain()->Add(state);
}

// The supply is tested again for each item. With a supply of 10 and 8 items made, an amount of 3
// creates numbers 9 and 10 and is refused on the third pass. An amount of 0 creates nothing.
void TContractNft::ForgeItem(const TDataNftForgeItem& data) {
  TNftChain::TBlock nft;
  Require(data.NftID > 0 && Blockchain.NftChain()->TryGet(data.NftID, nft), "wrong nft");
  Require(IsOwner(nft.Data.AuthorID), "not owned");
  auto state = Blockchain.NftStateChain()->Get(data.NftID);
  for (uint64_t k = 0; k < data.Amount; ++k) {
    Require(state.Data.LastItemNumber < nft.Data.TotalSupply, "limited supply");
    AddItem(nft, state, data.Pairs);
    Blockchain.NftStateChain()->Update(data.NftID, state);
  }
}

// Appends the item and its state, but only changes `nftState` in memory: the caller must store it,
// with Add in Forge and Update in ForgeItem. Numbers run from the last one plus 1, and FromBlock
// links to the NFT's previous item.
void TContractNft::AddItem(const TNftChain::TBlock& nft, TNftStateChain::TBlock& nftState,
                           const std::string& pairs) {
  auto block = Blockchain.NftItemsChain()->NewBlock();
  block.Data.NftID = nft.ID;
  block.Data.ItemNumber = nftState.Data.LastItemNumber + 1;
  block.Data.PairsData = TAnsiString<150>::Create(pairs);
  block.Data.FromBlock = nftState.Data.LastItemBlock;
  AppendBlock(Blockchain, *Blockchain.NftItemsChain(), block, Request.TimeEvent);

  TItem item;
  item.ID = block.ID;
  item.State = Blockchain.NftItemsStateChain()->NewBlock();
  item.State.Status = 1;
  AddCondition(item,
               (nft.Data.Flags & kNftFlagAvailable) != 0 ? CONDITION_CODE_AVAILABLE : CONDITION_CODE_NONE, 0);
  AddOwner(item, Request.SenderID);
  // Added after the condition and the owner, since both calls fill fields of this state. The item
  // chain and the state chain must grow together, because LoadItem reads both with the same index.
  Blockchain.NftItemsStateChain()->Add(item.State);

  nftState.Data.LastItemBlock = block.ID;
  nftState.Data.LastItemNumber = block.Data.ItemNumber;
}

// Returns a working copy with the latest condition block. Changes to its state reach the chain
// only through WriteState.
TContractNft::TItem TContractNft::LoadItem(int64_t itemID) {
  Require(itemID > 0 && Blockchain.NftItemsChain()->Exists(itemID), "wrong nft item");
  TItem item;
  item.ID = itemID;
  item.State = Blockchain.NftItemsStateChain()->Get(itemID);
  item.Condition = Blockchain.NftConditionsChain()->Get(item.State.Data.LastConditionBlock);
  return item;
}

// Callers must store the item's state afterwards, as only the condition block is written here.
void TContractNft::AddCondition(TItem& item, TNftCondition code, int64_t bidID) {
  auto block = Blockchain.NftConditionsChain()->NewBlock();
  block.Data.ItemID = item.ID;
  block.Data.BidID = bidID;
  block.Data.Code = code;
  // Taken before LastConditionBlock is overwritten below. This link is how CreatePayment gets from
  // a SALE condition back to the approval it followed.
  block.Data.FromBlock = item.State.Data.LastConditionBlock;
  AppendBlock(Blockchain, *Blockchain.NftConditionsChain(), block, Request.TimeEvent);
  item.Condition = block;
  item.State.Data.LastConditionBlock = block.ID;
  item.State.Data.ConditionCode = code;
}

// Works like AddCondition for the ownership history and leaves storing the state to the caller.
// The owner is kept both in the new block and in the state, and the two must stay equal.
void TContractNft::AddOwner(TItem& item, int64_t ownerID) {
  auto block = Blockchain.NftOwnerChain()->NewBlock();
  block.Data.ItemID = item.ID;
  block.Data.OwnerID = ownerID;
  block.Data.FromBlock = item.State.Data.LastOwnerBlock;
  AppendBlock(Blockchain, *Blockchain.NftOwnerChain(), block, Request.TimeEvent);
  item.State.Data.LastOwnerBlock = block.ID;
  item.State.Data.OwnerID = ownerID;
}

// Replaces a state that already exists; a new item's state goes in through Add in AddItem.
void TContractNft::WriteState(const TItem& item) {
  Blockchain.NftItemsStateChain()->Update(item.ID, item.State);
}

void TContractNft::Transfer(const TDataNftTransfer& data) {
  // An owner of 0 is how Burn marks an item, so a transfer must name a real account.
  Require(data.ToAccountID != 0, "account not defined");
  Require(Blockchain.AccountChain()->Exists(data.ToAccountID), "unknown account");
  ChangeOwner(data.ItemID, data.ToAccountID);
}

// Shared by Transfer and Burn. The sender is checked against the last owner block, before AddOwner
// replaces it.
void TContractNft::ChangeOwner(int64_t itemID, int64_t newOwner) {
  TItem item = LoadItem(itemID);
  const TNftCondition condition = item.State.Data.ConditionCode;
  Require(Contains(kOwnerChangeable, condition), "condition forbidden");
  Require(IsOwner(Blockchain.NftOwnerChain()->Get(item.State.Data.LastOwnerBlock).Data.OwnerID), "not owned");
  AddOwner(item, newOwner);
  // A new owner starts with an item that is not on offer and has no bid attached. An item already
  // at NONE gets no further condition block.
  if (condition != CONDITION_CODE_NONE) AddCondition(item, CONDITION_CODE_NONE, 0);
  WriteState(item);
}

// Only an AVAILABLE item takes a bid, and the bid moves it to REQUEST, so a second bid is refused
// until the item is AVAILABLE again, for example after a rejection.
void TContractNft::AddBid(const TDataNftBid& data) {
  TItem item = LoadItem(data.ItemID);
  Require(item.State.Data.ConditionCode == CONDITION_CODE_AVAILABLE, "condition forbidden");
  auto bid = Blockchain.NftBidsChain()->NewBlock();
  bid.Data.ItemID = item.ID;
  bid.Data.DealerID = Request.SenderID;
  bid.Data.BidNumber = uint64_t(data.Number);
  bid.Data.Symbol = TAnsiString<6>::Create(data.Currency);
  bid.Data.MinPrice = ResultAmount(data.PriceMin);
  // A percentage on top of the base price, not a part of it: with a bonus of 10, DoPaid splits a
  // price of 110 into a base of 100 and 10 for the dealer.
  bid.Data.DealerBonus = ResultAmount(data.Bonus);
  bid.Data.AuctionStart = data.AuctionStart;
  bid.Data.AuctionPeriod = TAnsiString<10>::Create(data.AuctionPeriod);
  bid.Data.Ref = TAnsiString<101>::Create(data.Ref);
  AppendBlock(Blockchain, *Blockchain.NftBidsChain(), bid, Request.TimeEvent);
  // The bid is appended first because the condition records its index, the only link from the item
  // to its bid.
  AddCondition(item, CONDITION_CODE_REQUEST, bid.ID);
  WriteState(item);
}

void TContractNft::SetCondition(const TDataNftState& data) {
  TItem item = LoadItem(data.ItemID);
  const TNftCondition current = item.State.Data.ConditionCode;
  // The number comes straight from the request. A value that names no condition matches no table
  // row and ends as "wrong condition".
  const TNftCondition wanted = TNftCondition(data.State);
  Require(wanted != current, "already set condition");
  const TTransition* transition = FindTransition(current, wanted);
  Require(transition != nullptr, "wrong condition");
  if (transition->Setter == TSetter::Owner) {
    Require(IsOwner(item.State.Data.OwnerID), "not owned");
  } else if (transition->Setter == TSetter::Dealer) {
    // The dealer is found through the bid recorded in the current condition, so that index has to
    // survive from REQUEST to SALE.
    TNftBidsChain::TBlock bid;
    Require(Blockchain.NftBidsChain()->TryGet(item.Condition.Data.BidID, bid) && IsOwner(bid.Data.DealerID),
            "not dealer owned");
  }
  // A bid ends when the item leaves the market or is offered again.
  const bool keepsBid = wanted != CONDITION_CODE_NONE && wanted != CONDITION_CODE_AVAILABLE;
  // Carrying the bid forward lets RequireSale and DoPaid read the dealer, currency and minimum
  // price from the SALE condition.
  AddCondition(item, wanted, keepsBid ? item.Condition.Data.BidID : 0);
  WriteState(item);
}
