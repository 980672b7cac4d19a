/*
 * Builds message bodies byte by byte, whole and damaged, and checks how a reader steps through
 * them. Each case calls Next until it fails, with a span locating each payload inside the body,
 * then compares the codes found and the reason for stopping. The declared count is checked apart
 * from the packages taken, since a damaged body can promise more than it holds.
 */
#include "Net.PackageReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lib.Types.h"

namespace {

// Lowest byte first, whatever the machine's own order: 500 (0x1F4) becomes 0xF4, 1, 0, 0.
void AppendInt32(TBytes& bytes, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// A body image: the count, nine reserved bytes, then packages of (size, code,
// `payload` bytes of the value 7), a package with payload -1 given only its size
// field, and `tail` bytes more.
struct TPackageImage {
  int32_t Size, Code, Payload;
};
TBytes Body(int32_t count, const std::vector<TPackageImage>& packages, size_t tail = 0) {
  TBytes bytes;
  AppendInt32(bytes, count);
  bytes.insert(bytes.end(), 9, 0);
  for (const TPackageImage& p : packages) {
    AppendInt32(bytes, p.Size);
    if (p.Payload < 0) continue;
    AppendInt32(bytes, p.Code);
    bytes.insert(bytes.end(), size_t(p.Payload), 7);
  }
  bytes.insert(bytes.end(), tail, 0);
  return bytes;
}

TEST(PackageReader, GivesEachWholePackageInPlaceAndSaysWhereItStopped) {
  using TStop = TPackageReader::TStop;
  // The header is 4 + 9 = 13 bytes, so the 12-byte body yields nothing. In the last case a size of
  // 9 meets only 8 payload bytes: Count stays 1, yet no package is given.
  const struct {
    const char* Case;
    TBytes Body;
    int32_t Count;
    std::vector<int32_t> Codes;
    TStop Stop;
  } cases[] = {
      {"shorter than its header", TBytes(12, 1), 0, {}, TStop::None},
      {"a negative count", Body(-3, {{0, 500, 0}}), 0, {}, TStop::None},
      {"two packages and bytes after them",
       Body(2, {{2, 500, 2}, {0, 501, 0}}, 5),
       2,
       {500, 501},
       TStop::None},
      {"a header cut after its size", Body(2, {{1, 500, 1}, {4, 0, -1}}), 2, {500}, TStop::CutHeader},
      {"a negative size", Body(3, {{1, 500, 1}, {-1, 600, 0}}), 3, {500}, TStop::NegativeSize},
      {"a size past the end", Body(1, {{9, 500, 8}}), 1, {}, TStop::ShortPayload},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TPackageReader reader(c.Body);
    EXPECT_EQ(reader.Count(), c.Count);
    std::vector<int32_t> codes;
    TPackageReader::TSpan package;
    while (reader.Next(package)) {
      codes.push_back(package.Code);
      // Fatal, because the iterators formed below must not pass the body's end.
      ASSERT_LE(package.At + package.Size, c.Body.size());
      EXPECT_EQ(TBytes(c.Body.begin() + std::ptrdiff_t(package.At),
                       c.Body.begin() + std::ptrdiff_t(package.At + package.Size)),
                TBytes(package.Size, 7));
    }
    EXPECT_EQ(codes, c.Codes);
    EXPECT_EQ(reader.Taken(), int32_t(codes.size()));
    EXPECT_EQ(reader.Stop(), c.Stop);
    // A finished reader stays finished.
    EXPECT_FALSE(reader.Next(package));
  }
}

}  // namespace
