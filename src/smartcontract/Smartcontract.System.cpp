/*
 * Gives the system contracts their shared groundwork: a copy of the contract block being run, the
 * owner check, the writing of results and the undoing of failed steps. Results take their contract
 * ID from that copy, which lets a contract recognise its own records later.
 */
#include "Smartcontract.System.h"

#include "Lib.Types.h"
#include "Transaction.Utils.h"

TContractSystem::TContractSystem(const TContractsChain::TBlock& contractBlock, const TRequest& request,
                                 TBlockchain& blockchain)
    : TContract(request, blockchain), TokenContract(request, blockchain) {
  CopyRecord(ContractBlock, contractBlock);
}

void TContractSystem::RequireOwner() const {
  Require(IsOwner(ContractBlock.Data.OwnerID), "only contract owner can call this method");
}

int64_t TContractSystem::AddResult(int64_t accountID, const std::string& identity, const TResultData& data) {
  auto result = Blockchain.ContractsResultChain()->NewBlock();
  result.Data.ContractID = ContractBlock.ID;
  result.Data.AccountID = accountID;
  result.Data.Identity = TIdentity::Create(identity);
  result.Data.ResultData = data;
  return AppendBlock(Blockchain, *Blockchain.ContractsResultChain(), result, Request.TimeEvent);
}

std::string TContractSystem::RunUndoable(const std::function<void()>& steps) {
  Blockchain.Savepoint();
  try {
    steps();
  } catch (const Exception& e) {
    // Rolled back before the message is returned, so the caller can go on and write a result about
    // the failure.
    Blockchain.RollbackToSavepoint();
    return e.what();
  } catch (...) {
    Blockchain.RollbackToSavepoint();
    throw;
  }
  Blockchain.ReleaseSavepoint();
  return "";
}

std::pair<std::string, std::string> SplitIdentity(const std::string& params) {
  // Only the first separator splits; later ones stay in the second part.
  const size_t separator = params.find(kParamSeparator);
  Require(separator != std::string::npos, "invalid data");
  return {params.substr(0, separator), params.substr(separator + 1)};
}
