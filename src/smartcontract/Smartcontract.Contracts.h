#pragma once
// The "Contract" contract, registered also as "#": the register of contracts
// on chain and the only way into the system contracts. A request to "#" and a
// contract's ID runs the system contract that the contract block's URI names,
// on the contract block and the request itself.
//
// The URIs of the system contracts are reserved to the administrator (account
// 1): anyone else registering one would own a game or the treasury.

#include <string>

#include "Smartcontract.System.h"
#include "Transaction.Types.Storage.h"

// Adds a system contract class for `uri`; a URI may be registered once, a
// second time (or one of the built-in URIs) raises EAssertionFailed. Registered
// URIs are reserved like the built-in ones. Before the first request only.
void RegisterSystemContract(const std::string& uri, TSystemContractClass contractClass);
// Whether `uri` names a system contract, whether or not its class is present.
bool IsSystemContractURI(const std::string& uri);

class TContractContracts : public TContract {
 public:
  using TContract::TContract;

  // A "#" call, "AddContract" or "AddContractOwner", after requiring a valid
  // signature.
  void DoTransaction() override;

 private:
  // Runs the system contract named by the number after "#": "indefinite
  // contract" for none or 0; the plain errors "unknown contract <ID>" for an ID
  // the chain does not hold and "not implemented contract <URI>" for a URI with
  // no class.
  void RunSystemContract();
  void AddContract(const TDataContract& data);
  void AddContractOwner(const TDataContractOwner& data);
  // Appends the contract block of `ownerID`; "duplicate source" when a contract
  // has the URI already.
  void AppendContract(int64_t ownerID, const std::string& name, const std::string& uri,
                      const std::string& sourceHash);
};
