/*
 * Instantiates the chain templates for the account blocks and finds an account's public key in two
 * steps, from its state to the key record that names.
 */
#include "Blockchain.Account.h"

#include "Blockchain.Core.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockAccount);
ZT_INSTANTIATE_DATA_CHAIN(TBlockDetailAccount);
ZT_INSTANTIATE_DATA_CHAIN(TBlockKeyAccount);
ZT_INSTANTIATE_DATA_CHAIN(TBlockAddressAccount);
ZT_INSTANTIATE_SPARSE_DATA_CHAIN(TBlockSignInto);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockStateAccount);

TBytes RegisteredPublicKey(TBlockchain& blockchain, int64_t accountID) {
  const int64_t lastKey = blockchain.StateAccountChain()->Get(accountID).Data.LastKey;
  // With LastKey 0 the caller gets empty bytes.
  if (lastKey == 0) return {};
  return blockchain.KeysAccountChain()->Get(lastKey).Data.PublicKey.ToBytes();
}
