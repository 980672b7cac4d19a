#pragma once
// The storage protocol: one package per framed message (Net.StreamSocket.h),
// little-endian. 600, 700 and 800 start with the 16-byte TDataTransfer; 900 and
// 701 carry the 20-byte TDataResponse; 650, 651 and 750 carry four bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Lib.Types.h"
#include "Net.Stream.h"
#include "Net.StreamSocket.h"

// Package codes.
constexpr int32_t kPackageUpload = 600;        // store this block; answered by 900
constexpr int32_t kPackageAnnounceGray = 650;  // a gray storage's StorageID; no answer
constexpr int32_t kPackageSearchGray = 651;    // is this gray connected?; answered by 750
constexpr int32_t kPackageData = 700;          // the block asked for
constexpr int32_t kPackageNotFound = 701;      // the block is not there
constexpr int32_t kPackageGrayFound = 750;     // 1 connected, 0 not
constexpr int32_t kPackageDownload = 800;      // send this block; answered by 700 or 701
constexpr int32_t kPackageUploadResult = 900;  // Code 1 stored, 0 not

// The port white storages listen on.
constexpr uint16_t kStoragePort = 7777;
// How long a requester waits for a storage's reply, through a relay as well.
constexpr std::chrono::milliseconds kStorageReplyTimeout{60'000};

struct TDataTransfer {
  int32_t Whom = 0;      // request: the serving storage; reply: the request's FromWhom
  int32_t FromWhom = 0;  // request: 0, or the relay tag; reply: the request's Whom
  int32_t IDFile = 0;
  int32_t IDPart = 0;

  // The header of the reply: Whom and FromWhom exchanged.
  TDataTransfer Reply() const { return {FromWhom, Whom, IDFile, IDPart}; }
};
static_assert(offsetof(TDataTransfer, Whom) == 0 && offsetof(TDataTransfer, FromWhom) == 4 &&
              offsetof(TDataTransfer, IDFile) == 8 && offsetof(TDataTransfer, IDPart) == 12 &&
              sizeof(TDataTransfer) == 16);

struct TDataResponse {
  TDataTransfer Header;
  uint8_t Code = 0;  // 1 stored; 0 not stored or not found
  uint8_t Reserved[3] = {};
};
static_assert(offsetof(TDataResponse, Code) == 16 && sizeof(TDataResponse) == 20);

// The largest message of a storage connection: a whole largest block behind
// its transfer header, package header and stream header. A longer one closes
// the connection.
constexpr uint64_t kMaxStorageMessageSize =
    5'120'000 + sizeof(TDataTransfer) + TNetStream::kPackageHeaderSize + TNetStream::kHeaderSize;
// Packages handled of one message; senders put one in each.
constexpr size_t kMaxPackagesPerMessage = 16;

// The readers: false, and nothing read, when the payload is shorter than its
// fixed part. Bytes after the fixed part are the block (600, 700) or ignored.
bool ReadTransfer(std::span<const uint8_t> payload, TDataTransfer& header);
bool ReadResponse(std::span<const uint8_t> payload, TDataResponse& response);
bool ReadStorageID(std::span<const uint8_t> payload, int32_t& storageID);

TBytes ResponseBytes(const TDataTransfer& header, uint8_t code);
TBytes Int32Bytes(int32_t value);
// The header followed by the block.
TBytes TransferBytes(const TDataTransfer& header, const uint8_t* block = nullptr, size_t size = 0);
// The payload with its first four bytes (Whom of a transfer header) or the
// next four (FromWhom) replaced; the payload holds at least 16 bytes.
void SetWhom(std::span<uint8_t> payload, int32_t whom);
void SetFromWhom(std::span<uint8_t> payload, int32_t fromWhom);

// Why a 700 is not the answer to a request for `part` of `fileID` in blocks
// of `blockSize` bytes: too short, another file, another part, or data not
// exactly one block long. Empty when it is the block asked for.
std::string BlockReplyFault(std::span<const uint8_t> payload, int32_t fileID, int32_t part,
                            int64_t blockSize);

// The positions of an upload's progress file: whole little-endian 64-bit
// records only, those outside [0, locates) or read before dropped.
std::vector<int64_t> ReadUploadProgress(const TBytes& bytes, size_t locates);

// A package of a received message: its payload is the `size` bytes of `body`
// from `at`. The one package of a message keeps the message's buffer, so a
// block is neither copied nor moved; `body` may be kept once it is done with.
struct TStoragePackage {
  int32_t typ = 0;
  TBytes body;
  size_t at = 0;
  size_t size = 0;

  std::span<uint8_t> Payload() { return std::span(body).subspan(at, size); }
  std::span<const uint8_t> Payload() const { return std::span(body).subspan(at, size); }
};

// The packages of a received message body, at most kMaxPackagesPerMessage; a
// body that cannot hold what it announces gives none, and `dropped` counts the
// packages not given.
std::vector<TStoragePackage> ReadStorageMessage(TBytes body, size_t& dropped);

// A connection of the storage protocol: framed messages capped at
// kMaxStorageMessageSize.
class TStorageSocket : public TStreamSocket {
 public:
  using TStreamSocket::TStreamSocket;

 protected:
  std::unique_ptr<TReceiveFilter> CreateReceiveFilter() const override;
};
