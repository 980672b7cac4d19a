// The program itself on a data folder the test damages: a start that fails
// before any screen exists says why and where (on standard error and in a
// message box of its own), waits for the box to be closed and ends with
// status 1; without a display it says so on standard error alone. A second
// program on the same data folder opens nothing of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "Lib.Folders.h"
#include "MainTestSupport.h"
#include "TempFolder.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file of `size` bytes that takes no room on the disk.
void WriteSparse(const std::string& path, uintmax_t size) {
  Write(path, "");
  fs::resize_file(path, size);
}

// One damaged data folder: what the test does to it (the program's data
// folder given) and the reason the program must give.
struct TDamage {
  const char* What;
  std::function<std::string(const std::string& data)> Damage;
};

const TDamage kDamages[] = {
    {"settings that are no JSON",
     [](const std::string& data) {
       Write(data + "/settings.json", "garbage");
       return "settings.json: not valid JSON\n\n" + data + "/settings.json";
     }},
    {"settings of 2 GiB",
     [](const std::string& data) {
       WriteSparse(data + "/settings.json", uintmax_t(2) << 30);
       return "file too large: " + data + "/settings.json";
     }},
    {"settings that are a folder",
     [](const std::string& data) {
       fs::create_directories(data + "/settings.json");
       return "Is a directory: " + data + "/settings.json";
     }},
    {"a settings value of the wrong type",
     [](const std::string& data) {
       Write(data + "/settings.json", R"({"news": {"site": 1}})");
       return "settings.json: \"news.site\" must be a string\n\n" + data + "/settings.json";
     }},
    {"networks that is a file",
     [](const std::string& data) {
       Write(data + "/networks", "x");
       return "Not a directory: " + data + "/networks";
     }},
    {"a use file of 1 GiB",
     [](const std::string& data) {
       WriteSparse(data + "/networks/use", uintmax_t(1) << 30);
       return "file too large: " + data + "/networks/use";
     }},
    {"a use file that is a folder",
     [](const std::string& data) {
       fs::create_directories(data + "/networks/use");
       return "Is a directory: " + data + "/networks/use";
     }},
};

class StartFailure : public testing::Test {
 protected:
  std::string Data() const { return FTemp.File("data/" ZT_BUNDLE_IDENTIFIER); }
  std::string Stderr() const { return ReadFile(FTemp.File("stderr")); }
  pid_t Start(bool display) {
    std::map<std::string, std::optional<std::string>> env = {{"XDG_DATA_HOME", FTemp.File("data")},
                                                             {"HOME", FTemp.File("home")}};
    if (display) {
      env["QT_QPA_PLATFORM"] = "offscreen";
    } else {
      env["QT_QPA_PLATFORM"] = env["DISPLAY"] = env["WAYLAND_DISPLAY"] = std::nullopt;
    }
    const pid_t pid = StartProgram(ProgramPath(), env, FTemp.File("stderr"));
    FStarted.push_back(pid);
    return pid;
  }
  // A case that failed half-way leaves no program behind.
  void TearDown() override {
    for (pid_t pid : FStarted) WaitForExit(pid, 0s);  // kills what still runs
  }
  // The program told `reason` and waits, its box open, until SIGTERM ends it
  // with status 1.
  void ExpectShownAndWaiting(pid_t pid, const std::string& reason) {
    const std::string told = "zentalor: " + reason + "\n";
    const auto until = std::chrono::steady_clock::now() + 60s;
    int status = 0;
    bool ended = false;
    while (Stderr().find(told) == std::string::npos && !ended && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(50ms);
      ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    ASSERT_FALSE(ended) << "ended without a window; stderr: " << Stderr();
    ASSERT_NE(Stderr().find(told), std::string::npos) << Stderr();
    // The box waits for its answer.
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ended before its box was closed";
    kill(pid, SIGTERM);
    const std::optional<int> exit = WaitForExit(pid, 60s);
    ASSERT_TRUE(exit.has_value()) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*exit)) << "ended by signal " << WTERMSIG(*exit);
    EXPECT_EQ(WEXITSTATUS(*exit), 1) << Stderr();
  }

  TTempFolder FTemp{"zt_main_start"};
  std::vector<pid_t> FStarted;
};

TEST_F(StartFailure, EachDamagedFileIsToldInABoxOfItsOwn) {
  for (const TDamage& damage : kDamages) {
    SCOPED_TRACE(damage.What);
    fs::remove_all(FTemp.File("data"));
    fs::remove(FTemp.File("stderr"));
    const std::string reason = damage.Damage(Data());
    ExpectShownAndWaiting(Start(true), reason);
  }
}

TEST_F(StartFailure, WithoutADisplayTheReasonIsPrintedAndTheProgramEnds) {
  const std::string reason = kDamages[3].Damage(Data());
  const std::optional<int> exit = WaitForExit(Start(false), 60s);
  ASSERT_TRUE(exit.has_value());
  ASSERT_TRUE(WIFEXITED(*exit));
  EXPECT_EQ(WEXITSTATUS(*exit), 1);
  EXPECT_EQ(Stderr(), "zentalor: " + reason + "\n");
}

TEST_F(StartFailure, ASecondProgramOnTheSameDataFolderOpensNothing) {
  const std::string networks = Data() + "/networks";
  Write(networks + "/use", "testnet");
  int lock = kNoDataDirectoryLock;
  ASSERT_TRUE(LockDataDirectory(networks, lock));
  ExpectShownAndWaiting(Start(true), "the program already runs on this data folder\n\n" + networks);
  UnlockDataDirectory(lock);
  EXPECT_FALSE(fs::exists(networks + "/testnet")) << "nothing of the network is opened or written";
}

}  // namespace
