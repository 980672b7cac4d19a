#include "WebApi.Core.Replay.h"

#include <fcntl.h>
#include <zlib.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "Crypto.Digests.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Types.h"

namespace {

constexpr char kInvalidFile[] = "invalid used commands file";

// One record of the store file; integers little-endian.
struct TUsedRecord {
  uint8_t Kind;
  uint8_t Reserved[3];
  uint32_t Check;  // CRC-32 of the record's other bytes
  uint64_t High;   // a signature's digest, or a payment number and 0
  uint64_t Low;
};
static_assert(std::is_standard_layout_v<TUsedRecord>);
static_assert(offsetof(TUsedRecord, Kind) == 0);
static_assert(offsetof(TUsedRecord, Check) == 4);
static_assert(offsetof(TUsedRecord, High) == 8);
static_assert(offsetof(TUsedRecord, Low) == 16);
static_assert(sizeof(TUsedRecord) == 24);
constexpr int64_t kRecordSize = sizeof(TUsedRecord);

constexpr uint8_t kSignRecord = 1;
constexpr uint8_t kPaymentRecord = 2;
// Records read per call while loading.
constexpr size_t kLoadRecords = 4096;

uint32_t CheckOf(const TUsedRecord& record) {
  const auto* bytes = reinterpret_cast<const Bytef*>(&record);
  const uLong head = crc32(0, bytes, offsetof(TUsedRecord, Check));
  return uint32_t(
      crc32(head, bytes + offsetof(TUsedRecord, High), sizeof record - offsetof(TUsedRecord, High)));
}

TSignDigest DigestOfBytes(const uint8_t* bytes) {
  TSignDigest digest;
  std::memcpy(&digest.High, bytes, sizeof digest.High);
  std::memcpy(&digest.Low, bytes + sizeof digest.High, sizeof digest.Low);
  return digest;
}

bool IsLowerHex(const std::string& text) {
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

[[noreturn]] void RaiseLastError(const std::string& fileName) {
  RaiseFileError(errno != 0 ? errno : EIO, fileName);
}

}  // namespace

bool TDigestSet::Insert(const TSignDigest& digest) {
  if (digest == TSignDigest{}) return !std::exchange(FHasZero, true);
  if ((FSize + 1) * 4 > FSlots.size() * 3) Grow();
  TSignDigest& slot = FSlots[Slot(digest)];
  if (slot == digest) return false;
  slot = digest;
  ++FSize;
  return true;
}

bool TDigestSet::Contains(const TSignDigest& digest) const {
  if (digest == TSignDigest{}) return FHasZero;
  return !FSlots.empty() && FSlots[Slot(digest)] == digest;
}

void TDigestSet::Clear() {
  FSlots = {};
  FSize = 0;
  FHasZero = false;
}

// The digests are uniform already: their first bits place them.
size_t TDigestSet::Slot(const TSignDigest& digest) const {
  const size_t mask = FSlots.size() - 1;
  for (size_t i = digest.High & mask;; i = (i + 1) & mask)
    if (FSlots[i] == digest || FSlots[i] == TSignDigest{}) return i;
}

void TDigestSet::Grow() {
  const std::vector<TSignDigest> old =
      std::exchange(FSlots, std::vector<TSignDigest>(std::max<size_t>(1024, FSlots.size() * 2)));
  for (const TSignDigest& digest : old)
    if (digest != TSignDigest{}) FSlots[Slot(digest)] = digest;
}

TReplayStore::~TReplayStore() { Close(); }

TSignDigest TReplayStore::DigestOf(const TBytes& sign) {
  const T256BitDigest digest = SHA256OfBuffer(sign.data(), static_cast<int32_t>(sign.size()));
  return DigestOfBytes(digest.Bytes);
}

void TReplayStore::Open(const std::string& folder) {
  Close();
  if (folder.empty()) return;  // no network: no store, and no signed command runs
  FFileName = TFolder::Combine(folder, kReplayFileName);
  FFile = FIO.Open(FFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  try {
    if (FFile < 0) RaiseLastError(FFileName);
    Load();
    const std::string oldFileName = TFolder::Combine(folder, kOldReplayFileName);
    std::error_code ec;
    if (std::filesystem::exists(oldFileName, ec)) TakeOver(oldFileName);
  } catch (const std::exception& e) {
    Close();
    FReason = e.what();
    throw;
  }
}

void TReplayStore::Close() {
  if (FFile >= 0) FIO.Close(FFile);
  FFile = -1;
  FFileName.clear();
  FReason.clear();
  FSize = 0;
  FSigns.Clear();
  FPayments.clear();
}

void TReplayStore::Load() {
  const off_t size = FIO.FileSize(FFile);
  if (size < 0) RaiseLastError(FFileName);
  // A crash while appending leaves at most the last record torn: a part of one,
  // or one whose check fails. It was never accepted, so it is dropped.
  int64_t whole = size / kRecordSize * kRecordSize;
  std::vector<TUsedRecord> records(kLoadRecords);
  for (int64_t offset = 0; offset < whole;) {
    const size_t count = size_t(std::min<int64_t>(kLoadRecords, (whole - offset) / kRecordSize));
    const ssize_t read = FIO.PRead(FFile, records.data(), count * kRecordSize, offset);
    if (read < 0) RaiseLastError(FFileName);
    if (read != ssize_t(count * kRecordSize)) throw EReadError(kInvalidFile);
    for (size_t i = 0; i < count; ++i, offset += kRecordSize) {
      const TUsedRecord& record = records[i];
      if (record.Check != CheckOf(record)) {
        if (offset + kRecordSize == whole) {
          whole = offset;
          break;
        }
        throw EReadError(kInvalidFile);
      }
      if (record.Kind == kSignRecord)
        FSigns.Insert({record.High, record.Low});
      else if (record.Kind == kPaymentRecord)
        FPayments.insert(int64_t(record.High));
      else
        throw EReadError(kInvalidFile);
    }
  }
  // Cut so that the next record lands whole after the last good one.
  if (whole != size && FIO.FTruncate(FFile, whole) != 0) RaiseLastError(FFileName);
  FSize = whole;
}

// Every signature and payment of the old text store is kept, whatever its age.
void TReplayStore::TakeOver(const std::string& oldFileName) {
  std::ifstream lines(oldFileName);
  if (!lines) RaiseLastError(oldFileName);
  char line[128];
  while (lines.getline(line, sizeof line)) {
    std::istringstream fields(line);
    std::string kind, first, second, extra;
    fields >> kind >> first >> second >> extra;
    int64_t number = 0;
    const bool isNumber = TryStrToInt64(first, number);
    if (kind == "S" && isNumber && second.size() == 64 && IsLowerHex(second) && extra.empty()) {
      uint8_t bytes[16];
      for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = uint8_t(std::stoi(second.substr(2 * i, 2), nullptr, 16));
      const TSignDigest digest = DigestOfBytes(bytes);
      if (!FSigns.Contains(digest)) {
        Append(kSignRecord, digest, false);
        FSigns.Insert(digest);
      }
    } else if (kind == "P" && isNumber && second.empty()) {
      if (!FPayments.contains(number)) {
        Append(kPaymentRecord, {uint64_t(number), 0}, false);
        FPayments.insert(number);
      }
    } else {
      throw EReadError(kInvalidFile);
    }
  }
  // A line too long for the buffer stops the reading before the end.
  if (!lines.eof()) throw EReadError(kInvalidFile);
  Flush();
  // Taken over whole: a crash before this line takes it over again, harmlessly.
  if (FIO.Unlink(oldFileName.c_str()) != 0) RaiseLastError(oldFileName);
}

void TReplayStore::Append(uint8_t kind, const TSignDigest& value, bool flush) {
  TUsedRecord record{};
  record.Kind = kind;
  record.High = value.High;
  record.Low = value.Low;
  record.Check = CheckOf(record);
  errno = 0;
  if (FIO.PWrite(FFile, &record, sizeof record, FSize) != ssize_t(sizeof record)) {
    const int error = errno != 0 ? errno : EIO;
    FIO.FTruncate(FFile, FSize);  // a part written is no record
    RaiseFileError(error, FFileName);
  }
  if (flush) Flush();
  FSize += kRecordSize;
}

void TReplayStore::Flush() {
  if (FIO.FSync(FFile) != 0) RaiseLastError(FFileName);
}

void TReplayStore::UseSign(const TBytes& sign) {
  RequireOpen();
  const TSignDigest digest = DigestOf(sign);
  Require(!FSigns.Contains(digest), "sign already used");
  // On disk first: a command whose record could not be written is not accepted.
  Append(kSignRecord, digest);
  FSigns.Insert(digest);
}

void TReplayStore::RequireOpen() const {
  if (FFile < 0)
    Require(false,
            FReason.empty() ? "signed commands unavailable" : "signed commands unavailable: " + FReason);
}

void TReplayStore::CheckPayment(int64_t payment) const {
  RequireOpen();
  Require(!FPayments.contains(payment), "payment already used");
}

void TReplayStore::UsePayment(int64_t payment) {
  RequireOpen();
  if (FPayments.contains(payment)) return;
  Append(kPaymentRecord, {uint64_t(payment), 0});
  FPayments.insert(payment);
}
