/*
 * Turns one signed request at a time into a contract run and remembers the outcome so that a
 * repeat is refused. DoTransaction passes a request through the time check, the record of executed
 * requests, the registry and the signature check before its contract runs; the digest then joins
 * the pending ones in FExecuted, the state that the remaining methods share. The caller settles a
 * batch afterwards: WriteExecuted within the chain commit, then KeepExecuted or, if the commit
 * failed, UndoExecuted; DropExecuted serves a batch undone before that write.
 */
#include "Smartcontract.Core.h"

#include <ctime>
#include <map>

#include "Blockchain.Account.h"
#include "Blockchain.Master.h"
#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "Lib.Types.h"
#include "Smartcontract.Account.h"
#include "Smartcontract.Contracts.h"
#include "Smartcontract.Nft.h"
#include "Smartcontract.Notes.h"
#include "Smartcontract.Storage.h"
#include "Smartcontract.Token.h"
#include "Smartcontract.Update.h"
#include "Transaction.Types.h"
#include "Transaction.Utils.h"

namespace {

using TRegistry = std::map<std::string, TContractClass>;

// Holds the contracts of this library from its first use, so that it is
// complete whatever the order in which static objects start.
TRegistry& Registry() {
  static TRegistry registry{
      {"Accounts", NewContract<TContractAccount>},   {"Token", NewContract<TContractToken>},
      {"Update", NewContract<TContractUpdate>},      {"Storage", NewContract<TContractStorage>},
      {"Notes", NewContract<TContractNotes>},        {"NFT", NewContract<TContractNft>},
      {"Contract", NewContract<TContractContracts>}, {"#", NewContract<TContractContracts>},
  };
  return registry;
}

}  // namespace

void RegisterContract(const std::string& name, TContractClass contractClass) {
  // emplace leaves an existing entry as it is, so a refused second registration does not replace
  // the first class.
  if (!Registry().emplace(name, contractClass).second)
    throw EAssertionFailed("contract registered twice: " + name);
}

TContractClass FindContract(const std::string& name) {
  const TRegistry& registry = Registry();
  const auto found = registry.find(name);
  return found == registry.end() ? nullptr : found->second;
}

std::string ContractLookupName(const std::string& contract) {
  return contract.starts_with('#') ? std::string("#") : contract;
}

std::string ContractCallText(const TRequest& request) {
  return request.Contract + " " + request.Method + " " +
         MaskParams(request.Params, SecretParamIndexes(request.Contract, request.Method));
}

bool IsRequestTimeAccepted(TUnixTime timeEvent, TUnixTime now) {
  // With now = 100000, times 85601 to 114399 pass, while 85600 and 114400 are refused. The lower
  // bound mirrors Expired in the record: a digest is forgotten only once its request fails here.
  return now.Data - kRequestTimeWindow < timeEvent.Data && timeEvent.Data < now.Data + kRequestTimeWindow;
}

bool IsNodeFault(const std::exception& e) {
  // Derived classes match too, so an unusable or held record of executed requests counts as a node
  // fault through EInOutError.
  return dynamic_cast<const EInOutError*>(&e) != nullptr ||
         dynamic_cast<const EStreamError*>(&e) != nullptr ||
         dynamic_cast<const EPanicException*>(&e) != nullptr;
}

void TContractCore::DoTransaction(const TRequestSign& requestSign) {
  DoTransaction(PrepareRequest(requestSign));
}

void TContractCore::DoTransaction(const TPreparedRequest& prepared) {
  if (prepared.Failure) std::rethrow_exception(prepared.Failure);
  const TRequestSign& requestSign = prepared.RequestSign;
  const TRequest& request = prepared.Request;
  BlockchainLog("DoTransaction(" + prepared.CallText + ")");
  Require(IsRequestTimeAccepted(request.TimeEvent), "time not accepted");
  // Must precede Contains: with the record unread, an executed request would look new.
  UseExecutedRecord();
  if (FExecuted.Contains(prepared.Digest)) throw ERequestRepeated();
  const TContractClass contractClass = FindContract(ContractLookupName(request.Contract));
  Require(contractClass != nullptr, "unregistered contract: " + request.Contract);

  const std::unique_ptr<TContract> contract = contractClass(request, FBlockchain);
  contract->RequestPublicKey = requestSign.PublicKey;
  // A new account signs with the key it registers.
  contract->AccountPublicKey = requestSign.AccountID != 0
                                   ? RegisteredPublicKey(FBlockchain, requestSign.AccountID)
                                   : requestSign.PublicKey;
  // Both parts are needed: the key must fit the signing account, and that account must be the
  // sender the request names. The result is only a flag; the contract runs either way and has to
  // require it itself.
  contract->ValidSigned =
      prepared.SignedWith(contract->AccountPublicKey) && requestSign.AccountID == request.SenderID;
  try {
    contract->DoTransaction();
  } catch (const std::exception& e) {
    // A refusal is final: the same bytes must not run later, once the sender's
    // state has changed. Only when the sender signed them: a copy signed by
    // anybody else would otherwise shut the sender's own request out. A node
    // that could not read its chain refused nothing.
    if (contract->ValidSigned && !IsNodeFault(e)) FExecuted.AddPending(prepared.Digest, request.TimeEvent);
    throw;
  } catch (...) {
    // An exception outside std::exception cannot be tested by IsNodeFault, so it counts as a
    // refusal.
    if (contract->ValidSigned) FExecuted.AddPending(prepared.Digest, request.TimeEvent);
    throw;
  }
  FExecuted.AddPending(prepared.Digest, request.TimeEvent);
}

int64_t TContractCore::TMasterEntries::Count() { return FBlockchain.MasterChain()->Count(); }

bool TContractCore::TMasterEntries::Entry(int64_t index, TBlockHash& hash, int64_t& timeEvent) {
  try {
    const TMasterChain::TBlock entry = FBlockchain.MasterChain()->Get(index);
    hash = entry.GetHash();
    timeEvent = entry.TimeEvent.Data;
    return true;
  } catch (const ESparseIndexException&) {
    return false;
  }
}

void TContractCore::ReadRecord() {
  const std::string executed = TFolder::Combine(FBlockchain.DataPath(), kExecutedRequestsName);
  try {
    // Use returns false when this file is already in use, so the coverage messages below are
    // logged once per read, not per request.
    if (!FExecuted.Use(executed, TUnixTime::Now(), FMasterEntries)) return;
  } catch (const Exception& e) {
    throw EExecutedRecordUnusable("the record of executed requests cannot be read (" + executed +
                                  "): " + e.what());
  }
  if (FExecuted.Coverage() == TRecordCoverage::Ahead)
    BlockchainLog(
        "The record of executed requests covers master entries past the chain's end: "
        "the requests it holds stay executed");
  if (FExecuted.Uncovered() > 0)
    BlockchainLog("The record of executed requests does not cover the last " +
                  std::to_string(FExecuted.Uncovered()) + " master entries of its chain");
}

void TContractCore::UseExecutedRecord() {
  ReadRecord();
  const TUnixTime heldUntil = FExecuted.HeldUntil();
  // The hold is compared with the clock on every call, so execution resumes without reading the
  // file again.
  if (heldUntil.Data <= TUnixTime::Now().Data) return;
  // A repeat of a request whose result only the chain holds cannot be told
  // from a new request until that request's time has left the window.
  const time_t seconds = time_t(heldUntil.Data);
  std::tm utc{};
  // Stays empty if gmtime_r cannot convert the time; the refusal is raised all the same.
  char text[32] = "";
  if (gmtime_r(&seconds, &utc) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  throw EExecutedRecordBehind(
      std::string("the record of executed requests is behind its chain: requests executed before may "
                  "come again unseen until ") +
      text + ", and nothing executes before then");
}

bool TContractCore::ReadExecutedRecord() {
  try {
    // Calls ReadRecord, not UseExecutedRecord, so a record that is merely held still yields true.
    ReadRecord();
    return true;
  } catch (const EExecutedRecordUnusable&) {
    return false;
  }
}

void TContractCore::CoverImported() { FExecuted.Cover(); }

bool TContractCore::Processed(const std::string& digest) {
  // Pending digests count as well, so a request of the batch still open is already reported.
  return ReadExecutedRecord() && FExecuted.Contains(digest);
}

void TContractCore::WriteExecuted() {
  // WritePending notes the file's size before appending, which UndoExecuted needs to cut the
  // records off.
  FBlockchain.AppendInCommit(kExecutedRequestsName, [this] { FExecuted.WritePending(); });
}

void TContractCore::UndoExecuted() { FExecuted.UndoWritten(); }

void TContractCore::KeepExecuted() { FExecuted.KeepPending(TUnixTime::Now()); }

// Forgets the noted file size and leaves the file alone, so once records are written only
// UndoExecuted can take them back.
void TContractCore::DropExecuted() { FExecuted.DropPending(); }
