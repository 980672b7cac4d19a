#include "Blockchain.Master.h"

TBlockHash TMasterChain::GetLastBlockHash() { return LastBlock().GetHash(); }

void TMasterChain::CheckLastBlockHash(const TBlockHash& hash) {
  Require(hash == GetLastBlockHash(), "master-chain wrong hash");
}
