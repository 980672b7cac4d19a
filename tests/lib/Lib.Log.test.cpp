#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "Lib.Types.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr uintmax_t kMaxSize = 20971520;

system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second, int ms) {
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
    SetLogTotalLimit(kDefaultLogTotalBytes);
    SetLogFolder("");
    SetLogClock(nullptr);
  }

  // The content of a log file once the waiting lines are written out.
  std::string Logged(const std::string& name) const {
    FlushLog();
    return ReadFile(FFolder / name);
  }

  // The name of the tag's `n`th part when it rolls over now.
  std::string PartName(const std::string& tag, int n) const {
    return tag + "_" + UnixText(FNow) + "_" + std::to_string(n) + ".log";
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
  EXPECT_EQ(Logged("net.log"), "[05.03.2024 14:07:09.045] x\r\n[05.03.2024 14:07:09.045] two\\x0Alines\r\n");
}

// Lines in quick succession share a time stamp only while it is theirs: the
// millisecond, second or day moves on, and the clock may go back.
TEST_F(LogTest, EachLineIsStampedWithItsOwnTime) {
  const struct {
    system_clock::time_point Time;
    const char* Stamp;
  } lines[] = {
      {LocalTime(2024, 3, 5, 14, 7, 9, 45), "[05.03.2024 14:07:09.045] "},
      {LocalTime(2024, 3, 5, 14, 7, 9, 45) + microseconds(999), "[05.03.2024 14:07:09.045] "},
      {LocalTime(2024, 3, 5, 14, 7, 9, 46), "[05.03.2024 14:07:09.046] "},
      {LocalTime(2024, 3, 5, 14, 7, 9, 999) + microseconds(999), "[05.03.2024 14:07:09.999] "},
      {LocalTime(2024, 3, 5, 14, 7, 10, 0), "[05.03.2024 14:07:10.000] "},
      {LocalTime(2024, 3, 5, 14, 7, 9, 46), "[05.03.2024 14:07:09.046] "},
      {LocalTime(2024, 3, 5, 14, 7, 8, 46), "[05.03.2024 14:07:08.046] "},
      {LocalTime(2024, 3, 6, 14, 7, 8, 46), "[06.03.2024 14:07:08.046] "},
  };
  std::string expected;
  for (const auto& line : lines) {
    FNow = line.Time;
    WriteLog("net", "x");
    expected += std::string(line.Stamp) + "x\r\n";
  }
  EXPECT_EQ(Logged("net.log"), expected);
}

TEST(LogExcerpt, WritesOneLineOfPrintableTextCutAtTheLength) {
  const struct {
    const char* Sentence;
    std::string Text;
    size_t MaxBytes;
    std::string Expected;
  } cases[] = {
      {"plain text stays", "ECHO from 127.0.0.1", 100, "ECHO from 127.0.0.1"},
      {"a forged line stays on its line", "a\r\n[01.01.2030] b", 100, "a\\x0D\\x0A[01.01.2030] b"},
      {"C0, DEL and C1 controls", std::string("\0\x1B[2J\x7F\xC2\x9B", 8), 100,
       "\\x00\\x1B[2J\\x7F\\xC2\\x9B"},
      {"UTF-8 letters stay", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xEF\xBF\xBD", 100,
       "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xEF\xBF\xBD"},
      {"malformed bytes",
       "a\xFF\xE2\x82"
       "b",
       100, "a\\xFF\\xE2\\x82b"},
      {"a text at the length is whole", "abcd", 4, "abcd"},
      {"a longer text is cut with its size", "abcdef", 4, "abcd ... (6 bytes)"},
      {"a character cut by the length", "ab\xE2\x82\xAC", 3, "ab\\xE2 ... (5 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogExcerpt(c.Text, c.MaxBytes), c.Expected) << c.Sentence;
  EXPECT_EQ(LogExcerpt(std::string(2000, 'x')), std::string(1024, 'x') + " ... (2000 bytes)");
}

TEST_F(LogTest, ALongTextMakesOneCutLine) {
  WriteLog("net", std::string(10 << 20, 'x') + "\n");
  EXPECT_EQ(Logged("net.log"), LinePrefix() + std::string(16 * 1024, 'x') + " ... (10485761 bytes)\r\n");
}

TEST_F(LogTest, ALongTextOfControlCharactersMakesOneEscapedCutLine) {
  WriteLog("net", std::string(10 << 20, '\x1B'));
  std::string escaped;
  for (size_t i = 0; i < kMaxLogLineBytes; ++i) escaped += "\\x1B";
  EXPECT_EQ(Logged("net.log"), LinePrefix() + escaped + " ... (10485760 bytes)\r\n");
}

// Lines wait in a buffer, but never for long, nor more than its size of them.
TEST_F(LogTest, WaitingLinesGoOutUnaskedByTimeAndBySize) {
  WriteLog("net", "first");
  const auto until = steady_clock::now() + seconds(10);
  while (ReadFile(FFolder / "net.log").empty() && steady_clock::now() < until)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(ReadFile(FFolder / "net.log"), LinePrefix() + "first\r\n");

  const std::string line = LinePrefix() + std::string(1000, 'x') + "\r\n";
  const size_t lines = 64 * 1024 / line.size() + 1;
  for (size_t i = 0; i < lines; ++i) WriteLog("big", std::string(1000, 'x'));
  EXPECT_EQ(fs::file_size(FFolder / "big.log"), lines * line.size());
}

// The lines still waiting count in the size a file rolls over at.
TEST_F(LogTest, FileRollsOverWhenItsWaitingLinesPassTheLimit) {
  const std::string text(kMaxLogLineBytes, 'x');
  const size_t lineSize = LinePrefix().size() + text.size() + 2;
  const size_t lines = kMaxSize / lineSize + 1;
  for (size_t i = 0; i < lines; ++i) WriteLog("net", text);
  FNow += seconds(1);
  WriteLog("net", "next");
  const std::string part = PartName("net", 1);
  EXPECT_EQ(Logged("net.log"), "Previous part in file \"" + part + "\"\r\n" + LinePrefix() + "next\r\n");
  EXPECT_EQ(fs::file_size(FFolder / part), lines * lineSize);
}

TEST_F(LogTest, LinesThatCannotBeWrittenAreCountedNeverRaised) {
  fs::create_symlink("/dev/full", FFolder / "net.log");
  const uint64_t lost = LostLogLines();
  EXPECT_NO_THROW(WriteLog("net", "a"));
  EXPECT_NO_THROW(WriteLog("net", "b"));
  EXPECT_NO_THROW(FlushLog());
  EXPECT_EQ(LostLogLines(), lost + 2);
  fs::remove(FFolder / "net.log");
  WriteLog("net", "c");
  EXPECT_EQ(Logged("net.log"), LinePrefix() + "2 log lines were lost: " + "No space left on device: " +
                                   (FFolder / "net.log") + "\r\n" + LinePrefix() + "c\r\n");
}

// The file stays open, so lines go on when the process has no descriptor left.
TEST_F(LogTest, LinesGoOnWhenDescriptorsRunOut) {
  WriteLog("net", "a");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  std::vector<int> taken;
  {
    const TDefer restore([&] {
      for (int handle : taken) ::close(handle);
      ::setrlimit(RLIMIT_NOFILE, &saved);
    });
    rlimit low = saved;
    low.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int handle; (handle = ::open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(handle);
    ASSERT_EQ(errno, EMFILE);
    EXPECT_NO_THROW(WriteLog("net", "b"));
  }
  EXPECT_EQ(Logged("net.log"), LinePrefix() + "a\r\n" + LinePrefix() + "b\r\n");
}

TEST_F(LogTest, FolderIsCreatedWithParents) {
  SetLogFolder(FFolder / "networks/testnet/logs");
  WriteLog("api", "up");
  EXPECT_EQ(Logged("networks/testnet/logs/api.log"), LinePrefix() + "up\r\n");
}

TEST_F(LogTest, FolderThatCannotBeCreatedRaisesAndLeavesLoggingOff) {
  std::ofstream(FFolder / "file") << "x";
  SetLogFolder("");
  EXPECT_THROW(SetLogFolder(FFolder / "file/logs"), EInOutError);
  EXPECT_NO_THROW(WriteLog("net", "dropped"));
}

TEST_F(LogTest, FileAboveLimitRollsOverAtItsNextLine) {
  std::ofstream(FFolder / "exact.log").close();
  fs::resize_file(FFolder / "exact.log", kMaxSize);
  std::ofstream(FFolder / "over.log").close();
  fs::resize_file(FFolder / "over.log", kMaxSize + 1);
  // Written just now on the test's clock, so that the clean-up keeps the parts.
  SetModified(FFolder / "exact.log", FNow);
  SetModified(FFolder / "over.log", FNow);

  WriteLog("exact", "a");
  WriteLog("over", "b");
  const std::string part = PartName("over", 1);
  FlushLog();
  EXPECT_EQ(fs::file_size(FFolder / part), kMaxSize + 1);
  EXPECT_EQ(Logged("over.log"), "Previous part in file \"" + part + "\"\r\n" + LinePrefix() + "b\r\n");
  EXPECT_EQ(fs::file_size(FFolder / "exact.log"), kMaxSize + LinePrefix().size() + 3);

  // The line that took the file past the limit is the last of it, whenever the next one comes.
  FNow += seconds(1);
  WriteLog("exact", "c");
  const std::string exactPart = PartName("exact", 1);
  EXPECT_TRUE(fs::exists(FFolder / exactPart));
  EXPECT_EQ(Logged("exact.log"), "Previous part in file \"" + exactPart + "\"\r\n" + LinePrefix() + "c\r\n");
  WriteLog("exact", "d");
  EXPECT_EQ(Logged("exact.log"), "Previous part in file \"" + exactPart + "\"\r\n" + LinePrefix() + "c\r\n" +
                                     LinePrefix() + "d\r\n");
}

// A file rolls over at its first line more than two days after it was begun,
// as its first line tells, whatever its size and however often it was reopened.
TEST_F(LogTest, FileOlderThanTheAgeLimitRollsOverAtItsNextLine) {
  const auto begun = FNow;
  const std::string first = LinePrefix() + "a\r\n";
  WriteLog("net", "a");
  FNow = begun + days(2);
  WriteLog("net", "b");
  const std::string second = LinePrefix() + "b\r\n";
  EXPECT_EQ(Logged("net.log"), first + second);

  FNow += seconds(1);
  WriteLog("net", "c");
  const std::string part = PartName("net", 1);
  EXPECT_EQ(ReadFile(FFolder / part), first + second);
  const std::string header = "Previous part in file \"" + part + "\"\r\n";
  EXPECT_EQ(Logged("net.log"), header + LinePrefix() + "c\r\n");
  // The parts' times are the machine's, long before the test's clock: the clean-up must keep them.
  SetModified(FFolder / part, FNow);

  // Reopened, a file begun by a roll-over ages from the time in its header.
  const auto rolled = FNow;
  SetLogFolder("");
  SetLogFolder(FFolder.Path());
  FNow = rolled + days(2);
  WriteLog("net", "d");
  EXPECT_FALSE(fs::exists(FFolder / PartName("net", 2)));
  FNow += seconds(1);
  WriteLog("net", "e");
  EXPECT_TRUE(fs::exists(FFolder / PartName("net", 2)));
  EXPECT_EQ(Logged("net.log"),
            "Previous part in file \"" + PartName("net", 2) + "\"\r\n" + LinePrefix() + "e\r\n");
}

TEST_F(LogTest, AFileFoundOnOpeningAgesFromItsFirstLine) {
  const struct {
    const char* Sentence;
    std::string Content;
    bool Rolled;
  } cases[] = {
      {"first line three days old", LinePrefix() + "x\r\n", true},
      {"begun by a roll-over three days ago", "Previous part in file \"t_" + UnixText(FNow) + "_7.log\"\r\n",
       true},
      {"begun by a roll-over of an earlier version three days ago",
       "Previous part in file \"t_" + UnixText(FNow) + ".log\"\r\n", true},
      {"a first line it cannot read", "x\r\n", false},
      {"a header without a time", "Previous part in file \"t_.log\"\r\n", false},
  };
  FNow += days(3);
  int tag = 0;
  for (const auto& c : cases) {
    const std::string name = "t" + std::to_string(++tag);
    std::ofstream(FFolder / (name + ".log")) << c.Content;
    WriteLog(name, "new");
    EXPECT_EQ(fs::exists(FFolder / PartName(name, 1)), c.Rolled) << c.Sentence;
    const std::string expected =
        c.Rolled ? "Previous part in file \"" + PartName(name, 1) + "\"\r\n" : c.Content;
    EXPECT_EQ(Logged(name + ".log"), expected + LinePrefix() + "new\r\n") << c.Sentence;
  }
}

// Two roll-overs in one second keep both parts, named by that second.
TEST_F(LogTest, RollOversWithinOneSecondKeepEveryPart) {
  std::ofstream(FFolder / "net.log") << "first part";
  fs::resize_file(FFolder / "net.log", kMaxSize + 1);
  WriteLog("net", "a");
  const std::string firstPart = PartName("net", 1);
  // The new part fills up within the same second.
  SetLogFolder("");
  fs::resize_file(FFolder / "net.log", kMaxSize + 1);
  SetLogFolder(FFolder.Path());
  WriteLog("net", "b");
  const std::string secondPart = PartName("net", 2);
  EXPECT_EQ(ReadFile(FFolder / firstPart).substr(0, 10), "first part");
  EXPECT_EQ(fs::file_size(FFolder / secondPart), kMaxSize + 1);
  EXPECT_EQ(ReadFile(FFolder / secondPart).rfind("Previous part in file \"" + firstPart + "\"\r\n", 0), 0u);
  EXPECT_EQ(Logged("net.log"), "Previous part in file \"" + secondPart + "\"\r\n" + LinePrefix() + "b\r\n");
}

TEST_F(LogTest, CleanUpDeletesOnlyOldPartsOfItsOwnTag) {
  const auto cutOff = FNow - days(10);
  const struct {
    const char* name;
    system_clock::time_point modified;
    bool kept;
  } files[] = {
      {"dex_100.log", cutOff - seconds(1), false},      {"dex_200.log", cutOff, true},
      {"dex_300.log", cutOff + seconds(1), true},       {"dex.log", cutOff - days(5), true},
      {"dex_server.log", cutOff - days(5), true},       {"dex_server_100.log", cutOff - days(5), true},
      {"dex_old.log", cutOff - days(5), true},          {"dexter_100.log", cutOff - days(5), true},
      {"dex_100_1.log", cutOff - seconds(1), false},    {"dex_200_2.log", cutOff, true},
      {"dex_server_100_1.log", cutOff - days(5), true},
  };
  for (const auto& f : files) {
    std::ofstream(FFolder / f.name) << "x";
    SetModified(FFolder / f.name, f.modified);
  }
  WriteLog("dex", "line");
  for (const auto& f : files) EXPECT_EQ(fs::exists(FFolder / f.name), f.kept) << f.name;
}

// The rolled parts of a tag in the folder, by their sequence numbers (0 for a
// name without one); `stamp` is the second every numbered name must bear.
std::vector<std::pair<int, std::string>> PartsOf(const std::string& folder, const std::string& tag,
                                                 const std::string& stamp) {
  FlushLog();
  std::vector<std::pair<int, std::string>> parts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (name == tag + ".log" || name.rfind(tag + "_", 0) != 0) continue;
    const std::string numbered = tag + "_" + stamp + "_";
    parts.emplace_back(name.rfind(numbered, 0) == 0 ? std::stoi(name.substr(numbered.size())) : 0, name);
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

// The part a current log file follows, from its first line.
std::string PreviousPart(const std::string& content) {
  const size_t quote = content.find('"');
  if (quote == std::string::npos) return "";
  return content.substr(quote + 1, content.find('"', quote + 1) - quote - 1);
}

// A flood of lines on one tag (a web client asking again and again) takes its
// tag's share of the bound alone: the parts of the other tags stay, the
// flooded tag keeps its newest parts, and the folder keeps within its bound.
TEST_F(LogTest, AFloodOnOneTagLeavesTheOtherTagsTheirParts) {
  constexpr int64_t kLimit = 8 * 1024 * 1024;
  SetLogTotalLimit(kLimit);
  // Four tags in use: a share of 2 MiB each, parts of 512 KiB.
  const struct {
    const char* Name;
    uintmax_t Size;
  } others[] = {{"net_200.log", 512 << 10},
                {"net_300_4.log", 512 << 10},
                {"net.log", 10},
                {"wallet_250.log", 1 << 20},
                {"wallet.log", 10},
                // More than its share in one part: a tag's newest part always stays.
                {"dex_300_1.log", 3 << 20}};
  for (const auto& f : others) {
    std::ofstream(FFolder / f.Name).close();
    fs::resize_file(FFolder / f.Name, f.Size);
    SetModified(FFolder / f.Name, FNow);  // young: only the bound may remove them
  }
  const std::string text(kMaxLogLineBytes, 'w');
  for (int i = 0; i < 1000; ++i) WriteLog("api", text);

  for (const auto& f : others) EXPECT_TRUE(fs::exists(FFolder / f.Name)) << f.Name;
  const auto parts = PartsOf(FFolder.Path(), "api", UnixText(FNow));
  ASSERT_GE(parts.size(), 2u);
  // Named by the clock, which stood still, and numbered in turn: the oldest went first.
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_NE(parts[i].first, 0) << parts[i].second;
    if (i > 0) {
      EXPECT_EQ(parts[i].first, parts[i - 1].first + 1) << parts[i].second;
    }
  }
  EXPECT_EQ(PreviousPart(Logged("api.log")), parts.back().second);
  EXPECT_GT(parts.front().first, 1);
  uintmax_t total = 0, api = 0;
  for (const auto& entry : fs::directory_iterator(FFolder.Path())) {
    total += entry.file_size();
    if (entry.path().filename().string().rfind("api", 0) == 0) api += entry.file_size();
  }
  EXPECT_LE(api, uintmax_t(kLimit / 4 + 2 * kMaxLogLineBytes));
  EXPECT_LE(total, uintmax_t(kLimit));
}

// Parts made faster than once a second, then again after a restart, are
// named by the clock and keep their order: the bound deletes the oldest,
// those an earlier version named after times still to come included.
TEST_F(LogTest, FastRollOversKeepTheirOrderAcrossARestart) {
  SetLogTotalLimit(kMinLogTotalBytes);
  // Left by an earlier version whose names ran ahead of the clock.
  for (int ahead = 100; ahead < 104; ++ahead) {
    const std::string name = "api_" + UnixText(FNow + seconds(ahead)) + ".log";
    std::ofstream(FFolder / name).close();
    fs::resize_file(FFolder / name, 100 << 10);
    SetModified(FFolder / name, FNow);
  }
  const std::string text(kMaxLogLineBytes, 'w');
  const auto flood = [&] {
    for (int i = 0; i < 200; ++i) WriteLog("api", text);
  };
  flood();
  const auto before = PartsOf(FFolder.Path(), "api", UnixText(FNow));
  ASSERT_FALSE(before.empty());
  // Every part is one of this run's, the last the one the current file follows.
  for (const auto& [sequence, name] : before) EXPECT_NE(sequence, 0) << name;
  EXPECT_EQ(PreviousPart(Logged("api.log")), before.back().second);

  // Restarted within the same second: the numbers go on from the last part's.
  SetLogFolder("");
  SetLogFolder(FFolder.Path());
  flood();
  const auto after = PartsOf(FFolder.Path(), "api", UnixText(FNow));
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(PreviousPart(Logged("api.log")), after.back().second);
  EXPECT_GT(after.front().first, before.back().first);
  for (size_t i = 1; i < after.size(); ++i)
    EXPECT_EQ(after[i].first, after[i - 1].first + 1) << after[i].second;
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

  std::istringstream content(Logged("net.log"));
  const std::regex pattern(R"(\[\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d\.\d{3}\] writer \d line \d+\r)");
  int lines = 0;
  for (std::string line; std::getline(content, line); ++lines)
    ASSERT_TRUE(std::regex_match(line, pattern)) << line;
  EXPECT_EQ(lines, kThreads * kLines);
}

TEST(BlockchainLog, SharesTheNetLogInCallOrder) {
  TTempFolder folder;
  SetLogFolder(folder.Path());
  NetLog("first");
  BlockchainLog("second");
  NetLog("third");
  SetLogFolder("");

  const std::string text = ReadFile(folder / "net.log");
  const size_t first = text.find("] first\r\n"), second = text.find("] second\r\n"),
               third = text.find("] third\r\n");
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}
