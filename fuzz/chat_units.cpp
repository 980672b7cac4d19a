// Chat units: the bytes are fed to the receive filter in reads of sizes the
// first byte chooses. What it delivers must be messages that join back to the
// bytes the unit holds and to a prefix of the text, and every message is read
// by the field, routed-message and list readers, which must find the kind and
// fields the cut kept for it. The filter may only fail with ESocketError.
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
    std::string joined;
    const bool read = ReadChatUnit(unit, [&](const TCutChatMessage& message) {
      if (message.Text.empty()) std::abort();
      Read(message);
      joined += message.Text;
      return true;
    });
    if (!read || joined != std::string(unit.begin(), unit.end())) std::abort();
    Joined += joined;
  }
  void Read(const TCutChatMessage& cut) {
    const std::string_view message = cut.Text;
    std::vector<std::string> ids;
    ReadChatList(message, ids);
    if (ids.size() > size_t(kMaxChatClients)) std::abort();
    for (const char* tag : {kTagTo, kTagText, kTagFrom, kTagHandle, kTagPing}) ExtractTagged(tag, message);
    // A routed message's fields are views into it, with no '#' in them.
    TChatRouted routed;
    const bool routedRead = ReadChatRouted(message, routed);
    if (routedRead)
      for (std::string_view field : {routed.To, routed.Text, routed.From})
        if (field.find('#') != std::string_view::npos || field.data() < message.data() ||
            field.data() + field.size() > message.data() + message.size())
          std::abort();
    if (cut.Kind != ChatKind(message) || cut.RoutedRead != routedRead) std::abort();
    if (routedRead &&
        (cut.Routed.To.data() != routed.To.data() || cut.Routed.To.size() != routed.To.size() ||
         cut.Routed.Text.data() != routed.Text.data() || cut.Routed.Text.size() != routed.Text.size() ||
         cut.Routed.From.data() != routed.From.data() || cut.Routed.From.size() != routed.From.size()))
      std::abort();
  }
  void Log(const std::string&) override {}
  const std::string& RemoteAddress() const override { return Address; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 1024 * 1024) return 0;
  const size_t step = size_t(data[0]) + 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Any bytes given as a unit: the table is checked before a view is made.
  TBytes raw(data, data + size);
  ReadChatUnit(raw, [&](const TCutChatMessage& cut) {
    const std::string_view message = cut.Text;
    for (std::string_view field : {cut.Routed.To, cut.Routed.Text, cut.Routed.From})
      if (cut.RoutedRead &&
          (field.data() < message.data() || field.data() + field.size() > message.data() + message.size()))
        std::abort();
    if (message.data() < reinterpret_cast<const char*>(raw.data()) ||
        message.data() + message.size() > reinterpret_cast<const char*>(raw.data() + raw.size()))
      std::abort();
    return true;
  });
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
