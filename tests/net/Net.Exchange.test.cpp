#include "Net.Exchange.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Blockchain.Transfer.h"
#include "FaultyFileIO.h"
#include "Lib.Utils.h"
#include "Loopback.h"
#include "NetTestSupport.h"
#include "Smartcontract.Core.h"
#include "Smartcontract.Executed.h"
#include "TransferFixture.h"

namespace {

// The facade tests' own addresses, apart from the node-core tests' 127.0.25.x.
std::string FacadeAddress(int host) { return Loopback(26, host); }

// A node that does not listen: nothing of the network is reached.
nlohmann::json QuietConfig() {
  return {{"servers", {FacadeAddress(250)}}, {"net", {{"server-enabled", false}}}};
}

TEST(NetExchange, OffersTheSnapshotOnlyToANodeFarBehindAFreshSnapshot) {
  struct TCase {
    int64_t a, c, d;
    bool offered;
  };
  const TCase cases[] = {
      {50'000, 1'000'000, 900'000, true},    // far behind, and the snapshot covers most of the chain
      {50'000, 1'000'000, 700'000, false},   // the snapshot covers no more than 80 % of the chain
      {850'000, 1'000'000, 900'000, false},  // the node lacks no more than a fifth
      {50'000, 1'000'000, -1, false},        // the snapshot is not known yet
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SnapshotOffered(c.a, c.c, c.d), c.offered) << c.a << " " << c.c << " " << c.d;
}

TEST(NetExchange, EstimatesTheTimeLeftFromTheLastThreeSamples) {
  TLedgerFixture ledger;
  TContractCore contracts(ledger.Db);
  TNetExchange exchange(ledger.Db, contracts, nullptr);
  TDateTime now = 0;
  exchange.Now = [&] { return now; };
  const TDateTime second = 1.0 / 86400;
  EXPECT_EQ(exchange.EstimateRemaining(100, 1000), 0);
  now = 10 * second;
  EXPECT_EQ(exchange.EstimateRemaining(150, 1000), 0);
  now = 20 * second;
  EXPECT_NEAR(exchange.EstimateRemaining(200, 1000) / second, 160, 1e-6);
  // A count that stands still estimates nothing.
  now = 30 * second;
  exchange.EstimateRemaining(200, 1000);
  now = 40 * second;
  EXPECT_EQ(exchange.EstimateRemaining(150, 1000), 0);
}

TEST(NetExchange, RunsTheUpdateAndShutdownCommandsWhateverTheirCase) {
  TLedgerFixture ledger;
  TContractCore contracts(ledger.Db);
  TNetExchange exchange(ledger.Db, contracts, nullptr);
  std::vector<std::string> calls;
  exchange.OnStartUpdate = [&](bool interactive, bool silent) {
    calls.push_back(std::string("update ") + (interactive ? "1" : "0") + (silent ? "1" : "0"));
  };
  exchange.OnTerminate = [&] { calls.push_back("terminate"); };
  for (const char* command : {"-1 UPDATE", "-1 Shutdown", "-1 restart", "5 update"})
    exchange.Core().HandleRemoteCommand(command);
  EXPECT_EQ(calls, (std::vector<std::string>{"update 01", "terminate"}));
}

// A batch on a server whose one client listens: the block stream it gets,
// applied to the chain as it was before the batch, gives the server's chain.
TEST(NetExchange, ABatchSendsTheBlocksOfTheRequestsThatPassed) {
  TPlainMainLoop loop;
  TTransferFixture ledger(4, 1000);
  TContractCore contracts(ledger.Db);
  TNetExchange exchange(ledger.Db, contracts, nullptr);
  std::vector<std::string> lines;
  exchange.Core().OnLog = [&](const std::string& text) { lines.push_back(text); };
  const std::string address = FacadeAddress(1);
  exchange.Core().ListenAddress = address;
  exchange.DoSwitchNetwork("testnet", NodeConfig(address, {address}), ledger.Db.DataPath() + "-temp");
  auto peer = TPeer::ConnectFrom(FacadeAddress(2), address);
  ASSERT_TRUE(WaitFor(loop, [&] { return peer->Socket->Connected(); }));
  peer->Send(CLIENT_INFO, std::string("6"));
  ASSERT_TRUE(WaitFor(loop, [&] {
    for (const auto& c : exchange.Core().Clients())
      if (c->RemoteAddress() == FacadeAddress(2) && c->Validated) return true;
    return false;
  }));

  const TTempFolder copyRoot;
  WriteFolderFiles(copyRoot.Path() + "/data", ledger.DataFiles());
  const int64_t transfers = ledger.Db.TransferChain()->Count();
  TRequestSign refused = ledger.RingTransfer(1);
  refused.Sign.back() ^= 0xFF;
  exchange.ExecuteAccumulatedTransactions(
      {ledger.RingTransfer(0).ToBytes(), refused.ToBytes(), ledger.RingTransfer(2).ToBytes()});
  EXPECT_EQ(ledger.Db.TransferChain()->Count(), transfers + 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Execute accumulated transactions: 3"), 1);

  const auto blocks = [&] {
    for (const TPackage& p : peer->Received)
      if (p.typ == BLOCKS_DATA || p.typ == BLOCKS_ZIPDATA) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor(loop, blocks));
  const auto received = std::find_if(peer->Received.begin(), peer->Received.end(), [](const TPackage& p) {
    return p.typ == BLOCKS_DATA || p.typ == BLOCKS_ZIPDATA;
  });
  TMemoryStream stream(received->typ == BLOCKS_ZIPDATA ? Inflate(received->obj) : received->obj);
  {
    TBlockchain copy;
    copy.Open("testnet", copyRoot.Path() + "/data", nullptr);
    copy.RememberCount();
    copy.ReadFrom(stream);
    copy.Reindex();
    EXPECT_EQ(copy.TransferChain()->Count(), transfers + 2);
  }
  EXPECT_TRUE(FolderFiles(copyRoot.Path() + "/data") == ledger.DataFiles());
}

// A request its contract refused stays refused: its chain transaction is undone,
// but not the record of it, which a restarted server reads back. A copy that its
// sender did not sign proves nothing and records nothing.
TEST(NetExchange, ARefusedRequestIsNotExecutedLaterFromTheSameBytes) {
  TTransferFixture ledger(3, 1000);
  const TRequestSign overdraft = ledger.SignedTransfer(1, 2, 1500);
  const TRequestSign later = ledger.SignedTransfer(3, 2, 5);
  TRequestSign forged = later;
  forged.Sign.back() ^= 0xFF;
  const int64_t transfers = ledger.Db.TransferChain()->Count();
  {
    TContractCore contracts(ledger.Db);
    TNetExchange exchange(ledger.Db, contracts, nullptr);
    exchange.Core().OnLog = [](const std::string&) {};
    exchange.ExecuteAccumulatedTransactions({overdraft.ToBytes(), forged.ToBytes()});
    EXPECT_EQ(ledger.Db.TransferChain()->Count(), transfers);
    // The payer is topped up; the refused request is sent again, in the same batch too.
    exchange.ExecuteAccumulatedTransactions({ledger.SignedTransfer(2, 1, 1000).ToBytes(), overdraft.ToBytes(),
                                             later.ToBytes(), overdraft.ToBytes()});
    EXPECT_EQ(ledger.Db.TransferChain()->Count(), transfers + 2);
  }
  TContractCore restarted(ledger.Db);
  TNetExchange exchange(ledger.Db, restarted, nullptr);
  exchange.Core().OnLog = [](const std::string&) {};
  exchange.ExecuteAccumulatedTransactions({overdraft.ToBytes()});
  EXPECT_EQ(ledger.Db.TransferChain()->Count(), transfers + 2);
}

// What a node passes on to another server is asked of its own record: a
// request it ran or refused counts, also after a restart; one it did not, or
// bytes that are no request, do not.
TEST(NetExchange, KnowsTheRequestsItProcessedWhenPassingRequestsOn) {
  TTransferFixture ledger(3, 1000);
  const TRequestSign ran = ledger.SignedTransfer(1, 2, 5), refused = ledger.SignedTransfer(2, 3, 5000),
                     other = ledger.SignedTransfer(3, 1, 5);
  const auto check = [&](TNetExchange& exchange) {
    const auto& processed = exchange.Core().ProcessedHere;
    EXPECT_TRUE(processed(ran.ToBytes()));
    EXPECT_TRUE(processed(refused.ToBytes()));
    EXPECT_FALSE(processed(other.ToBytes()));
    EXPECT_FALSE(processed(TBytes{'x'}));
  };
  {
    TContractCore contracts(ledger.Db);
    TNetExchange exchange(ledger.Db, contracts, nullptr);
    exchange.Core().OnLog = [](const std::string&) {};
    exchange.ExecuteAccumulatedTransactions({ran.ToBytes(), refused.ToBytes()});
    check(exchange);
  }
  TContractCore restarted(ledger.Db);
  TNetExchange exchange(ledger.Db, restarted, nullptr);
  exchange.Core().OnLog = [](const std::string&) {};
  check(exchange);
}

// The sender of a refused request is told by the digest it knows its request
// by, with the refusal the server logged; requests that passed are not reported.
TEST(NetExchange, EachRefusedRequestIsReportedWithItsRefusal) {
  TTransferFixture ledger(3, 1000);
  const TRequestSign overdraft = ledger.SignedTransfer(1, 2, 1500);
  TRequestSign forged = ledger.SignedTransfer(3, 2, 5);
  forged.Sign.back() ^= 0xFF;
  TContractCore contracts(ledger.Db);
  TNetExchange exchange(ledger.Db, contracts, nullptr);
  std::vector<std::string> lines;
  exchange.Core().OnLog = [&](const std::string& text) { lines.push_back(text); };
  std::vector<std::pair<std::string, std::string>> reported;
  exchange.OnRequestRefused = [&](const std::string& digest, const std::string& refusal) {
    reported.emplace_back(digest, refusal);
  };
  const TRequestSign passed = ledger.SignedTransfer(2, 1, 5);
  exchange.ExecuteAccumulatedTransactions(
      {overdraft.ToBytes(), passed.ToBytes(), forged.ToBytes(), TBytes{1, 2, 3}});
  ASSERT_EQ(reported.size(), 2u) << "nor the one that passed, nor bytes that are no request";
  EXPECT_EQ(reported[0].first, TExecutedRequests::DigestOf(overdraft.Request));
  EXPECT_EQ(reported[1].first, TExecutedRequests::DigestOf(forged.Request));
  for (const auto& [digest, refusal] : reported) {
    EXPECT_FALSE(refusal.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), refusal), lines.end()) << refusal;
  }
  // Sent again (a client that lost its connection does): refused as repeats,
  // which tell nobody anything new.
  reported.clear();
  exchange.ExecuteAccumulatedTransactions({overdraft.ToBytes(), passed.ToBytes()});
  EXPECT_TRUE(reported.empty()) << reported.size();
}

// A batch whose writes fail at any point, the record of its processed
// requests included, is undone whole, record and all, and nothing is sent;
// the node says it cannot commit. The same batch runs once the writes succeed.
TEST(NetExchange, ABatchWhoseWritesFailLeavesTheChainAndTheRecordAsTheyWere) {
  TFaultyFileIO io;
  TTransferFixture ledger(4, 1000, 0, io);
  TContractCore contracts(ledger.Db, io);
  TNetExchange exchange(ledger.Db, contracts, nullptr);
  std::vector<std::string> lines;
  exchange.Core().OnLog = [&](const std::string& text) { lines.push_back(text); };
  std::vector<TExecutionFault> faults;
  exchange.OnExecutionFault = [&](TExecutionFault fault, const std::string&) { faults.push_back(fault); };
  // One request refused by its contract, whose refusal is recorded too.
  const TData batch = {ledger.RingTransfer(0).ToBytes(), ledger.SignedTransfer(2, 3, 5000).ToBytes(),
                       ledger.RingTransfer(1).ToBytes()};
  const std::string record = ledger.Db.DataPath() + "/" + kExecutedRequestsName;
  const auto recorded = [&] { return std::filesystem::exists(record) ? ReadFile(record) : std::string(); };
  exchange.ExecuteAccumulatedTransactions({ledger.RingTransfer(2).ToBytes()});
  const auto before = ledger.DataFiles();
  const std::string recordBefore = recorded();
  ASSERT_FALSE(recordBefore.empty());
  const int64_t transfers = ledger.Db.TransferChain()->Count();
  int failed = 0;
  for (int failing = 1;; ++failing) {
    ASSERT_LT(failing, 200) << "the batch never succeeded";
    io.FailWrite = io.Writes + failing;
    lines.clear();
    try {
      exchange.ExecuteAccumulatedTransactions(batch);
    } catch (const std::exception&) {
      ++failed;
      EXPECT_TRUE(ledger.DataFiles() == before) << "write " << failing;
      EXPECT_EQ(recorded(), recordBefore) << "write " << failing;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "Send Blocks Broadcast: Clients=0"), 0);
      EXPECT_FALSE(ledger.Db.CachedUpdates());
      EXPECT_EQ(exchange.ExecutionFault(), TExecutionFault::CommitFailing);
      continue;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Send Blocks Broadcast: Clients=0"), 1);
    EXPECT_EQ(ledger.Db.TransferChain()->Count(), transfers + 2);
    EXPECT_EQ(recorded().size(), recordBefore.size() + 4 * 40)
        << "the two transfers, the refusal and the batch's marker";
    break;
  }
  EXPECT_GT(failed, 1) << "both the record and the chains were written";
  ASSERT_GE(faults.size(), 2u);
  EXPECT_EQ(faults.front(), TExecutionFault::CommitFailing);
  EXPECT_EQ(faults.back(), TExecutionFault::None);
}

// A file layer whose process dies, for its files, at the first write after
// the record of executed requests was appended to: nothing is written, cut or
// removed after that, as when the process was killed there.
class TDyingFileIO : public TFileIO {
 public:
  bool Dead = false;

  int Open(const char* path, int flags, mode_t mode) override {
    if (Dead && (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0) return Fail();
    const int fd = TFileIO::Open(path, flags, mode);
    if (std::string(path).ends_with(std::string("/") + kExecutedRequestsName)) FRecord = fd;
    return fd;
  }
  ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset) override {
    return Writing(fd) ? Fail() : TFileIO::PWrite(fd, buffer, count, offset);
  }
  ssize_t Write(int fd, const void* buffer, size_t count) override {
    return Writing(fd) ? Fail() : TFileIO::Write(fd, buffer, count);
  }
  int FTruncate(int fd, off_t length) override {
    return Writing(fd) ? Fail() : TFileIO::FTruncate(fd, length);
  }
  int FAllocate(int fd, off_t offset, off_t length) override {
    return Writing(fd) ? Fail() : TFileIO::FAllocate(fd, offset, length);
  }
  int Rename(const char* from, const char* to) override { return Dead ? Fail() : TFileIO::Rename(from, to); }
  int Unlink(const char* path) override { return Dead ? Fail() : TFileIO::Unlink(path); }

 private:
  // Whether the write to `fd` must fail; the first after the record's dies.
  bool Writing(int fd) {
    if (fd == FRecord) {
      FAppended = true;
    } else if (FAppended) {
      Dead = true;
    }
    return Dead;
  }
  static int Fail() {
    errno = EIO;
    return -1;
  }
  int FRecord = -1;
  bool FAppended = false;
};

// A batch whose process is killed once its record of executed requests is
// written, before its chains are: the restarted node has neither its blocks
// nor its record, and runs its request once.
TEST(NetExchange, ABatchCutShortByACrashLeavesNeitherItsBlocksNorItsRecord) {
  TDyingFileIO io;
  TTransferFixture ledger(4, 1000, 0, io);
  const std::string data = ledger.Db.DataPath();
  const std::string record = data + "/" + kExecutedRequestsName;
  const int64_t transfers = ledger.Db.TransferChain()->Count();
  const TData batch = {ledger.RingTransfer(0).ToBytes()};
  {
    TContractCore contracts(ledger.Db, io);
    TNetExchange exchange(ledger.Db, contracts, nullptr);
    exchange.Core().OnLog = [](const std::string&) {};
    EXPECT_ANY_THROW(exchange.ExecuteAccumulatedTransactions(batch));
    ASSERT_TRUE(io.Dead) << "the batch did not reach its chains";
    ASSERT_TRUE(std::filesystem::exists(record));
    ASSERT_GT(std::filesystem::file_size(record), 0u);
  }
  ledger.Db.Close();
  io.Dead = false;
  TBlockchain restarted;
  restarted.Open("testnet", data, nullptr);
  EXPECT_EQ(restarted.TransferChain()->Count(), transfers);
  EXPECT_EQ(std::filesystem::file_size(record), 0u);
  TContractCore contracts(restarted);
  TNetExchange exchange(restarted, contracts, nullptr);
  exchange.Core().OnLog = [](const std::string&) {};
  exchange.ExecuteAccumulatedTransactions(batch);
  exchange.ExecuteAccumulatedTransactions(batch);
  EXPECT_EQ(restarted.TransferChain()->Count(), transfers + 1);
}

// A server's facade on `db` that keeps the refusals and the changes of its
// ability to execute that it reports.
struct TReportingServer {
  explicit TReportingServer(TBlockchain& db) : Contracts(db), Exchange(db, Contracts, nullptr) {
    Exchange.Core().OnLog = [](const std::string&) {};
    Exchange.OnRequestRefused = [this](const std::string&, const std::string& refusal) {
      Refusals.push_back(refusal);
    };
    Exchange.OnExecutionFault = [this](TExecutionFault fault, const std::string&) {
      Faults.push_back(fault);
    };
  }
  TContractCore Contracts;
  TNetExchange Exchange;
  std::vector<std::string> Refusals;
  std::vector<TExecutionFault> Faults;
};

// A request that fails because the node cannot read its chain was not
// processed: it is refused with the reason, not recorded, and runs once the
// chain is sound again. The node says it cannot execute meanwhile.
TEST(NetExchange, ARequestFailedByTheNodeRunsOnceTheChainIsSound) {
  TTransferFixture ledger(4, 1000);
  const std::string data = ledger.Db.DataPath();
  const std::string transfers = ReadFile(data + "/tokens-transfer");
  const int64_t count = ledger.Db.TransferChain()->Count();
  ledger.Db.Close();
  std::filesystem::resize_file(data + "/tokens-transfer", 0);
  ledger.Db.Open("testnet", data, nullptr);
  TReportingServer server(ledger.Db);
  TNetExchange& exchange = server.Exchange;
  std::vector<std::string>& refusals = server.Refusals;
  const std::vector<TExecutionFault>& faults = server.Faults;
  const TData batch = {ledger.RingTransfer(0).ToBytes(), ledger.RingTransfer(1).ToBytes()};
  exchange.ExecuteAccumulatedTransactions(batch);
  const std::string refusal = "node cannot execute requests: read beyond end of file: tokens-transfer";
  EXPECT_EQ(refusals, (std::vector<std::string>{refusal, refusal}));
  EXPECT_FALSE(std::filesystem::exists(data + "/" + kExecutedRequestsName) &&
               std::filesystem::file_size(data + "/" + kExecutedRequestsName) > 0)
      << "recorded as processed";
  EXPECT_EQ(faults, (std::vector<TExecutionFault>{TExecutionFault::ChainUnreadable}));

  ledger.Db.Close();
  std::ofstream(data + "/tokens-transfer", std::ios::binary | std::ios::trunc) << transfers;
  ledger.Db.Open("testnet", data, nullptr);
  refusals.clear();
  exchange.ExecuteAccumulatedTransactions(batch);
  EXPECT_TRUE(refusals.empty()) << refusals.front();
  EXPECT_EQ(ledger.Db.TransferChain()->Count(), count + 2);
  EXPECT_EQ(faults.back(), TExecutionFault::None);
}

// While the record of executed requests cannot be read, no request runs (a
// repeat could not be told apart) and each is refused with the reason; the
// node's own sender is refused at once. Once it can be read, they run.
TEST(NetExchange, WhileTheRecordCannotBeReadNothingRunsAndSendersAreTold) {
  TTransferFixture ledger(4, 1000);
  const std::string record = ledger.Db.DataPath() + "/" + kExecutedRequestsName;
  std::filesystem::create_directory(record);
  const int64_t count = ledger.Db.TransferChain()->Count();
  TReportingServer server(ledger.Db);
  TNetExchange& exchange = server.Exchange;
  std::vector<std::string>& refusals = server.Refusals;
  const TData batch = {ledger.RingTransfer(0).ToBytes()};
  exchange.ExecuteAccumulatedTransactions(batch);
  EXPECT_EQ(ledger.Db.TransferChain()->Count(), count);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(
      refusals[0].rfind(
          "node cannot execute requests: the record of executed requests cannot be read (" + record + "): ",
          0),
      0u)
      << refusals[0];
  EXPECT_EQ(exchange.ExecutionFault(), TExecutionFault::RecordUnusable);
  EXPECT_THROW(exchange.SendUnconfirmedTransactions(batch), ERequireException);
  EXPECT_TRUE(exchange.Core().UnconfirmedTransactions.empty());

  std::filesystem::remove(record);
  exchange.SendUnconfirmedTransactions(batch);
  EXPECT_EQ(exchange.ExecutionFault(), TExecutionFault::None) << "looked at again";
  refusals.clear();
  exchange.ExecuteAccumulatedTransactions(batch);
  EXPECT_TRUE(refusals.empty());
  EXPECT_EQ(ledger.Db.TransferChain()->Count(), count + 1);
  EXPECT_EQ(exchange.ExecutionFault(), TExecutionFault::None);
  exchange.ExecuteAccumulatedTransactions(batch);
  EXPECT_EQ(ledger.Db.TransferChain()->Count(), count + 1) << "a replay runs";
}

// The requests the server took and still holds run in the stop, not in the
// facade's destructor; those a full disk keeps from the chain are answered,
// each by its digest, with the refusal.
TEST(NetExchange, TheHeldBatchRunsInTheStopOrIsRefused) {
  const struct {
    const char* Case;
    bool Stop, DiskFull;
    int64_t Added;
    bool Refused;
  } cases[] = {
      {"stopped", true, false, 2, false},
      {"stopped on a full disk", true, true, 0, true},
      {"gone without a stop", false, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TFaultyFileIO io;
    TTransferFixture ledger(4, 1000, 0, io);
    const int64_t count = ledger.Db.TransferChain()->Count();
    TContractCore contracts(ledger.Db, io);
    const TData requests = {ledger.RingTransfer(0).ToBytes(), ledger.RingTransfer(1).ToBytes()};
    std::vector<std::pair<std::string, std::string>> answers;
    {
      TNetExchange exchange(ledger.Db, contracts, nullptr);
      exchange.Core().OnLog = [](const std::string&) {};
      TNodeSocket peer;
      exchange.Core().HandleClientPackages(
          &peer, {{UNCONFIRMED_TRANSACTIONS, requests[0]}, {UNCONFIRMED_TRANSACTIONS, requests[1]}});
      ASSERT_EQ(exchange.Core().AccumulatedPackages.size(), 2u);
      if (c.DiskFull) {
        io.FailWrite = io.Writes + 1;
        io.KeepFailing = true;
      }
      if (c.Stop) answers = exchange.Stop();
      io.FailWrite = 0;
    }
    EXPECT_EQ(ledger.Db.TransferChain()->Count(), count + c.Added);
    std::vector<std::string> digests;
    for (const auto& [digest, refusal] : answers) {
      digests.push_back(digest);
      EXPECT_EQ(refusal.rfind("node cannot write its chain: ", 0), 0u) << refusal;
    }
    EXPECT_EQ(digests, c.Refused ? TNetExchange::DigestsOf(requests) : std::vector<std::string>{});
  }
}

// A record of executed requests put back as it was before a batch (a copy of
// the data folder put back, a power loss before the file reached the disk):
// the chain holds the batch's transfer but not its signed bytes, so the same
// bytes sent again could not be told from a new request. Nothing runs, each
// sender is told why and until when, and a restart holds the same.
TEST(NetExchange, ARecordBehindItsChainRunsNoRequestTwice) {
  TTransferFixture ledger(4, 1000);
  const std::string record = ledger.Db.DataPath() + "/" + kExecutedRequestsName;
  const TData first = {ledger.RingTransfer(0).ToBytes()}, second = {ledger.RingTransfer(1).ToBytes()};
  std::string before;
  {
    TReportingServer server(ledger.Db);
    server.Exchange.ExecuteAccumulatedTransactions(first);
    before = ReadFile(record);
    server.Exchange.ExecuteAccumulatedTransactions(second);
  }
  const int64_t count = ledger.Db.TransferChain()->Count();
  std::ofstream(record, std::ios::binary | std::ios::trunc) << before;
  for (int start = 0; start < 2; ++start) {
    TReportingServer server(ledger.Db);
    server.Exchange.ExecuteAccumulatedTransactions(second);
    EXPECT_EQ(ledger.Db.TransferChain()->Count(), count) << "executed twice, start " << start;
    ASSERT_EQ(server.Refusals.size(), 1u);
    EXPECT_EQ(server.Refusals[0].rfind(
                  "node cannot execute requests: the record of executed requests is behind its chain: ", 0),
              0u)
        << server.Refusals[0];
    EXPECT_EQ(server.Exchange.ExecutionFault(), TExecutionFault::RecordBehind);
    EXPECT_THROW(server.Exchange.SendUnconfirmedTransactions(second), ERequireException);
  }
}

// A node follows its server's blocks, whose requests the server ran: its
// record covers them, so that after a restart, should it take the server's
// role, it is in step with its chain and executes at once.
TEST(NetExchange, BlocksOfTheServerLeaveTheRecordInStep) {
  TPlainMainLoop loop;
  TTransferFixture ledger(4, 1000);
  const TTempFolder clientRoot;
  const std::string data = clientRoot.Path() + "/data";
  WriteFolderFiles(data, ledger.DataFiles());
  const int64_t entries = ledger.Db.MasterChain()->Count();
  {
    TReportingServer server(ledger.Db);
    server.Exchange.ExecuteAccumulatedTransactions({ledger.RingTransfer(0).ToBytes()});
  }
  TMemoryStream blocks;
  ledger.Db.GetBlocks(entries, blocks);
  TBlockchain client;
  client.Open("testnet", data, nullptr);
  const int64_t transfers = client.TransferChain()->Count();
  {
    TReportingServer follower(client);
    follower.Exchange.ApplyReceivedBlocks({blocks.Bytes()});
    ASSERT_TRUE(WaitFor(loop, [&] { return client.TransferChain()->Count() == transfers + 1; }));
  }
  TReportingServer restarted(client);
  restarted.Exchange.ExecuteAccumulatedTransactions({ledger.RingTransfer(1).ToBytes()});
  EXPECT_TRUE(restarted.Refusals.empty()) << restarted.Refusals.front();
  EXPECT_EQ(client.TransferChain()->Count(), transfers + 2);
}

// An import ended on its own (as the core does before it closes the chains)
// or by a network switch is waited for, and its end then does nothing; one
// left to its end reports, and a part that leaves the node level ends
// part-block mode.
TEST(NetExchange, AnImportEndedOrSwitchedAwayIsWaitedForAndForgotten) {
  TPlainMainLoop loop;
  TTransferFixture source(4, 1000, 3000);
  TMemoryStream part;
  source.Db.GetPartBlocks(1, part);
  const nlohmann::json config = QuietConfig();
  const struct {
    const char* Ending;
    std::function<void(TNetExchange&, const std::string& downloads)> End;  // none: left to its end
  } endings[] = {
      {"EndImport", [](TNetExchange& exchange, const std::string&) { exchange.EndImport(); }},
      {"a switch",
       [&](TNetExchange& exchange, const std::string& downloads) {
         exchange.DoSwitchNetwork("testnet", config, downloads);
       }},
      {"its end", nullptr},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.Ending);
    TLedgerFixture target;
    TContractCore contracts(target.Db);
    TNetExchange exchange(target.Db, contracts, nullptr);
    exchange.Core().OnLog = [](const std::string&) {};
    int reports = 0, blocksReceived = 0;
    exchange.OnSetWaitingReceivedBlockchain = [&](int64_t, int64_t, TDateTime) { ++reports; };
    exchange.OnBlocksReceived = [&] { ++blocksReceived; };
    const std::string downloads = target.Db.DataPath() + "-temp";
    exchange.DoSwitchNetwork("testnet", config, downloads);

    exchange.StartPartBlocksImport({part.Bytes()});
    EXPECT_TRUE(exchange.Importing());
    if (!ending.End) {
      ASSERT_TRUE(WaitFor(loop, [&] { return reports == 1; }));
      EXPECT_FALSE(exchange.UseRequestPartBlocks());
      EXPECT_EQ(blocksReceived, 1);
      continue;
    }
    // Ended at once, wherever the import's thread has got to.
    ending.End(exchange, downloads);
    EXPECT_FALSE(exchange.Importing());
    EXPECT_EQ(target.Db.MasterChain()->Count(), source.Db.MasterChain()->Count());
    // The import's end was posted before the ending returned.
    loop.ProcessMessages();
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(blocksReceived, 0);
    EXPECT_TRUE(exchange.UseRequestPartBlocks());
  }
}

// A source that announces fewer master entries than the node holds has nothing
// for it: the node leaves part-block mode instead of asking it again and again.
TEST(NetExchange, APartBlockSourceBehindTheNodeIsLeftForTheServer) {
  TPlainMainLoop loop;
  TTransferFixture target(4, 1000);
  TContractCore contracts(target.Db);
  TNetExchange exchange(target.Db, contracts, nullptr);
  std::vector<std::string> lines;
  exchange.Core().OnLog = [&](const std::string& text) { lines.push_back(text); };
  int reports = 0;
  exchange.OnSetWaitingReceivedBlockchain = [&](int64_t, int64_t, TDateTime) { ++reports; };
  exchange.DoSwitchNetwork("testnet", QuietConfig(), target.Db.DataPath() + "-temp");
  const int64_t height = target.Db.MasterChain()->Count();
  TMemoryStream part;
  part.WriteValue<int64_t>(height - 3);

  exchange.StartPartBlocksImport({part.Bytes()});
  ASSERT_TRUE(WaitFor(loop, [&] { return reports == 1; }));
  EXPECT_FALSE(exchange.UseRequestPartBlocks());
  const std::string behind =
      "Part-block source is behind (" + std::to_string(height - 3) + " < " + std::to_string(height) + ")";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), behind), 1);
  const auto asked = [](const std::string& l) { return l.starts_with("Request Partial Blocks"); };
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), asked), 0);
}

// The question for the master count is answered with the count and no blocks.
TEST(NetExchange, AnswersTheCountQuestionWithTheMasterCountAlone) {
  TPlainMainLoop loop;
  TTransferFixture ledger(4, 1000);
  TContractCore contracts(ledger.Db);
  TNetExchange exchange(ledger.Db, contracts, nullptr);
  exchange.Core().OnLog = [](const std::string&) {};
  const std::string address = FacadeAddress(30);
  exchange.Core().ListenAddress = address;
  exchange.DoSwitchNetwork("testnet", NodeConfig(address, {address}), ledger.Db.DataPath() + "-temp");
  auto peer = TPeer::ConnectFrom(FacadeAddress(31), address);
  ASSERT_TRUE(WaitFor(loop, [&] { return peer->Socket->Connected(); }));
  peer->Send(REQUEST_PARTBLOCKS, MasterIndexPayload(kCountQuestionIndex));
  const auto answers = [&] {
    std::vector<TBytes> parts;
    for (const TPackage& p : peer->Received)
      if (p.typ == BLOCKS_PARTDATA || p.typ == BLOCKS_ZIPPARTDATA) parts.push_back(p.obj);
    return parts;
  };
  ASSERT_TRUE(WaitFor(loop, [&] { return !answers().empty(); }));
  TMemoryStream expected;
  expected.WriteValue<int64_t>(ledger.Db.MasterChain()->Count());
  WriteStringToStream(expected, "master");
  expected.WriteValue(kStreamEndMarker);
  EXPECT_EQ(answers()[0], expected.Bytes());
}

// Broadcast blocks reach only clients that have spoken, as 502 up to 1024 bytes
// and as 503 from 1025 on.
TEST(NetExchange, BroadcastsBlocksBySizeToClientsThatHaveSpoken) {
  TPlainMainLoop loop;
  TNode node(FacadeAddress(10));
  node.Start(NodeConfig(FacadeAddress(10), {FacadeAddress(10)}));
  auto talking = TPeer::ConnectFrom(FacadeAddress(11), FacadeAddress(10));
  auto silent = TPeer::ConnectFrom(FacadeAddress(12), FacadeAddress(10));
  ASSERT_TRUE(WaitFor(
      loop, [&] { return ClientFrom(node, FacadeAddress(11)) && ClientFrom(node, FacadeAddress(12)); }));
  talking->Send(CLIENT_INFO, std::string("6"));
  ASSERT_TRUE(WaitFor(loop, [&] { return ClientFrom(node, FacadeAddress(11))->Validated; }));

  const auto blockCodes = [](const TPeer& peer) {
    std::vector<int32_t> codes;
    for (const TPackage& p : peer.Received)
      if (p.typ == BLOCKS_DATA || p.typ == BLOCKS_ZIPDATA) codes.push_back(p.typ);
    return codes;
  };
  for (const size_t size : {size_t(1024), size_t(1025)}) {
    TMemoryStream stream(TBytes(size, 'b'));
    node.Core.SendBlocks(stream);
  }
  ASSERT_TRUE(WaitFor(loop, [&] { return blockCodes(*talking).size() == 2; }));
  EXPECT_EQ(blockCodes(*talking), (std::vector<int32_t>{BLOCKS_DATA, BLOCKS_ZIPDATA}));
  EXPECT_EQ(node.Count("Data zipped"), 1u);
  EXPECT_EQ(talking->Received.back().obj, Deflate(TBytes(1025, 'b').data(), 1025));

  silent->Send(CLIENT_INFO, std::string("6"));
  ASSERT_TRUE(WaitFor(loop, [&] { return ClientFrom(node, FacadeAddress(12))->Validated; }));
  TMemoryStream stream(TBytes(10, 'c'));
  node.Core.SendBlocks(stream);
  ASSERT_TRUE(WaitFor(loop, [&] { return blockCodes(*silent).size() == 1; }));
  EXPECT_EQ(blockCodes(*silent), std::vector<int32_t>{BLOCKS_DATA});
}

// A client passes its server's blocks on to its own clients as they came, code included.
TEST(NetExchange, RelaysBlocksWithTheCodeTheyCameWith) {
  TPlainMainLoop loop;
  TScriptedServer server(FacadeAddress(21));
  TNode node(FacadeAddress(20));
  node.Start(NodeConfig(FacadeAddress(20), {FacadeAddress(21)}));
  auto peer = TPeer::ConnectFrom(FacadeAddress(22), FacadeAddress(20));
  ASSERT_TRUE(WaitFor(loop, [&] { return !server.Accepted.empty() && ClientFrom(node, FacadeAddress(22)); }));
  peer->Send(CLIENT_INFO, std::string("6"));
  ASSERT_TRUE(WaitFor(loop, [&] { return ClientFrom(node, FacadeAddress(22))->Validated; }));

  const TBytes plain(100, 'p'), zipped = Deflate(TBytes(5000, 'z').data(), 5000);
  server.Accepted[0]->Send(BLOCKS_ZIPDATA, zipped);
  server.Accepted[0]->Send(BLOCKS_DATA, plain);
  const auto relayed = [&] {
    std::vector<TPackage> blocks;
    for (const TPackage& p : peer->Received)
      if (p.typ == BLOCKS_DATA || p.typ == BLOCKS_ZIPDATA) blocks.push_back(p);
    return blocks;
  };
  ASSERT_TRUE(WaitFor(loop, [&] { return relayed().size() == 2; }));
  EXPECT_EQ(relayed()[0].typ, BLOCKS_ZIPDATA);
  EXPECT_EQ(relayed()[0].obj, zipped);
  EXPECT_EQ(relayed()[1].typ, BLOCKS_DATA);
  EXPECT_EQ(relayed()[1].obj, plain);
}

}  // namespace
