/*
 * Checks how storage messages are split into packages and how the fixed records inside them are
 * written and read. Body builds messages whose count and sizes may be false, and
 * ReadStorageMessage must return the whole packages while counting those announced but not
 * returned. The record tests write known values, compare the bytes and then read inputs that are
 * one byte too short.
 */
#include "Storage.Protocol.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A message body: the count, then each package as given (size, code, payload).
TBytes Body(int32_t count, const std::vector<std::tuple<int32_t, int32_t, TBytes>>& packages) {
  // The header takes 13 bytes, of which only the first four, the count, are set.
  TBytes body(13, 0);
  std::memcpy(body.data(), &count, 4);
  for (const auto& [size, code, payload] : packages) {
    const size_t at = body.size();
    body.resize(at + 8);
    // The size is written as given and not taken from the payload, so a case can announce 8 bytes
    // and supply 4.
    std::memcpy(body.data() + at, &size, 4);
    std::memcpy(body.data() + at + 4, &code, 4);
    body.insert(body.end(), payload.begin(), payload.end());
  }
  return body;
}

TEST(StorageProtocol, MessagesGiveTheirWholePackagesOnly) {
  const TBytes four{1, 2, 3, 4};
  const struct {
    const char* what;
    TBytes body;
    std::vector<int32_t> codes;
    size_t dropped;
  } cases[] = {
      {"shorter than its header", TBytes(12, 1), {}, 0},
      {"no packages", Body(0, {}), {}, 0},
      {"a negative count", Body(-3, {{4, 650, four}}), {}, 0},
      {"one package", Body(1, {{4, 650, four}}), {650}, 0},
      {"bytes after the last package", Body(1, {{4, 650, four}, {0, 651, {}}}), {650}, 0},
      {"a package cut short", Body(2, {{4, 650, four}, {8, 651, four}}), {650}, 1},
      {"a negative size", Body(2, {{-1, 650, four}}), {}, 2},
      {"a count beyond the bytes", Body(1000, {{0, 651, {}}}), {651}, 999},
  };
  // A package that cannot be read ends the walk, as the start of the next one is unknown. A size
  // of -1 in the first of two packages therefore drops 2, and a count of 1000 with one package
  // present drops 999.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    size_t dropped = 0;
    std::vector<int32_t> codes;
    for (const TStoragePackage& p : ReadStorageMessage(c.body, dropped)) codes.push_back(p.typ);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(dropped, c.dropped);
  }
  // The payload is the package's bytes, whether it ends the body or not.
  for (const TBytes& body : {Body(1, {{4, 650, four}}), Body(1, {{4, 650, four}, {0, 651, {}}})}) {
    size_t dropped = 0;
    const auto packages = ReadStorageMessage(body, dropped);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(TBytes(packages[0].Payload().begin(), packages[0].Payload().end()), four);
  }
  // Five packages above the limit are complete and still dropped, so dropped does not always mean
  // damaged.
  std::vector<std::tuple<int32_t, int32_t, TBytes>> many(kMaxPackagesPerMessage + 5, {4, 651, four});
  size_t dropped = 0;
  const auto packages = ReadStorageMessage(Body(int32_t(many.size()), many), dropped);
  EXPECT_EQ(packages.size(), kMaxPackagesPerMessage);
  EXPECT_EQ(TBytes(packages.back().Payload().begin(), packages.back().Payload().end()), four);
  EXPECT_EQ(dropped, 5u);
}

TEST(StorageProtocol, RecordsReadTheirFixedPartAndNoMore) {
  const TDataTransfer header{7, 9, 11, 13};
  const TBytes response = ResponseBytes(header, 1);
  // Five 32-bit numbers, low byte first: the four header fields, then the code, 20 bytes in all.
  EXPECT_EQ(response, (TBytes{7, 0, 0, 0, 9, 0, 0, 0, 11, 0, 0, 0, 13, 0, 0, 0, 1, 0, 0, 0}));
  TDataResponse read;
  ASSERT_TRUE(ReadResponse(response, read));
  EXPECT_EQ(read.Header.FromWhom, 9);
  EXPECT_EQ(read.Code, 1);
  EXPECT_FALSE(ReadResponse(TBytes(response.begin(), response.end() - 1), read));

  const uint8_t block[] = {5, 6};
  TBytes transfer = TransferBytes(header, block, 2);
  // A transfer is the 16-byte header followed directly by the block, here 2 bytes.
  ASSERT_EQ(transfer.size(), 18u);
  SetFromWhom(transfer, 42);
  TDataTransfer relayed;
  ASSERT_TRUE(ReadTransfer(transfer, relayed));
  EXPECT_EQ(relayed.Whom, 7);
  EXPECT_EQ(relayed.FromWhom, 42);
  // Reply swaps the two sides, so the 42 set as sender becomes the receiver.
  EXPECT_EQ(relayed.Reply().Whom, 42);
  EXPECT_EQ(relayed.Reply().FromWhom, 7);
  EXPECT_FALSE(ReadTransfer(TBytes(15), relayed));

  int32_t id = 0;
  EXPECT_TRUE(ReadStorageID(Int32Bytes(-2), id));
  EXPECT_EQ(id, -2);
  EXPECT_FALSE(ReadStorageID(TBytes(3), id));
}

}  // namespace
