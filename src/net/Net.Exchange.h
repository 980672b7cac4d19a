#pragma once
// The face of node networking that the application core sees. It owns the node
// core, borrows the chain database and the contract dispatcher, and joins them:
// as server it executes the accumulated requests into blocks and sends them; as
// client it applies the blocks of its server, or, far behind, imports part
// blocks on a thread of its own and switches to the server once level.
//
// Main thread only, except the part-block import, which holds the database's
// monitor for its whole run; the main thread takes the same monitor whenever it
// uses the database here, so it waits for a running import.
//
// The application core and the screens are reached through the On... members,
// which it sets; unset ones are skipped (exceptions then go to the process's
// exception hook).

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Lib.Types.h"
#include "Net.Core.h"

class TBlockchain;
class TContractCore;
class TNetRating;

// Whether the snapshot is offered to a node at height `a` whose peers announced
// `c` master blocks, for a snapshot covering `d` (-1 while unknown): when the
// node lacks more than a fifth of the chain, and the snapshot is newer than 90 %
// of the node's height and covers more than 80 % of the chain.
bool SnapshotOffered(int64_t a, int64_t c, int64_t d);

// Whether the node, as the network's server, can execute what it takes.
enum class TExecutionFault {
  None,
  // The record of executed requests cannot be read: every request is refused.
  RecordUnusable,
  // The record of executed requests is behind its chain: every request is
  // refused until those it may lack have left the time window.
  RecordBehind,
  // Requests fail because the node cannot read its chain; they are refused.
  ChainUnreadable,
  // Batches cannot be committed (a full disk): their requests are held.
  CommitFailing,
};

// The refusal of a request that failed by a fault of the node, before the fault's text.
inline constexpr const char* kCannotExecute = "node cannot execute requests: ";

class TNetExchange {
 public:
  // All three are borrowed and must outlive the facade (`netRating` may be null).
  TNetExchange(TBlockchain& blockchain, TContractCore& contractCore, TNetRating* netRating);
  // Forgets a running import, frees the node core under the database's monitor
  // (so after the import left it) and waits for the import's thread. Runs no
  // request: the held batch is the orderly stop's (Stop).
  ~TNetExchange();
  TNetExchange(const TNetExchange&) = delete;
  TNetExchange& operator=(const TNetExchange&) = delete;

  // Starts over on the network under the database's monitor: the node core's
  // switch (its exceptions pass on), the snapshot workers reset, and part-block
  // mode, so the node first catches up in bulk. `downloadPath` takes snapshot archives.
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig,
                       const std::string& downloadPath);
  void DoSetConnected(bool active) { NetCore->SetConnected(active); }
  void SetAccount(int64_t accountID) { NetCore->SetAccount(accountID); }
  void DropConnections() { NetCore->DropConnections(); }
  // On the server, while the record of executed requests cannot be read, raises
  // ERequireException kCannotExecute and why: they would be refused.
  void SendUnconfirmedTransactions(const TData& transactions);
  TExecutionFault ExecutionFault() const { return FExecutionFault; }
  std::string GetExternalAddress() const { return NetCore->GetExternalAddress(); }
  std::string GetServerAddress() const { return NetCore->GetServerAddress(); }
  std::string GetNetServers() const { return NetCore->GetNetServers(); }
  bool IsOnlyServer() const { return NetCore->IsOnlyServer(); }
  std::string GetNetServices() const { return NetCore->GetNetServices(); }
  std::string GetNetClients() const { return NetCore->GetNetClients(); }
  // The orderly stop, before the facade goes: runs the batch the server holds
  // (TNetCore::ExecuteHeldBatch), whose senders, when it cannot be committed,
  // are told so; returns the digest (TExecutedRequests::DigestOf) and the
  // refusal of each request so refused that can be read.
  std::vector<std::pair<std::string, std::string>> Stop();
  // Gives up the batch the server holds without running it, as a damaged or
  // panicking chain must: its senders are told kCannotWriteChain and `reason`;
  // returns what Stop returns.
  std::vector<std::pair<std::string, std::string>> RefuseHeld(const std::string& reason);
  // Starts the snapshot download.
  void DoDownload();
  // While the snapshot download runs: aborts it and unpacks `dataPath` instead.
  void Unzip(const std::string& dataPath);

  // The server's batch: every request in a chain transaction of its own (a
  // failing one is rolled back, logged and reported), the record of the
  // processed requests written and the cached writes applied as one commit,
  // and the new blocks sent to every client. A failure of either write passes
  // on, both undone, and sends nothing. A request failed by a fault of the
  // node (IsNodeFault) is reported with kCannotExecute and the fault.
  void ExecuteAccumulatedTransactions(const TData& data);
  // Applies the blocks of one message on the next turn of the main loop
  // (ignored in part-block mode).
  void ApplyReceivedBlocks(TData data);
  // Starts the import of part blocks on a thread of its own.
  void StartPartBlocksImport(const TData& data);
  // Returns once a running import has ended, also one whose thread has not
  // reached the chain database yet; its end is forgotten, so no next part is
  // asked for until the next switch. Nothing when no import runs.
  void EndImport();
  // The time left until `count` reaches `target`, in days, from the last three
  // progress samples; 0 until three were taken or while the count stands still.
  TDateTime EstimateRemaining(int64_t count, int64_t target);

  // The digests of signed requests (TExecutedRequests::DigestOf), one per
  // request that can be read.
  static std::vector<std::string> DigestsOf(const TData& requests);
  // Each readable request so refused by its digest, with the refusal.
  static std::vector<std::pair<std::string, std::string>> AnswersOf(const TRefusedRequests& refused);

  TNetCore& Core() { return *NetCore; }
  bool UseRequestPartBlocks() const { return FUseRequestPartBlocks; }
  bool Importing() const { return FImporting; }

  // IAppCore
  std::function<void(bool active, const std::string& connectionText)> OnSetConnected;
  std::function<void(const std::string& localIP, const std::string& externalIP)> OnSetBindAddress;
  std::function<void()> OnBlocksReceived;
  std::function<void(std::exception_ptr)> OnHandleException;
  // Requests sent to a server that gave up the role before they were seen
  // through (TNetCore::SendUnconfirmedTransactions): the user is told.
  std::function<void(const TData&)> OnTransactionsUnconfirmed;
  // The server did not take requests this node sent it, for `reason`
  // (TNetCore::OnRequestsNotTaken): the user is told.
  std::function<void(const std::string& reason)> OnRequestsNotTaken;
  // Each request of a batch its contract refused, once the batch is committed:
  // the digest of its request bytes (TExecutedRequests::DigestOf) and the
  // refusal's text.
  std::function<void(const std::string& digest, const std::string& refusal)> OnRequestRefused;
  // The digests of requests that were processed, executed or refused (after
  // OnRequestRefused of the refused ones): those of a committed batch where
  // this node executes, and those this node sent that its server saw through.
  std::function<void(const std::vector<std::string>& digests)> OnRequestsProcessed;
  // The node's ability to execute changed, after a batch: the fault, and the
  // failure's own text (empty with TExecutionFault::None).
  std::function<void(TExecutionFault fault, const std::string& detail)> OnExecutionFault;
  std::function<void(bool interactive, bool silent)> OnStartUpdate;
  std::function<void()> OnTerminate;
  // IUI
  std::function<void(int64_t masterIndex)> OnShowRequestBlockchain;
  std::function<void(int64_t count, int64_t target, TDateTime remaining)> OnSetWaitingReceivedBlockchain;
  std::function<void(bool available)> OnSetWaitingAvailableDownload;
  std::function<void(int64_t readCount, int64_t contentLength, TDateTime remaining)> OnSetWaitingReceivedFile;
  std::function<void(int64_t position, int64_t total, const std::string& fileName)> OnSetWaitingProcess;
  std::function<void()> OnShowWaitingBlockchain;
  // The time of progress samples, in days; replaceable for tests.
  std::function<TDateTime()> Now;

 private:
  struct TWaitingTime {
    TDateTime Time;
    int64_t Count;
  };

  void Log(const std::string& text) const;
  void HandleException(std::exception_ptr e) const;
  void SetExecutionFault(TExecutionFault fault, const std::string& detail);
  int64_t LocalHeight();
  void RequestNextBlocks();
  void RunCommand(const std::string& command);
  void ApplyBlocks(const TData& data);
  void ImportPartBlocks(const TData& data);
  void PartBlocksImported(uint64_t generation, std::exception_ptr failure);
  // The record of executed requests covers the blocks just imported, which
  // other nodes executed; a failure is logged.
  void CoverImportedBlocks();
  void JoinImport();

  // The chain snapshot, kept in one unit: its workers with their events, their
  // reset on a network switch, the snapshot's master count (-1 while unknown),
  // whether its download runs, and the descriptor fetch.
  struct TSnapshotWorkers;
  struct TSnapshotWorkersFree {
    void operator()(TSnapshotWorkers* workers) const;
  };
  std::unique_ptr<TSnapshotWorkers, TSnapshotWorkersFree> CreateSnapshotWorkers();
  void SwitchSnapshot(const nlohmann::json& jsConfig, const std::string& downloadPath);
  int64_t SnapshotMasterCount() const;
  bool SnapshotDownloadActive() const;
  void FetchSnapshotSource();

  TBlockchain& Blockchain;
  TContractCore& ContractCore;
  std::unique_ptr<TNetCore> NetCore;
  TExecutionFault FExecutionFault = TExecutionFault::None;
  std::string FExecutionFaultDetail;
  bool FShowRequestBlocks = false;
  bool FUseRequestPartBlocks = false;
  int64_t FPartMasterChainCount = 0;  // written by the import under the monitor
  // The running import: its thread, and its generation, which a switch or the
  // destruction moves on so that the import's end does nothing.
  std::thread FThread;
  bool FImporting = false;
  // The record of executed requests was read before the running import.
  bool FImportRecorded = false;
  uint64_t FImportGeneration = 0;
  std::vector<TWaitingTime> FWaitingTimes;
  std::unique_ptr<TSnapshotWorkers, TSnapshotWorkersFree> Snapshot;
  std::shared_ptr<int> FAliveToken = std::make_shared<int>(0);
};
