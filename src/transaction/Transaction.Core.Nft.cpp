// The builders of the "NFT" contract: new NFTs and items, burning, giving away,
// and the marketplace's bids, conditions, purchases and payments.

#include "Blockchain.Core.h"
#include "Blockchain.Nft.h"
#include "Crypto.Address.h"
#include "Lib.Text.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"
#include "Transaction.Types.Nft.h"
#include "Transaction.Utils.h"

namespace {

using TCondition = TNftCondition;

// Inclusive: a royalty of 98 is accepted, 98.5 is not.
constexpr long double kMaxAuthorRoyalty = 98;
// Flags of a new NFT.
constexpr uint8_t kFlagUnlockContent = 1;
// Each flag is a bit of its own, so that the flags can be joined with "|" in one byte; a further
// flag has to take an unused bit.
constexpr uint8_t kFlagAvailableMarket = 2;
constexpr uint8_t kFlagPromoFixed = 4;

// Returns the state by value, so a builder that keeps the result runs all its checks on one
// snapshot of the item.
TBlockDataNftItemState ItemState(TBlockchain& blockchain, int64_t itemID) {
  return blockchain.NftItemsStateChain()->Get(itemID).Data;
}

// Whether an item in condition `current` may move to `next` (any move from a
// code past the last condition).
bool ConditionMoveAllowed(TCondition current, TCondition next) {
  using enum TNftCondition;
  // Each case below lists the conditions that may follow the current one; `next` is captured, so a
  // case needs to name only its targets.
  const auto isAnyOf = [next](std::initializer_list<TCondition> allowed) {
    for (const TCondition c : allowed)
      if (c == next) return true;
    return false;
  };
  // A sale has to pass through every stage: an item that is AVAILABLE cannot go straight to SALE,
  // because SALE appears only in the list of APPROVED, which in turn follows only REQUEST.
  switch (current) {
    case CONDITION_CODE_NONE: return isAnyOf({CONDITION_CODE_AVAILABLE});
    case CONDITION_CODE_AVAILABLE: return isAnyOf({CONDITION_CODE_NONE, CONDITION_CODE_REQUEST});
    case CONDITION_CODE_REQUEST: return isAnyOf({CONDITION_CODE_APPROVED, CONDITION_CODE_REJECTED});
    case CONDITION_CODE_APPROVED:
      return isAnyOf(
          {CONDITION_CODE_REJECTED, CONDITION_CODE_SALE, CONDITION_CODE_SOLD, CONDITION_CODE_CANCELLED});
    case CONDITION_CODE_SALE: return isAnyOf({CONDITION_CODE_SOLD, CONDITION_CODE_CANCELLED});
    // A rejected, sold or cancelled deal is over, so the item may start a new round from any of
    // the three opening conditions.
    case CONDITION_CODE_REJECTED:
    case CONDITION_CODE_SOLD:
    case CONDITION_CODE_CANCELLED:
      return isAnyOf({CONDITION_CODE_NONE, CONDITION_CODE_AVAILABLE, CONDITION_CODE_REQUEST});
  }
  // The switch has no default, so a condition added to the enum ends up here and may move anywhere
  // until it gets a case of its own.
  return true;
}

// The bid that put the item in its current condition.
TBlockDataNftBid CurrentBid(TBlockchain& blockchain, const TBlockDataNftItemState& item) {
  // The item holds no bid ID itself: its last condition record does, and that leads to the bid. A
  // zero bid ID is not tested here; callers first make sure with RequireItemForSale that the item
  // is on sale.
  const int64_t bidID = blockchain.NftConditionsChain()->Get(item.LastConditionBlock).Data.BidID;
  return blockchain.NftBidsChain()->Get(bidID).Data;
}

// The purchase and payment checks of an item: on sale and not to its owner.
void RequireItemForSale(const TBlockDataNftItemState& item, int64_t accountTo) {
  // Run before RequireMarketBid, so that an item without a current sale is refused before its bid
  // is looked up.
  Require(item.OwnerID != accountTo, "pay owner");
  Require(item.ConditionCode == TCondition::CONDITION_CODE_SALE, "forbidden condition");
}

// The item's bid must be the market's, in `currency` (ASCII case ignored).
void RequireMarketBid(TBlockchain& blockchain, const TBlockDataNftItemState& item, int64_t marketOwnerID,
                      const std::string& currency) {
  const TBlockDataNftBid bid = CurrentBid(blockchain, item);
  // DealerID is an account ID, hence the comparison with the owner of the market contract and not
  // with the contract's own ID.
  Require(bid.DealerID == marketOwnerID, "foreign bid");
  Require(SameTextAscii(bid.Symbol.ToString(), currency), "different currencies");
}

}  // namespace

// A nonzero ID wins and the address is then ignored; the address is looked up only for ID 0. A
// result of 0 means that no account was found, which callers have to test for the receiver.
int64_t TTransactionCore::AccountOrAddress(int64_t accountID, const std::string& address) {
  if (accountID == 0) accountID = QueriesCore.Account().GetByAddress(address);
  return accountID;
}

TBytes TTransactionCore::GetRequestNftForge(
    int32_t accountID, const std::string& name, const std::string& description, const std::string& extraURI,
    const std::string& unlockContent, bool useUnlockContent, bool availableMarket, bool promoIsFixed,
    long double authorRoyalty, const std::vector<int64_t>& coauthorsAccounts,
    const std::vector<long double>& coauthorsRoyalty, uint64_t supply, const std::string& pairsKeys,
    int64_t dataFileID, int64_t promoFileID, int64_t coverFileID) {
  Require(!Trimmed(name).empty(), "empty name");
  // Written as two comparisons that must both hold, so a NaN royalty is refused too.
  Require(0 <= authorRoyalty && authorRoyalty <= kMaxAuthorRoyalty, "wrong author royalty");
  Require(dataFileID > 0, "wrong file");

  TDataNftForge payload;
  payload.Name = name;
  payload.Description = description;
  payload.DataURI = extraURI;
  payload.AuthorRoyalty = authorRoyalty;
  payload.Coauthors = TDataNftCoauthors::Init(coauthorsAccounts, coauthorsRoyalty);
  payload.DataFileID = dataFileID;
  payload.PromoFileID = promoFileID;
  payload.CoverFileID = coverFileID;
  // The content goes into the payload whatever useUnlockContent says; that argument only decides
  // the flag.
  payload.UnlockContent = unlockContent;
  // This is the limit against which GetRequestNftForgeItem later counts the items made.
  payload.TotalSupply = supply;
  payload.PairsKeys = pairsKeys;
  // With unlock content on, the market off and a fixed promo the byte becomes 1 | 0 | 4 = 5.
  payload.Flags = (useUnlockContent ? kFlagUnlockContent : 0) | (availableMarket ? kFlagAvailableMarket : 0) |
                  (promoIsFixed ? kFlagPromoFixed : 0);
  return Signed(NewRequest(accountID, "*", "NFT", "Forge", payload.Format()));
}

TBytes TTransactionCore::GetRequestNftForgeItem(int32_t accountID, int64_t nftID, uint64_t amount,
                                                const std::string& keyPairs) {
  Require(amount != 0, "invalid amount");
  const uint64_t totalSupply = Blockchain.NftChain()->Get(nftID).Data.TotalSupply;
  // The number of the last item serves as the count of items made. With a supply of 100 and 97
  // made, an amount of 3 passes and 4 is refused. The check also tests made <= totalSupply first,
  // since the unsigned subtraction would otherwise wrap to a huge remainder.
  const uint64_t made = Blockchain.NftStateChain()->Get(nftID).Data.LastItemNumber;
  // Compared without the sum, which could wrap past the largest number.
  Require(made <= totalSupply && amount <= totalSupply - made, "limited supply");

  TDataNftForgeItem payload;
  payload.NftID = nftID;
  payload.Amount = amount;
  payload.Pairs = keyPairs;
  return Signed(NewRequest(accountID, "*", "NFT", "ForgeItem", payload.Format()));
}

TBytes TTransactionCore::GetRequestNftBurn(int32_t accountID, int32_t itemID) {
  Require(itemID > 0, "wrong nft");
  // The ID is tested before this lookup, so that zero and negative IDs never reach the chain.
  Require(ItemState(Blockchain, itemID).OwnerID == accountID, "not owned");

  TDataNftBurn payload;
  payload.ItemID = itemID;
  return Signed(NewRequest(accountID, "*", "NFT", "Burn", payload.Format()));
}

TBytes TTransactionCore::GetRequestNftTransfer(int32_t accountID, int32_t itemID, int32_t toAccountID) {
  Require(itemID > 0, "wrong nft item");
  Require(toAccountID > 0, "wrong account");
  // One read serves both the ownership and the condition checks below.
  const TBlockDataNftItemState item = ItemState(Blockchain, itemID);
  Require(item.OwnerID == accountID, "not owned");
  Require(item.OwnerID != toAccountID, "owned");
  // An item that a marketplace asked for, approved or put on sale stays where it is.
  using enum TNftCondition;
  // The test lists the conditions that permit a transfer, so a code unknown here is refused,
  // whereas ConditionMoveAllowed lets an unknown current code move on.
  const TCondition c = item.ConditionCode;
  Require(c == CONDITION_CODE_NONE || c == CONDITION_CODE_AVAILABLE || c == CONDITION_CODE_REJECTED ||
              c == CONDITION_CODE_SOLD || c == CONDITION_CODE_CANCELLED,
          "condition forbidden");

  TDataNftTransfer payload;
  payload.ItemID = itemID;
  payload.ToAccountID = toAccountID;
  return Signed(NewRequest(accountID, "*", "NFT", "Transfer", payload.Format()));
}

TBytes TTransactionCore::GetRequestNftAddBid(int32_t accountID, int32_t itemID, int64_t number,
                                             const std::string& currency, long double priceMin,
                                             long double bonus, const std::string& auctionPeriod,
                                             const std::string& ref) {
  Require(itemID > 0, "wrong nft item");
  // The contract returned is not used; the call stands here for its check of the account.
  QueriesCore.Contracts().GetMarketContract(accountID, true);
  Require(ItemState(Blockchain, itemID).ConditionCode == TCondition::CONDITION_CODE_AVAILABLE,
          "condition forbidden");
  // Only receives the result of the lookup. Bid numbers are looked up per account, so two
  // marketplaces may both use number 7, but one of them cannot use it twice.
  TNftBidsChain::TBlock bid{};
  Require(!Blockchain.NftBidsChain()->TryGetByNumber(accountID, uint64_t(number), bid),
          "duplicate bid number");
  // The contract reads the price as the request writes it, with 10 decimals.
  Require(ParamToFloat(FloatToParam(10, priceMin), "wrong PriceMin") > 0, "wrong PriceMin");

  TDataNftBid payload;
  payload.ItemID = itemID;
  payload.Number = number;
  payload.Currency = currency;
  // A price such as 0.00000000001 is above zero but has no digit left at 10 decimals, so it was
  // refused above.
  payload.PriceMin = priceMin;
  payload.Bonus = bonus;
  payload.AuctionPeriod = auctionPeriod;
  payload.Ref = ref;
  return Signed(NewRequest(accountID, "*", "NFT", "AddBid", payload.Format()));
}

// Checks in three steps: the condition must change, the move must be allowed from the current
// condition, and the sender must have the role that the new condition calls for. The last step
// assumes the first two, so the switch looks only at the target.
TBytes TTransactionCore::GetRequestNftSetState(int32_t accountID, int64_t itemID, uint8_t stateCode) {
  const TBlockDataNftItemState item = ItemState(Blockchain, itemID);
  // The cast accepts any byte. For an item in a known condition, a code that names no condition is
  // refused by ConditionMoveAllowed, because none of its lists contains it.
  const TCondition next = TCondition(stateCode);
  Require(next != item.ConditionCode, "already nft condition");
  Require(ConditionMoveAllowed(item.ConditionCode, next), "forbidden condition");
  using enum TNftCondition;
  switch (next) {
    case CONDITION_CODE_NONE:
    case CONDITION_CODE_APPROVED:
    case CONDITION_CODE_REJECTED:
      // The owner withdraws the item or answers a marketplace's request.
      Require(item.OwnerID == accountID, "not owned");
      break;
    // A request needs the terms of a bid, so it is made through GetRequestNftAddBid. RaiseError
    // must not return here, or control would run on into the sale checks below.
    case CONDITION_CODE_REQUEST: RaiseError("send bid");
    case CONDITION_CODE_SALE:
    case CONDITION_CODE_SOLD:
    case CONDITION_CODE_CANCELLED: {
      // Only the marketplace that placed the bid moves the sale on.
      QueriesCore.Contracts().GetMarketContract(accountID, true);
      // Follows the same link as CurrentBid, but stops at the ID, so that 0 can be refused before
      // the bids chain is read.
      const int64_t bidID = Blockchain.NftConditionsChain()->Get(item.LastConditionBlock).Data.BidID;
      Require(bidID != 0, "invalid bid");
      // The marketplace sends this request itself, so the dealer is compared with the sender.
      Require(Blockchain.NftBidsChain()->Get(bidID).Data.DealerID == accountID, "invalid dealer");
      break;
    }
    default: break;
  }

  TDataNftState payload;
  payload.ItemID = itemID;
  payload.State = stateCode;
  return Signed(NewRequest(accountID, "*", "NFT", "SetCondition", payload.Format()));
}

TBytes TTransactionCore::GetRequestNftBuy(int32_t accountID, int32_t invoice, int64_t itemID,
                                          const std::string& addressTo, int64_t accountTo,
                                          const std::string& addressOwner, int64_t accountOwner,
                                          const std::string& currency, long double amount) {
  // Both parties are reduced to account IDs first, because the checks that follow compare IDs; the
  // same account could otherwise be given once by ID and once by address.
  accountTo = AccountOrAddress(accountTo, addressTo);
  Require(accountTo != 0, "unknown account to");
  accountOwner = AccountOrAddress(accountOwner, addressOwner);
  Require(accountOwner != accountTo, "owned account");
  // Used twice: its owner must be the dealer of the item's bid, and its ID goes into the payload.
  const Queries::TContract market = QueriesCore.Contracts().GetMarketContract(accountID, true);
  const TBlockDataNftItemState item = ItemState(Blockchain, itemID);
  RequireItemForSale(item, accountTo);
  // The seller must not be the marketplace's own account.
  Require(accountOwner != market.OwnerID, "market account");
  RequireMarketBid(Blockchain, item, market.OwnerID, currency);

  TDataNftBuy payload;
  // Drawn anew on each call, so two requests with equal arguments still get their own identities.
  payload.Identity = RandomIdString(kIdentityLength);
  payload.ContractID = int32_t(market.ID);
  payload.Invoice = invoice;
  payload.ItemID = int32_t(itemID);
  payload.ToClientID = int32_t(accountTo);
  payload.OwnerID = int32_t(accountOwner);
  payload.Currency = currency;
  payload.Amount = amount;
  return Signed(NewRequest(accountID, "*", "NFT", "Buy", payload.Format()));
}

// Shares the receiver, sale and bid checks with GetRequestNftBuy but takes no seller, and the item
// is optional.
TBytes TTransactionCore::GetRequestNftAddPayment(int32_t accountID, int32_t invoice, int64_t itemID,
                                                 const std::string& addressTo, int64_t accountTo,
                                                 const std::string& currency, long double amount) {
  accountTo = AccountOrAddress(accountTo, addressTo);
  Require(accountTo != 0, "unknown account to");
  const Queries::TContract market = QueriesCore.Contracts().GetMarketContract(accountID, true);
  // A payment that concerns no item needs no sale.
  if (itemID != 0) {
    // The currency is compared with a bid only in this branch; without an item there is no bid to
    // compare it with.
    const TBlockDataNftItemState item = ItemState(Blockchain, itemID);
    RequireItemForSale(item, accountTo);
    RequireMarketBid(Blockchain, item, market.OwnerID, currency);
  }

  TDataNftPayment payload;
  payload.Identity = RandomIdString(kIdentityLength);
  payload.ContractID = int32_t(market.ID);
  payload.Invoice = invoice;
  // Stays 0 for a payment that concerns no item.
  payload.ItemID = int32_t(itemID);
  payload.ToClientID = int32_t(accountTo);
  payload.Currency = currency;
  payload.Amount = amount;
  return Signed(NewRequest(accountID, "*", "NFT", "CreatePayment", payload.Format()));
}
