#pragma once
// Timestamped text lines, one file "<tag>.log" per tag in one log folder. Once per
// tag in every 2-day housekeeping window, a file past 20 MiB is moved aside to
// "<tag>_<unix>.log" and that tag's parts older than 10 days are deleted. Nothing
// is written while no folder is set. Any thread may write; one process-wide lock
// keeps lines and housekeeping apart.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The log folder; created with its parents when not empty. An empty path switches
// logging off. File errors raise EInOutError.
void SetLogFolder(const std::string& folder);

// Appends "[dd.mm.yyyy hh:nn:ss.zzz] " (local time), `text` and CR LF to the tag's
// file after its housekeeping; does nothing while no folder is set. `tag` is a
// short lower-case word. File errors raise EInOutError or EWriteError; the line is lost.
void WriteLog(const std::string& tag, const std::string& text);

// Appends `text` and CR LF to the file, creating it when missing.
void AppendLogLine(const std::string& fileName, const std::string& text);

// The clock of line times, roll-overs and housekeeping windows; an empty clock
// restores the system clock.
using TLogClock = std::function<std::chrono::system_clock::time_point()>;
void SetLogClock(TLogClock clock);

// How much of an outside text a log line keeps.
inline constexpr size_t kLogExcerptBytes = 1024;
// `text` fit for one log line: control characters and bytes that are not valid
// UTF-8 written as \xNN, and cut after `maxBytes` bytes of `text` with a marker
// giving its whole size.
std::string LogExcerpt(std::string_view text, size_t maxBytes = kLogExcerptBytes);
