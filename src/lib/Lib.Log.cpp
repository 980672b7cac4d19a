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
#include <cstring>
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
#include "Lib.MillisecondClock.h"
#include "Lib.Text.h"

namespace fs = std::filesystem;
using TClock = std::chrono::system_clock;

namespace {

constexpr int64_t kMaxLogSize = 20 * 1024 * 1024;
// The least a tag may keep however many tags share the bound.
constexpr int64_t kMinLogShare = 256 * 1024;

// The folder's bound; set by any thread, read without the lock.
std::atomic<int64_t> TotalLimit{kDefaultLogTotalBytes};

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

// A count in a file name: 1 to 18 decimal digits.
bool ReadNameNumber(std::string_view text, int64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// What the name of a file in the log folder tells: the current file
// "<tag>.log", or a rolled part "<tag>_<unix>_<sequence>.log", or
// "<tag>_<unix>.log" as earlier versions named parts (they come before every
// numbered part of their tag). The files of a longer tag that begins with
// "<tag>_" are that tag's own.
struct TLogName {
  std::string Tag;
  bool Part = false, Numbered = false;
  int64_t UnixTime = 0, Sequence = 0;
};

bool ReadLogName(std::string_view fileName, TLogName& name) {
  if (!fileName.ends_with(".log") || fileName.size() == 4) return false;
  std::string_view stem = fileName.substr(0, fileName.size() - 4);
  name = {};
  int64_t last = 0, before = 0;
  const size_t cut = stem.rfind('_');
  if (cut != std::string_view::npos && cut > 0 && ReadNameNumber(stem.substr(cut + 1), last)) {
    name.Part = true;
    stem = stem.substr(0, cut);
    const size_t second = stem.rfind('_');
    name.Numbered =
        second != std::string_view::npos && second > 0 && ReadNameNumber(stem.substr(second + 1), before);
    if (name.Numbered) stem = stem.substr(0, second);
    name.UnixTime = name.Numbered ? before : last;
    name.Sequence = name.Numbered ? last : 0;
  }
  name.Tag = stem;
  return true;
}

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
    // "Previous part in file "<part's name>""
    const size_t end = line.find('"', kPreviousPart.size());
    TLogName part;
    if (end == std::string_view::npos ||
        !ReadLogName(line.substr(kPreviousPart.size(), end - kPreviousPart.size()), part) || !part.Part)
      return now;
    return TClock::time_point(std::chrono::seconds(part.UnixTime));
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

  // Room for `size` bytes of a line after the waiting ones; Commit ends it.
  // The buffer's bytes are only ever added to, up to the most that waited.
  char* Space(size_t size) {
    if (FBuffer.size() - FUsed < size) FBuffer.resize(FUsed + size);
    return FBuffer.data() + FUsed;
  }
  void Commit(size_t size) {
    FUsed += size;
    ++FBufferedLines;
    if (FUsed >= kLogBufferBytes) Flush();
  }
  void Append(std::string_view line) {
    std::memcpy(Space(line.size()), line.data(), line.size());
    Commit(line.size());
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
  bool Waiting() const { return FUsed != 0; }
  int64_t Size() const { return FWrittenSize + int64_t(FUsed); }
  int64_t WrittenSize() const { return FWrittenSize; }
  // Whether the file holds lines and is due to roll over, by size or by age.
  bool Full(TClock::time_point now, int64_t rollOverSize) const {
    return Size() > rollOverSize || (Size() > 0 && now - FBegun > kMaxLogAge);
  }
  const std::string& Name() const { return FName; }

 private:
  // Empties the buffer; false (with errno) when not all of it was written.
  bool WriteOut() {
    std::string_view rest(FBuffer.data(), FUsed);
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
    FUsed = 0;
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
  // The waiting lines are the first FUsed bytes.
  std::string FBuffer;
  size_t FUsed = 0;
  uint64_t FBufferedLines = 0, FLostLines = 0;
};

// The folder's bound and the tags in use as last seen, and what follows from them.
struct TLogShare {
  int64_t Limit = -1, Tags = 0;
  int64_t TagBytes = 0, RollOverSize = 0;
};

struct TLogState {
  std::mutex Lock;
  std::string Folder;
  // Whether a folder is set, read without the lock: lines written while logging
  // is off (the web API writes some on every request) take no lock.
  std::atomic<bool> On{false};
  TLogClock Clock;
  // The system clock, when no other is set: a line's time matters to the millisecond.
  TMillisecondClock SystemClock;
  // The tags already checked in the current window.
  std::set<std::string, std::less<>> CheckedTags;
  TClock::time_point NextReset{};
  std::map<std::string, std::unique_ptr<TLogFile>, std::less<>> Files;
  // The sequence number of each tag's last part: later parts are numbered
  // higher, also once the bound deleted earlier ones.
  std::map<std::string, int64_t, std::less<>> LastPart;
  // The tags with files in the folder when it was last looked at, which share
  // its bound.
  int64_t TagsInUse = 1;
  TLogShare Share;
  // Lines lost since the process started, and those of the current run of
  // failures with its first reason.
  std::atomic<uint64_t> Lost{0};
  uint64_t LostInRun = 0;
  std::string FirstFailure;
  // The tag of the last line and its file, until the files change.
  std::string LastTag;
  TLogFile* LastFile = nullptr;
  // "[dd.mm.yyyy hh:nn:ss.zzz] " of the last line, which holds from StampFrom
  // to before StampTo (its millisecond), and the second it was worked out for.
  TClock::time_point StampFrom{}, StampTo{};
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

TClock::time_point Now(TLogState& state) { return state.Clock ? state.Clock() : state.SystemClock.Now(); }

// What one tag's files may hold, its share of the folder's bound, and a file's
// size at which it rolls over: a part is a quarter of its tag's share at most,
// so that a tag at its share still keeps some parts. Worked out again only when
// the bound or the tags that share it change, not for every line.
const TLogShare& Share(TLogState& state) {
  const int64_t limit = TotalLimit.load();
  TLogShare& share = state.Share;
  if (limit != share.Limit || state.TagsInUse != share.Tags) {
    share.Limit = limit;
    share.Tags = state.TagsInUse;
    share.TagBytes = std::max(kMinLogShare, limit / share.Tags);
    share.RollOverSize = std::min(kMaxLogSize, share.TagBytes / 4);
  }
  return share;
}

// Works the last line's stamp out for `time`: the date and time of day once
// per second, the milliseconds once per millisecond.
[[gnu::noinline]] void ChangeTimeStamp(TLogState& state, TClock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  if (seconds.count() != state.StampSecond) {
    const std::time_t unixTime = seconds.count();
    std::tm local{};
    ::localtime_r(&unixTime, &local);
    state.Stamp = FormatString(
        "[%.2d.%.2d.%.4d %.2d:%.2d:%.2d.000] ",
        {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec});
    state.StampSecond = seconds.count();
  }
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - seconds);
  state.StampFrom = TClock::time_point(seconds + milliseconds);
  state.StampTo = state.StampFrom + std::chrono::milliseconds(1);
  const int count = int(milliseconds.count());
  char* digits = state.Stamp.data() + state.Stamp.size() - 5;
  digits[0] = char('0' + count / 100);
  digits[1] = char('0' + count / 10 % 10);
  digits[2] = char('0' + count % 10);
}

// "[dd.mm.yyyy hh:nn:ss.zzz] " in local time; the lines of a burst share it.
std::string_view LocalTimeStamp(TLogState& state, TClock::time_point time) {
  if (time < state.StampFrom || time >= state.StampTo) ChangeTimeStamp(state, time);
  return state.Stamp;
}

void AppendExcerpt(std::string& out, std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return AppendEscapedControls(out, text);
  AppendEscapedControls(out, text.substr(0, maxBytes));
  out += " ... (" + std::to_string(text.size()) + " bytes)";
}

[[noreturn]] void RaiseFileSystemError(const std::error_code& ec, const fs::path& path) {
  RaiseFileError(ec.value(), path.string());
}

bool IsPartOf(const std::string& fileName, const std::string& tag) {
  TLogName name;
  return ReadLogName(fileName, name) && name.Part && name.Tag == tag;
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

// Keeps every tag's files within its share of the bound: the oldest parts of a
// tag over its share are deleted, its newest part always stays; when `rolling`,
// `tag`'s current file is about to become its newest part. A busy tag thus
// never costs another one its lines. Learns the tags in use and each tag's
// last sequence number on the way.
void DeleteOverLimit(TLogState& state, const std::string& tag, bool rolling) {
  struct TPart {
    std::string FileName;
    int64_t Size;
    std::tuple<bool, int64_t> Order;
  };
  struct TTagFiles {
    int64_t Size = 0, LastSequence = 0;
    std::vector<TPart> Parts;
  };
  std::map<std::string, TTagFiles, std::less<>> tags;
  tags[tag];
  std::error_code ec;
  for (fs::directory_iterator it(state.Folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string fileName = it->path().filename().string();
    TLogName name;
    if (!it->is_regular_file(ec) || !ReadLogName(fileName, name)) continue;
    const auto size = it->file_size(ec);
    if (ec) break;
    TTagFiles& files = tags[name.Tag];
    files.Size += int64_t(size);
    if (!name.Part) continue;
    files.Parts.push_back(
        {fileName, int64_t(size), {name.Numbered, name.Numbered ? name.Sequence : name.UnixTime}});
    files.LastSequence = std::max(files.LastSequence, name.Sequence);
  }
  if (ec) RaiseFileSystemError(ec, state.Folder);
  // What waits in the buffers goes to the current files soon.
  for (const auto& [fileTag, file] : state.Files) tags[fileTag].Size += file->Size() - file->WrittenSize();
  state.TagsInUse = int64_t(tags.size());
  const TLogShare& share = Share(state);
  for (auto& [fileTag, files] : tags) {
    int64_t& lastPart = state.LastPart[fileTag];
    lastPart = std::max(lastPart, files.LastSequence);
    // A tag that rolls over leaves room for the new file it begins.
    const bool rolls = rolling && fileTag == tag;
    const int64_t bound = rolls ? share.TagBytes - share.RollOverSize : share.TagBytes;
    if (files.Size <= bound) continue;
    std::sort(files.Parts.begin(), files.Parts.end(), [](const TPart& a, const TPart& b) {
      return std::tie(a.Order, a.FileName) < std::tie(b.Order, b.FileName);
    });
    const size_t kept = rolls ? 0 : 1;
    for (size_t i = 0; files.Size > bound && i + kept < files.Parts.size(); ++i) {
      if (!fs::remove(fs::path(state.Folder) / files.Parts[i].FileName, ec) && ec)
        RaiseFileSystemError(ec, state.Folder);
      files.Size -= files.Parts[i].Size;
    }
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
  DeleteOverLimit(state, tag, false);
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
  if (!file->Full(now, Share(state).RollOverSize)) return *file;
  file->Flush();
  DeleteOverLimit(state, tag, true);
  // Named by the clock and numbered after the tag's last part, so that parts
  // made within one second, or after the clock went back, keep their order.
  const std::string unixTime =
      std::to_string(std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count());
  std::error_code ec;
  std::string partName;
  int64_t& lastPart = state.LastPart[tag];
  do {
    if (ec) RaiseFileSystemError(ec, state.Folder);
    partName = tag + "_" + unixTime + "_" + std::to_string(++lastPart) + ".log";
  } while (fs::exists(fs::path(state.Folder) / partName, ec) || ec);
  const std::string current = file->Name();
  state.Files.erase(found);
  fs::rename(current, fs::path(state.Folder) / partName, ec);
  if (ec) RaiseFileSystemError(ec, current);
  TLogFile& next = *state.Files.emplace(tag, std::make_unique<TLogFile>(current, now)).first->second;
  next.Append(kPreviousPart + partName + "\"\r\n");
  return next;
}

// Counts the lines of a failure, inside its catch block; the tag's file is
// closed and opened afresh for the next line. The first failure of a run is
// reported on standard error and written with the next line that goes out.
void LoseLines(TLogState& state, std::string_view tag, uint64_t count) {
  state.Lost += count;
  if (const auto file = state.Files.find(tag); file != state.Files.end()) state.Files.erase(file);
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
  std::fprintf(stderr, "The %.*s log cannot be written (%s); its lines are counted and dropped\n",
               int(tag.size()), tag.data(), state.FirstFailure.c_str());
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

// The tag's file for a line at `now` when it is not the last line's, or
// housekeeping or a roll-over is due. Out of the way of the lines that follow
// one another into one file, like the other rare turns of a line below.
[[gnu::noinline]] TLogFile& ChangeLogFile(TLogState& state, std::string_view tag, TClock::time_point now) {
  state.LastFile = nullptr;
  const std::string name(tag);
  CheckLogFiles(state, name, now);
  TLogFile& file = OpenLogFile(state, name, now);
  state.LastTag = name;
  state.LastFile = &file;
  return file;
}

// Tells how many lines the last failures lost and why, before the next line.
[[gnu::noinline]] void AppendLostNotice(TLogState& state, TLogFile& file, TClock::time_point now) {
  std::string notice(LocalTimeStamp(state, now));
  notice += FormatString("%d log lines were lost: ", {state.LostInRun});
  AppendEscapedControls(notice, state.FirstFailure);
  notice += "\r\n";
  file.Append(notice);
  state.LostInRun = 0;
}

// A line whose text is escaped or cut; `committed` as for WriteLine.
[[gnu::noinline]] void AppendExcerptLine(TLogFile& file, std::string_view stamp, std::string_view text,
                                         bool& committed) {
  std::string line(stamp);
  AppendExcerpt(line, text, kMaxLogLineBytes);
  line += "\r\n";
  committed = true;
  file.Append(line);
}

// Sets `committed` once the line is in the file's buffer, whose lines a failed
// flush counts.
void WriteLine(TLogState& state, std::string_view tag, std::string_view text, bool& committed) {
  const TClock::time_point now = Now(state);
  TLogFile* last = tag == state.LastTag ? state.LastFile : nullptr;
  TLogFile& file = last == nullptr || now > state.NextReset || last->Full(now, Share(state).RollOverSize)
                       ? ChangeLogFile(state, tag, now)
                       : *last;
  if (state.LostInRun > 0) AppendLostNotice(state, file, now);
  const std::string_view stamp = LocalTimeStamp(state, now);
  // A text of printable ASCII within the bound, nearly every one, goes
  // straight to the buffer as it is checked.
  const size_t size = stamp.size() + text.size() + 2;
  char* out = text.size() <= kMaxLogLineBytes ? file.Space(size) : nullptr;
  if (out != nullptr && CopyPrintableAscii(out + stamp.size(), text)) {
    std::memcpy(out, stamp.data(), stamp.size());
    out[size - 2] = '\r';
    out[size - 1] = '\n';
    committed = true;
    file.Commit(size);
  } else {
    AppendExcerptLine(file, stamp, text, committed);
  }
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
  state.TagsInUse = 1;
  state.LastFile = nullptr;
  state.Folder = folder;
  state.On = !folder.empty();
  if (state.On && !state.Flusher.joinable()) state.Flusher = std::thread([&state] { FlushLater(state); });
}

std::string GetLogFolder() {
  TLogState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  return state.Folder;
}

void WriteLog(std::string_view tag, std::string_view text) {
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
