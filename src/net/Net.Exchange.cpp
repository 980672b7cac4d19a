#include "Net.Exchange.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Blockchain.Core.h"
#include "Blockchain.Master.h"
#include "Lib.ExceptionHook.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Text.h"
#include "Net.ChainFiles.h"
#include "Smartcontract.Core.h"
#include "Smartcontract.Executed.h"
#include "Transaction.Request.h"

namespace {

constexpr TDateTime kSecondsPerDay = 86400.0;

TDateTime NowDays() {
  return TDateTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count()) /
         (1000.0 * kSecondsPerDay);
}

// The leading signed 64-bit count of part-block data; 0 when it is cut short.
int64_t PartCount(const TBytes& payload) {
  int64_t count = 0;
  if (payload.size() >= sizeof count) std::memcpy(&count, payload.data(), sizeof count);
  return count;
}

// The message of the exception being handled.
std::string CurrentFailure() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

// The digest of a signed request's bytes (TExecutedRequests::DigestOf); empty
// when they cannot be read: such a request has no digest its sender knows.
std::string DigestOfSigned(const TBytes& request) {
  try {
    return TExecutedRequests::DigestOf(TRequestSign::FromBytes(request).Request);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

bool SnapshotOffered(int64_t a, int64_t c, int64_t d) {
  const long double la = a, lc = c, ld = d;
  return 0.8L * lc > la && 0.9L * ld > la && ld > 0.8L * lc;
}

TNetExchange::TNetExchange(TBlockchain& blockchain, TContractCore& contractCore, TNetRating* netRating)
    : Now(NowDays),
      Blockchain(blockchain),
      ContractCore(contractCore),
      NetCore(std::make_unique<TNetCore>(netRating)) {
  NetCore->OnAccumulatedTransactionsReceived = [this](const TData& data) {
    ExecuteAccumulatedTransactions(data);
  };
  NetCore->OnBlocksReceived = [this](TData data) { ApplyReceivedBlocks(std::move(data)); };
  NetCore->OnPartBlocksReceived = [this](const TData& data) { StartPartBlocksImport(data); };
  NetCore->OnTransactionsUnconfirmed = [this](const TData& data) {
    if (OnTransactionsUnconfirmed) OnTransactionsUnconfirmed(data);
  };
  NetCore->OnRequestsSeen = [this](const TData& requests) {
    if (OnRequestsProcessed) OnRequestsProcessed(DigestsOf(requests));
  };
  NetCore->ProcessedHere = [this](const TBytes& request) {
    const std::string digest = DigestOfSigned(request);
    const std::lock_guard lock(Blockchain.Monitor());
    return !digest.empty() && ContractCore.Processed(digest);
  };
  NetCore->OnRequestsNotTaken = [this](const std::string& reason) {
    if (OnRequestsNotTaken) OnRequestsNotTaken(reason);
  };
  NetCore->OnRequestBlocks = [this](int64_t index, TMemoryStream& stream) {
    const std::lock_guard lock(Blockchain.Monitor());
    Blockchain.GetBlocks(index, stream);
  };
  NetCore->OnRequestPartBlocks = [this](int64_t index, TMemoryStream& stream) {
    const std::lock_guard lock(Blockchain.Monitor());
    Blockchain.GetPartBlocks(index, stream);
  };
  NetCore->OnConnected = [this](bool active, const std::string& text) {
    if (OnSetConnected) OnSetConnected(active, text);
  };
  NetCore->OnAlive = [this] { RequestNextBlocks(); };
  NetCore->MasterCount = [this] { return LocalHeight(); };
  NetCore->OnCommand = [this](const std::string& command) { RunCommand(command); };
  NetCore->OnBindAddress = [this](const std::string& local, const std::string& external) {
    if (OnSetBindAddress) OnSetBindAddress(local, external);
  };
  Snapshot = CreateSnapshotWorkers();
}

TNetExchange::~TNetExchange() {
  FAliveToken.reset();
  ++FImportGeneration;
  {
    const std::lock_guard lock(Blockchain.Monitor());
    NetCore.reset();
  }
  Snapshot.reset();
  JoinImport();
}

std::vector<std::pair<std::string, std::string>> TNetExchange::Stop() {
  return AnswersOf(NetCore->ExecuteHeldBatch());
}

std::vector<std::pair<std::string, std::string>> TNetExchange::RefuseHeld(const std::string& reason) {
  return AnswersOf(NetCore->RefuseHeld(kCannotWriteChain + reason));
}

std::vector<std::pair<std::string, std::string>> TNetExchange::AnswersOf(const TRefusedRequests& refused) {
  std::vector<std::pair<std::string, std::string>> answers;
  for (std::string& digest : DigestsOf(refused.Requests))
    answers.emplace_back(std::move(digest), refused.Refusal);
  return answers;
}

void TNetExchange::Log(const std::string& text) const {
  if (NetCore && NetCore->OnLog)
    NetCore->OnLog(text);
  else
    NetLog(text);
}

void TNetExchange::HandleException(std::exception_ptr e) const {
  if (OnHandleException)
    OnHandleException(e);
  else
    HandleApplicationException(e);
}

void TNetExchange::JoinImport() {
  if (FThread.joinable()) FThread.join();
}

void TNetExchange::EndImport() {
  // Its thread never waits for this one, so the join ends; its posted end
  // finds a newer generation and is dropped.
  ++FImportGeneration;
  FImporting = false;
  JoinImport();
}

void TNetExchange::DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig,
                                   const std::string& downloadPath) {
  // Its end must not touch the new network.
  EndImport();
  const std::lock_guard lock(Blockchain.Monitor());
  NetCore->DoSwitchNetwork(networkName, jsConfig);
  SwitchSnapshot(jsConfig, downloadPath);
  FWaitingTimes.clear();
  FShowRequestBlocks = true;
  FUseRequestPartBlocks = true;
}

void TNetExchange::RunCommand(const std::string& command) {
  if (SameTextAscii(command, "update")) {
    if (OnStartUpdate) OnStartUpdate(false, true);
  } else if (SameTextAscii(command, "shutdown")) {
    if (OnTerminate) OnTerminate();
  }
}

// Production

void TNetExchange::SendUnconfirmedTransactions(const TData& transactions) {
  if ((FExecutionFault == TExecutionFault::RecordUnusable ||
       FExecutionFault == TExecutionFault::RecordBehind) &&
      NetCore->IsServer()) {
    // Looked at again: once it can be read, the node executes again.
    try {
      const std::lock_guard lock(Blockchain.Monitor());
      ContractCore.UseExecutedRecord();
    } catch (const std::exception& e) {
      throw ERequireException(kCannotExecute + std::string(e.what()), 0);
    }
    SetExecutionFault(TExecutionFault::None, "");
  }
  NetCore->SendUnconfirmedTransactions(transactions);
}

void TNetExchange::SetExecutionFault(TExecutionFault fault, const std::string& detail) {
  if (fault == FExecutionFault && detail == FExecutionFaultDetail) return;
  FExecutionFault = fault;
  FExecutionFaultDetail = detail;
  if (OnExecutionFault) OnExecutionFault(fault, detail);
}

void TNetExchange::ExecuteAccumulatedTransactions(const TData& data) {
  const std::lock_guard lock(Blockchain.Monitor());
  Log("Execute accumulated transactions: " + std::to_string(data.size()));
  Blockchain.RememberCount();
  // At most one per request of the batch.
  std::vector<std::pair<std::string, std::string>> refused;
  std::vector<std::string> processed;
  // The last fault of the node a request met, and its text.
  TExecutionFault fault = TExecutionFault::None;
  std::string faultText;
  {
    // A batch reads the same chains over and over: their files stay open for it.
    const auto held = HoldChainFiles(Blockchain);
    // Decoding, digests and signatures run on worker threads, ahead of the
    // requests, which run here one after the other.
    TPreparedBatch prepared(data, Blockchain);
    Blockchain.SetChainsCachedUpdates(true);
    try {
      for (size_t i = 0; i < prepared.Size(); ++i) {
        if (!prepared.At(i).Digest.empty()) processed.push_back(prepared.At(i).Digest);
        try {
          Blockchain.StartTransaction();
          ContractCore.DoTransaction(prepared.At(i));
          Blockchain.CommitTransaction();
        } catch (const std::exception& e) {
          Blockchain.RollbackTransaction();
          Log(e.what());
          // The request was not processed: its sender may send it again.
          const bool nodeFault = IsNodeFault(e);
          if (nodeFault) {
            fault = dynamic_cast<const EExecutedRecordBehind*>(&e) != nullptr ? TExecutionFault::RecordBehind
                    : dynamic_cast<const EExecutedRecordUnusable*>(&e) != nullptr
                        ? TExecutionFault::RecordUnusable
                        : TExecutionFault::ChainUnreadable;
            faultText = e.what();
          }
          // A request that cannot be decoded has no digest its sender knows; a
          // repeat's sender heard of its first run.
          if (!prepared.At(i).Digest.empty() && dynamic_cast<const ERequestRepeated*>(&e) == nullptr)
            refused.emplace_back(prepared.At(i).Digest, nodeFault ? kCannotExecute + faultText : e.what());
        }
      }
      // The record is written in the chains' commit: a crash before it ends
      // leaves neither the blocks nor the record.
      ContractCore.WriteExecuted();
      try {
        Blockchain.ApplyUpdates();
      } catch (...) {
        try {
          ContractCore.UndoExecuted();
        } catch (const std::exception& e) {
          Log(std::string("Executed requests of an undone batch still recorded: ") + e.what());
        }
        throw;
      }
    } catch (...) {
      ContractCore.DropExecuted();
      Blockchain.SetChainsCachedUpdates(false);
      SetExecutionFault(TExecutionFault::CommitFailing, CurrentFailure());
      throw;
    }
    Blockchain.SetChainsCachedUpdates(false);
  }
  try {
    ContractCore.KeepExecuted();
  } catch (const std::exception& e) {
    // Written already: only the file's tidying failed.
    Log(std::string("Executed requests not tidied: ") + e.what());
  }
  SetExecutionFault(fault, faultText);
  Blockchain.RangeEndToCount();
  TMemoryStream stream;
  Blockchain.WriteTo(stream);
  NetCore->SendBlocks(stream);
  if (OnRequestRefused)
    for (const auto& [digest, refusal] : refused) OnRequestRefused(digest, refusal);
  if (OnRequestsProcessed && !processed.empty()) OnRequestsProcessed(processed);
}

std::vector<std::string> TNetExchange::DigestsOf(const TData& requests) {
  std::vector<std::string> digests;
  for (const TBytes& request : requests)
    if (std::string digest = DigestOfSigned(request); !digest.empty()) digests.push_back(std::move(digest));
  return digests;
}

// Synchronisation

int64_t TNetExchange::LocalHeight() {
  const std::lock_guard lock(Blockchain.Monitor());
  return Blockchain.MasterChain()->Count();
}

void TNetExchange::RequestNextBlocks() {
  const int64_t index = LocalHeight();
  if (!FUseRequestPartBlocks) {
    // From the node's last entry on: the server's copy of it is compared with
    // the node's own, so a node that went its own way is told at once.
    NetCore->RequestBlocks(std::max<int64_t>(index - 1, 0));
  } else {
    // The service connection is being opened: its confirmation comes back here.
    if (!NetCore->ConnectToService()) return;
    NetCore->RequestPartBlocks(index);
  }
  if (FShowRequestBlocks) {
    if (OnShowRequestBlockchain) OnShowRequestBlockchain(index);
    FShowRequestBlocks = false;
  }
}

void TNetExchange::ApplyReceivedBlocks(TData data) {
  if (FUseRequestPartBlocks) return;
  // On a later turn of the main loop: the blocks of a batch this node produced
  // come back while that batch's turn ends, and the screens answer in between.
  // Posted calls run in order, so a switch that comes first is seen here.
  ForceQueue([this, data = std::move(data), token = std::weak_ptr<int>(FAliveToken)] {
    if (!token.expired()) ApplyBlocks(data);
  });
}

void TNetExchange::ApplyBlocks(const TData& data) {
  if (FUseRequestPartBlocks) return;
  {
    const std::lock_guard lock(Blockchain.Monitor());
    // Checked against the chain as it was before the blocks of another node.
    const bool recorded = ContractCore.ReadExecutedRecord();
    Blockchain.RememberCount();
    for (const TBytes& payload : data) {
      TMemoryStream stream(payload);
      Blockchain.ReadFrom(stream);
    }
    Blockchain.Reindex();
    if (recorded) CoverImportedBlocks();
  }
  if (!FUseRequestPartBlocks && OnBlocksReceived) OnBlocksReceived();
}

void TNetExchange::StartPartBlocksImport(const TData& data) {
  // One import at a time: the next part is asked for only after this one ended.
  if (FImporting) return;
  JoinImport();
  FImporting = true;
  {
    const std::lock_guard lock(Blockchain.Monitor());
    FImportRecorded = ContractCore.ReadExecutedRecord();
  }
  const uint64_t generation = ++FImportGeneration;
  FThread = std::thread([this, data, generation, token = std::weak_ptr<int>(FAliveToken)] {
    std::exception_ptr failure;
    try {
      ImportPartBlocks(data);
    } catch (...) {
      failure = std::current_exception();
    }
    ForceQueue([this, generation, failure, token] {
      if (!token.expired()) PartBlocksImported(generation, failure);
    });
  });
}

void TNetExchange::ImportPartBlocks(const TData& data) {
  const std::lock_guard lock(Blockchain.Monitor());
  FPartMasterChainCount = 0;
  Blockchain.RememberCount();
  for (const TBytes& payload : data) {
    FPartMasterChainCount = std::max(FPartMasterChainCount, PartCount(payload));
    TMemoryStream stream(payload);
    stream.SetPosition(std::min<int64_t>(sizeof(int64_t), stream.Size()));
    Blockchain.ReadFrom(stream);
  }
  Blockchain.Reindex();
}

void TNetExchange::PartBlocksImported(uint64_t generation, std::exception_ptr failure) {
  JoinImport();
  if (generation != FImportGeneration || !FImporting || SnapshotDownloadActive()) return;
  FImporting = false;
  if (failure) return HandleException(failure);
  if (FImportRecorded) {
    const std::lock_guard lock(Blockchain.Monitor());
    CoverImportedBlocks();
  }
  const int64_t a = LocalHeight(), c = FPartMasterChainCount, d = SnapshotMasterCount();
  const TDateTime t = EstimateRemaining(a, c);
  if (OnSetWaitingReceivedBlockchain) OnSetWaitingReceivedBlockchain(a, c, t);
  if (OnSetWaitingAvailableDownload) OnSetWaitingAvailableDownload(SnapshotOffered(a, c, d));
  // A source behind this node has nothing for it: the node leaves it for its server.
  if (c < a) Log("Part-block source is behind (" + std::to_string(c) + " < " + std::to_string(a) + ")");
  if (a >= c) {
    FWaitingTimes.clear();
    FUseRequestPartBlocks = false;
    if (OnBlocksReceived) OnBlocksReceived();
    NetCore->ConnectToServer();
    return;
  }
  if (0.8L * (long double)c > (long double)a && d == -1) FetchSnapshotSource();
  NetCore->RequestPartBlocks(a);
}

void TNetExchange::CoverImportedBlocks() {
  try {
    ContractCore.CoverImported();
  } catch (const std::exception& e) {
    // The blocks stay; the next start finds the record behind them, and holds
    // only while they are recent.
    Log(std::string("The record of executed requests does not cover the blocks received: ") + e.what());
  }
}

TDateTime TNetExchange::EstimateRemaining(int64_t count, int64_t target) {
  FWaitingTimes.push_back({Now(), count});
  if (FWaitingTimes.size() < 3) return 0;
  const TWaitingTime& newest = FWaitingTimes.back();
  const TWaitingTime& before = FWaitingTimes[FWaitingTimes.size() - 3];
  TDateTime remaining = 0;
  if (newest.Count > before.Count)
    remaining =
        (newest.Time - before.Time) / TDateTime(newest.Count - before.Count) * TDateTime(target - count);
  FWaitingTimes.erase(FWaitingTimes.begin());
  return remaining;
}
