// The byte stream of a connection cut into messages, in reads of sizes the input
// chooses: the first byte seeds the read sizes, the rest is the stream.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "Net.StreamFramer.h"

namespace {

struct TCountingSink final : IReceiveSink {
  size_t Bytes = 0, Messages = 0, Held = 0;
  void Deliver(TBytes unit) override {
    // A delivered body is held no more.
    if (Held != 0) std::abort();
    Bytes += unit.size();
    ++Messages;
  }
  void Log(const std::string&) override {}
  void Hold(size_t bytes) override { Held = bytes; }
  const std::string& RemoteAddress() const override { return FAddress; }

 private:
  std::string FAddress = "127.0.0.1";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput input(data, size);
  uint32_t seed = input.Byte() | 1u;
  const TBytes stream = input.Rest();
  TStreamFramer framer;
  TCountingSink sink;
  size_t done = 0;
  try {
    while (done < stream.size()) {
      seed = seed * 1103515245u + 12345u;
      const std::span<uint8_t> buffer = framer.ReadBuffer(), after = framer.ReadBufferAfter();
      if (buffer.empty()) std::abort();
      // Reads of up to 300 bytes, and now and then one that fills every buffer offered.
      const size_t want = (seed >> 16) % 16 == 0 ? SIZE_MAX : size_t(seed >> 16) % 300 + 1;
      const size_t n = std::min({want, buffer.size() + after.size(), stream.size() - done});
      const size_t first = std::min(n, buffer.size());
      std::memcpy(buffer.data(), stream.data() + done, first);
      if (n > first) std::memcpy(after.data(), stream.data() + done + first, n - first);
      done += n;
      framer.Commit(n, sink);
    }
  } catch (const ESocketError&) {
  }
  // Every message delivered came out of the bytes read, behind its length.
  if (sink.Bytes + 8 * sink.Messages > done) std::abort();
  // What is held of an incomplete body came out of them too.
  if (sink.Held > done) std::abort();
  return 0;
}
