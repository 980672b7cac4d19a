#pragma once
// The "NFT" contract: non-fungible tokens with numbered items, co-authors and
// royalties, and the market life of each item: its owner makes it available, a
// marketplace's owner (the dealer) bids, the owner approves, the dealer puts it
// on sale, and a paid invoice of the marketplace settles the sale with every
// share and hands the item to its buyer.
//
// A failure raises before or between appends; the caller's rollback (or, inside
// a payment, the payment contract's undo) removes what was written.

#include <cstdint>
#include <string>

#include "Blockchain.Contracts.h"
#include "Blockchain.Nft.h"
#include "Smartcontract.Token.h"
#include "Smartcontract.Types.h"
#include "Transaction.Types.Nft.h"

class TContractNft : public TContract {
 public:
  TContractNft(const TRequest& request, TBlockchain& blockchain);

  // One of the eight methods, after requiring a valid signature.
  void DoTransaction() override;

  // Raises when the item of condition block `link` is no longer for sale
  // through it: "forbidden condition" (a plain error when `link` is neither an
  // approval nor a sale), "condition changed".
  void CheckOpened(int64_t link);
  // Settles a paid invoice of `amount` `currency` (`paymentID`) for the sale of
  // condition `link`: the shares to co-authors, author, platform, marketplace
  // and owner, and the item to its buyer in SOLD. True when settled here; false
  // for an invoice on an approval, whose amount the marketplace's owner receives.
  bool DoPaid(int64_t payer, int64_t paymentID, const std::string& currency, int64_t link,
              long double amount);

  // On the same request: fees and shares move from its sender's holdings.
  TContractToken TokenContract;

 private:
  // An item with its state and its newest condition.
  struct TItem {
    int64_t ID = 0;
    TNftItemsStateChain::TBlock State;
    TNftConditionsChain::TBlock Condition;
  };

  void Forge(const TDataNftForge& data);
  // Only the NFT's author forges its items ("not owned").
  void ForgeItem(const TDataNftForgeItem& data);
  void Transfer(const TDataNftTransfer& data);
  // Moves an item that no sale holds to `newOwner` (0 burns it), back in NONE.
  void ChangeOwner(int64_t itemID, int64_t newOwner);
  void AddBid(const TDataNftBid& data);
  void SetCondition(const TDataNftState& data);
  void CreatePayment(const TDataNftPayment& data);
  void Buy(const TDataNftBuy& data);

  // Appends the next item of `nft`, owned by the sender, with its state;
  // `nftState` gets the new item (the caller writes it).
  void AddItem(const TNftChain::TBlock& nft, TNftStateChain::TBlock& nftState, const std::string& pairs);
  // Item `itemID`; "wrong nft item" when there is none.
  TItem LoadItem(int64_t itemID);
  // Append a condition (an owner) block after the item's newest and make it the
  // newest in `item`'s state, which the caller writes (WriteState).
  void AddCondition(TItem& item, TNftCondition code, int64_t bidID);
  void AddOwner(TItem& item, int64_t ownerID);
  void WriteState(const TItem& item);
  // The item that condition `link` offers, while the offer holds: an approval
  // (`approval` set) whose sale is the item's newest condition, or a sale that
  // is. "forbidden condition" (a plain error for any other code), "condition changed".
  TItem LoadOffered(int64_t link, bool& approval);
  // The marketplace contract `contractID` of the sender ("invalid contract
  // owner", "invalid market contract").
  TContractsChain::TBlock RequireMarket(int64_t contractID);
  // The bid of `item`, which must be on sale to someone else than `toClientID`
  // by `dealerID` in `currency`.
  TNftBidsChain::TBlock RequireSale(const TItem& item, int64_t toClientID, int64_t dealerID,
                                    const std::string& currency);
};
