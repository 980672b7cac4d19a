// The dispatcher's record of executed requests read from its file and checked
// against a chain: what is kept after the read is written back whole, and
// reads again the same, held as long and, when held, in step with the chain.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "FuzzSupport.h"
#include "Smartcontract.Core.h"
#include "Smartcontract.Executed.h"

namespace {

// Master entries taken from the input: each one's time and whether the chain
// still holds it; the last one is always held, as a discarded chain keeps it.
class TFuzzChain final : public TRecordedChain {
 public:
  struct TEntry {
    int64_t Time;
    bool Held;
  };
  std::vector<TEntry> Entries;

  int64_t Count() override { return int64_t(Entries.size()); }
  bool Entry(int64_t index, TBlockHash& hash, int64_t& timeEvent) override {
    const TEntry& entry = Entries[size_t(index)];
    if (!entry.Held) return false;
    hash = TBlockHash::Create(&entry.Time, sizeof entry.Time);
    timeEvent = entry.Time;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzFolder folder;
  const TUnixTime now{1'800'000'000};
  TFuzzInput input(data, size);
  TFuzzChain chain;
  const size_t entries = 1 + input.Byte() % 16;
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t byte = input.Byte();
    // From three windows back to one ahead, which is as far as a request's time goes.
    const int64_t time = now.Data - 3 * kRequestTimeWindow + int64_t(byte & 0x7F) * kRequestTimeWindow / 32;
    chain.Entries.push_back({time, (byte & 0x80) == 0 || i + 1 == entries});
  }
  const TBytes rest = input.Rest();
  const std::string file = folder.File("executed-requests");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(rest.data()), std::streamsize(rest.size()));
  const std::string probe =
      TExecutedRequests::DigestOf(TBytes(rest.begin(), rest.begin() + std::min<size_t>(rest.size(), 16)));
  TExecutedRequests executed;
  executed.Use(file, now, chain);
  const bool found = executed.Contains(probe);
  TExecutedRequests again;
  again.Use(file, now, chain);
  const bool held = executed.HeldUntil().Data > now.Data;
  if (again.Contains(probe) != found || again.HeldUntil().Data != executed.HeldUntil().Data ||
      (held && again.Uncovered() != 0))
    std::abort();
  return 0;
}
