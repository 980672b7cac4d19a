/*
 * Runs system contracts and registers new contracts, after requiring a signature. A contract name
 * starting with '#' carries the number of a contract block, whose URI selects a class from the
 * registry, and an object of that class then handles the request. Other names lead to the two
 * registering methods, which both cut the URI to its stored form and write through AppendContract.
 * The registry is one table for the whole process, used both to find a class and to reserve its
 * URI for the administrator.
 */
#include "Smartcontract.Contracts.h"

#include <map>

#include "Lib.Types.h"
#include "Smartcontract.Contracts.Payments.h"
#include "Smartcontract.System.Coin.h"
#include "Smartcontract.System.DadorUzid.h"
#include "Smartcontract.System.Dice.h"
#include "Smartcontract.System.DuziVidudEver.h"
#include "Smartcontract.System.Lotto.h"
#include "Smartcontract.System.Payment.h"
#include "Smartcontract.System.Treasury.h"
#include "Smartcontract.System.ZorizOdur.h"
#include "Smartcontract.System.Zuduzaridu.h"
#include "Transaction.Utils.h"

namespace {

using TSystemRegistry = std::map<std::string, TSystemContractClass>;

// Every system contract URI with its class.
TSystemRegistry& SystemRegistry() {
  // Built once, on the first call; later calls return the same map, so entries added by
  // RegisterSystemContract stay.
  static TSystemRegistry registry{
      {kCoinGamesURI, NewSystemContract<TContractSystemCoin>},
      {kDiceGamesURI, NewSystemContract<TContractSystemDice>},
      {kPaymentsContractURI, NewSystemContract<TContractSystemPayment>},
      {kLotto649URI, NewSystemContract<TContractSystemLotto>},
      {kDuziVidudEverURI, NewSystemContract<TContractSystemDuziVidudEver>},
      {kDadorUzidURI, NewSystemContract<TContractSystemDadorUzid>},
      {kZorizOdurURI, NewSystemContract<TContractSystemZorizOdur>},
      {kTreasuryURI, NewSystemContract<TContractSystemTreasury>},
      {kZuduzariduURI, NewSystemContract<TContractSystemZuduzaridu>},
  };
  return registry;
}

// The URI as the contract block keeps it: cut at its size, read up to a zero.
std::string StoredURI(const std::string& uri) { return TString<101>::Create(uri).ToString(); }

}  // namespace

void RegisterSystemContract(const std::string& uri, TSystemContractClass contractClass) {
  // emplace does not overwrite, so on a repeated URI the class registered first stays in place and
  // the call throws.
  if (!SystemRegistry().emplace(uri, contractClass).second)
    throw EAssertionFailed("system contract registered twice: " + uri);
}

bool IsSystemContractURI(const std::string& uri) { return SystemRegistry().contains(uri); }

void TContractContracts::DoTransaction() {
  RequireSigned();
  // Tested before the method name: a request to "#12" with method "AddContract" goes to contract
  // 12 and registers nothing here.
  if (Request.Contract.starts_with('#'))
    RunSystemContract();
  else if (Request.Method == "AddContract")
    AddContract(TDataContract::Parse(Request.Params));
  else if (Request.Method == "AddContractOwner")
    AddContractOwner(TDataContractOwner::Parse(Request.Params));
  else
    RaiseUnknownCall(Request.Method);
}

void TContractContracts::RunSystemContract() {
  int64_t contractID = 0;
  // "#12" gives 12. A number that does not parse becomes 0 and fails with the same message as
  // "#0".
  if (!TryParamToInt64(std::string_view(Request.Contract).substr(1), contractID)) contractID = 0;
  Require(contractID != 0, "indefinite contract");
  TContractsChain::TBlock contract;
  if (!Blockchain.ContractsChain()->TryGet(contractID, contract))
    RaiseError("unknown contract " + std::to_string(contractID));

  const std::string uri = contract.Data.URI.ToString();
  const auto found = SystemRegistry().find(uri);
  // A contract block may carry a URI that has no class, since AddContract also accepts URIs
  // outside the registry.
  if (found == SystemRegistry().end()) RaiseError("not implemented contract " + uri);
  const std::unique_ptr<TContractSystem> system = found->second(contract, Request, Blockchain);
  // The signature was checked on this object, so the result and both keys are copied to the new
  // one before it runs; without that it would keep its own initial values.
  system->ValidSigned = ValidSigned;
  system->AccountPublicKey = AccountPublicKey;
  system->RequestPublicKey = RequestPublicKey;
  system->DoTransaction();
}

// Besides the administrator and the fee account, which pay nothing, a sender pays 50 NUBX when the
// stored URI starts with the payment contracts' prefix. Other URIs cost nothing here.
void TContractContracts::AddContract(const TDataContract& data) {
  const std::string uri = StoredURI(data.URI);
  // Checks the stored form, the same text RunSystemContract later looks up, so a long URI that is
  // cut to a reserved one counts as reserved.
  Require(!IsSystemContractURI(uri) || Request.SenderID == kAdministratorID, "forbidden sender");
  AppendContract(Request.SenderID, data.Name, uri, data.SourceHash);
  // Taken after the block is written: a failing fee undoes the whole request.
  if (Request.SenderID != kAdministratorID && Request.SenderID != kPlatformFeeAccountID &&
      uri.starts_with(kPaymentContractsURIPrefix))
    TContractToken(Request, Blockchain)
        .Transfer(Request.SenderID, GetContractPaymentAccount(Blockchain.Network()), GetContractPaySymbol(),
                  GetContractPrice());
}

// The owner comes from the parameters, not from the sender, and no fee is taken. Reserved URIs
// need no separate check, as only the administrator gets past the first line.
void TContractContracts::AddContractOwner(const TDataContractOwner& data) {
  Require(Request.SenderID == kAdministratorID, "forbidden sender");
  AppendContract(data.OwnerID, data.Name, StoredURI(data.URI), data.SourceHash);
}

void TContractContracts::AppendContract(int64_t ownerID, const std::string& name, const std::string& uri,
                                        const std::string& sourceHash) {
  // Compared as stored, so that two long URIs cut to the same text are one.
  Require(!Blockchain.ContractsChain()->FindFirst([&](const TContractsChain::TBlock& block) {
    // Number 0 means no contract, as in RunSystemContract, so such a block is no duplicate. The
    // comparison is exact: URIs differing in letter case are two contracts.
    return block.ID != 0 && block.Data.URI.ToString() == uri;
  }),
          "duplicate source");
  auto contract = Blockchain.ContractsChain()->NewBlock();
  contract.Data.OwnerID = ownerID;
  contract.Data.Name = TString<255>::Create(name);
  // Both callers pass a URI already cut by StoredURI, so this stores exactly the text compared
  // above.
  contract.Data.URI = TString<101>::Create(uri);
  contract.Data.SourceHash = TFileHash::FromString(sourceHash);
  AppendBlock(Blockchain, *Blockchain.ContractsChain(), contract, Request.TimeEvent);
}
