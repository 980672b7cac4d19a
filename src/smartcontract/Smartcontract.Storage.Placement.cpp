#include "Smartcontract.Storage.Placement.h"

#include <algorithm>

namespace {

// The most copies of a block the secondary and gray storages hold together.
constexpr int64_t kMaxReplicas = 5;
// Secondary copies asked before gray ones are counted.
constexpr int64_t kPreferredSecondary = 2;

// Records a copy of `blockIndex` on `storage` when it has room for `blockKb`.
bool PlaceFileBlock(int64_t blockIndex, int64_t blockKb, TStorageSpace& storage,
                    std::vector<TFilePlacement>& placements) {
  const int64_t used = storage.UsedKb + blockKb;
  if (storage.SizeKb < used) return false;
  storage.UsedKb = used;
  placements.push_back({blockIndex, storage.StorageID, used});
  return true;
}

// Up to `wanted` copies of `blockIndex` on `storages`, tried from the position
// `start` on round the list; the number placed.
int64_t PlaceRound(int64_t blockIndex, int64_t blockKb, int64_t start, int64_t wanted,
                   std::vector<TStorageSpace>& storages, std::vector<TFilePlacement>& placements) {
  const auto count = int64_t(storages.size());
  int64_t placed = 0;
  for (int64_t p = 0; p < count && placed < wanted; ++p)
    placed += PlaceFileBlock(blockIndex, blockKb, storages[size_t((start + p) % count)], placements);
  return placed;
}

}  // namespace

TReplicaCounts ReplicaCounts(int64_t secondaryCount, int64_t grayCount) {
  const int64_t s0 = std::min(secondaryCount, kPreferredSecondary);
  const int64_t gray = std::max<int64_t>(0, std::min(kMaxReplicas - s0, grayCount));
  return {std::min(kMaxReplicas - gray, secondaryCount), gray};
}

std::optional<std::vector<TFilePlacement>> PlanFilePlacement(TStorageCandidates candidates, int64_t fileID,
                                                             int64_t blockCount, int64_t blockSize) {
  const int64_t blockKb = blockSize / 1024;
  TReplicaCounts replicas =
      ReplicaCounts(int64_t(candidates.Secondary.size()), int64_t(candidates.Gray.size()));
  std::vector<TFilePlacement> placements;
  for (int64_t block = 0; block < blockCount; ++block) {
    int64_t placed = 0;
    for (TStorageSpace& storage : candidates.Primary) {
      if (PlaceFileBlock(block, blockKb, storage, placements))
        ++placed;
      else
        ++replicas.Secondary;
    }
    if (replicas.Secondary > 0)
      placed +=
          PlaceRound(block, blockKb, fileID + block, replicas.Secondary, candidates.Secondary, placements);
    if (replicas.Gray > 0)
      placed += PlaceRound(block, blockKb, fileID + block, replicas.Gray, candidates.Gray, placements);
    if (placed == 0) return std::nullopt;
  }
  return placements;
}
