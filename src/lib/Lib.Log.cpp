#include "Lib.Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.FormatString.h"
#include "Lib.Text.h"

namespace fs = std::filesystem;
using TClock = std::chrono::system_clock;

namespace {

constexpr int64_t kMaxLogSize = 20 * 1024 * 1024;

// The folder's bound; read by every line's roll-over check without the lock.
std::atomic<int64_t> TotalLimit{kDefaultLogTotalBytes};

// A file's size at which it rolls over: a part is a small share of the bound.
int64_t RollOverSize() { return std::min(kMaxLogSize, TotalLimit.load() / 8); }
constexpr auto kHousekeepingWindow = std::chrono::hours(2 * 24);
// A file begun longer ago than this rolls over at its next line, however small,
// so that the deletion of old parts bounds how far back the log reaches.
constexpr auto kMaxLogAge = kHousekeepingWindow;
constexpr auto kPartLifetime = std::chrono::hours(10 * 24);
// A file's lines are written out once this many bytes wait, and no line waits
// longer than kLogFlushDelay.
constexpr size_t kLogBufferBytes = 64 * 1024;
constexpr auto kLogFlushDelay = std::chrono::milliseconds(500);

const std::string kPreviousPart = "Previous part in file \"";

// When the file was begun, from its first line: the time in the part's name
// for a file begun by a roll-over, else the time of its first line; `now` for
// an empty file or one whose first line tells neither.
TClock::time_point BegunAt(const std::string& fileName, TClock::time_point now) {
  char head[128];
  const int handle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) return now;
  const ssize_t count = ::pread(handle, head, sizeof head - 1, 0);
  ::close(handle);
  if (count <= 0) return now;
  const std::string_view line(head, size_t(count));
  if (line.rfind(kPreviousPart, 0) == 0) {
    // "Previous part in file "<tag>_<unix>.log""
    const size_t end = line.find(".log\"", kPreviousPart.size());
    const size_t start = end == std::string_view::npos ? end : line.rfind('_', end);
    if (start == std::string_view::npos || start < kPreviousPart.size() || end - start < 2) return now;
    int64_t seconds = 0;
    for (size_t i = start + 1; i < end; ++i) {
      if (line[i] < '0' || line[i] > '9' || seconds > INT64_MAX / 20) return now;
      seconds = seconds * 10 + (line[i] - '0');
    }
    return TClock::time_point(std::chrono::seconds(seconds));
  }
  head[count] = 0;
  std::tm local{};
  char close = 0;
  if (std::sscanf(head, "[%2d.%2d.%4d %2d:%2d:%2d%c", &local.tm_mday, &local.tm_mon, &local.tm_year,
                  &local.tm_hour, &local.tm_min, &local.tm_sec, &close) != 7 ||
      close != '.')
    return now;
  local.tm_mon -= 1;
  local.tm_year -= 1900;
  local.tm_isdst = -1;
  const std::time_t begun = std::mktime(&local);
  return begun == std::time_t(-1) ? now : TClock::from_time_t(begun);
}

// One tag's open file, the lines that wait to be written to it, and its size
// with them, which roll-overs are decided on, and when it was begun.
class TLogFile {
 public:
  TLogFile(std::string fileName, TClock::time_point now) : FName(std::move(fileName)) {
    FHandle = ::open(FName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (FHandle < 0) Fail();
    struct stat status {};
    if (::fstat(FHandle, &status) != 0) {
      const int error = errno;
      ::close(FHandle);
      errno = error;
      Fail();
    }
    FWrittenSize = status.st_size;
    FBegun = FWrittenSize == 0 ? now : BegunAt(FName, now);
    FBuffer.reserve(kLogBufferBytes + kMaxLogLineBytes);
  }
  // Lines not flushed yet are written as well as they can be.
  ~TLogFile() {
    WriteOut();
    ::close(FHandle);
  }
  TLogFile(const TLogFile&) = delete;
  TLogFile& operator=(const TLogFile&) = delete;

  // Where a line is written; Commit ends it.
  std::string& Buffer() { return FBuffer; }
  void Commit() {
    ++FBufferedLines;
    if (FBuffer.size() >= kLogBufferBytes) Flush();
  }
  void Append(std::string_view line) {
    FBuffer += line;
    Commit();
  }
  // Writes the waiting lines; raises EInOutError, and the lines are lost.
  void Flush() {
    if (WriteOut()) return;
    const int error = errno;
    FLostLines = FBufferedLines;
    FBufferedLines = 0;
    errno = error;
    Fail();
  }
  // The lines the last failed Flush lost.
  uint64_t LostLines() const { return FLostLines; }
  bool Waiting() const { return !FBuffer.empty(); }
  int64_t Size() const { return FWrittenSize + int64_t(FBuffer.size()); }
  int64_t WrittenSize() const { return FWrittenSize; }
  // Whether the file holds lines and is due to roll over, by size or by age.
  bool Full(TClock::time_point now) const {
    return Size() > RollOverSize() || (Size() > 0 && now - FBegun > kMaxLogAge);
  }
  const std::string& Name() const { return FName; }

 private:
  // Empties the buffer; false (with errno) when not all of it was written.
  bool WriteOut() {
    std::string_view rest = FBuffer;
    bool written = true;
    while (!rest.empty()) {
      const ssize_t count = ::write(FHandle, rest.data(), rest.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        if (count == 0) errno = EIO;
        written = false;
        break;
      }
      rest.remove_prefix(size_t(count));
      FWrittenSize += count;
    }
    FBuffer.clear();
    if (written) FBufferedLines = 0;
    return written;
  }
  [[noreturn]] void Fail() {
    const int error = errno == 0 ? EIO : errno;
    RaiseFileError(error, FName);
  }

  std::string FName;
  int FHandle = -1;
  // The bytes in the file, the waiting ones not counted.
  int64_t FWrittenSize = 0;
  TClock::time_point FBegun;
  std::string FBuffer;
  uint64_t FBufferedLines = 0, FLostLines = 0;
};

struct TLogState {
  std::mutex Lock;
  std::string Folder;
  // Whether a folder is set, read without the lock: lines written while logging
  // is off (the web API writes some on every request) take no lock.
  std::atomic<bool> On{false};
  TLogClock Clock;
  // The tags already checked in the current window.
  std::set<std::string, std::less<>> CheckedTags;
  TClock::time_point NextReset{};
  std::map<std::string, std::unique_ptr<TLogFile>, std::less<>> Files;
  // The time in the name of each tag's last part: later parts are named
  // later, also once the size bound deleted earlier names.
  std::map<std::string, int64_t, std::less<>> LastPart;
  // Lines lost since the process started, and those of the current run of
  // failures with its first reason.
  std::atomic<uint64_t> Lost{0};
  uint64_t LostInRun = 0;
  std::string FirstFailure;
  // The tag of the last line and its file, until the files change.
  std::string LastTag;
  TLogFile* LastFile = nullptr;
  // "[dd.mm.yyyy hh:nn:ss." of the second of the last line.
  int64_t StampSecond = INT64_MIN;
  std::string Stamp;
  // The thread that writes out lines that waited kLogFlushDelay; Waiting is set
  // when a line waits in any buffer.
  std::thread Flusher;
  std::condition_variable Wake;
  bool Waiting = false, Stopping = false;

  ~TLogState() {
    {
      std::lock_guard<std::mutex> guard(Lock);
      Stopping = true;
    }
    Wake.notify_all();
    if (Flusher.joinable()) Flusher.join();
  }
};

TLogState& State() {
  static TLogState state;
  return state;
}

TClock::time_point Now(const TLogState& state) { return state.Clock ? state.Clock() : TClock::now(); }

// Appends "[dd.mm.yyyy hh:nn:ss.zzz] " in local time; the date and time of day
// are worked out once per second.
void AppendLocalTime(TLogState& state, std::string& out, TClock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  if (seconds.count() != state.StampSecond) {
    const std::time_t unixTime = seconds.count();
    std::tm local{};
    ::localtime_r(&unixTime, &local);
    state.Stamp = FormatString(
        "[%.2d.%.2d.%.4d %.2d:%.2d:%.2d.",
        {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec});
    state.StampSecond = seconds.count();
  }
  const int milliseconds =
      int(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds).count());
  out += state.Stamp;
  out += char('0' + milliseconds / 100);
  out += char('0' + milliseconds / 10 % 10);
  out += char('0' + milliseconds % 10);
  out += "] ";
}

void AppendExcerpt(std::string& out, std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return AppendEscapedControls(out, text);
  AppendEscapedControls(out, text.substr(0, maxBytes));
  out += " ... (" + std::to_string(text.size()) + " bytes)";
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

// A rolled part of any tag ("<tag>_<decimal digits>.log") and the time in its name.
bool IsAnyPart(const std::string& fileName, int64_t& unixTime) {
  const size_t cut = fileName.rfind('_');
  if (cut == std::string::npos || cut == 0 || !IsPartOf(fileName, fileName.substr(0, cut))) return false;
  unixTime = 0;
  for (size_t i = cut + 1; i + 4 < fileName.size() && unixTime < INT64_MAX / 10; ++i)
    unixTime = unixTime * 10 + (fileName[i] - '0');
  return true;
}

// Deletes the oldest parts, whatever their tag, until the folder's log files
// (the current ones counted, never deleted) fit in the bound.
void DeleteOverLimit(const TLogState& state) {
  struct TPart {
    int64_t UnixTime;
    std::string Name;
    int64_t Size;
  };
  std::vector<TPart> parts;
  int64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(state.Folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || !name.ends_with(".log")) continue;
    const auto size = it->file_size(ec);
    if (ec) break;
    total += int64_t(size);
    int64_t unixTime = 0;
    if (IsAnyPart(name, unixTime)) parts.push_back({unixTime, name, int64_t(size)});
  }
  if (ec) RaiseFileSystemError(ec, state.Folder);
  // What waits in the buffers goes to the current files soon.
  for (const auto& [tag, file] : state.Files) total += file->Size() - file->WrittenSize();
  std::sort(parts.begin(), parts.end(), [](const TPart& a, const TPart& b) {
    return std::tie(a.UnixTime, a.Name) < std::tie(b.UnixTime, b.Name);
  });
  for (const TPart& part : parts) {
    if (total <= TotalLimit.load()) break;
    if (!fs::remove(fs::path(state.Folder) / part.Name, ec) && ec) RaiseFileSystemError(ec, state.Folder);
    total -= part.Size;
  }
}

// The housekeeping of one tag; the caller holds the log lock.
void CheckLogFiles(TLogState& state, const std::string& tag, TClock::time_point now) {
  if (now > state.NextReset) {
    state.NextReset = now + kHousekeepingWindow;
    state.CheckedTags.clear();
  }
  if (!state.CheckedTags.insert(tag).second) return;
  DeleteOldParts(state.Folder, tag, now);
  DeleteOverLimit(state);
}

// The tag's open file, opened when it is not; a file past the size or age limit
// is first written out, moved aside and a new one begun.
TLogFile& OpenLogFile(TLogState& state, const std::string& tag, TClock::time_point now) {
  auto found = state.Files.find(tag);
  if (found == state.Files.end())
    found = state.Files
                .emplace(tag, std::make_unique<TLogFile>(TFolder::Combine(state.Folder, tag + ".log"), now))
                .first;
  std::unique_ptr<TLogFile>& file = found->second;
  if (!file->Full(now)) return *file;
  file->Flush();
  // A second roll-over within the same second takes the next free second
  // rather than replacing the part before it.
  std::error_code ec;
  std::string partName;
  int64_t& lastPart = state.LastPart[tag];
  for (auto unixTime = std::max<int64_t>(
           std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count(), lastPart + 1);
       ; ++unixTime) {
    partName = tag + "_" + std::to_string(unixTime) + ".log";
    if (!fs::exists(fs::path(state.Folder) / partName, ec) && !ec) {
      lastPart = unixTime;
      break;
    }
    if (ec) RaiseFileSystemError(ec, state.Folder);
  }
  const std::string current = file->Name();
  state.Files.erase(found);
  fs::rename(current, fs::path(state.Folder) / partName, ec);
  if (ec) RaiseFileSystemError(ec, current);
  TLogFile& next = *state.Files.emplace(tag, std::make_unique<TLogFile>(current, now)).first->second;
  next.Append(kPreviousPart + partName + "\"\r\n");
  DeleteOverLimit(state);
  return next;
}

// Counts the lines of a failure, inside its catch block; the tag's file is
// closed and opened afresh for the next line. The first failure of a run is
// reported on standard error and written with the next line that goes out.
void LoseLines(TLogState& state, const std::string& tag, uint64_t count) {
  state.Lost += count;
  state.Files.erase(tag);
  state.LastFile = nullptr;
  const bool first = state.LostInRun == 0;
  state.LostInRun += count;
  if (!first) return;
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

// Writes out every file's waiting lines; the caller holds the log lock.
void FlushFiles(TLogState& state) {
  std::vector<std::string> tags;
  for (const auto& [tag, file] : state.Files) tags.push_back(tag);
  for (const std::string& tag : tags) {
    TLogFile& file = *state.Files.at(tag);
    try {
      file.Flush();
    } catch (...) {
      LoseLines(state, tag, file.LostLines());
    }
  }
  state.Waiting = false;
  for (const auto& [tag, file] : state.Files)
    if (file->Waiting()) state.Waiting = true;
}

void FlushLater(TLogState& state) {
  std::unique_lock<std::mutex> lock(state.Lock);
  while (!state.Stopping) {
    state.Wake.wait(lock, [&] { return state.Waiting || state.Stopping; });
    // Lines that come meanwhile join the buffers and go out together.
    state.Wake.wait_for(lock, kLogFlushDelay, [&] { return state.Stopping; });
    FlushFiles(state);
  }
}

// Sets `committed` once the line is in the file's buffer, whose lines a failed
// flush counts.
void WriteLine(TLogState& state, const std::string& tag, const std::string& text, bool& committed) {
  const TClock::time_point now = Now(state);
  TLogFile* last = tag == state.LastTag ? state.LastFile : nullptr;
  if (last == nullptr || now > state.NextReset || last->Full(now)) {
    state.LastFile = nullptr;
    CheckLogFiles(state, tag, now);
    last = &OpenLogFile(state, tag, now);
    state.LastTag = tag;
    state.LastFile = last;
  }
  TLogFile& file = *last;
  std::string& line = file.Buffer();
  if (state.LostInRun > 0) {
    AppendLocalTime(state, line, now);
    line += FormatString("%d log lines were lost: ", {state.LostInRun});
    AppendEscapedControls(line, state.FirstFailure);
    line += "\r\n";
    file.Commit();
    state.LostInRun = 0;
  }
  AppendLocalTime(state, line, now);
  AppendExcerpt(line, text, kMaxLogLineBytes);
  line += "\r\n";
  committed = true;
  file.Commit();
  if (!state.Waiting && file.Waiting()) {
    state.Waiting = true;
    state.Wake.notify_one();
  }
}

}  // namespace

std::string LogExcerpt(std::string_view text, size_t maxBytes) {
  std::string out;
  AppendExcerpt(out, text, maxBytes);
  return out;
}

void SetLogFolder(const std::string& folder) {
  TLogState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  // Created before it is taken, so that a folder that cannot be made leaves
  // logging as it was instead of failing every later line.
  if (!folder.empty()) ForcePrivateDirectories(folder);
  FlushFiles(state);
  state.Files.clear();
  state.LastPart.clear();
  state.LastFile = nullptr;
  state.Folder = folder;
  state.On = !folder.empty();
  if (state.On && !state.Flusher.joinable()) state.Flusher = std::thread([&state] { FlushLater(state); });
}

void WriteLog(const std::string& tag, const std::string& text) {
  TLogState& state = State();
  if (!state.On) return;
  std::lock_guard<std::mutex> guard(state.Lock);
  if (state.Folder.empty()) return;
  bool committed = false;
  try {
    WriteLine(state, tag, text, committed);
  } catch (...) {
    // Logging is no reason to fail the work being logged: a full disk or a
    // folder that cannot be written costs the lines, counted.
    const auto file = state.Files.find(tag);
    LoseLines(state, tag, (committed ? 0 : 1) + (file == state.Files.end() ? 0 : file->second->LostLines()));
  }
}

void FlushLog() {
  TLogState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  FlushFiles(state);
}

uint64_t LostLogLines() { return State().Lost; }

void SetLogTotalLimit(int64_t bytes) { TotalLimit = std::max(bytes, kMinLogTotalBytes); }

void SetLogClock(TLogClock clock) {
  TLogState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  state.Clock = std::move(clock);
}

void NetLog(const std::string& text) { WriteLog("net", text); }

void BlockchainLog(const std::string& text) { NetLog(text); }
