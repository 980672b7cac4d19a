#pragma once
// The base of the system contracts: the built-in services reached through a
// registered contract block ("#" and the block's ID) rather than by name. A
// system contract runs on the request that reached it, moves funds through a
// Token contract of its own on that request, and records each outcome as a
// block of the contract-result chain.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Blockchain.Contracts.h"
#include "Smartcontract.Token.h"
#include "Smartcontract.Types.h"

// The URIs of the system contracts (compared exactly, letter case included);
// the payment contract's is kPaymentsContractURI.
constexpr char kCoinGamesURI[] = "system://coin.games";
constexpr char kDiceGamesURI[] = "system://dice.games";
constexpr char kLotto649URI[] = "system://epic.lotto649";
constexpr char kDuziVidudEverURI[] = "system://epic.duzividudever";
constexpr char kDadorUzidURI[] = "system://epic.dadoruzid";
constexpr char kZorizOdurURI[] = "system://epic.zorizodur";
constexpr char kTreasuryURI[] = "system://treasury";
constexpr char kZuduzariduURI[] = "system://zuduzaridu";
// Contracts that merchants and marketplaces register for themselves.
constexpr char kPaymentContractsURIPrefix[] = "system://payments/";
constexpr char kMarketplacesURIPrefix[] = "system://marketplace/";

class TContractSystem : public TContract {
 public:
  // Copies `contractBlock`, the registered contract being run; `blockchain` is
  // borrowed and must outlive the contract.
  TContractSystem(const TContractsChain::TBlock& contractBlock, const TRequest& request,
                  TBlockchain& blockchain);

  TContractsChain::TBlock ContractBlock;
  // On the same request: Request.SenderID is the sender of the request that
  // started the work, also when another contract made this one.
  TContractToken TokenContract;

 protected:
  // ERequireException "only contract owner can call this method" unless the
  // sender owns the contract block.
  void RequireOwner() const;
  // Appends the result `data` of this contract about `accountID`, found by the
  // caller through `identity` (cut at 32 bytes), with its master entry; returns
  // the result block's ID. A result is never rewritten: a later change of an
  // outcome is a new result that names the earlier one.
  int64_t AddResult(int64_t accountID, const std::string& identity, const TResultData& data);
  // Runs `steps` in a savepoint of the request's chain transaction. When they
  // raise one of the system's exceptions their writes are undone (what the
  // request wrote before them stays) and its message is returned; "" when they
  // passed. Other exceptions pass on after the undo.
  std::string RunUndoable(const std::function<void()>& steps);
};

// The identity before the first parameter separator of `params` and the
// parameters after it; "invalid data" when there is no separator.
std::pair<std::string, std::string> SplitIdentity(const std::string& params);

// How the Contract contract makes the system contract of one registered block.
using TSystemContractClass = std::unique_ptr<TContractSystem> (*)(
    const TContractsChain::TBlock& contractBlock, const TRequest& request, TBlockchain& blockchain);

template <typename T>
std::unique_ptr<TContractSystem> NewSystemContract(const TContractsChain::TBlock& contractBlock,
                                                   const TRequest& request, TBlockchain& blockchain) {
  return std::make_unique<T>(contractBlock, request, blockchain);
}
