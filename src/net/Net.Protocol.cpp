#include "Net.Protocol.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <vector>

#include "Lib.ParallelRun.h"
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

namespace {

// Large streams are compressed in parts of this size on worker threads, so
// that a batch's blocks do not hold the main loop for the whole stream.
constexpr size_t kDeflatePart = 32 * 1024;

TBytes DeflateWhole(const uint8_t* data, size_t size) {
  uLongf length = compressBound(uLong(size));
  TBytes out(length);
  if (compress2(out.data(), &length, data, uLong(size), Z_BEST_SPEED) != Z_OK)
    throw EStreamError("compression failed");
  out.resize(length);
  return out;
}

// One part as raw deflate data: ended on a byte boundary by a sync flush, so
// that the next part's blocks follow it, or by the final block for the last.
TBytes DeflatePart(const uint8_t* data, size_t size, bool last) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EStreamError("compression failed");
  // The bound holds the final block; a sync flush adds an empty stored block.
  TBytes out(deflateBound(&z, uLong(size)) + 16);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = uInt(size);
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  const bool done = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0 && z.avail_out > 0;
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  if (!done) throw EStreamError("compression failed");
  return out;
}

}  // namespace

TBytes Deflate(const uint8_t* data, size_t size) {
  if (size < 2 * kDeflatePart) return DeflateWhole(data, size);
  // One zlib stream of parts compressed each on its own: the header of the
  // fastest level, the parts in order, and the checksum of the whole.
  const size_t parts = (size + kDeflatePart - 1) / kDeflatePart;
  const auto partSize = [&](size_t i) { return std::min(kDeflatePart, size - i * kDeflatePart); };
  std::vector<TBytes> packed(parts);
  std::vector<uLong> sums(parts);
  TParallelRun run(
      parts,
      [&](size_t i) {
        const uint8_t* part = data + i * kDeflatePart;
        packed[i] = DeflatePart(part, partSize(i), i + 1 == parts);
        sums[i] = adler32(adler32(0, nullptr, 0), part, uInt(partSize(i)));
      },
      1);
  // Every part is in before the stream is joined, so that it is copied once.
  size_t packedSize = 0;
  for (size_t i = 0; i < parts; ++i) {
    run.Wait(i);
    packedSize += packed[i].size();
  }
  TBytes out;
  out.reserve(2 + packedSize + 4);
  out.insert(out.end(), {0x78, 0x01});
  uLong sum = adler32(0, nullptr, 0);
  for (size_t i = 0; i < parts; ++i) {
    out.insert(out.end(), packed[i].begin(), packed[i].end());
    sum = adler32_combine(sum, sums[i], z_off_t(partSize(i)));
  }
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(sum >> shift));
  return out;
}

TBytes Inflate(const TBytes& payload, uint64_t limit) {
  const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
  if (!decompressor) throw EStreamError("invalid compressed data");
  // The whole output goes in one buffer: sized for what block data usually
  // inflates to, and doubled up to the limit while it is too small.
  constexpr uint64_t kUsualRatio = 4, kLeast = 256 * 1024;
  uint64_t room = std::min<uint64_t>(limit, uint64_t(payload.size()) * kUsualRatio + kLeast);
  TBytes out;
  for (;;) {
    out.resize(size_t(room));
    size_t used = 0, made = 0;
    // Bytes after the end of the stream are left unread, as a stream reader would.
    const libdeflate_result result = libdeflate_zlib_decompress_ex(
        decompressor.get(), payload.data(), payload.size(), out.data(), out.size(), &used, &made);
    if (result == LIBDEFLATE_SUCCESS) {
      out.resize(made);
      return out;
    }
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE) throw EStreamError("invalid compressed data");
    if (room >= limit)
      throw EInflateLimit("Inflated data is over the limit of " + std::to_string(limit) + " bytes");
    room = std::min(limit, room * 2);
  }
}
