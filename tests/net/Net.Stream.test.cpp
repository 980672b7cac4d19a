/*
 * Checks the byte layout that TNetStream writes and how it reads sound, short and impossible
 * bodies. Body and Package build images by hand, so the class is compared with bytes it did not
 * produce: a 13-byte header, then for each package a size, a code and the payload. Read passes
 * such an image to ReadPackages. Missing data becomes empty packages, while a negative size or a
 * count the body cannot hold throws ERangeError.
 */
#include "Net.Stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TBytes Bytes(std::initializer_list<int> values) {
  TBytes bytes;
  for (int v : values) bytes.push_back(uint8_t(v));
  return bytes;
}

// Lowest byte first: 720 is 0x2D0 and becomes D0 02 00 00. The unsigned cast makes -1 four FF
// bytes.
void AppendInt32(TBytes& bytes, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

// A body image: count, nine reserved bytes (given), then the raw rest.
TBytes Body(int32_t count, const TBytes& rest, uint8_t reserved = 0) {
  TBytes bytes;
  AppendInt32(bytes, count);
  bytes.insert(bytes.end(), 9, reserved);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// The size is written as given, not taken from the payload, so that a case can announce 40 bytes
// and supply 16.
TBytes Package(int32_t size, int32_t typ, const TBytes& payload) {
  TBytes bytes;
  AppendInt32(bytes, size);
  AppendInt32(bytes, typ);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

TBytes operator+(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<TPackage> Read(const TBytes& body) {
  TNetStream stream(body);
  std::vector<TPackage> packages;
  stream.ReadPackages(packages);
  return packages;
}

TEST(NetStream, WritesTheHeaderAndPackagesByteForByte) {
  TNetStream stream;
  stream.WriteHeader(2);
  const TBytes abc = Bytes({'a', 'b', 'c'});
  stream.WritePackage(3, 500, abc.data());
  stream.WritePackage(0, 720, nullptr);
  EXPECT_EQ(stream.Bytes(), Body(2, Package(3, 500, abc) + Package(0, 720, {})));

  TNetStream empty;
  empty.WriteHeader(0);
  EXPECT_EQ(empty.Bytes(), Body(0, {}));
  EXPECT_EQ(empty.Size(), TNetStream::kHeaderSize);
}

TEST(NetStream, WriteHeaderRewritesTheCountWithoutTruncating) {
  TNetStream stream;
  stream.WriteHeader(0);
  stream.WritePackage(1, 7, "x");
  // Read finds the package only if the count at the start went from 0 to 1; the size stays 13 for
  // the header plus 8 + 1 for the package.
  stream.WriteHeader(1);
  EXPECT_EQ(Read(stream.Bytes()).size(), 1u);
  EXPECT_EQ(stream.Size(), 13 + 9);
}

struct TReadCase {
  const char* Sentence;
  TBytes Body;
  std::vector<TPackage> Expected;
};

TEST(NetStream, ReadsTolerantly) {
  // Sixteen bytes make a package of 24, just the three 8-byte package headers that a count of 3
  // requires, so such a body is read; a payload of 15 gives 23 and is refused.
  const TBytes p16(16, 0x5A);
  const TReadCase cases[] = {
      {"an empty body gives no packages", {}, {}},
      {"a body shorter than its header gives none", Bytes({1, 0, 0, 0, 0}), {}},
      {"a zero count gives none", Body(0, Package(1, 500, {9})), {}},
      {"a negative count gives none", Body(-5, Package(1, 500, {9})), {}},
      {"an empty payload keeps its code", Body(1, Package(0, 720, {})), {{720, {}}}},
      {"two packages come back in order",
       Body(2, Package(2, 500, {1, 2}) + Package(1, 500, {3})),
       {{500, {1, 2}}, {500, {3}}}},
      {"missing packages become empty ones of code 0", Body(3, Package(16, 502, p16)), {{502, p16}, {}, {}}},
      {"a size past the end empties that package and every later one",
       Body(3, Package(40, 502, p16) + Package(0, 720, {})),
       {{}, {}, {}}},
      {"a cut package header gives an empty package",
       Body(2, Package(0, 720, {}) + Bytes({1, 0, 0, 0, 0, 0, 0, 0})),
       {{720, {}}, {}}},
      {"bytes after the last package and the reserved bytes are ignored",
       Body(1, Package(1, 500, {4}) + Bytes({7, 7, 7}), 0xEE),
       {{500, {4}}}},
  };
  for (const TReadCase& c : cases) {
    const std::vector<TPackage> got = Read(c.Body);
    ASSERT_EQ(got.size(), c.Expected.size()) << c.Sentence;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].typ, c.Expected[i].typ) << c.Sentence << " #" << i;
      EXPECT_EQ(got[i].obj, c.Expected[i].obj) << c.Sentence << " #" << i;
    }
  }
}

TEST(NetStream, RefusesNegativeSizesAndCountsTheBodyCannotHold) {
  // Twelve bytes follow the header, enough for one package, so it is the size of -1 that is
  // refused.
  EXPECT_THROW(Read(Body(1, Package(-1, 500, {1, 2, 3, 4}))), ERangeError);
  // 2^31 - 1 packages announced in a 13-byte body: refused before any is built.
  std::vector<TPackage> packages;
  // Not through Read, whose list would be lost with the exception.
  TNetStream huge(Body(0x7FFFFFFF, {}));
  EXPECT_THROW(huge.ReadPackages(packages), ERangeError);
  EXPECT_TRUE(packages.empty());
  // Three packages need at least 24 bytes after the header.
  EXPECT_THROW(Read(Body(3, Package(15, 502, TBytes(15, 1)))), ERangeError);
}

TEST(NetStream, AppendsToTheCallersList) {
  // The entry already there must stay first; a caller that reuses a list has to clear it itself.
  std::vector<TPackage> packages{{1, {}}};
  TNetStream stream(Body(1, Package(0, 2, {})));
  stream.ReadPackages(packages);
  ASSERT_EQ(packages.size(), 2u);
  EXPECT_EQ(packages[1].typ, 2);
}

}  // namespace
