/*
 * Turns storage packages into bytes and back by copying whole structs, so both directions depend
 * on the fixed layouts and on a little-endian machine. A received body goes through
 * ReadStorageMessage first, and the payloads it yields are then decoded by the readers, which
 * check the length before they copy. BlockReplyFault builds on ReadTransfer to match a reply with
 * its request. Nothing is kept between calls.
 */
#include "Storage.Protocol.h"

#include <cstring>

#include "Net.PackageReader.h"
#include "Net.StreamFramer.h"

namespace {

// Copied rather than cast, as the bytes may not be aligned for an int32_t; the caller makes sure
// that four are there.
int32_t ReadInt32(const uint8_t* bytes) {
  int32_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void WriteInt32(uint8_t* bytes, int32_t value) { std::memcpy(bytes, &value, sizeof value); }

}  // namespace

bool ReadTransfer(std::span<const uint8_t> payload, TDataTransfer& header) {
  if (payload.size() < sizeof(TDataTransfer)) return false;
  std::memcpy(&header, payload.data(), sizeof header);
  return true;
}

bool ReadResponse(std::span<const uint8_t> payload, TDataResponse& response) {
  if (payload.size() < sizeof(TDataResponse)) return false;
  std::memcpy(&response, payload.data(), sizeof response);
  return true;
}

bool ReadStorageID(std::span<const uint8_t> payload, int32_t& storageID) {
  if (payload.size() < sizeof storageID) return false;
  storageID = ReadInt32(payload.data());
  return true;
}

// The header is stored as given, so a caller that answers a request swaps Whom and FromWhom with
// Reply() first. The reserved bytes go out as zeros.
TBytes ResponseBytes(const TDataTransfer& header, uint8_t code) {
  TDataResponse response;
  response.Header = header;
  response.Code = code;
  TBytes bytes(sizeof response);
  std::memcpy(bytes.data(), &response, sizeof response);
  return bytes;
}

TBytes Int32Bytes(int32_t value) {
  TBytes bytes(sizeof value);
  WriteInt32(bytes.data(), value);
  return bytes;
}

TBytes TransferBytes(const TDataTransfer& header, const uint8_t* block, size_t size) {
  TBytes bytes(sizeof header + size);
  std::memcpy(bytes.data(), &header, sizeof header);
  // The default block is null, and memcpy must not be given a null pointer even for zero bytes.
  if (size > 0) std::memcpy(bytes.data() + sizeof header, block, size);
  return bytes;
}

void SetWhom(std::span<uint8_t> payload, int32_t whom) { WriteInt32(payload.data(), whom); }
void SetFromWhom(std::span<uint8_t> payload, int32_t fromWhom) { WriteInt32(payload.data() + 4, fromWhom); }

std::string BlockReplyFault(std::span<const uint8_t> payload, int32_t fileID, int32_t part,
                            int64_t blockSize) {
  TDataTransfer header;
  if (!ReadTransfer(payload, header)) return "short package 700";
  if (header.IDFile != fileID) return "wrong file ID";
  if (header.IDPart != part) return "wrong part ID";
  const size_t size = payload.size() - sizeof header;
  // The sign is tested before the cast, which would turn a negative blockSize into a huge number;
  // zero is refused even when the block is empty. For a blockSize of 1000 the payload must be 1016
  // bytes.
  if (blockSize <= 0 || uint64_t(size) != uint64_t(blockSize))
    return "wrong block size " + std::to_string(size);
  return {};
}

std::vector<int64_t> ReadUploadProgress(const TBytes& bytes, size_t locates) {
  std::vector<int64_t> positions;
  std::vector<bool> seen(locates, false);
  // A tail shorter than one record is ignored: 20 bytes give the records at 0 and 8.
  for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    int64_t position = 0;
    std::memcpy(&position, bytes.data() + at, sizeof position);
    // The range is checked before the position indexes seen. With locates 4, the records 2, 2, 7,
    // 0 give 2, 0.
    if (position < 0 || uint64_t(position) >= locates || seen[size_t(position)]) continue;
    seen[size_t(position)] = true;
    positions.push_back(position);
  }
  return positions;
}

std::vector<TStoragePackage> ReadStorageMessage(TBytes body, size_t& dropped) {
  std::vector<TStoragePackage> packages;
  TPackageReader reader(body);
  const int32_t count = reader.Count();
  dropped = 0;
  TPackageReader::TSpan package;
  while (reader.Next(package)) {
    // The package must also end exactly where the body ends; with bytes behind it, it is copied
    // below. Once body is moved from it must not be read again, so the loop stops here.
    if (count == 1 && package.At + package.Size == body.size()) {
      // The one package of a message (what senders write) keeps the body's
      // buffer, its payload where it is: a block is neither copied nor moved.
      packages.push_back({package.Code, std::move(body), package.At, package.Size});
      break;
    }
    const auto payload = std::span(body).subspan(package.At, package.Size);
    if (packages.size() < kMaxPackagesPerMessage)
      packages.push_back({package.Code, TBytes(payload.begin(), payload.end()), 0, package.Size});
    else
      ++dropped;
  }
  // A package cut short ends the message: its length is only the peer's word.
  dropped += size_t(count - reader.Taken());
  return packages;
}

std::unique_ptr<TReceiveFilter> TStorageSocket::CreateReceiveFilter() const {
  return std::make_unique<TStreamFramer>(kMaxStorageMessageSize);
}
