#include "Storage.DistributedStorage.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Lib.ExceptionHook.h"
#include "Lib.Folders.h"

ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockFileData);
ZT_INSTANTIATE_DATA_CHAIN(TBlockFileBlocks);

namespace {

// The allocation takes a byte in every step of this size, so the space is taken.
constexpr int64_t kAllocationStep = 4096;
// Steps written under one hold of the payload lock, so Put never waits long.
constexpr int64_t kStepsPerHold = 256;
// The space beyond the written data that is kept written with zeros: a block
// copied into the system's cache then finds its pages there, which costs far
// less than taking fresh ones while its sender waits for the answer. Two of the
// largest blocks, so one arriving while the next is prepared finds its pages.
constexpr int64_t kPreparedAhead = 2 * kMaxStoredBlockSize;
// Only blocks of this size or more are prepared for. Every byte is then
// written twice, and for smaller blocks, which take their pages quickly, the
// zeros only contend with the blocks for the file.
constexpr size_t kMinPreparedBlock = 1'000'000;
// Zeros written under one hold of the payload lock.
constexpr size_t kPrepareStep = 256 * 1024;

// A record read from disk whose bytes could lie in the payload file.
bool IsSound(const TBlockFileBlocks& block) {
  return block.BlockSize > 0 && block.BlockSize <= kMaxStoredBlockSize && block.BinIndex >= 0 &&
         block.BinIndex <= INT64_MAX - block.BlockSize;
}

}  // namespace

TDistributedStorage::TDistributedStorage(const std::string& dataPath, TFileIO& io)
    : FDataPath(dataPath), FPayloadName(TFolder::Combine(dataPath, kStoragePayloadName)), FIO(io) {
  try {
    ForcePrivateDirectories(dataPath);
  } catch (const Exception&) {
    // Opening the chain files below names the reason.
  }
  FFilesChain =
      std::make_unique<TDynamicChain<TBlockFileData>>(TFolder::Combine(dataPath, kStorageFilesName), io);
  FBlocksChain =
      std::make_unique<TDataChain<TBlockFileBlocks>>(TFolder::Combine(dataPath, kStorageBlocksName), io);
  OpenIndex();
  LinkLastBlock();
  FFilesHold = FFilesChain->OpenDefer();
  FBlocksHold = FBlocksChain->OpenDefer();
  OpenPayload(false);
  FPreparing = std::thread([this] { RunPreparing(); });
}

TDistributedStorage::~TDistributedStorage() {
  StopPreparing();
  StopAllocation();
  ClosePayload();
}

void TDistributedStorage::OpenIndex() {
  {
    const TDefer hold = FFilesChain->OpenDefer();
    for (auto records = FFilesChain->GetEnumerator(); records.MoveNext();) {
      const auto& record = records.GetCurrent();
      // The first record of a file is the one its blocks were linked into.
      if (records.Index() != 0)
        FFiles.emplace(record.Data.FileID, TFileEntry{records.Index(), record.Data.LastBlock});
    }
  }
  const TDefer hold = FBlocksChain->OpenDefer();
  for (auto records = FBlocksChain->GetEnumerator(); records.MoveNext();) {
    const auto& record = records.GetCurrent();
    if (records.Index() == 0 || !IsSound(record.Data)) continue;
    const TBlockFileBlocks& block = record.Data;
    if (!FBlocks.emplace(Key(block.FileID, block.BlockID), TStoredBlock{block.BinIndex, block.BlockSize})
             .second)
      continue;
    FOrder.push_back({int32_t(block.FileID), int32_t(block.BlockID)});
    FStoredEnd = std::max(FStoredEnd, block.BinIndex + block.BlockSize);
  }
  FWrittenEnd = FStoredEnd;
}

// Put appends the block record before it points the file record at it; a crash
// between the two leaves the newest block out of its file's list.
void TDistributedStorage::LinkLastBlock() {
  const int64_t last = FBlocksChain->Count() - 1;
  if (last <= 0) return;
  const TBlockFileBlocks block = FBlocksChain->Get(last).Data;
  if (!IsSound(block)) return;
  const auto file = FFiles.find(block.FileID);
  if (file == FFiles.end()) {
    auto record = FFilesChain->NewBlock();
    record.Status = 1;
    record.Data.FileID = block.FileID;
    record.Data.LastBlock = last;
    FFiles.emplace(block.FileID, TFileEntry{FFilesChain->Add(record), last});
    return;
  }
  TFileEntry& entry = file->second;
  if (entry.LastBlock == last || entry.LastBlock != block.FromBlock) return;
  auto record = FFilesChain->Get(entry.Record);
  record.Data.LastBlock = last;
  FFilesChain->Update(entry.Record, record);
  entry.LastBlock = last;
}

void TDistributedStorage::OpenPayload(bool create) {
  const std::lock_guard lock(FPayloadLock);
  if (FPayload >= 0) return;
  const int fd = FIO.Open(FPayloadName.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
  if (fd >= 0) {
    FPayload = fd;
    FPrepareWake.notify_one();
    return;
  }
  if (create || errno != ENOENT) RaiseFileError(errno, FPayloadName);
}

void TDistributedStorage::ClosePayload() {
  const std::lock_guard lock(FPayloadLock);
  if (FPayload < 0) return;
  FIO.Close(FPayload);
  FPayload = -1;
}

void TDistributedStorage::Allocate(int64_t sizeKb) {
  if (sizeKb == FSizeKb) return;
  // The same size is not tried again, also when this one fails.
  FSizeKb = sizeKb;
  StopAllocation();
  try {
    if (sizeKb < 0 || sizeKb > INT64_MAX / 1024) RaiseFileError(EINVAL, FPayloadName);
    OpenPayload(true);
    FStopAllocation = false;
    FAllocation = std::thread([this, sizeKb] { RunAllocation(sizeKb); });
  } catch (const Exception& e) {
    HandleApplicationException(std::make_exception_ptr(EInOutError(e.Message() + " " + FPayloadName)));
  } catch (const std::system_error&) {
    HandleApplicationException();
  }
}

void TDistributedStorage::WaitAllocation() {
  if (FAllocation.joinable()) FAllocation.join();
}

void TDistributedStorage::StopAllocation() {
  FStopAllocation = true;
  WaitAllocation();
}

void TDistributedStorage::RunAllocation(int64_t sizeKb) {
  try {
    AllocateSpace(sizeKb * 1024);
  } catch (const Exception& e) {
    HandleApplicationException(std::make_exception_ptr(EInOutError(e.Message() + " " + FPayloadName)));
  } catch (...) {
    HandleApplicationException();
  }
}

void TDistributedStorage::AllocateSpace(int64_t target) {
  int64_t position = 0;
  {
    const std::lock_guard lock(FPayloadLock);
    if (FPayload < 0) return;
    position = FIO.FileSize(FPayload);
    if (position < 0) RaiseFileError(errno, FPayloadName);
    // A smaller size gives back only what lies beyond the stored data.
    const int64_t keep = std::max(target, FWrittenEnd);
    if (position > keep) {
      if (FIO.FTruncate(FPayload, keep) != 0) RaiseFileError(errno, FPayloadName);
      return;
    }
  }
  if (position >= target) return;
  // Reserving writes nothing, so Put may write meanwhile.
  const int fd = FPayload;
  if (FIO.FAllocate(fd, 0, target) == 0) return;
  if (errno != EOPNOTSUPP && errno != ENOSYS) RaiseFileError(errno, FPayloadName);
  // Zeros instead, only past the data Put has written: the lock keeps the two apart.
  const uint8_t zero = 0;
  while (position < target && !FStopAllocation) {
    const std::lock_guard lock(FPayloadLock);
    for (int64_t k = 0; k < kStepsPerHold && position < target; ++k) {
      position = std::min(position + kAllocationStep, target);
      if (position - 1 < FWrittenEnd) continue;
      if (FIO.PWrite(FPayload, &zero, 1, position - 1) != 1) RaiseFileError(errno, FPayloadName);
    }
  }
}

void TDistributedStorage::Delete() {
  StopAllocation();
  ClosePayload();
  {
    // The preparing reads both once a payload file is open again.
    const std::lock_guard lock(FPayloadLock);
    FWrittenEnd = 0;
    FPreparedEnd = 0;
  }
  FFilesHold = TDefer();
  FBlocksHold = TDefer();
  for (const char* name : {kStorageFilesName, kStorageBlocksName, kStoragePayloadName})
    FIO.Unlink(TFolder::Combine(FDataPath, name).c_str());
  FFiles.clear();
  FBlocks.clear();
  FOrder.clear();
  FStoredEnd = 0;
}

bool TDistributedStorage::Has(int32_t fileID, int32_t partID) const {
  return FBlocks.count(Key(fileID, partID)) != 0;
}

void TDistributedStorage::Put(int32_t fileID, int32_t partID, std::span<const uint8_t> data) {
  if (const auto stored = FBlocks.find(Key(fileID, partID)); stored != FBlocks.end()) {
    const TBytes held = Get(fileID, partID);
    if (!std::equal(held.begin(), held.end(), data.begin(), data.end()))
      throw EBlockStoreError("block stored already with other bytes");
    return;
  }
  if (data.empty() || int64_t(data.size()) > kMaxStoredBlockSize)
    throw EBlockStoreError("block size " + std::to_string(data.size()) + " out of range");
  const int64_t offset = FStoredEnd;
  WritePayload(data, offset);

  auto file = FFiles.find(fileID);
  if (file == FFiles.end()) {
    auto record = FFilesChain->NewBlock();
    record.Status = 1;
    record.Data.FileID = fileID;
    file = FFiles.emplace(fileID, TFileEntry{FFilesChain->Add(record), 0}).first;
  }
  TFileEntry& entry = file->second;
  auto block = FBlocksChain->NewBlock();
  block.Status = 1;
  block.Data.FileID = fileID;
  block.Data.BlockID = partID;
  // The list is kept from memory: a file record whose rewrite failed is mended by the next one.
  block.Data.FromBlock = entry.LastBlock;
  block.Data.BinIndex = offset;
  block.Data.BlockSize = int64_t(data.size());
  const int64_t blockRecord = FBlocksChain->Add(block);
  // From here the block is stored: a failure below is mended at the next open.
  FBlocks.emplace(Key(fileID, partID), TStoredBlock{offset, int64_t(data.size())});
  FOrder.push_back({fileID, partID});
  FStoredEnd = offset + int64_t(data.size());
  entry.LastBlock = blockRecord;
  auto record = FFilesChain->NewBlock();
  record.ID = entry.Record;
  record.Status = 1;
  record.Data.FileID = fileID;
  record.Data.LastBlock = blockRecord;
  FFilesChain->Update(entry.Record, record);
}

void TDistributedStorage::WritePayload(std::span<const uint8_t> data, int64_t offset) {
  const std::lock_guard lock(FPayloadLock);
  if (FPayload < 0) throw EBlockStoreError("no storage file: " + FPayloadName);
  // Claimed before writing: the allocation must not put zeros here meanwhile.
  FWrittenEnd = std::max(FWrittenEnd, offset + int64_t(data.size()));
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n =
        FIO.PWrite(FPayload, data.data() + done, data.size() - done, off_t(offset + int64_t(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RaiseFileError(n < 0 ? errno : ENOSPC, FPayloadName);
    done += size_t(n);
  }
  FPrepareAhead = data.size() >= kMinPreparedBlock;
  if (FPrepareAhead) FPrepareWake.notify_one();
}

void TDistributedStorage::RunPreparing() {
  const TBytes zeros(kPrepareStep);
  std::unique_lock lock(FPayloadLock);
  while (true) {
    FPrepareWake.wait(lock, [this] {
      return FStopPreparing ||
             (FPrepareAhead && FPayload >= 0 && FPreparedEnd < FWrittenEnd + kPreparedAhead);
    });
    if (FStopPreparing) return;
    // Only within the file: its size is the allocation's to set.
    const int64_t from = std::max(FPreparedEnd, FWrittenEnd);
    const int64_t size = FIO.FileSize(FPayload);
    const int64_t count = std::min(int64_t(zeros.size()), size - from);
    // At the end of the file, or failing: tried again once Put has moved on.
    if (count <= 0 || FIO.PWrite(FPayload, zeros.data(), size_t(count), off_t(from)) != count) {
      FPreparedEnd = FWrittenEnd + kPreparedAhead;
      continue;
    }
    FPreparedEnd = from + count;
    // Put may take its turn between steps.
    lock.unlock();
    lock.lock();
  }
}

void TDistributedStorage::StopPreparing() {
  {
    const std::lock_guard lock(FPayloadLock);
    FStopPreparing = true;
  }
  FPrepareWake.notify_one();
  if (FPreparing.joinable()) FPreparing.join();
}

TBytes TDistributedStorage::Get(int32_t fileID, int32_t partID) {
  // Sizes in the index are at most kMaxStoredBlockSize (IsSound, Put).
  TBytes bytes(StoredSize(fileID, partID));
  if (!bytes.empty()) Read(fileID, partID, bytes);
  return bytes;
}

size_t TDistributedStorage::StoredSize(int32_t fileID, int32_t partID) const {
  const auto stored = FBlocks.find(Key(fileID, partID));
  return stored == FBlocks.end() ? 0 : size_t(stored->second.BlockSize);
}

void TDistributedStorage::Read(int32_t fileID, int32_t partID, std::span<uint8_t> out) {
  const auto stored = FBlocks.find(Key(fileID, partID));
  if (stored == FBlocks.end() || out.size() != size_t(stored->second.BlockSize))
    throw EInOutError("no stored block of " + std::to_string(out.size()) + " bytes");
  const std::lock_guard lock(FPayloadLock);
  if (FPayload < 0) throw EInOutError("no storage file: " + FPayloadName);
  // The record's size is checked against the file before the block is read.
  const int64_t size = FIO.FileSize(FPayload);
  if (size < 0) RaiseFileError(errno, FPayloadName);
  const TStoredBlock& block = stored->second;
  if (block.BinIndex > size - block.BlockSize)
    throw EInOutError("block beyond the end of the storage file: " + FPayloadName);
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n =
        FIO.PRead(FPayload, out.data() + done, out.size() - done, off_t(block.BinIndex + int64_t(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RaiseFileError(n < 0 ? errno : EIO, FPayloadName);
    done += size_t(n);
  }
}

std::vector<Queries::TStorageBlock> TDistributedStorage::GetBlockDescriptors() const { return FOrder; }
