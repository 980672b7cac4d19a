#include "Smartcontract.Storage.Placement.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// `count` storages with IDs from `firstID` on, each of `sizeKb` with nothing used.
std::vector<TStorageSpace> Storages(int64_t firstID, int count, int64_t sizeKb = 1000000) {
  std::vector<TStorageSpace> storages;
  for (int i = 0; i < count; ++i) storages.push_back({firstID + i, sizeKb, 0});
  return storages;
}

// The storages that hold a copy of `block`, in placement order.
std::vector<int64_t> CopiesOf(const std::vector<TFilePlacement>& placements, int64_t block) {
  std::vector<int64_t> storages;
  for (const TFilePlacement& p : placements)
    if (p.BlockIndex == block) storages.push_back(p.StorageID);
  return storages;
}

TEST(StoragePlacement, ReplicaCounts) {
  const struct {
    int64_t Secondary, Gray, S, G;
  } cases[] = {{4, 0, 4, 0}, {1, 6, 1, 4}, {0, 0, 0, 0}, {0, 9, 0, 5},
               {2, 1, 2, 1}, {9, 9, 2, 3}, {6, 0, 5, 0}};
  for (const auto& c : cases) {
    const TReplicaCounts counts = ReplicaCounts(c.Secondary, c.Gray);
    EXPECT_EQ(counts.Secondary, c.S) << c.Secondary << " secondary, " << c.Gray << " gray";
    EXPECT_EQ(counts.Gray, c.G) << c.Secondary << " secondary, " << c.Gray << " gray";
  }
}

TEST(StoragePlacement, TwoPrimaryAndFourSecondaryTakeSixCopiesOfEveryBlock) {
  const auto placements = PlanFilePlacement({Storages(1, 2), Storages(3, 4), {}}, 7, 3, 1024);
  ASSERT_TRUE(placements);
  // The secondary round starts at (file ID + block) modulo 4.
  EXPECT_EQ(CopiesOf(*placements, 0), (std::vector<int64_t>{1, 2, 6, 3, 4, 5}));
  EXPECT_EQ(CopiesOf(*placements, 1), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(CopiesOf(*placements, 2), (std::vector<int64_t>{1, 2, 4, 5, 6, 3}));
  EXPECT_EQ(placements->size(), 18u);
  EXPECT_EQ(placements->back().UsedKb, 3);  // the third 1-KB block on storage 3
}

TEST(StoragePlacement, GrayStoragesFillUpWhatTheSecondaryOnesLeave) {
  const auto placements = PlanFilePlacement({Storages(1, 2), Storages(3, 1), Storages(4, 6)}, 0, 2, 1024);
  ASSERT_TRUE(placements);
  EXPECT_EQ(CopiesOf(*placements, 0), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(CopiesOf(*placements, 1), (std::vector<int64_t>{1, 2, 3, 5, 6, 7, 8}));
}

TEST(StoragePlacement, EveryRefusalOfAPrimaryAsksOneMoreSecondaryCopyFromThenOn) {
  TStorageCandidates candidates{Storages(1, 2), Storages(3, 6), {}};
  candidates.Primary[0].SizeKb = 0;  // full
  const auto placements = PlanFilePlacement(candidates, 0, 3, 1024);
  ASSERT_TRUE(placements);
  // S starts at 5 (6 secondary, no gray) and grows by one per block.
  EXPECT_EQ(CopiesOf(*placements, 0).size(), 1u + 6u);
  EXPECT_EQ(CopiesOf(*placements, 1).size(), 1u + 6u);  // only six secondary storages
  EXPECT_EQ(CopiesOf(*placements, 0).front(), 2);
}

TEST(StoragePlacement, AStorageTakesBlocksWhileItsUseStaysWithinItsSize) {
  // 5,120-byte blocks are 5 KB each; storage 1 has room for two of them.
  const auto placements = PlanFilePlacement({{{1, 12, 2}}, {}, {}}, 0, 2, 5120);
  ASSERT_TRUE(placements);
  ASSERT_EQ(placements->size(), 2u);
  EXPECT_EQ((*placements)[0].UsedKb, 7);
  EXPECT_EQ((*placements)[1].UsedKb, 12);
  EXPECT_FALSE(PlanFilePlacement({{{1, 12, 2}}, {}, {}}, 0, 3, 5120));
}

TEST(StoragePlacement, AFileWithABlockNoStorageCanTakeIsRefused) {
  EXPECT_FALSE(PlanFilePlacement({}, 0, 1, 1024));
  EXPECT_FALSE(PlanFilePlacement({Storages(1, 2, 0), {}, Storages(3, 1, 0)}, 0, 1, 1024));
  // A file of no blocks needs no storage.
  EXPECT_TRUE(PlanFilePlacement({}, 0, 0, 1024));
}

}  // namespace
