#include "Smartcontract.System.h"

#include "Lib.Types.h"

TContractSystem::TContractSystem(const TContractsChain::TBlock& contractBlock, const TRequest& request,
                                 TBlockchain& blockchain)
    : TContract(request, blockchain), TokenContract(request, blockchain) {
  CopyRecord(ContractBlock, contractBlock);
}

void TContractSystem::RequireOwner() const {
  Require(Request.SenderID == ContractBlock.Data.OwnerID, "only contract owner can call this method");
}

int64_t TContractSystem::AddResult(int64_t accountID, const std::string& identity, const TResultData& data) {
  auto result = Blockchain.ContractsResultChain()->NewBlock();
  result.Data.ContractID = ContractBlock.ID;
  result.Data.AccountID = accountID;
  result.Data.Identity = TIdentity::Create(identity);
  result.Data.ResultData = data;
  return AppendBlock(Blockchain, *Blockchain.ContractsResultChain(), result, Request.TimeEvent);
}
