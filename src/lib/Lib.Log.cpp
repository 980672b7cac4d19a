#include "Lib.Log.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.FormatString.h"
#include "Lib.Stream.h"

namespace fs = std::filesystem;
using TClock = std::chrono::system_clock;

namespace {

constexpr int64_t kMaxLogSize = 20 * 1024 * 1024;
constexpr auto kHousekeepingWindow = std::chrono::hours(2 * 24);
constexpr auto kPartLifetime = std::chrono::hours(10 * 24);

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

void RollOver(const std::string& folder, const std::string& tag, TClock::time_point now) {
  const fs::path current = fs::path(folder) / (tag + ".log");
  std::error_code ec;
  const auto size = fs::file_size(current, ec);
  if (ec || int64_t(size) <= kMaxLogSize) return;
  const auto unixTime = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
  const std::string partName = tag + "_" + std::to_string(unixTime) + ".log";
  fs::rename(current, fs::path(folder) / partName, ec);
  if (ec) RaiseFileSystemError(ec, current);
  AppendLogLine(current.string(), "Previous part in file \"" + partName + "\"");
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
  RollOver(state.Folder, tag, now);
  DeleteOldParts(state.Folder, tag, now);
}

}  // namespace

void SetLogFolder(const std::string& folder) {
  TLogState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  // Created before it is taken, so that a folder that cannot be made leaves
  // logging as it was instead of failing every later line.
  if (!folder.empty()) ForceDirectories(folder);
  state.Folder = folder;
  state.On = !folder.empty();
}

void WriteLog(const std::string& tag, const std::string& text) {
  TLogState& state = State();
  if (!state.On) return;
  std::lock_guard<std::mutex> guard(state.Lock);
  if (state.Folder.empty()) return;
  CheckLogFiles(state, tag);
  AppendLogLine(TFolder::Combine(state.Folder, tag + ".log"),
                "[" + FormatLocalTime(Now(state)) + "] " + text);
}

void AppendLogLine(const std::string& fileName, const std::string& text) {
  std::error_code ec;
  TFileStream file(fileName,
                   fs::exists(fileName, ec) ? TFileMode::fmOpenReadWrite : TFileMode::fmCreate);
  file.Seek(0, TSeekOrigin::soEnd);
  const std::string line = text + "\r\n";
  file.WriteBuffer(line.data(), line.size());
}

void SetLogClock(TLogClock clock) {
  TLogState& state = State();
  std::lock_guard<std::mutex> guard(state.Lock);
  state.Clock = std::move(clock);
}

std::string LogExcerpt(std::string_view text, size_t maxBytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const size_t end = std::min(text.size(), maxBytes);
  std::string out;
  out.reserve(end + 32);
  for (size_t i = 0; i < end;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The length of a valid UTF-8 sequence starting here, 0 for none.
    size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                    : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (length > 1) {
      if (i + length > end) length = 0;
      for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 0;
      if (length >= 3) {
        const unsigned char second = static_cast<unsigned char>(text[i + 1]);
        // No overlong forms, surrogates or code points past U+10FFFF.
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second > 0x8F))
          length = 0;
      }
    }
    if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F))) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  if (end < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}
