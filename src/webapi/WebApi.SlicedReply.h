#pragma once
// Replies with no bound on their size (the lists over every holding, the feed
// of contract results) are written a slice per main-loop turn, so that no
// request holds the main thread, which also appends the blocks, for long. On a
// connection each slice is sent as it is written, and the next is written only
// once the connection has taken most of it, so a reply is never held whole.

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace Http {
class TResponse;
}

// The most records a sliced reply writes per main-loop turn.
constexpr int64_t kReplySliceRecords = 1000;
// The longest a slice runs: it ends at its records or once this time is spent,
// whichever comes first, as records of a slow database (read from the disk)
// may take far longer than a turn should.
constexpr std::chrono::microseconds kReplySliceTime{10000};
// The records written between two looks at the clock.
constexpr int64_t kReplySliceStep = 16;

// How far one slice of a reply goes: at most `Records` records, and no further
// once `End` has passed (looked at every kReplySliceStep records, after the
// first of them, so that every slice gets on).
struct TSliceLimit {
  TSliceLimit(int64_t records = kReplySliceRecords,
              std::chrono::steady_clock::time_point end = std::chrono::steady_clock::time_point::max())
      : Records(records), End(end) {}
  // Whether the slice ends once `written` records are written.
  bool Reached(int64_t written) const {
    return written >= Records ||
           (written > 0 && written % kReplySliceStep == 0 && std::chrono::steady_clock::now() >= End);
  }
  int64_t Records;
  std::chrono::steady_clock::time_point End;
};
// The sliced replies written at once, and at most one of them for a peer
// address; later ones wait, in the order they came, until one of those ends.
constexpr size_t kMaxRunningReplies = 4;

// Reserves room in `out` for a reply of `total` parts of which `done` are
// written, at their average size so far, so that a long reply is not copied
// whole as it grows.
void ReserveReply(std::string& out, size_t done, size_t total);

class TSlicedReplies {
 public:
  // Appends more records of a reply to `out`, up to `limit`; true once the
  // reply is whole. `whole` is set when `out` keeps the reply from its start
  // (so room for the rest may be reserved in it), not when `out` holds only
  // the part since the last one went out. Whatever the writer holds is freed
  // with it.
  using TWriteSlice = std::function<bool(std::string& out, const TSliceLimit& limit, bool whole)>;

  TSlicedReplies() = default;
  // Frees every running job; its response is given back unanswered.
  ~TSlicedReplies();
  TSlicedReplies(const TSlicedReplies&) = delete;
  TSlicedReplies& operator=(const TSlicedReplies&) = delete;

  // Writes the first slice at once: a reply that fits in it becomes the JSON
  // body of `response` here, never waiting for a place, and a failure of it is
  // raised to the caller. Otherwise holds `response` and, once it has a place
  // (fewer than kMaxRunningReplies run, none for its peer address), writes one
  // more slice per main-loop turn. A
  // response that streams (TResponse::Streams) gets each slice as a part when
  // the connection is ready for it; a later failure then breaks the reply off.
  // Any other gets the reply when whole, or the error reply of a failure.
  // The job ends and frees its writer once sent, when the connection destroys
  // `response` (nothing is sent then), or at Stop. A job on a response that
  // still has one replaces it. A writer that writes nothing before its reply
  // is whole (a report that needs all of its input first) passes `parts`
  // false: its reply goes whole on a streaming response too, as it would have
  // gone had it fitted in one slice.
  void Start(Http::TResponse& response, TWriteSlice writeSlice, bool parts = true);
  // Ends every job, answering it with the error reply `message`; one whose
  // parts went out already is broken off.
  void Stop(const std::string& message);
  // The jobs held, running or waiting.
  size_t Count() const { return FJobs.size(); }
  size_t RunningCount() const;

  // Lowered by tests to slice small fixtures.
  int64_t SliceRecords = kReplySliceRecords;
  std::chrono::microseconds SliceTime = kReplySliceTime;

 private:
  struct TJob;
  void Queue(const std::shared_ptr<TJob>& job);
  void Run(const std::shared_ptr<TJob>& job);
  // Writes one slice of the job's reply; true once the reply is whole.
  bool WriteSlice(TJob& job);
  // Hands what the last slice wrote on: the whole reply or a part of it.
  void Deliver(const std::shared_ptr<TJob>& job, bool whole);
  // Ends a job on a failure of its writer.
  void Fail(const std::shared_ptr<TJob>& job, const std::string& message);
  // Whether a job for `peer` may run now.
  bool HasPlace(const std::string& peer) const;
  // Takes the job of `response` out of the held ones; null when none. The
  // first waiting job that has a place then runs.
  std::shared_ptr<TJob> Remove(const Http::TResponse* response);

  std::list<std::shared_ptr<TJob>> FJobs;  // in the order they came
};
