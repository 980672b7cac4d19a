#include "Smartcontract.Executed.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "Crypto.Digests.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Stream.h"
#include "Smartcontract.Core.h"

namespace {

// Record: the SHA-256 of the request bytes, then its time (signed 64-bit, little-endian).
constexpr size_t kDigestSize = 32;
constexpr size_t kRecordSize = kDigestSize + sizeof(int64_t);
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

}  // namespace

void TExecutedRequests::Use(const std::string& fileName, TUnixTime now) {
  if (fileName == FFileName) return;
  FFileName.clear();
  FKept.clear();
  FByTime.clear();
  FPending.clear();
  FSeen.clear();
  FExpired = 0;
  FWrittenFrom = -1;
  TBytes bytes;
  if (::access(fileName.c_str(), F_OK) == 0) bytes = ReadFileBytes(fileName, kMaxFileSize);
  bool dropped = bytes.size() % kRecordSize != 0;
  for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    int64_t timeEvent = 0;
    std::memcpy(&timeEvent, bytes.data() + at + kDigestSize, sizeof timeEvent);
    if (Expired(timeEvent, now)) {
      dropped = true;
      continue;
    }
    Keep(std::string(reinterpret_cast<const char*>(bytes.data() + at), kDigestSize), timeEvent);
  }
  FFileName = fileName;
  if (dropped) Rewrite();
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
  const bool exists = ::access(FFileName.c_str(), F_OK) == 0;
  TFileStream file(FFileName, exists ? TFileMode::fmOpenReadWrite : TFileMode::fmCreate, FIO);
  const int64_t size = file.Seek(0, TSeekOrigin::soEnd);
  try {
    file.Write(records.data(), records.size());
  } catch (...) {
    // Part of a record would read as a record cut by a crash; whole ones as
    // requests that ran.
    FIO.FTruncate(file.Handle(), off_t(size));
    throw;
  }
  FWrittenFrom = size;
}

void TExecutedRequests::UndoWritten() {
  const int64_t size = FWrittenFrom;
  DropPending();
  if (size < 0) return;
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
  ReplaceFile(
      FFileName, [&](TStream& file) { file.Write(records.data(), records.size()); }, false, FIO);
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
