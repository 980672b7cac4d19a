/*
 * Instantiates the token balance chains and implements their lookups, which scan linearly, and the
 * rewrite of a holding's balance.
 */
#include "Blockchain.Token.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockOwnedToken);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockStateToken);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockLockedToken);

bool TOwnedTokenChain::GetTokenByAccount(int32_t accountID, int32_t icoID, TBlock& block) {
  // Block 0 has owner 0, so account 0 could only ever find it.
  if (accountID == 0) return false;
  for (const TBlock& found : *this) {
    if (found.Data.Owned(accountID, icoID)) {
      // The caller's block is written only on a match, so a failed search leaves it as it was.
      CopyRecord(block, found);
      return true;
    }
  }
  return false;
}

bool TOwnedTokenChain::GetTokenByAddress(const std::string& address, TBlock& block) {
  if (address.empty()) return false;
  const TAddress key = TAddress::Create(address);
  for (const TBlock& found : *this) {
    if (found.Data.Address == key) {
      CopyRecord(block, found);
      return true;
    }
  }
  return false;
}

void TStateTokenChain::UpdateBalance(TBlock& block, TAmount amount, int64_t lastBlock, TDirect direct) {
  if (block.ID == 0) return;
  // Replaces the old balance instead of adding to it, so the caller passes the balance after the
  // transfer.
  block.Data.Amount = amount;
  block.Data.LastBlock = lastBlock;
  block.Data.Direct = direct;
  Update(block.ID, block);
}

TAmount TLockedTokenChain::LockedAmount(int64_t tokenID) {
  TAmount result = 0;
  // A holding may have several locks, so the scan goes on past a match; with none the sum stays 0.
  for (const TBlock& block : *this)
    if (block.Data.TokenID == tokenID) result = TAmountHelper::SafeAdd(result, block.Data.Amount);
  return result;
}
