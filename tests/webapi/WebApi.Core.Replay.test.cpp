/*
 * Exercises the store of used signs and payments through its calls and through the file it leaves
 * behind. The tests fill a store, open its folder again and check that what was used before is
 * still refused; some also damage the file or make a write fail in between. The file holds one
 * record of fixed size per sign or payment, so its length tells how much was accepted.
 */
#include "WebApi.Core.Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ChainTestSupport.h"

namespace {

constexpr size_t kRecordSize = 24;

// The system's file calls without the flush, which a test of a million records
// cannot wait for on a real disk.
class TUnflushedFileIO : public TFileIO {
 public:
  int FSync(int) override { return 0; }
};

// The number's four bytes, lowest first, and a fixed 7, so different numbers give different signs:
// Sign(258) is {2, 1, 0, 0, 7}.
TBytes Sign(uint32_t number) {
  return TBytes{uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(number >> 24), 7};
}

void AppendBytes(const std::string& fileName, const std::string& bytes) {
  std::ofstream(fileName, std::ios::binary | std::ios::app) << bytes;
}

}  // namespace

TEST(ReplayStore, KeepsEverySignAndPaymentForGood) {
  TTempFolder folder;
  {
    TReplayStore store;
    store.Open(folder.Path());
    store.UseSign(Sign(1));
    EXPECT_EQ(MessageOf([&] { store.UseSign(Sign(1)); }), "sign already used");
    store.UsePayment(42);
    EXPECT_EQ(MessageOf([&] { store.CheckPayment(42); }), "payment already used");
    // A check alone records nothing: the file ends with three records, for sign 1, payment 42 and
    // sign 2.
    store.CheckPayment(43);
  }
  TReplayStore store;
  store.Open(folder.Path());
  EXPECT_EQ(MessageOf([&] { store.UseSign(Sign(1)); }), "sign already used");
  EXPECT_EQ(MessageOf([&] { store.CheckPayment(42); }), "payment already used");
  store.UseSign(Sign(2));
  EXPECT_EQ(std::filesystem::file_size(folder.File(kReplayFileName)), 3 * kRecordSize);

  // No store: nothing is accepted.
  store.Open("");
  EXPECT_EQ(MessageOf([&] { store.UseSign(Sign(3)); }), "signed commands unavailable");
  EXPECT_EQ(MessageOf([&] { store.CheckPayment(1); }), "signed commands unavailable");
}

TEST(ReplayStore, TakesOverTheOldTextStoreWhateverTheAgeOfItsLines) {
  TTempFolder folder;
  const TSignDigest digest = TReplayStore::DigestOf(Sign(5));
  std::string hex;
  // Each half is written lowest byte first as 16 digits, 32 in all. The zeros added below fill the
  // line up to 64 digits, and the sign is still recognised, so those digits take no part in the
  // comparison.
  for (const uint64_t half : {digest.High, digest.Low})
    for (int i = 0; i < 8; ++i) {
      static constexpr char kHex[] = "0123456789abcdef";
      const uint8_t byte = uint8_t(half >> (8 * i));
      hex += kHex[byte >> 4];
      hex += kHex[byte & 15];
    }
  // Accepted long ago: the old store let such a line lapse after 30 days.
  std::ofstream(folder.File(kOldReplayFileName)) << "S 1000 " << hex << std::string(32, '0') << "\nP 77\n";
  TReplayStore store;
  store.Open(folder.Path());
  EXPECT_FALSE(std::filesystem::exists(folder.File(kOldReplayFileName)));
  EXPECT_EQ(MessageOf([&] { store.UseSign(Sign(5)); }), "sign already used");
  EXPECT_EQ(MessageOf([&] { store.CheckPayment(77); }), "payment already used");
  store.Open(folder.Path());
  EXPECT_EQ(store.SignCount(), 1u);

  // An old file that cannot be parsed keeps the store closed to commands, even with a readable new
  // file beside it.
  std::ofstream(folder.File(kOldReplayFileName)) << "garbage\n";
  EXPECT_THROW(store.Open(folder.Path()), EReadError);
  EXPECT_EQ(MessageOf([&] { store.UseSign(Sign(6)); }),
            "signed commands unavailable: invalid used commands file");
}

TEST(ReplayStore, AppendsAMillionDigestsAndReadsThemBack) {
  TTempFolder folder;
  TUnflushedFileIO io;
  constexpr uint32_t kCount = 1'000'000;
  {
    TReplayStore store(io);
    store.Open(folder.Path());
    for (uint32_t i = 0; i < kCount; ++i) store.UseSign(Sign(i));
  }
  EXPECT_EQ(std::filesystem::file_size(folder.File(kReplayFileName)), kCount * kRecordSize);
  TReplayStore store(io);
  store.Open(folder.Path());
  EXPECT_EQ(store.SignCount(), kCount);
  for (const uint32_t i : {0u, 1u, kCount / 2, kCount - 1})
    EXPECT_EQ(MessageOf([&] { store.UseSign(Sign(i)); }), "sign already used") << i;
  store.UseSign(Sign(kCount));
}

TEST(ReplayStore, DropsOnlyATornLastRecord) {
  TTempFolder folder;
  const std::string fileName = folder.File(kReplayFileName);
  {
    TReplayStore store;
    store.Open(folder.Path());
    for (uint32_t i = 0; i < 3; ++i) store.UseSign(Sign(i));
  }
  struct TCase {
    const char* Name;
    std::string Tail;
  };
  // What a kill in the middle of an append leaves: part of a record, or a
  // record of the right size that was not wholly written.
  const TCase cases[] = {{"part of a record", std::string(10, 'x')},
                         {"a whole record not written", std::string(kRecordSize, '\0')}};
  for (const TCase& c : cases) {
    // Opening cuts the file back to 72 bytes, from 82 in the first case and 96 in the second, so
    // both cases start from the same three records.
    AppendBytes(fileName, c.Tail);
    TReplayStore store;
    store.Open(folder.Path());
    EXPECT_EQ(store.SignCount(), 3u) << c.Name;
    EXPECT_EQ(std::filesystem::file_size(fileName), 3 * kRecordSize) << c.Name;
  }
  {
    TReplayStore store;
    store.Open(folder.Path());
    store.UseSign(Sign(3));
  }
  TReplayStore store;
  store.Open(folder.Path());
  EXPECT_EQ(store.SignCount(), 4u);
  store.Close();

  // A damaged record before the last one is no crash's work: the file is refused.
  std::fstream file(fileName, std::ios::binary | std::ios::in | std::ios::out);
  // Offset 33 lies inside the second of four records, so cutting off the end cannot repair the
  // file.
  file.seekp(kRecordSize + 9);
  file.put('\xFF');
  file.close();
  EXPECT_THROW(store.Open(folder.Path()), EReadError);
}

TEST(ReplayStore, AWriteThatFailsAcceptsNothing) {
  TTempFolder folder;
  TFaultyFileIO io;
  TReplayStore store(io);
  store.Open(folder.Path());
  store.UseSign(Sign(1));
  // Restarting the count makes the next write number 1, the one that fails after 7 bytes.
  io.Writes = 0;
  io.FailWrite = 1;
  io.WrittenBeforeFailure = 7;
  EXPECT_THROW(store.UseSign(Sign(2)), EInOutError);
  io.FailWrite = 0;
  EXPECT_EQ(std::filesystem::file_size(folder.File(kReplayFileName)), kRecordSize);
  // The failed attempt must leave neither its 7 bytes nor a mark in memory, or the same sign would
  // be refused now.
  store.UseSign(Sign(2));
  store.Open(folder.Path());
  EXPECT_EQ(store.SignCount(), 2u);
}
