#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr uintmax_t kMaxSize = 20971520;

system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second,
                                   int ms) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&local)) + milliseconds(ms);
}

std::string UnixText(system_clock::time_point time) {
  return std::to_string(floor<seconds>(time.time_since_epoch()).count());
}

void SetModified(const std::string& fileName, system_clock::time_point time) {
  fs::last_write_time(fileName, file_clock::from_sys(time));
}

}  // namespace

// Logs into a temporary folder on a clock of its own. The housekeeping window is
// process-wide, so each test's clock starts well past the previous test's window.
class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    static system_clock::time_point epoch = sys_days{2030y / 1 / 1};
    epoch += days(30);
    FNow = epoch;
    SetLogClock([this] { return FNow; });
    SetLogFolder(FFolder.Path());
  }
  void TearDown() override {
    SetLogFolder("");
    SetLogClock(nullptr);
  }

  std::string LinePrefix() const {
    char text[32];
    const std::time_t t = system_clock::to_time_t(FNow);
    std::strftime(text, sizeof text, "[%d.%m.%Y %H:%M:%S", std::localtime(&t));
    return std::string(text) + ".000] ";
  }

  TTempFolder FFolder;
  system_clock::time_point FNow;
};

TEST_F(LogTest, NothingIsWrittenWithoutFolder) {
  SetLogFolder("");
  EXPECT_NO_THROW(WriteLog("net", "dropped"));
  EXPECT_TRUE(fs::is_empty(FFolder.Path()));
}

TEST_F(LogTest, LineHasLocalTimeAndCrLf) {
  FNow = LocalTime(2024, 3, 5, 14, 7, 9, 45);
  WriteLog("net", "x");
  WriteLog("net", "two\nlines");
  EXPECT_EQ(ReadFile(FFolder / "net.log"),
            "[05.03.2024 14:07:09.045] x\r\n[05.03.2024 14:07:09.045] two\nlines\r\n");
}

TEST_F(LogTest, FolderIsCreatedWithParents) {
  SetLogFolder(FFolder / "networks/testnet/logs");
  WriteLog("api", "up");
  EXPECT_EQ(ReadFile(FFolder / "networks/testnet/logs/api.log"), LinePrefix() + "up\r\n");
}

TEST_F(LogTest, FolderThatCannotBeCreatedRaisesAndLeavesLoggingOff) {
  std::ofstream(FFolder / "file") << "x";
  SetLogFolder("");
  EXPECT_THROW(SetLogFolder(FFolder / "file/logs"), EInOutError);
  EXPECT_NO_THROW(WriteLog("net", "dropped"));
}

TEST_F(LogTest, FileAboveLimitRollsOverAtFirstWriteOfWindow) {
  std::ofstream(FFolder / "exact.log").close();
  fs::resize_file(FFolder / "exact.log", kMaxSize);
  std::ofstream(FFolder / "over.log").close();
  fs::resize_file(FFolder / "over.log", kMaxSize + 1);
  // Written just now on the test's clock, so that the clean-up keeps the parts.
  SetModified(FFolder / "exact.log", FNow);
  SetModified(FFolder / "over.log", FNow);

  WriteLog("exact", "a");
  WriteLog("over", "b");
  const std::string part = "over_" + UnixText(FNow) + ".log";
  EXPECT_EQ(fs::file_size(FFolder / part), kMaxSize + 1);
  EXPECT_EQ(ReadFile(FFolder / "over.log"),
            "Previous part in file \"" + part + "\"\r\n" + LinePrefix() + "b\r\n");
  EXPECT_EQ(fs::file_size(FFolder / "exact.log"), kMaxSize + LinePrefix().size() + 3);

  // Within the window the tag is not checked again, however large its file grew.
  FNow += hours(47);
  WriteLog("exact", "c");
  EXPECT_FALSE(fs::exists(FFolder / ("exact_" + UnixText(FNow) + ".log")));

  FNow += hours(2);
  SetModified(FFolder / "exact.log", FNow);
  WriteLog("exact", "d");
  const std::string exactPart = "exact_" + UnixText(FNow) + ".log";
  EXPECT_TRUE(fs::exists(FFolder / exactPart));
  EXPECT_EQ(ReadFile(FFolder / "exact.log"),
            "Previous part in file \"" + exactPart + "\"\r\n" + LinePrefix() + "d\r\n");
}

TEST_F(LogTest, CleanUpDeletesOnlyOldPartsOfItsOwnTag) {
  const auto cutOff = FNow - days(10);
  const struct {
    const char* name;
    system_clock::time_point modified;
    bool kept;
  } files[] = {
      {"dex_100.log", cutOff - seconds(1), false}, {"dex_200.log", cutOff, true},
      {"dex_300.log", cutOff + seconds(1), true},  {"dex.log", cutOff - days(5), true},
      {"dex_server.log", cutOff - days(5), true},  {"dex_server_100.log", cutOff - days(5), true},
      {"dex_old.log", cutOff - days(5), true},     {"dexter_100.log", cutOff - days(5), true},
  };
  for (const auto& f : files) {
    std::ofstream(FFolder / f.name) << "x";
    SetModified(FFolder / f.name, f.modified);
  }
  WriteLog("dex", "line");
  for (const auto& f : files) EXPECT_EQ(fs::exists(FFolder / f.name), f.kept) << f.name;
}

TEST_F(LogTest, LinesOfConcurrentWritersNeverInterleave) {
  constexpr int kThreads = 4, kLines = 200;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        WriteLog("net", "writer " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& w : writers) w.join();

  std::istringstream content(ReadFile(FFolder / "net.log"));
  const std::regex pattern(R"(\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}\] writer \d line \d+\r)");
  int lines = 0;
  for (std::string line; std::getline(content, line); ++lines)
    ASSERT_TRUE(std::regex_match(line, pattern)) << line;
  EXPECT_EQ(lines, kThreads * kLines);
}
