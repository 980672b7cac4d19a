#pragma once
// The fixed loopback addresses the tests bind, one block of 127.0.0.0/16 per
// area (see tests/CMakeLists.txt). ZT_TEST_LOOPBACK=N (0 to 255, 0 when unset)
// moves them all to 127.N.0.0/16, so that runs in two checkouts on one machine
// keep apart. 127.0.0.1 on an ephemeral port never collides and is not moved.

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>

// The second octet that `value` (the variable's text, null when unset) asks for:
// 0 when null or empty. Throws std::invalid_argument naming the variable unless
// the text is a whole number from 0 to 255.
inline int LoopbackOffset(const char* value) {
  const std::string text = value == nullptr ? "" : value;
  if (text.empty()) return 0;
  int offset = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
  if (error != std::errc() || end != text.data() + text.size() || offset < 0 || offset > 255)
    throw std::invalid_argument("ZT_TEST_LOOPBACK must be a whole number from 0 to 255, not \"" + text +
                                "\"");
  return offset;
}

// "127.N.<third>.<fourth>", N read from ZT_TEST_LOOPBACK at every call.
inline std::string Loopback(int third, int fourth) {
  return "127." + std::to_string(LoopbackOffset(std::getenv("ZT_TEST_LOOPBACK"))) + "." +
         std::to_string(third) + "." + std::to_string(fourth);
}
