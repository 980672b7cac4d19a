// The builders of the "Contract" contract and of the calls of system contracts.

#include <algorithm>

#include "Lib.Text.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"
#include "Transaction.Types.Storage.h"
#include "Transaction.Utils.h"

namespace {

// Builds signed requests that register contracts and call their methods. Registration first passes
// CheckNewContract, which refuses blank names and URIs already taken; a payment contract is an
// ordinary one whose URI is put together from a fixed prefix, so it goes through
// GetRequestAddContract and the same checks. A call of a registered contract is addressed by its
// ID rather than by a name.
constexpr char kPaymentsContractURIPrefix[] = "system://payments/";
// What every contract registered by this node pays and allows.
constexpr char kContractFee[] = "1000";
constexpr char kContractParams[] = "10000";
// Names of payment contracts and vendors are longer than this.
constexpr size_t kMinNameLength = 3;

// Only 0-9, a-z and "_", and longer than kMinNameLength.
bool IsValidPaymentContractName(const std::string& name) {
  // The comparison is strict: "abc" is refused and "abcd" passes. Capitals fail the character
  // test, so "Shop" is refused while "shop_1" is accepted.
  return name.size() > kMinNameLength && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
         });
}

}  // namespace

void TTransactionCore::CheckNewContract(const std::string& name, const std::string& uri) {
  Require(!Trimmed(name).empty(), "empty name");
  Require(!Trimmed(uri).empty(), "empty uri");
  // A contract ID of 0 means that nothing is registered under this URI. Only the URI has to be
  // unique; two contracts may share a name.
  Require(QueriesCore.Contracts().GetContract(uri, false).ID == 0, "duplicate contract \"" + uri + "\"");
}

TBytes TTransactionCore::GetRequestAddContract(int32_t accountID, const std::string& name,
                                               const std::string& uri, const std::string& sourceHash,
                                               const std::string& agent) {
  CheckNewContract(name, uri);

  TDataContract payload;
  payload.Name = name;
  payload.URI = uri;
  payload.SourceHash = sourceHash;
  // The contract takes its agent as an account ID; an address is resolved here.
  int64_t agentID = 0;
  // A numeric agent is taken as an account ID and sent as written, without a lookup.
  if (TryParamToInt64(agent, agentID)) {
    payload.Agent = agent;
  } else {
    const int32_t owner = QueriesCore.Account().GetByAddress(agent);
    payload.Agent = owner != 0 ? std::to_string(owner) : "";
  }
  payload.Fee = kContractFee;
  payload.Params = kContractParams;
  return Signed(NewRequest(accountID, "*", "Contract", "AddContract", payload.Format()));
}

TBytes TTransactionCore::GetRequestAddPaymentContract(int32_t accountID, const std::string& vendorName,
                                                      const std::string& contractName,
                                                      const std::string& agent) {
  Require(IsValidPaymentContractName(contractName),
          "Invalid contract name: use \"0..9\", \"a..z\" and \"_\" symbols and must length>3");
  // Counted in UTF-16 units after trimming, not in bytes: a name of two Cyrillic letters takes
  // four bytes in UTF-8 but counts as 2 and is refused.
  Require(Utf8ToUtf16(Trimmed(vendorName)).size() > kMinNameLength, "Invalid vendor name: must length>3");
  return GetRequestAddContract(accountID, vendorName, kPaymentsContractURIPrefix + contractName, "", agent);
}

TBytes TTransactionCore::GetRequestAddContractOwner(int64_t accountID, int64_t ownerID,
                                                    const std::string& name, const std::string& uri,
                                                    const std::string& sourceHash) {
  CheckNewContract(name, uri);

  TDataContractOwner payload;
  payload.OwnerID = ownerID;
  payload.Name = name;
  payload.URI = uri;
  payload.SourceHash = sourceHash;
  return Signed(NewRequest(int32_t(accountID), "*", "Contract", "AddContractOwner", payload.Format()));
}

TBytes TTransactionCore::GetRequestDoContract(int32_t accountID, const std::string& identity,
                                              int64_t contractID, const std::string& method,
                                              const std::string& params) {
  Require(contractID != 0, "unknown contract");
  Require(!Trimmed(method).empty(), "empty method");
  Require(!Trimmed(identity).empty(), "empty identity");

  TDataDoContract payload;
  payload.Identity = identity;
  payload.Params = params;
  // The ID takes the place of a contract name, marked by "#": contract 42 is addressed as "#42".
  return Signed(NewRequest(accountID, "*", "#" + std::to_string(contractID), method, payload.Format()));
}
