#include "Net.Protocol.h"

#include <zlib.h>

#include <charconv>
#include <limits>

#include "Lib.Text.h"

std::string VersionText(const std::string& network, int32_t version) {
  return network + "." + std::to_string(version);
}

std::string PayloadText(const TBytes& payload) {
  return ValidUtf8(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
}

std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t space = text.find(' ', start);
    parts.push_back(text.substr(start, space - start));
    if (space == std::string::npos) return parts;
    start = space + 1;
  }
}

int64_t DecimalOr0(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  return text.empty() || error != std::errc() || ptr != end ? 0 : value;
}

int32_t Decimal32Or0(std::string_view text) {
  const int64_t value = DecimalOr0(text);
  return value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()
             ? 0
             : int32_t(value);
}

bool IsLoopbackAddress(const std::string& address) { return address.rfind("127.", 0) == 0; }

TBytes MasterIndexPayload(int64_t index) {
  TBytes payload(sizeof index);
  for (size_t i = 0; i < sizeof index; ++i) payload[i] = uint8_t(uint64_t(index) >> (8 * i));
  return payload;
}

bool ReadMasterIndex(const TBytes& payload, int64_t& index) {
  if (payload.size() < sizeof index) return false;
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof index; ++i) value |= uint64_t(payload[i]) << (8 * i);
  index = int64_t(value);
  return true;
}

std::string ChangeServerText(const std::string& versionText, const std::string& server,
                             const std::string& service) {
  return versionText + " " + server + (service.empty() ? "" : " " + service);
}

TBytes Deflate(const uint8_t* data, size_t size) {
  uLongf length = compressBound(uLong(size));
  TBytes out(length);
  if (compress2(out.data(), &length, data, uLong(size), Z_BEST_SPEED) != Z_OK)
    throw EStreamError("compression failed");
  out.resize(length);
  return out;
}

TBytes Inflate(const TBytes& payload, uint64_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EStreamError("invalid compressed data");
  z.next_in = const_cast<Bytef*>(payload.data());
  z.avail_in = uInt(payload.size());
  TBytes out;
  int result = Z_OK;
  // Grown a chunk at a time, so the limit is checked before memory is taken.
  constexpr size_t kChunk = 256 * 1024;
  while (result != Z_STREAM_END) {
    if (out.size() >= limit) {
      inflateEnd(&z);
      throw EInflateLimit("Inflated data is over the limit of " + std::to_string(limit) + " bytes");
    }
    const size_t done = out.size();
    out.resize(size_t(std::min<uint64_t>(done + kChunk, limit)));
    z.next_out = out.data() + done;
    z.avail_out = uInt(out.size() - done);
    result = inflate(&z, Z_NO_FLUSH);
    out.resize(out.size() - z.avail_out);
    if (result == Z_STREAM_END) break;
    // No progress with room left: the input ended before the stream did.
    if (result != Z_OK || (z.avail_out > 0 && z.avail_in == 0)) {
      inflateEnd(&z);
      throw EStreamError("invalid compressed data");
    }
  }
  inflateEnd(&z);
  return out;
}
