/*
 * Compiles the chain templates of the three contract blocks and answers lookups with the first
 * block that matches, setting the output argument only on a match.
 */
#include "Blockchain.Contracts.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockContract);
ZT_INSTANTIATE_SPARSE_DATA_CHAIN(TBlockContractResult);
ZT_INSTANTIATE_DATA_CHAIN(TBlockContractAgent);

TBoolean TContractsChain::GetByURI(const std::string& uri, TBlock& contract) {
  // Block 0 holds an empty URI, so the empty text would name the initial block.
  if (!uri.empty()) {
    if (const auto found = FindFirst([&](const TBlock& b) { return b.Data.URI.ToString() == uri; })) {
      CopyRecord(contract, *found);
      return TBoolean::Create(true);
    }
  }
  return TBoolean::Create(false, "unknown contract \"" + uri + "\"");
}

// The earliest block wins: if contract 4 has a block with agent 7 and a later one with agent 9,
// the answer stays 7.
TBoolean TContractsAgentsChain::GetByContract(int64_t contractID, int64_t& agent) {
  const auto found = FindFirst([&](const TBlock& b) { return b.Data.ContractID == contractID; });
  if (!found) return TBoolean::Create(false, "no agent");
  agent = found->Data.AgentID;
  return TBoolean::Create(true);
}

// Selects by the same test as GetByContract, so fee and agent come from the same block.
TBoolean TContractsAgentsChain::GetFee(int64_t contractID, uint32_t& fee) {
  const auto found = FindFirst([&](const TBlock& b) { return b.Data.ContractID == contractID; });
  if (!found) return TBoolean::Create(false, "no fee");
  fee = found->Data.Fee;
  return TBoolean::Create(true);
}
