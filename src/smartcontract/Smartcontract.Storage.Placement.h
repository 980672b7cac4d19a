#pragma once
// Where the copies of a new file's blocks go. Every block goes to each primary
// storage that has room; each refusal of a primary asks one more secondary copy
// of this and every later block. Secondary and gray storages are tried from a
// position that shifts with the file ID and the block index, so that
// consecutive blocks and files spread over them. A storage takes a block while
// its use after the block stays within its size.

#include <cstdint>
#include <optional>
#include <vector>

// A storage that accepts new blocks, with its size and current use.
struct TStorageSpace {
  int64_t StorageID = 0;
  int64_t SizeKb = 0;
  int64_t UsedKb = 0;
};

// The enabled storages in chain order: the first two with an end point are
// primary, the others with one secondary, those without one gray.
struct TStorageCandidates {
  std::vector<TStorageSpace> Primary, Secondary, Gray;
};

// One copy of one block: the storage's use after it.
struct TFilePlacement {
  int64_t BlockIndex = 0;
  int64_t StorageID = 0;
  int64_t UsedKb = 0;
};

// The copies asked of the secondary (S) and gray (G) storages per block before
// any primary refuses: S0 = min(secondary, 2), G = min(5 − S0, gray),
// S = min(5 − G, secondary).
struct TReplicaCounts {
  int64_t Secondary = 0;
  int64_t Gray = 0;
};
TReplicaCounts ReplicaCounts(int64_t secondaryCount, int64_t grayCount);

// Every copy of the `blockCount` blocks of `blockSize` bytes of file `fileID`,
// block by block, each block's copies in the order primary, secondary, gray.
// nullopt as soon as a block finds no storage with room: the file cannot be kept.
std::optional<std::vector<TFilePlacement>> PlanFilePlacement(TStorageCandidates candidates, int64_t fileID,
                                                             int64_t blockCount, int64_t blockSize);
