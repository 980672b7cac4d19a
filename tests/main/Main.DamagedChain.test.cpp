// The program started on the one-machine network whose chain the test damaged
// beforehand: it refuses the chain at its start, says so (its log and its
// status screen), keeps running without writing a byte into the chain folder
// and ends cleanly, the folder unlocked. Its way out offers a download only
// where the network knows another server, and sets nothing aside unasked.
// On a chain too large to check whole at the start, old damage is found by the
// background check while the screens idle, and refused the same way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "Blockchain.Master.h"
#include "LedgerFixture.h"
#include "Lib.Folders.h"
#include "Loopback.h"
#include "MainTestSupport.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

// Flips the lowest bit of the byte of `file` at `offset`.
void Flip(const std::string& file, int64_t offset) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekg(offset);
  const char byte = char(stream.get() ^ 0x01);
  stream.seekp(offset);
  stream.put(byte);
}

// Blocks written at a time while the chain grows.
constexpr int64_t kGrowBatch = 65'536;

// `block` with every byte zero, padding included: records are hashed whole.
template <typename TBlock>
TBlock ZeroBlock() {
  TBlock block;
  std::memset(static_cast<void*>(&block), 0, sizeof block);
  return block;
}

// Appends to the chain in `data` transfers that move nothing, each linked to
// the one before and named by its master entry, `blocks` of both, in large
// writes: a sound database past the size the check on opening reads whole,
// whose history before them is old to that check.
void GrowTheChain(const std::string& data, int64_t blocks) {
  TBlockchain chain;
  chain.Open("local", data, nullptr);
  const int32_t transfersID = chain.TransferChain()->ID();
  TTransferChain::TBlock transfer = chain.TransferChain()->Get(chain.TransferChain()->Count() - 1);
  TMasterChain::TBlock entry = chain.MasterChain()->Get(chain.MasterChain()->Count() - 1);
  chain.Close();
  std::ofstream transfers(data + "/tokens-transfer", std::ios::binary | std::ios::app);
  std::ofstream master(data + "/master", std::ios::binary | std::ios::app);
  std::vector<TTransferChain::TBlock> transferBatch;
  std::vector<TMasterChain::TBlock> masterBatch;
  for (int64_t n = 1; n <= blocks; ++n) {
    TTransferChain::TBlock next = ZeroBlock<TTransferChain::TBlock>();
    next.ID = transfer.ID + 1;
    next.PreviousHash = transfer.GetHash();
    next.Status = 1;
    next.TimeEvent = transfer.TimeEvent;
    transfer = next;
    TMasterChain::TBlock named = ZeroBlock<TMasterChain::TBlock>();
    named.ID = entry.ID + 1;
    named.PreviousHash = entry.GetHash();
    named.Status = 1;
    named.Data.ChainID = transfersID;
    named.Data.BlockIndex = transfer.ID;
    named.Data.BlockHash = transfer.GetHash();
    named.TimeEvent = transfer.TimeEvent;
    entry = named;
    transferBatch.push_back(transfer);
    masterBatch.push_back(entry);
    if (int64_t(transferBatch.size()) == kGrowBatch || n == blocks) {
      transfers.write(reinterpret_cast<const char*>(transferBatch.data()),
                      std::streamsize(transferBatch.size() * sizeof(TTransferChain::TBlock)));
      master.write(reinterpret_cast<const char*>(masterBatch.data()),
                   std::streamsize(masterBatch.size() * sizeof(TMasterChain::TBlock)));
      transferBatch.clear();
      masterBatch.clear();
    }
  }
}

class DamagedChain : public testing::Test {
 protected:
  static constexpr int kHost = 24;
  // A server the network may list beside this node; never reached, as no
  // networking starts on a refused chain.
  static constexpr int kOtherServer = 124;
  // The local network chosen before, its chain holding a history that
  // `damage` then damages in its folder.
  void SetUp() override {
    // Chosen by its own test entries: the Xvfb fixture's display, or offscreen.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string name = platform != nullptr ? platform : "";
    if (!(name == "xcb" && std::getenv("DISPLAY") != nullptr) && name != "offscreen")
      GTEST_SKIP() << "needs an X display (the Xvfb fixture) or the offscreen platform";
    ASSERT_TRUE(WalkHostIsLocked(kHost)) << "127.0.29." << kHost << " is not locked by the walk's row";
    const std::string networks = FHome.Temp.File(ZT_BUNDLE_IDENTIFIER "/networks");
    CreateLocalNetwork(networks);
    MoveLocalNetwork(networks, Loopback(29, kHost));
    std::ofstream(networks + "/use", std::ios::binary) << "local";
    FData = networks + "/local/data";
    FLogs = networks + "/local/logs";
    TLedgerFixture history;
    history.BuildWideHistory();
    history.Db.Close();
    fs::create_directories(FData);
    WriteFolderFiles(FData, FolderFiles(history.Folder.File("data")));
  }
  void TearDown() override {
    if (FPid > 0) WaitForExit(FPid, 0s);  // kills what still runs
  }

  // Starts the program on the damaged chain and waits until it says it
  // refused it; false when it did not within a minute.
  bool StartAndWaitForTheRefusal(const std::function<void(const std::string& data)>& damage) {
    return StartAndWaitForTheLog(damage, "Refuse Blockchain " + FData);
  }
  // Starts the program on the damaged chain and waits until its log holds
  // `line`; false when it did not within a minute.
  bool StartAndWaitForTheLog(const std::function<void(const std::string& data)>& damage,
                             const std::string& line) {
    damage(FData);
    FDamaged = FolderFiles(FData);
    FPid = StartProgram(ProgramPath(), {}, FHome.Temp.File("stderr"));
    for (const auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
      if (NetLog().find(line) != std::string::npos) return true;
      if (!Running()) return false;
    }
    return false;
  }
  // Whether the program still runs; one that ended is reaped.
  bool Running() {
    int status = 0;
    if (FPid <= 0 || waitpid(FPid, &status, WNOHANG) == 0) return FPid > 0;
    FPid = 0;
    return false;
  }
  std::string NetLog() const {
    std::error_code error;
    return fs::exists(FLogs + "/net.log", error) ? ReadWhole(FLogs + "/net.log") : std::string();
  }
  std::string Stderr() const { return ReadWhole(FHome.Temp.File("stderr")); }
  // The folders the program set the chain aside into, beside it.
  std::vector<std::string> SetAside() const {
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(fs::path(FData).parent_path()))
      if (entry.path().filename().string().starts_with("data.damaged-"))
        aside.push_back(entry.path().string());
    return aside;
  }
  // The local network's configuration with `servers` as its servers.
  void SetServers(const std::vector<std::string>& servers) const {
    const std::string config = fs::path(FData).parent_path().string() + "/config";
    nlohmann::json json = nlohmann::json::parse(ReadWhole(config));
    json["servers"] = servers;
    std::ofstream(config, std::ios::binary | std::ios::trunc) << json.dump();
  }
  // Ends the program as closing its window does, in order.
  void EndInOrder() {
    kill(FPid, SIGTERM);
    const std::optional<int> status = WaitForExit(FPid, 60s);
    FPid = 0;
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Stderr();
  }
  // Ends it so and checks that it wrote nothing into the chain folder and let it go.
  void EndAndCheckTheChainUntouched() {
    ASSERT_NO_FATAL_FAILURE(EndInOrder());
    EXPECT_EQ(FolderFiles(FData), FDamaged) << "the damaged chain was written to";
    int lock = kNoDataDirectoryLock;
    EXPECT_TRUE(LockDataDirectory(FData, lock)) << "the chain folder stays locked";
    UnlockDataDirectory(lock);
  }

  TTempDataHome FHome{"zt_main_damaged"};
  std::string FData;
  std::string FLogs;
  std::map<std::string, std::string> FDamaged;
  pid_t FPid = 0;
};

TEST_F(DamagedChain, ATornTransferRecordIsRolledBackAndTheProgramWorksOnTheSoundChain) {
  const std::string transfers = FData + "/tokens-transfer";
  const std::string sound = ReadWhole(transfers);
  ASSERT_TRUE(StartAndWaitForTheLog(
      [&](const std::string&) { fs::resize_file(transfers, fs::file_size(transfers) - 37); },
      "Roll Blockchain back " + FData + ": "))
      << "no roll-back; log: " << NetLog() << "\nstderr: " << Stderr();
  EXPECT_NE(NetLog().find(" blocks cut, kept in " + FData + ".rolled-back-"), std::string::npos) << NetLog();
  ASSERT_TRUE(Running()) << "stderr: " << Stderr();
  ASSERT_NO_FATAL_FAILURE(EndInOrder());
  EXPECT_EQ(NetLog().find("Refuse Blockchain"), std::string::npos) << NetLog();
  // The torn transfer went whole, and its 75 bytes are kept beside the folder.
  EXPECT_EQ(ReadWhole(transfers), sound.substr(0, sound.size() - 112));
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(fs::path(FData).parent_path()))
    kept = kept || entry.path().filename().string().rfind("data.rolled-back-", 0) == 0;
  EXPECT_TRUE(kept);
  TBlockchain chain;
  chain.Open("local", FData, nullptr);
  EXPECT_NO_THROW(chain.CheckOnOpen());
  EXPECT_EQ(chain.RolledBack(), nullptr);
  EXPECT_NO_THROW(chain.Validate());
}

TEST_F(DamagedChain, ADeletedMasterChainIsRefusedAndNotMadeAgain) {
  ASSERT_TRUE(StartAndWaitForTheRefusal([](const std::string& data) { fs::remove(data + "/master"); }))
      << "no refusal; log: " << NetLog() << "\nstderr: " << Stderr();
  EXPECT_NE(NetLog().find("EChainDamaged master is missing"), std::string::npos);
  ASSERT_TRUE(Running()) << "the program stays, on its status screen; stderr: " << Stderr();
  EndAndCheckTheChainUntouched();
}

TEST_F(DamagedChain, AZeroLengthBalanceChainIsRefusedAndNeverWrittenTo) {
  ASSERT_TRUE(StartAndWaitForTheRefusal([](const std::string& data) {
    fs::resize_file(data + "/tokens-state", 0);
  })) << "no refusal; log: "
      << NetLog() << "\nstderr: " << Stderr();
  EXPECT_NE(NetLog().find("EChainDamaged tokens-state has no initial block"), std::string::npos);
  ASSERT_TRUE(Running()) << "the program stays, on its status screen; stderr: " << Stderr();
  EndAndCheckTheChainUntouched();
}

// The one-machine network's chain is on no other machine: no download is
// offered, and the chain stays where it is, untouched.
TEST_F(DamagedChain, OnTheOnlyServerNoDownloadIsOfferedAndNothingIsSetAside) {
  ASSERT_TRUE(StartAndWaitForTheRefusal(FlipAnOldTransfer))
      << "no refusal; log: " << NetLog() << "\nstderr: " << Stderr();
  EXPECT_NE(NetLog().find("EChainDamaged tokens-transfer"), std::string::npos) << NetLog();
  EXPECT_NE(NetLog().find("Damaged chain's way out: none here"), std::string::npos) << NetLog();
  ASSERT_TRUE(Running()) << "the program stays, on its status screen; stderr: " << Stderr();
  EndAndCheckTheChainUntouched();
  EXPECT_EQ(SetAside(), std::vector<std::string>{});
}

// Where the network lists another server the download is offered, and still
// nothing is set aside while nobody answered its question.
TEST_F(DamagedChain, WithAnotherServerTheDownloadIsOfferedAndNothingIsSetAsideUnasked) {
  SetServers({Loopback(29, kHost), Loopback(29, kOtherServer)});
  ASSERT_TRUE(StartAndWaitForTheRefusal(FlipAnOldTransfer))
      << "no refusal; log: " << NetLog() << "\nstderr: " << Stderr();
  EXPECT_NE(NetLog().find("Damaged chain's way out: download"), std::string::npos) << NetLog();
  ASSERT_TRUE(Running()) << "the program stays, on its status screen; stderr: " << Stderr();
  EndAndCheckTheChainUntouched();
  EXPECT_EQ(SetAside(), std::vector<std::string>{});
}

// A bit flipped in an old transfer of a 67 MiB database: the check on opening
// reads only the chains' ends and passes it, the background check finds it
// once the screens are idle, and the program stays on its status screen
// without writing to the chain.
TEST_F(DamagedChain, OldDamageInALargeChainIsFoundInTheBackgroundAndRefused) {
  const int64_t blocks =
      (int64_t(67) << 20) / int64_t(sizeof(TTransferChain::TBlock) + sizeof(TMasterChain::TBlock));
  GrowTheChain(FData, blocks);
  ASSERT_TRUE(StartAndWaitForTheRefusal([](const std::string& data) {
    // The link of the third transfer of the history, well before the end the
    // check on opening reads.
    Flip(data + "/tokens-transfer", int64_t(sizeof(TTransferChain::TBlock)) * 3 +
                                        int64_t(offsetof(TTransferChain::TBlock, PreviousHash)));
  })) << "no refusal; log: "
      << NetLog() << "\nstderr: " << Stderr();
  const std::string log = NetLog();
  EXPECT_LT(log.find("Start the full check of Blockchain " + FData), log.find("Refuse Blockchain")) << log;
  EXPECT_NE(log.find("EChainDamaged tokens-transfer"), std::string::npos) << log;
  ASSERT_TRUE(Running()) << "the program stays, on its status screen; stderr: " << Stderr();
  EndAndCheckTheChainUntouched();
  EXPECT_EQ(SetAside(), std::vector<std::string>{});
}

}  // namespace
