#include "Blockchain.Journal.h"

#include <fcntl.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "Lib.Exceptions.h"

const char* const kCommitJournalName = "commit-journal";

namespace {

// Entry layout, little-endian: magic, commit number, kind, name length, name,
// record size, value, record count, the records (kRecords only), CRC-32 of all
// before it. kCount carries a chain's record count in `value`; kRecords carries
// `count` records from file position `value`; kSize carries the size in bytes
// of a plain file of the folder in `value` (record size and count 0). The file
// is reused: a commit's entries are those from offset 0 that carry the first
// entry's commit number, and zeroing the first magic closes the commit.
constexpr uint32_t kEntryMagic = 0x4A43545A;  // "ZTCJ"
enum : uint8_t { kCount = 1, kRecords = 2, kSize = 3 };
constexpr size_t kHeadSize = 4 + 8 + 1 + 2;
constexpr size_t kFieldsSize = 4 + 8 + 8;
constexpr size_t kCrcSize = 4;
// Records between two rewritten ones are read along with them when the gap is
// at most this many bytes: one read is cheaper than two.
constexpr int64_t kReadGapBytes = 4096;

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}

template <typename T>
T Take(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Appends an entry; `read` fills the `count` records of a kRecords entry.
void PutEntry(std::vector<uint8_t>& out, uint64_t commit, uint8_t kind, const std::string& name,
              int32_t recordSize, int64_t value, int64_t count,
              const std::function<void(uint8_t*)>& read = nullptr) {
  const size_t start = out.size();
  Put<uint32_t>(out, kEntryMagic);
  Put<uint64_t>(out, commit);
  Put<uint8_t>(out, kind);
  Put<uint16_t>(out, uint16_t(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  Put<int32_t>(out, recordSize);
  Put<int64_t>(out, value);
  Put<int64_t>(out, count);
  if (read) {
    const size_t at = out.size();
    out.resize(at + size_t(count) * size_t(recordSize));
    read(out.data() + at);
  }
  Put<uint32_t>(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Appends an entry of `chain`; for kRecords, `count` records are read into it.
void PutEntry(std::vector<uint8_t>& out, uint64_t commit, uint8_t kind, TChain& chain, int64_t value,
              int64_t count) {
  PutEntry(out, commit, kind, chain.DataName(), chain.RecordSize(), value, count,
           kind == kRecords ? [&](uint8_t* to) { chain.ReadRecords(value, count, to); }
                            : std::function<void(uint8_t*)>());
}

// An open file descriptor, closed when it goes.
struct TDescriptor {
  TFileIO& IO;
  int Fd;
  ~TDescriptor() {
    if (Fd >= 0) IO.Close(Fd);
  }
};

struct TEntry {
  uint8_t Kind;
  std::string Name;
  int32_t RecordSize;
  int64_t Value;
  int64_t Count;
  const uint8_t* Records;
};

// The entries of the commit in `bytes`, up to the first one that is cut short,
// damaged or left from an earlier commit.
std::vector<TEntry> ParseEntries(const std::vector<uint8_t>& bytes) {
  std::vector<TEntry> entries;
  const uint8_t* p = bytes.data();
  const uint8_t* const end = p + bytes.size();
  uint64_t commit = 0;
  while (size_t(end - p) >= kHeadSize) {
    if (Take<uint32_t>(p) != kEntryMagic) break;
    if (entries.empty()) commit = Take<uint64_t>(p + 4);
    if (Take<uint64_t>(p + 4) != commit) break;
    TEntry entry{};
    entry.Kind = p[12];
    const size_t nameSize = Take<uint16_t>(p + 13);
    if (size_t(end - p) < kHeadSize + nameSize + kFieldsSize) break;
    const uint8_t* fields = p + kHeadSize + nameSize;
    entry.Name.assign(reinterpret_cast<const char*>(p + kHeadSize), nameSize);
    entry.RecordSize = Take<int32_t>(fields);
    entry.Value = Take<int64_t>(fields + 4);
    entry.Count = Take<int64_t>(fields + 12);
    const uint8_t* records = fields + kFieldsSize;
    const int64_t room = int64_t(end - records) - int64_t(kCrcSize);
    int64_t recordBytes = 0;
    if (entry.Kind == kRecords) {
      if (entry.RecordSize <= 0 || entry.Count < 0 || entry.Count > room / entry.RecordSize) break;
      recordBytes = entry.Count * entry.RecordSize;
    } else if (entry.Kind == kSize) {
      if (entry.Value < 0) break;
    } else if (entry.Kind != kCount) {
      break;
    }
    if (room < recordBytes) break;
    const uint8_t* crc = records + recordBytes;
    if (Take<uint32_t>(crc) != uint32_t(crc32(0, p, uInt(crc - p)))) break;
    entry.Records = records;
    entries.push_back(std::move(entry));
    p = crc + kCrcSize;
  }
  return entries;
}

TChain& JournalChain(const std::vector<std::unique_ptr<TChain>>& chains, const TEntry& entry) {
  TChain* found = nullptr;
  for (const auto& chain : chains)
    if (chain->DataName() == entry.Name) found = chain.get();
  Panic(found == nullptr, "commit journal names unknown chain " + entry.Name);
  Panic(found->RecordSize() != entry.RecordSize, "commit journal does not fit chain " + entry.Name);
  return *found;
}

}  // namespace

TCommitJournal::TCommitJournal(std::string fileName, TFileIO& io, std::vector<std::string> files)
    : FFileName(std::move(fileName)), FIO(io), FFiles(std::move(files)) {}

std::string TCommitJournal::FolderFile(const std::string& name) const {
  Panic(std::find(FFiles.begin(), FFiles.end(), name) == FFiles.end(),
        "commit journal names unknown file " + name);
  return (std::filesystem::path(FFileName).parent_path() / name).string();
}

void TCommitJournal::ProtectFile(const std::string& name) {
  if (std::find(FSizes.begin(), FSizes.end(), name) != FSizes.end()) return;
  const std::string path = FolderFile(name);
  int64_t size = 0;
  const TDescriptor file{FIO, FIO.Open(path.c_str(), O_RDONLY | O_CLOEXEC, 0)};
  if (file.Fd < 0 && errno != ENOENT) RaiseFileError(errno, path);
  if (file.Fd >= 0 && (size = FIO.FileSize(file.Fd)) < 0) RaiseFileError(errno, path);
  if (!FActive) ++FCommit;
  std::vector<uint8_t> entries;
  PutEntry(entries, FCommit, kSize, name, 0, size, 0);
  Append(entries);
  FSizes.push_back(name);
}

void TCommitJournal::CutFile(const std::string& name, int64_t size) {
  const std::string path = FolderFile(name);
  const TDescriptor file{FIO, FIO.Open(path.c_str(), O_WRONLY | O_CLOEXEC, 0)};
  if (file.Fd < 0 && errno == ENOENT) return;
  if (file.Fd < 0) RaiseFileError(errno, path);
  const off_t now = FIO.FileSize(file.Fd);
  if (now < 0) RaiseFileError(errno, path);
  if (now > size && FIO.FTruncate(file.Fd, off_t(size)) != 0) RaiseFileError(errno, path);
}

TCommitJournal::~TCommitJournal() = default;

void TCommitJournal::Protect(const std::vector<TChain*>& chains) {
  if (!FActive) ++FCommit;
  std::vector<uint8_t> entries;
  for (TChain* chain : chains) {
    if (!chain->PendingUpdates()) continue;
    const auto known = std::find_if(FCounts.begin(), FCounts.end(),
                                    [chain](const auto& count) { return count.first == chain; });
    int64_t count = 0;
    if (known == FCounts.end()) {
      count = chain->FileRecordCount();
      PutEntry(entries, FCommit, kCount, *chain, count, 0);
      FCounts.emplace_back(chain, count);
    } else {
      count = known->second;
    }
    // Records at or above the count go with the cut; the others are saved in runs.
    const std::vector<int64_t> positions = chain->PendingRewrites();
    const int64_t gap = std::max<int64_t>(1, kReadGapBytes / chain->RecordSize());
    for (size_t i = 0; i < positions.size() && positions[i] < count;) {
      size_t j = i + 1;
      while (j < positions.size() && positions[j] < count && positions[j] - positions[j - 1] <= gap) ++j;
      PutEntry(entries, FCommit, kRecords, *chain, positions[i], positions[j - 1] - positions[i] + 1);
      i = j;
    }
  }
  if (!entries.empty()) Append(entries);
}

void TCommitJournal::Append(const std::vector<uint8_t>& entries) {
  if (!FFile) {
    auto file = std::make_unique<TChainFile>(FFileName, 1, FIO);
    file->Rewrite();
    FFile = std::move(file);
  }
  FActive = true;
  FFile->Seek(FSize);
  FFile->Write(entries.data(), int64_t(entries.size()));
  FSize += int64_t(entries.size());
}

void TCommitJournal::Commit() {
  if (!FActive) return;
  // The commit is closed once its first entry is void; a failure leaves it open.
  static constexpr uint32_t kVoid = 0;
  FFile->Seek(0);
  FFile->Write(&kVoid, sizeof kVoid);
  Forget();
}

void TCommitJournal::Finish() {
  Commit();
  FFile.reset();
  if (FIO.Unlink(FFileName.c_str()) != 0 && errno != ENOENT) RaiseFileError(errno, FFileName);
}

void TCommitJournal::Abandon() {
  Forget();
  FFile.reset();
}

void TCommitJournal::Forget() {
  FActive = false;
  FSize = 0;
  FCounts.clear();
  FSizes.clear();
  FUndoPending = false;
}

std::vector<uint8_t> TCommitJournal::ReadFile() {
  std::vector<uint8_t> bytes;
  if (FFile) {
    bytes.resize(size_t(FSize));
    FFile->Seek(0);
    FFile->Read(bytes.data(), FSize);
    return bytes;
  }
  TChainFile file(FFileName, 1, FIO);
  file.Open();
  bytes.resize(size_t(file.Count()));
  file.Read(bytes.data(), int64_t(bytes.size()));
  return bytes;
}

bool TCommitJournal::Rollback(const std::vector<std::unique_ptr<TChain>>& chains) {
  // An open journal file holds only this process's commits; a file found on
  // disk is one that a crashed process left.
  if (FFile ? !FActive : !TChainFile(FFileName, 1, FIO).Exists()) return false;
  FUndoPending = true;
  const std::vector<uint8_t> bytes = ReadFile();
  const std::vector<TEntry> entries = ParseEntries(bytes);
  // A file the journal may not cut leaves everything as it is.
  for (const TEntry& entry : entries)
    if (entry.Kind == kSize) FolderFile(entry.Name);
  // The earliest saved content of a record is the one before the commit, so it
  // is put back last.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    if (entry->Kind == kRecords)
      JournalChain(chains, *entry).WriteRecords(entry->Value, entry->Count, entry->Records);
  std::vector<const TChain*> cut;
  for (const TEntry& entry : entries) {
    if (entry.Kind != kCount) continue;
    TChain& chain = JournalChain(chains, entry);
    if (std::find(cut.begin(), cut.end(), &chain) != cut.end()) continue;
    cut.push_back(&chain);
    if (chain.FileRecordCount() > entry.Value) chain.TruncateRecords(entry.Value);
  }
  // A file's first entry in the commit holds its size before it.
  std::vector<std::string> sized;
  for (const TEntry& entry : entries) {
    if (entry.Kind != kSize) continue;
    if (std::find(sized.begin(), sized.end(), entry.Name) != sized.end()) continue;
    sized.push_back(entry.Name);
    CutFile(entry.Name, entry.Value);
  }
  if (FFile)
    Commit();
  else
    Finish();
  // The undo is complete: the next commit must not wait for it.
  FUndoPending = false;
  return true;
}
