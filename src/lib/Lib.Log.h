#pragma once
// Timestamped text lines, one file "<tag>.log" per tag in one log folder. Every
// line is one line of printable text: control characters and malformed UTF-8 are
// written as \xNN, and a text is cut at kMaxLogLineBytes. A file stays open
// between lines, which wait in its buffer until 64 KiB of them do, half a second
// has passed, FlushLog or SetLogFolder is called, or the process exits. The first
// line after a file has passed 20 MiB, or more than 2 days after it was begun (as
// its first line tells), moves it aside to "<tag>_<unix>_<n>.log" and starts a
// new one: <unix> is the second of the roll-over and <n> one more than the
// number of the tag's last part, so that parts keep the order they were made in
// however fast they roll or wherever the clock goes (the "<tag>_<unix>.log" of
// earlier versions come before them). Once per tag in every 2-day housekeeping
// window, that tag's parts older than 10 days are deleted. The folder as a
// whole is bounded too (SetLogTotalLimit): the tags with files in it share the
// bound equally (at least 256 KiB each), and at every roll-over, and at each
// tag's housekeeping, the oldest parts of each tag over its share are deleted,
// its newest part always kept, so that a tag that writes much never deletes the
// lines of another. A file rolls over at a quarter of its tag's share where
// that is less than 20 MiB. Nothing is written while no folder is set. Any
// thread may write; one process-wide lock keeps lines and housekeeping apart.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// How much of a peer's text a log line shows, and how much of any text.
inline constexpr size_t kLogExcerptBytes = 1024;
inline constexpr size_t kMaxLogLineBytes = 16 * 1024;

// `text` with control characters and bytes that are not valid UTF-8 written as \xNN, cut after
// `maxBytes` bytes of the source with " ... (<N> bytes)" appended when cut.
std::string LogExcerpt(std::string_view text, size_t maxBytes = kLogExcerptBytes);

// The log folder; created with its parents when not empty. An empty path switches
// logging off. A folder that cannot be created raises EInOutError and leaves
// logging as it was.
void SetLogFolder(const std::string& folder);
// The folder SetLogFolder set last; empty while logging is off.
std::string GetLogFolder();

// Appends "[dd.mm.yyyy hh:nn:ss.zzz] " (local time), the text as LogExcerpt
// gives it (cut at kMaxLogLineBytes) and CR LF to the tag's file; does nothing
// while no folder is set. `tag` is a short lower-case word. Never raises: a line
// that cannot be written (when it is written out) is lost and counted, the first failure of a run is
// reported once on standard error, and the next line written tells how many
// were lost.
void WriteLog(std::string_view tag, std::string_view text);

// Writes out the lines that wait; for the points where a line must be on disk
// (a fatal error, a reader in the same process). Never raises.
void FlushLog();

// What the log folder may hold, in bytes, by default; and the bound set for
// this process (at least 1 MiB, a smaller value is taken as 1 MiB).
inline constexpr int64_t kDefaultLogTotalBytes = 256 * 1024 * 1024;
inline constexpr int64_t kMinLogTotalBytes = 1024 * 1024;
void SetLogTotalLimit(int64_t bytes);

// The lines lost since the process started.
uint64_t LostLogLines();

// The clock of line times, roll-overs and housekeeping windows; an empty clock
// restores the system clock.
using TLogClock = std::function<std::chrono::system_clock::time_point()>;
void SetLogClock(TLogClock clock);

// The channels that more than one subsystem writes to.

// The log of node networking: tag "net".
void NetLog(const std::string& text);

// The log of the chain database, the contract dispatcher and the exception
// handler. It shares the networking log, so that their lines interleave in order.
void BlockchainLog(const std::string& text);
