/*
 * Instantiates the sparse chain template for master entries and checks a given hash against the
 * newest entry's.
 */
#include "Blockchain.Master.h"

ZT_INSTANTIATE_SPARSE_DATA_CHAIN(TBlockMaster);

TBlockHash TMasterChain::GetLastBlockHash() { return LastBlock().GetHash(); }

void TMasterChain::CheckLastBlockHash(const TBlockHash& hash) {
  Require(hash == GetLastBlockHash(), "master-chain wrong hash");
}
