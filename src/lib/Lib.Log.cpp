#include "Lib.Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.FormatString.h"
#include "Lib.Text.h"

namespace fs = std::filesystem;
using TClock = std::chrono::system_clock;

namespace {

constexpr int64_t kMaxLogSize = 20 * 1024 * 1024;
constexpr auto kHousekeepingWindow = std::chrono::hours(2 * 24);
constexpr auto kPartLifetime = std::chrono::hours(10 * 24);

// One tag's open file and its size, which roll-overs are decided on.
class TLogFile {
 public:
  explicit TLogFile(std::string fileName) : FName(std::move(fileName)) {
    FHandle = ::open(FName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (FHandle < 0) Fail();
    struct stat status {};
    if (::fstat(FHandle, &status) != 0) {
      const int error = errno;
      ::close(FHandle);
      errno = error;
      Fail();
    }
    FSize = status.st_size;
  }
  ~TLogFile() {
    if (FHandle >= 0) ::close(FHandle);
  }
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  void Append(std::string_view line) {
    while (!line.empty()) {
      const ssize_t written = ::write(FHandle, line.data(), line.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) Fail();
      line.remove_prefix(size_t(written));
      FSize += written;
    }
  }
  int64_t Size() const { return FSize; }
  const std::string& Name() const { return FName; }

 private:
  [[noreturn]] void Fail() {
    const int error = errno == 0 ? EIO : errno;
    RaiseFileError(error, FName);
  }

  std::string FName;
  int FHandle = -1;
  int64_t FSize = 0;
};

struct TLogState {
  std::mutex Lock;
  std::string Folder;
  // Whether a folder is set, read without the lock: lines written while logging
  // is off (the web API writes some on every request) take no lock.
  std::atomic<bool> On{false};
  TLogClock Clock;
  // The tags already checked in the current window, each followed by a comma,
  // after a leading comma: ",net,api,".
  std::string CheckedTags;
  TClock::time_point NextReset{};
  std::map<std::string, std::unique_ptr<TLogFile>> Files;
  // Lines lost since the process started, and those of the current run of
  // failures with its first reason.
  std::atomic<uint64_t> Lost{0};
  uint64_t LostInRun = 0;
  std::string FirstFailure;
};

TLogState& State() {
  static TLogState state;
  return state;
}

TClock::time_point Now(const TLogState& state) {
  return state.Clock ? state.Clock() : TClock::now();
}

std::string FormatLocalTime(TClock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds);
  const std::time_t unixTime = seconds.count();
  std::tm local{};
  ::localtime_r(&unixTime, &local);
  return FormatString("%.2d.%.2d.%.4d %.2d:%.2d:%.2d.%.3d",
                      {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour,
                       local.tm_min, local.tm_sec, int64_t(milliseconds.count())});
}

[[noreturn]] void RaiseFileSystemError(const std::error_code& ec, const fs::path& path) {
  RaiseFileError(ec.value(), path.string());
}

// A rolled part of `tag` is "<tag>_<decimal digits>.log"; the files of a longer
// tag that begins with "<tag>_" are not.
bool IsPartOf(const std::string& fileName, const std::string& tag) {
  const std::string prefix = tag + "_";
  const std::string suffix = ".log";
  if (fileName.size() <= prefix.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
      fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  for (size_t i = prefix.size(); i < fileName.size() - suffix.size(); ++i)
    if (fileName[i] < '0' || fileName[i] > '9') return false;
  return true;
}

void DeleteOldParts(const std::string& folder, const std::string& tag, TClock::time_point now) {
  const auto cutOff = now - kPartLifetime;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || !IsPartOf(it->path().filename().string(), tag)) continue;
    const auto modified = std::chrono::file_clock::to_sys(it->last_write_time(ec));
    if (ec) break;
    if (modified < cutOff && !fs::remove(it->path(), ec)) break;
  }
  if (ec) RaiseFileSystemError(ec, folder);
}

// The housekeeping of one tag; the caller holds the log lock.
void CheckLogFiles(TLogState& state, const std::string& tag) {
  const TClock::time_point now = Now(state);
  if (now > state.NextReset) {
    state.NextReset = now + kHousekeepingWindow;
    state.CheckedTags = ",";
  }
  if (state.CheckedTags.find("," + tag + ",") != std::string::npos) return;
  state.CheckedTags += tag + ",";
  DeleteOldParts(state.Folder, tag, now);
}

// The tag's open file, opened when it is not; a file past the size limit is
// first moved aside and a new one begun.
TLogFile& OpenLogFile(TLogState& state, const std::string& tag) {
  std::unique_ptr<TLogFile>& file = state.Files[tag];
  if (!file) file = std::make_unique<TLogFile>(TFolder::Combine(state.Folder, tag + ".log"));
  if (file->Size() <= kMaxLogSize) return *file;
  const auto unixTime = std::chrono::floor<std::chrono::seconds>(Now(state).time_since_epoch()).count();
  const std::string partName = tag + "_" + std::to_string(unixTime) + ".log";
  const std::string current = file->Name();
  file.reset();
  std::error_code ec;
  fs::rename(current, fs::path(state.Folder) / partName, ec);
  if (ec) RaiseFileSystemError(ec, current);
  file = std::make_unique<TLogFile>(current);
  file->Append("Previous part in file \"" + partName + "\"\r\n");
  return *file;
}

void WriteLine(TLogState& state, const std::string& tag, const std::string& text) {
  CheckLogFiles(state, tag);
  TLogFile& file = OpenLogFile(state, tag);
  const std::string prefix = "[" + FormatLocalTime(Now(state)) + "] ";
  if (state.LostInRun > 0) {
    file.Append(prefix + FormatString("%d log lines were lost: ", {state.LostInRun}) +
                EscapeControls(state.FirstFailure) + "\r\n");
    state.LostInRun = 0;
  }
  file.Append(prefix + LogExcerpt(text, kMaxLogLineBytes) + "\r\n");
}

}  // namespace

std::string LogExcerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return EscapeControls(text);
  return EscapeControls(text.substr(0, maxBytes)) + " ... (" + std::to_string(text.size()) + " bytes)";
}

void SetLogFolder(const std::string& folder) {
  TLogState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  // Created before it is taken, so that a folder that cannot be made leaves
  // logging as it was instead of failing every later line.
  if (!folder.empty()) ForceDirectories(folder);
  state.Files.clear();
  state.Folder = folder;
  state.On = !folder.empty();
}

void WriteLog(const std::string& tag, const std::string& text) {
  TLogState& state = State();
  if (!state.On) return;
  std::lock_guard<std::mutex> guard(state.Lock);
  if (state.Folder.empty()) return;
  try {
    WriteLine(state, tag, text);
  } catch (...) {
    // Logging is no reason to fail the work being logged: a full disk or a
    // folder that cannot be written costs the lines, counted.
    ++state.Lost;
    state.Files.erase(tag);
    if (state.LostInRun++ > 0) return;
    try {
      throw;
    } catch (const std::exception& e) {
      state.FirstFailure = e.what();
    } catch (...) {
      state.FirstFailure = "unknown error";
    }
    std::fprintf(stderr, "The %s log cannot be written (%s); its lines are counted and dropped\n", tag.c_str(),
                 state.FirstFailure.c_str());
  }
}

uint64_t LostLogLines() { return State().Lost; }

void SetLogClock(TLogClock clock) {
  TLogState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  state.Clock = std::move(clock);
}
