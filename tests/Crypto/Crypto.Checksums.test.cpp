/*
 * Checks the checksum classes against known values and against the matching buffer functions.
 * ChecksumInPieces drives a class through Init and HashBuf, and its result must equal that of one
 * call over the whole text.
 */
#include "Crypto.Checksums.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The running value after `text`, handed over in 64-byte pieces and a remainder.
uint32_t ChecksumInPieces(AHash& hash, const std::string& text) {
  // The hash keeps its running value here through the pointer given to Init. Starting at 0 keeps
  // the upper bytes clear for a checksum that writes fewer than four.
  uint32_t digest = 0;
  hash.Init(&digest);
  // 300 characters, for example, go in as 256 and then 44.
  const int32_t whole = 64 * (int32_t(text.size()) / 64);
  if (whole > 0) hash.HashBuf(text.data(), whole, false);
  // The final call is made even with length 0, as for an empty text or one that ends on a 64-byte
  // boundary.
  hash.HashBuf(text.data() + whole, int32_t(text.size()) - whole, true);
  return digest;
}

}  // namespace

// Empty texts show the start values. For "abc" the XOR rows read little-endian words padded with
// zeros: XOR-16 is 0x6261 ^ 0x0063 = 0x6202, and XOR-8 is 0x61 ^ 0x62 ^ 0x63 = 0x60.
TEST(Checksums, PublishedAndKnownValues) {
  const std::string check = "123456789";
  const struct {
    const char* name;
    // A factory gives each row a new object, so no running state passes from one row to the next.
    std::function<std::unique_ptr<AHash>()> make;
    std::string text;
    uint32_t expected;
  } kCases[] = {
      {"CRC-16/IBM-3740", [] { return std::make_unique<TCRC16Hash>(); }, check, 0x29B1},
      {"CRC-16/IBM-3740", [] { return std::make_unique<TCRC16Hash>(); }, "", 0xFFFF},
      {"CRC-32/JAMCRC", [] { return std::make_unique<TCRC32Hash>(); }, check, 0x340BC6D9},
      {"CRC-32/JAMCRC", [] { return std::make_unique<TCRC32Hash>(); }, "", 0xFFFFFFFF},
      {"Adler-32", [] { return std::make_unique<TAdler32Hash>(); }, check, 0x091E01DE},
      {"Adler-32", [] { return std::make_unique<TAdler32Hash>(); }, "Wikipedia", 0x11E60398},
      {"Adler-32", [] { return std::make_unique<TAdler32Hash>(); }, "", 1},
      {"ELF", [] { return std::make_unique<TELFHash>(); }, check, 0x0678AEE9},
      {"ELF", [] { return std::make_unique<TELFHash>(); }, "The quick brown fox jumps over the lazy dog",
       0x04280C57},
      {"ELF", [] { return std::make_unique<TELFHash>(); }, "", 0},
      {"byte sum", [] { return std::make_unique<TChecksum32Hash>(); }, "abc", 0x126},
      {"XOR-32", [] { return std::make_unique<TXOR32Hash>(); }, "abc", 0x636261},
      {"XOR-16", [] { return std::make_unique<TXOR16Hash>(); }, "abc", 0x6202},
      {"XOR-8", [] { return std::make_unique<TXOR8Hash>(); }, "abc", 0x60},
  };
  for (const auto& row : kCases) {
    auto hash = row.make();
    EXPECT_EQ(ChecksumInPieces(*hash, row.text), row.expected) << row.name << " of \"" << row.text << "\"";
  }
}

TEST(Checksums, PiecesGiveTheValueOfTheWholeText) {
  std::string text;
  // The step 7 is odd, so the first 256 characters take every byte value once, including those
  // that are negative in a signed char.
  for (int i = 0; i < 300; ++i) text += char(i * 7 + 3);
  const auto* bytes = text.data();
  const int32_t n = int32_t(text.size());
  uint16_t crc16;
  CRC16Start(crc16);
  uint32_t crc32, adler, elf;
  CRC32Start(crc32);
  Adler32Start(adler);
  ELFStart(elf);
  TCRC16Hash c16;
  TCRC32Hash c32;
  TAdler32Hash a32;
  TELFHash e;
  TChecksum32Hash sum;
  TXOR32Hash x32;
  TXOR16Hash x16;
  TXOR8Hash x8;
  EXPECT_EQ(ChecksumInPieces(c16, text), CRC16Update(crc16, bytes, n));
  EXPECT_EQ(ChecksumInPieces(c32, text), CRC32Update(crc32, bytes, n));
  EXPECT_EQ(ChecksumInPieces(a32, text), Adler32Update(adler, bytes, n));
  EXPECT_EQ(ChecksumInPieces(e, text), ELFUpdate(elf, bytes, n));
  EXPECT_EQ(ChecksumInPieces(sum, text), Checksum32OfBuffer(bytes, n));
  EXPECT_EQ(ChecksumInPieces(x32, text), XOR32OfBuffer(bytes, n));
  EXPECT_EQ(ChecksumInPieces(x16, text), XOR16OfBuffer(bytes, n));
  EXPECT_EQ(ChecksumInPieces(x8, text), XOR8OfBuffer(bytes, n));
  // Feeding one result into the next call continues the checksum, and the split at 10 shows that
  // pieces need not be multiples of 64.
  EXPECT_EQ(CRC32Update(CRC32Update(crc32, bytes, 10), bytes + 10, n - 10), CRC32Update(crc32, bytes, n));
}
