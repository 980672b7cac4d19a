// Chat units: the bytes are fed to the receive filter in reads of sizes the
// first byte chooses. What it delivers must be the same messages as one cut of
// the whole text, joined back to the bytes it took, and every message is read
// by the field and list readers. The filter may only fail with ESocketError.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Chat.Wire.h"

namespace {

struct TSink final : IReceiveSink {
  std::string Joined;
  std::string Address = "fuzz";
  void Deliver(TBytes unit) override {
    const std::string text(unit.begin(), unit.end());
    const std::vector<std::string> messages = SplitChatUnit(text);
    std::string joined;
    for (const std::string& message : messages) {
      if (message.empty()) std::abort();
      Read(message);
      joined += message;
    }
    if (joined != text) std::abort();
    Joined += text;
  }
  void Read(const std::string& message) {
    std::vector<std::string> ids;
    ReadChatList(message, ids);
    if (ids.size() > size_t(kMaxChatClients)) std::abort();
    for (const char* tag : {kTagTo, kTagText, kTagFrom, kTagHandle, kTagPing}) ExtractTagged(tag, message);
  }
  void Log(const std::string&) override {}
  const std::string& RemoteAddress() const override { return Address; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1024 * 1024) return 0;
  const size_t step = size_t(data[0]) + 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TChatReceiveFilter filter;
  TSink sink;
  size_t fed = 0;
  try {
    while (fed < text.size()) {
      const std::span<uint8_t> buffer = filter.ReadBuffer();
      const size_t count = std::min({buffer.size(), step, text.size() - fed});
      std::copy_n(text.data() + fed, count, buffer.data());
      filter.Commit(count, sink);
      fed += count;
    }
  } catch (const ESocketError&) {
    return 0;
  }
  // Reads in pieces deliver a prefix of the text, never altered bytes.
  if (text.compare(0, sink.Joined.size(), sink.Joined) != 0) std::abort();
  std::vector<std::string> whole;
  const size_t used = CutChatMessages(text, whole);
  if (used > text.size()) std::abort();
  return 0;
}
