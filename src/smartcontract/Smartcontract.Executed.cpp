#include "Smartcontract.Executed.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include "Crypto.Digests.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Stream.h"
#include "Smartcontract.Core.h"

namespace {

// Record: the SHA-256 of the request bytes, then its time (signed 64-bit, little-endian).
constexpr size_t kDigestSize = 32;
constexpr size_t kRecordSize = kDigestSize + sizeof(int64_t);
// A marker is a record of this time, which no request has: the entries covered,
// the hold, the first 8 bytes of the last entry's hash, and the first 8 bytes
// of the SHA-256 of those 24 bytes, which tells a damaged marker.
constexpr int64_t kMarkerTime = std::numeric_limits<int64_t>::min();
constexpr size_t kMarkerBody = 3 * sizeof(int64_t);
// Walking back from the chain's end, an entry this much older than now was
// executed more than two windows ago (a request's time is at most a window
// from when it ran), so that every entry before it holds a request refused for
// its time.
constexpr int64_t kWalkEnd = 3 * kRequestTimeWindow;
// The most entries a check walks; the rest is bounded by the times walked.
constexpr int64_t kMaxWalk = 100'000;
// Far beyond what requests of two windows could write: a larger file is not ours.
constexpr int64_t kMaxFileSize = int64_t(1) << 31;

// The bits of TExecutedRequests::FSeen, 2 MiB: while the digests held are far
// fewer, a new request finds its bit clear; beyond, the maps are asked more
// often, never wrongly.
constexpr size_t kSeenBits = size_t(1) << 24;

// A digest is SHA-256, so its first bytes are as good a bit number as any hash;
// anything shorter is hashed.
size_t SeenBit(const std::string& digest) {
  uint64_t bits = 0;
  if (digest.size() >= sizeof bits)
    std::memcpy(&bits, digest.data(), sizeof bits);
  else
    bits = std::hash<std::string>{}(digest);
  return size_t(bits % kSeenBits);
}

// A request of this time can no longer be accepted.
bool Expired(int64_t timeEvent, TUnixTime now) { return timeEvent <= now.Data - kRequestTimeWindow; }

void PutRecord(TBytes& out, const std::string& digest, int64_t timeEvent) {
  out.insert(out.end(), digest.begin(), digest.end());
  const auto* time = reinterpret_cast<const uint8_t*>(&timeEvent);
  out.insert(out.end(), time, time + sizeof timeEvent);
}

uint64_t MarkerCheck(const uint8_t* body) {
  const T256BitDigest digest = SHA256OfBuffer(body, int32_t(kMarkerBody));
  uint64_t check = 0;
  std::memcpy(&check, digest.Bytes, sizeof check);
  return check;
}

uint64_t HashPrefix(const TBlockHash& hash) {
  uint64_t prefix = 0;
  std::memcpy(&prefix, hash.Data, sizeof prefix);
  return prefix;
}

void PutMarker(TBytes& out, int64_t count, int64_t heldUntil, uint64_t lastHash) {
  uint8_t record[kRecordSize];
  std::memcpy(record, &count, 8);
  std::memcpy(record + 8, &heldUntil, 8);
  std::memcpy(record + 16, &lastHash, 8);
  const uint64_t check = MarkerCheck(record);
  std::memcpy(record + kMarkerBody, &check, 8);
  std::memcpy(record + kDigestSize, &kMarkerTime, 8);
  out.insert(out.end(), record, record + kRecordSize);
}

}  // namespace

bool TExecutedRequests::Use(const std::string& fileName, TUnixTime now, TRecordedChain& chain) {
  if (fileName == FFileName) return false;
  FFileName.clear();
  FKept.clear();
  FByTime.clear();
  FPending.clear();
  FSeen.clear();
  FExpired = 0;
  FWrittenFrom = -1;
  TBytes bytes;
  const bool exists = ::access(fileName.c_str(), F_OK) == 0;
  if (exists) bytes = ReadFileBytes(fileName, kMaxFileSize);
  bool dropped = bytes.size() % kRecordSize != 0;
  std::optional<TMarker> marker;
  bool anyMarker = false;
  for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    const uint8_t* record = bytes.data() + at;
    int64_t timeEvent = 0;
    std::memcpy(&timeEvent, record + kDigestSize, sizeof timeEvent);
    if (timeEvent == kMarkerTime) {
      anyMarker = true;
      uint64_t check = 0;
      std::memcpy(&check, record + kMarkerBody, sizeof check);
      const bool sound = check == MarkerCheck(record);
      // A damaged marker says nothing: the one before it counts.
      if (sound) {
        marker.emplace();
        std::memcpy(&marker->Count, record, 8);
        std::memcpy(&marker->HeldUntil, record + 8, 8);
        std::memcpy(&marker->LastHash, record + 16, 8);
      }
      // Only the last marker counts: the file is rewritten with it alone.
      dropped = dropped || !sound || at + kRecordSize < bytes.size();
      continue;
    }
    if (Expired(timeEvent, now)) {
      dropped = true;
      continue;
    }
    Keep(std::string(reinterpret_cast<const char*>(record), kDigestSize), timeEvent);
  }
  FFileName = fileName;
  FChain = &chain;
  // A file the version before this one wrote holds no marker at all: it was
  // that version's whole truth, and is taken as in step once, so that an
  // upgrade does not stop a working server for a window; from its marker on
  // it is checked.
  const bool earlierVersion = exists && !anyMarker;
  try {
    if (earlierVersion) {
      FCoverage = TRecordCoverage::InStep;
      FUncovered = 0;
      FHeldUntil = 0;
    } else {
      Check(marker, now);
    }
    FMarker = marker.value_or(TMarker{});
    if (dropped)
      Rewrite();
    else if ((earlierVersion || FHeldUntil > 0) && !(marker && *marker == ChainMarker()))
      // Otherwise the next batch, or the next blocks of other nodes, write it.
      AppendMarker();
  } catch (...) {
    // Not in use: the next call reads and checks it again.
    FFileName.clear();
    throw;
  }
  return true;
}

TExecutedRequests::TMarker TExecutedRequests::ChainMarker() {
  TMarker marker{FChain->Count(), FHeldUntil, 0};
  TBlockHash hash;
  int64_t timeEvent = 0;
  if (marker.Count > 0 && FChain->Entry(marker.Count - 1, hash, timeEvent))
    marker.LastHash = HashPrefix(hash);
  return marker;
}

void TExecutedRequests::Check(const std::optional<TMarker>& marker, TUnixTime now) {
  const int64_t count = FChain->Count();
  // Entry 0 is the initial block, which no request made.
  int64_t from = 1;
  int64_t held = 0;
  FCoverage = TRecordCoverage::Unknown;
  if (marker) {
    // A marker is written at most two windows before the hold it names ends;
    // a later end comes from a clock set back, and is not waited for.
    held = std::min(marker->HeldUntil, now.Data + 4 * kRequestTimeWindow);
    TBlockHash hash;
    int64_t timeEvent = 0;
    if (marker->Count > count) {
      FCoverage = TRecordCoverage::Ahead;
      from = count;
    } else if (marker->Count > 0 && FChain->Entry(marker->Count - 1, hash, timeEvent) &&
               HashPrefix(hash) == marker->LastHash) {
      FCoverage = marker->Count == count ? TRecordCoverage::InStep : TRecordCoverage::Behind;
      from = marker->Count;
    }
  }
  FUncovered = std::max<int64_t>(count - from, 0);
  if (FUncovered > 0) {
    const int64_t newest = NewestUncoveredTime(from, count, now);
    if (newest != std::numeric_limits<int64_t>::min()) held = std::max(held, newest + kRequestTimeWindow);
  }
  FHeldUntil = held > now.Data ? held : 0;
}

int64_t TExecutedRequests::NewestUncoveredTime(int64_t from, int64_t count, TUnixTime now) {
  int64_t newest = std::numeric_limits<int64_t>::min();
  // The oldest time walked: every entry before it ran no later than that
  // entry, so that its request's time is at most two windows past it.
  int64_t oldest = now.Data;
  for (int64_t index = count - 1, walked = 0; index >= from; --index, ++walked) {
    TBlockHash hash;
    int64_t timeEvent = 0;
    if (walked == kMaxWalk || !FChain->Entry(index, hash, timeEvent))
      return std::max(newest, oldest + 2 * kRequestTimeWindow);
    newest = std::max(newest, timeEvent);
    oldest = std::min(oldest, timeEvent);
    if (timeEvent <= now.Data - kWalkEnd) break;
  }
  return newest;
}

void TExecutedRequests::Cover() {
  if (FFileName.empty() || ChainMarker() == FMarker) return;
  AppendMarker();
}

void TExecutedRequests::AppendMarker() {
  const TMarker marker = ChainMarker();
  TBytes record;
  PutMarker(record, marker.Count, marker.HeldUntil, marker.LastHash);
  AppendWhole(record);
  FMarker = marker;
}

int64_t TExecutedRequests::AppendWhole(const TBytes& bytes) {
  const bool exists = ::access(FFileName.c_str(), F_OK) == 0;
  TFileStream file(FFileName, exists ? TFileMode::fmOpenReadWrite : TFileMode::fmCreate, FIO);
  const int64_t size = file.Seek(0, TSeekOrigin::soEnd);
  try {
    file.Write(bytes.data(), bytes.size());
  } catch (...) {
    // Part of a record would read as a record cut by a crash; whole ones as
    // requests that ran.
    FIO.FTruncate(file.Handle(), off_t(size));
    throw;
  }
  return size;
}

std::string TExecutedRequests::DigestOf(const TBytes& request) {
  const T256BitDigest digest = SHA256OfBuffer(request.data(), int32_t(request.size()));
  return std::string(reinterpret_cast<const char*>(digest.Bytes), kDigestSize);
}

bool TExecutedRequests::Contains(const std::string& digest) const {
  return MaybeSeen(digest) && (FKept.contains(digest) || FPending.contains(digest));
}

void TExecutedRequests::AddPending(const std::string& digest, TUnixTime timeEvent) {
  FPending.emplace(digest, timeEvent.Data);
  MarkSeen(digest);
}

void TExecutedRequests::WritePending() {
  if (FPending.empty() || FFileName.empty() || FWrittenFrom >= 0) return;
  TBytes records;
  for (const auto& [digest, timeEvent] : FPending) PutRecord(records, digest, timeEvent);
  // The batch's entries are the chain's last: the marker that follows names them.
  const TMarker marker = ChainMarker();
  PutMarker(records, marker.Count, marker.HeldUntil, marker.LastHash);
  FWrittenFrom = AppendWhole(records);
  FMarkerBefore = FMarker;
  FMarker = marker;
}

void TExecutedRequests::UndoWritten() {
  const int64_t size = FWrittenFrom;
  DropPending();
  if (size < 0) return;
  FMarker = FMarkerBefore;
  TFileStream file(FFileName, TFileMode::fmOpenReadWrite, FIO);
  if (FIO.FTruncate(file.Handle(), off_t(size)) != 0)
    throw EInOutError(std::string(std::strerror(errno)) + ": " + FFileName);
}

void TExecutedRequests::KeepPending(TUnixTime now) {
  if (FPending.empty() || FFileName.empty()) return;
  WritePending();
  FWrittenFrom = -1;
  // The pending entries move over whole, key and all: nothing is copied.
  while (!FPending.empty()) {
    auto entry = FPending.extract(FPending.begin());
    const int64_t timeEvent = entry.mapped();
    const auto kept = FKept.insert(std::move(entry));
    if (kept.inserted) ByTimeAdd(timeEvent, &kept.position->first);
  }
  while (!FByTime.empty() && Expired(FByTime.begin()->first, now)) {
    FKept.erase(FKept.find(*FByTime.begin()->second));
    FByTime.erase(FByTime.begin());
    ++FExpired;
  }
  // Each batch's marker too outlives its use once the next is written.
  ++FExpired;
  if (FExpired > FKept.size()) Rewrite();
}

void TExecutedRequests::Keep(const std::string& digest, int64_t timeEvent) {
  const auto [it, added] = FKept.emplace(digest, timeEvent);
  if (added) ByTimeAdd(timeEvent, &it->first);
  MarkSeen(digest);
}

void TExecutedRequests::ByTimeAdd(int64_t timeEvent, const std::string* digest) {
  // Requests come mostly in the order of their times: placed at the end without
  // walking the tree when they are not older than the newest.
  FByTime.emplace_hint(FByTime.end(), timeEvent, digest);
}

void TExecutedRequests::Rewrite() {
  TBytes records;
  records.reserve(FKept.size() * kRecordSize);
  for (const auto& [digest, timeEvent] : FKept) PutRecord(records, digest, timeEvent);
  const TMarker marker = ChainMarker();
  PutMarker(records, marker.Count, marker.HeldUntil, marker.LastHash);
  ReplaceFile(
      FFileName, [&](TStream& file) { file.Write(records.data(), records.size()); }, false, FIO);
  FMarker = marker;
  FExpired = 0;
  // The digests that left the window leave their bits too.
  FSeen.clear();
  for (const auto& records : {std::cref(FKept), std::cref(FPending)})
    for (const auto& [digest, timeEvent] : records.get()) MarkSeen(digest);
}

void TExecutedRequests::MarkSeen(const std::string& digest) {
  if (FSeen.empty()) FSeen.assign(kSeenBits / 64, 0);
  const size_t bit = SeenBit(digest);
  FSeen[bit / 64] |= uint64_t(1) << (bit % 64);
}

bool TExecutedRequests::MaybeSeen(const std::string& digest) const {
  if (FSeen.empty()) return false;
  const size_t bit = SeenBit(digest);
  return (FSeen[bit / 64] >> (bit % 64) & 1) != 0;
}
