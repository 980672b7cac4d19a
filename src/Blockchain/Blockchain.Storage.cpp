/*
 * Instantiates the storage and file chains and works out how a file is cut: its length picks a
 * block size, and the block count follows from that.
 */
#include "Blockchain.Storage.h"

ZT_INSTANTIATE_DATA_CHAIN(TBlockStorage);
ZT_INSTANTIATE_DATA_CHAIN(TBlockSettingsStorage);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockStorageState);
ZT_INSTANTIATE_DATA_CHAIN(TBlockFile);
ZT_INSTANTIATE_DATA_CHAIN(TBlockFileLocate);
ZT_INSTANTIATE_DYNAMIC_CHAIN(TBlockFileState);

namespace {

// The largest file size of each tier and its block size; larger files take kLargestBlock.
struct TBlockTier {
  int64_t MaxFileSize;
  int64_t BlockSize;
};
// Keep the tiers ascending, as the lookup takes the first whose inclusive limit fits.
constexpr TBlockTier kBlockTiers[] = {
    {5'120, 1'024},      {10'240, 5'120},       {51'200, 10'240},
    {1'024'000, 51'200}, {10'240'000, 102'400}, {51'200'000, 1'024'000},
};
constexpr int64_t kLargestBlock = 5'120'000;

}  // namespace

int64_t FileBlockSize(int64_t fileSize) {
  for (const TBlockTier& tier : kBlockTiers)
    if (fileSize <= tier.MaxFileSize) return tier.BlockSize;
  return kLargestBlock;
}

int64_t FileBlockCount(int64_t fileSize) {
  // Without this, a size of -1 would count as one block, its remainder being nonzero.
  if (fileSize <= 0) return 0;
  const int64_t blockSize = FileBlockSize(fileSize);
  // Rounds up without a sum that could overflow: 5,121 bytes in 5,120-byte blocks give 1 + 1 = 2.
  return fileSize / blockSize + (fileSize % blockSize != 0);
}
