#pragma once
// The dispatcher of signed requests: the process-wide registry from contract
// name to contract class, and TContractCore, which decodes, logs and checks one
// request, creates its contract, establishes whether it is validly signed and
// lets the contract execute it.
//
// The dispatcher opens, commits and rolls back nothing: the caller runs each
// request inside a chain transaction of its own and rolls it back when
// DoTransaction raises. Main thread only, one request at a time.

#include <memory>
#include <string>

#include "Blockchain.Types.h"
#include "Lib.Types.h"
#include "Smartcontract.Executed.h"
#include "Smartcontract.Prepared.h"
#include "Smartcontract.Types.h"
#include "Transaction.Request.h"

// How the registry makes a contract of one class for one request.
using TContractClass = std::unique_ptr<TContract> (*)(const TRequest& request, TBlockchain& blockchain);

template <typename T>
std::unique_ptr<TContract> NewContract(const TRequest& request, TBlockchain& blockchain) {
  return std::make_unique<T>(request, blockchain);
}

// Adds `name` (compared exactly, letter case included). The contracts of this
// library are registered before the first lookup; a name may be registered once,
// a second time raises EAssertionFailed.
void RegisterContract(const std::string& name, TContractClass contractClass);
// The class registered as `name`; null when there is none.
TContractClass FindContract(const std::string& name);
// The registry name of a request's contract: "#" for every system contract
// called by its ID ("#7"), else the name itself.
std::string ContractLookupName(const std::string& contract);

// The log text of a request: contract, method and the parameter values joined
// by single blanks, each secret value (passwords, pass phrase) as "******".
std::string ContractCallText(const TRequest& request);

// Requests are accepted up to four hours, exclusive, either side of the clock.
constexpr int64_t kRequestTimeWindow = 14400;
// True when now − kRequestTimeWindow < timeEvent < now + kRequestTimeWindow.
bool IsRequestTimeAccepted(TUnixTime timeEvent, TUnixTime now = TUnixTime::Now());

// The refusal of a request processed before: the outcome of its first run
// stands, and this refusal is nobody's news.
class ERequestRepeated : public ERequireException {
 public:
  ERequestRepeated() : ERequireException("request already executed", 0) {}
  const char* ClassName() const override { return "ERequestRepeated"; }
};

// The record of processed requests cannot be read or written: the node
// cannot tell a repeat from a new request, so it executes none.
ZT_DECLARE_EXCEPTION(EExecutedRecordUnusable, EInOutError);
// The record of processed requests is behind its chain: until the requests it
// may lack have left the window, the node executes none.
ZT_DECLARE_EXCEPTION(EExecutedRecordBehind, EExecutedRecordUnusable);

// Whether a request failed because the node could not use its own files (a
// chain or the record of processed requests that cannot be read or written, a
// damaged chain) rather than by a rule of its contract: such a request was not
// processed, and runs when it comes again once the node is sound.
bool IsNodeFault(const std::exception& e);

class TContractCore {
 public:
  // `blockchain` is borrowed and must outlive the core; so must `io`, which
  // the record of processed requests uses.
  explicit TContractCore(TBlockchain& blockchain, TFileIO& io = TFileIO::Default())
      : FBlockchain(blockchain), FMasterEntries(blockchain), FExecuted(io) {}
  TContractCore(const TContractCore&) = delete;
  TContractCore& operator=(const TContractCore&) = delete;

  // Executes one signed request: logs "DoTransaction(<call text>)", requires its
  // time ("time not accepted"), that it was not processed before
  // (ERequestRepeated) and a registered contract ("unregistered contract:
  // <name>"), then runs the contract. Returns normally when the request was
  // executed; every failure passes to the caller unchanged. A request the
  // contract executed, or refused while validly signed by its sender, counts as
  // processed from then on, whatever the caller does with its chain
  // transaction; it is remembered in the database's data folder once the
  // caller kept the batch. A request refused before its contract ran (time,
  // contract, signer's key) or not signed by its sender is not.
  void DoTransaction(const TRequestSign& requestSign);
  // The same for a request prepared ahead (PrepareBatch): what preparing it
  // raised is raised here, where decoding would have raised it.
  void DoTransaction(const TPreparedRequest& prepared);
  // Reads the record of processed requests of the database's data folder
  // unless it is read already, and requires that it is in step with its chain.
  // Raises EExecutedRecordUnusable when it cannot be read, EExecutedRecordBehind
  // while it is held because it was behind its chain (TExecutedRequests::HeldUntil).
  void UseExecutedRecord();
  // Reads the record as UseExecutedRecord does, held or not, before blocks of
  // other nodes are imported, so that it is checked against the chain as it
  // was. False when it cannot be read.
  bool ReadExecutedRecord();
  // After such an import: the record covers the imported blocks, whose
  // requests other nodes ran. Raises EInOutError when it cannot be written.
  void CoverImported();
  // Whether the request of `digest` (TExecutedRequests::DigestOf) was processed
  // here; false while the record cannot be read, which tells nothing.
  bool Processed(const std::string& digest);
  // The caller is about to commit the batch of the requests processed since
  // the last Keep or Drop: their records are written first, in the commit
  // that the database's next ApplyUpdates closes (TBlockchain::AppendInCommit),
  // so that undoing it cuts them off. Raises EInOutError when they cannot be,
  // and the batch must not be committed.
  void WriteExecuted();
  // The commit after WriteExecuted failed: the records are cut off again and
  // the requests may come again. Raises EInOutError when the cut fails.
  void UndoExecuted();
  // The caller committed that batch: its requests stay processed (their
  // records are written unless WriteExecuted did). Raises EInOutError when
  // they cannot be written.
  void KeepExecuted();
  // The caller undid that batch before writing its records: its requests may come again.
  void DropExecuted();

 private:
  // The master chain as the record of processed requests is checked against.
  class TMasterEntries final : public TRecordedChain {
   public:
    explicit TMasterEntries(TBlockchain& blockchain) : FBlockchain(blockchain) {}
    int64_t Count() override;
    bool Entry(int64_t index, TBlockHash& hash, int64_t& timeEvent) override;

   private:
    TBlockchain& FBlockchain;
  };
  void ReadRecord();

  TBlockchain& FBlockchain;
  TMasterEntries FMasterEntries;
  TExecutedRequests FExecuted;
};
