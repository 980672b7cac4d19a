// The program as the network's server on a data folder whose record of
// executed requests was put back as it was before one transfer (a copy of the
// folder put back): the same signed bytes sent again are refused, not
// executed a second time, and the program still ends in order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Blockchain.Core.h"
#include "Loopback.h"
#include "MainTestSupport.h"
#include "ProgramPeer.h"
#include "TransferFixture.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

class ExecutedRecordPutBack : public testing::Test {
 protected:
  // The host of the program's own suites (their lock).
  const std::string FAddress = Loopback(29, 22);

  // The local network chosen, its chain the fixture's: accounts that hold
  // tokens and sign with the fixture's key.
  void SetUp() override {
    const std::string networks = FHome.Temp.File(ZT_BUNDLE_IDENTIFIER "/networks");
    CreateLocalNetwork(networks);
    MoveLocalNetwork(networks, FAddress);
    std::ofstream(networks + "/use", std::ios::binary) << "local";
    FData = networks + "/local/data";
    FLog = networks + "/local/logs/net.log";
    FLedger.Db.Close();
    fs::create_directories(FData);
    WriteFolderFiles(FData, FolderFiles(FLedger.Folder.File("data")));
  }

  // Starts the program, sends it `request` until a batch that holds it came
  // back as blocks, and ends it by SIGTERM: it must end in order.
  void RunABatchOf(const TBytes& request) {
    const pid_t pid =
        StartProgram(ProgramPath(), {{"QT_QPA_PLATFORM", "offscreen"}}, FHome.Temp.File("stderr"));
    // A case that failed half-way leaves no program behind.
    struct TEnd {
      pid_t Pid;
      ~TEnd() { WaitForExit(Pid, 0s); }
    } end{pid};
    TPlainMainLoop loop;
    std::unique_ptr<TProgramPeer> peer;
    EXPECT_TRUE(SendUntil(
        loop, peer, Loopback(29, 23), FAddress, {request},
        [&] {
          return peer != nullptr && peer->Got({BLOCKS_DATA, BLOCKS_ZIPDATA});
        },
        90s))
        << "the node produced no batch; log: " << NetLog() << "\nstderr: " << Stderr();
    kill(pid, SIGTERM);
    const std::optional<int> status = WaitForExit(pid, 60s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << ": " << Stderr();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Stderr();
    EXPECT_EQ(Stderr().find("Sanitizer"), std::string::npos) << Stderr();
  }
  int64_t Transfers() const {
    TBlockchain chain;
    chain.Open("local", FData, nullptr);
    return chain.TransferChain()->Count();
  }
  std::string NetLog() const { return fs::exists(FLog) ? ReadFile(FLog) : std::string(); }
  std::string Stderr() const { return ReadFile(FHome.Temp.File("stderr")); }

  TTempDataHome FHome{"zt_main_record"};
  TTransferFixture FLedger{4, 1000};
  std::string FData;
  std::string FLog;
};

TEST_F(ExecutedRecordPutBack, TheSameSignedBytesAreNotExecutedASecondTime) {
  const std::string record = FData + "/" + kExecutedRequestsName;
  // A first transfer, so that the record is the program's own, with its marker.
  RunABatchOf(FLedger.RingTransfer(0).ToBytes());
  const std::string before = ReadFile(record);
  const int64_t transfers = Transfers();
  const TBytes again = FLedger.RingTransfer(1).ToBytes();
  RunABatchOf(again);
  ASSERT_EQ(Transfers(), transfers + 1) << "the transfer was not executed; log: " << NetLog();

  std::ofstream(record, std::ios::binary | std::ios::trunc) << before;
  RunABatchOf(again);
  EXPECT_EQ(Transfers(), transfers + 1) << "executed a second time; log: " << NetLog();
  // Why the node refused it, in its log.
  EXPECT_NE(NetLog().find("the record of executed requests is behind its chain: requests executed before may "
                          "come again unseen until "),
            std::string::npos)
      << NetLog();
}

}  // namespace
