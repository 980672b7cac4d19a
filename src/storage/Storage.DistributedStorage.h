#pragma once
// The block store of a storage server: the blocks of platform files that this
// node keeps, indexed by two chain files and packed without gaps into one
// payload file, all in the storage folder:
// - "storage-files": one state record per file, pointing at its newest block;
// - "storage-blocks": one hash-linked record per block, in order of arrival,
//   linked back to the file's previous block;
// - "storage": the blocks' bytes, block after block from offset 0.
// The two chain files are read once at open into an index in memory; the
// payload file stays open. Main thread only, except the allocation and the
// preparing of the space the next blocks go to (zeros written ahead, so that a
// block is copied into pages that are there already), which run on threads of
// their own and never write over stored bytes.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Blockchain.DataChain.h"
#include "Blockchain.DynamicChain.h"
#include "Lib.Exceptions.h"
#include "Lib.FileIO.h"
#include "Lib.Types.h"
#include "Queries.Storage.Types.h"

struct TBlockFileData {
  int64_t FileID;
  int64_t LastBlock;  // position in "storage-blocks" of the file's newest block; 0 = none
};
static_assert(offsetof(TBlockFileData, FileID) == 0 && offsetof(TBlockFileData, LastBlock) == 8 &&
              sizeof(TBlockFileData) == 16);
static_assert(offsetof(TDynamicBlock<TBlockFileData>, Data) == 16 &&
              sizeof(TDynamicBlock<TBlockFileData>) == 32);

struct TBlockFileBlocks {
  int64_t FileID;
  int64_t BlockID;    // the part number within the file
  int64_t FromBlock;  // the file's previous block record; 0 ends the list
  int64_t BinIndex;   // byte offset of the block in "storage"
  int64_t BlockSize;  // bytes
};
static_assert(offsetof(TBlockFileBlocks, FileID) == 0 && offsetof(TBlockFileBlocks, BlockID) == 8 &&
              offsetof(TBlockFileBlocks, FromBlock) == 16 && offsetof(TBlockFileBlocks, BinIndex) == 24 &&
              offsetof(TBlockFileBlocks, BlockSize) == 32 && sizeof(TBlockFileBlocks) == 40);
static_assert(offsetof(TDataBlock<TBlockFileBlocks>, Data) == 48 &&
              offsetof(TDataBlock<TBlockFileBlocks>, TimeEvent) == 88 &&
              sizeof(TDataBlock<TBlockFileBlocks>) == 96);

ZT_EXTERN_DYNAMIC_CHAIN(TBlockFileData);
ZT_EXTERN_DATA_CHAIN(TBlockFileBlocks);

// A block that cannot be stored or read: the store keeps what it held.
ZT_DECLARE_EXCEPTION(EBlockStoreError, Exception);

// File names in the storage folder.
inline constexpr char kStorageFilesName[] = "storage-files";
inline constexpr char kStorageBlocksName[] = "storage-blocks";
inline constexpr char kStoragePayloadName[] = "storage";
inline constexpr char kStorageIdentityName[] = "storage-identity";

// The largest block of any file (the block size of the largest files); the
// store refuses larger ones and does not index larger records.
inline constexpr int64_t kMaxStoredBlockSize = 5'120'000;

class TDistributedStorage {
 public:
  // Opens the store in `dataPath` (created when missing), each chain file
  // created with its initial record when missing, and indexes both. The payload
  // file is opened when it exists; Allocate creates it. A last block record
  // that a crash left out of its file's list is linked in. Raises the file
  // error of a chain file that cannot be opened. `io` must outlive the store.
  explicit TDistributedStorage(const std::string& dataPath, TFileIO& io = TFileIO::Default());
  // Waits for a running allocation to stop.
  ~TDistributedStorage();
  TDistributedStorage(const TDistributedStorage&) = delete;
  TDistributedStorage& operator=(const TDistributedStorage&) = delete;

  const std::string& DataPath() const { return FDataPath; }
  int64_t SizeKb() const { return FSizeKb; }

  // Makes the payload file `sizeKb` KiB long and reserves its space on disk, on
  // a thread of its own; the same size as the last call does nothing. The file
  // is created here, so blocks may be put at once. The file never becomes
  // shorter than the stored data. A failure goes to the exception hook with " "
  // and the path appended.
  void Allocate(int64_t sizeKb);
  // Waits until the running allocation, if any, has ended.
  void WaitAllocation();
  // Closes and deletes the three files of the store; the store holds nothing after.
  void Delete();

  // Stores the block once. A part stored already is accepted when `data` equals
  // its bytes and refused with EBlockStoreError otherwise: a stored block is
  // never replaced. Raises EBlockStoreError for an empty or oversized block and
  // when there is no payload file, EInOutError when writing fails; the store's
  // index and files keep what they held.
  void Put(int32_t fileID, int32_t partID, std::span<const uint8_t> data);
  // The stored bytes of the part; empty when it is not stored. Raises EInOutError
  // when the payload file cannot give them.
  TBytes Get(int32_t fileID, int32_t partID);
  // The size of the stored part, 0 when it is not stored.
  size_t StoredSize(int32_t fileID, int32_t partID) const;
  // Reads the stored part into `out`, which holds exactly StoredSize bytes; the
  // failures of Get.
  void Read(int32_t fileID, int32_t partID, std::span<uint8_t> out);
  bool Has(int32_t fileID, int32_t partID) const;
  // Every stored block in order of arrival.
  std::vector<Queries::TStorageBlock> GetBlockDescriptors() const;
  // The stored bytes in KiB, rounded down.
  int64_t EngagedKb() const { return FStoredEnd / 1024; }

 private:
  struct TFileEntry {
    int64_t Record = 0;     // in "storage-files"
    int64_t LastBlock = 0;  // the newest block record of the file
  };
  struct TStoredBlock {
    int64_t BinIndex = 0;
    int64_t BlockSize = 0;
  };
  static uint64_t Key(int64_t fileID, int64_t partID) {
    return (uint64_t(uint32_t(fileID)) << 32) | uint32_t(partID);
  }

  void OpenIndex();
  void LinkLastBlock();
  void OpenPayload(bool create);
  void ClosePayload();
  void StopAllocation();
  void RunAllocation(int64_t sizeKb);
  void AllocateSpace(int64_t target);
  void WritePayload(std::span<const uint8_t> data, int64_t offset);
  void RunPreparing();
  void StopPreparing();

  std::string FDataPath;
  std::string FPayloadName;
  TFileIO& FIO;
  int64_t FSizeKb = 0;
  std::unique_ptr<TDynamicChain<TBlockFileData>> FFilesChain;
  std::unique_ptr<TDataChain<TBlockFileBlocks>> FBlocksChain;
  // Both chain files stay open while the store holds them: a Put appends and
  // rewrites its records without opening and closing the files each time.
  TDefer FFilesHold, FBlocksHold;

  std::unordered_map<int64_t, TFileEntry> FFiles;      // by FileID
  std::unordered_map<uint64_t, TStoredBlock> FBlocks;  // (FileID, part) -> where its bytes lie
  std::vector<Queries::TStorageBlock> FOrder;          // blocks in order of arrival
  int64_t FStoredEnd = 0;                              // end of the indexed blocks' bytes

  // The payload file and the end of every byte written into it; the allocation
  // and the preparing write only beyond FWrittenEnd, and Put moves it under the
  // same lock.
  std::mutex FPayloadLock;
  int FPayload = -1;
  int64_t FWrittenEnd = 0;

  // Zeros are written up to FPreparedEnd while the last block written was a
  // large one; woken when Put moves FWrittenEnd.
  std::thread FPreparing;
  std::condition_variable FPrepareWake;
  int64_t FPreparedEnd = 0;
  bool FPrepareAhead = false;
  bool FStopPreparing = false;

  std::thread FAllocation;
  std::atomic<bool> FStopAllocation = false;
};
