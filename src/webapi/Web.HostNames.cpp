#include "Web.HostNames.h"

#include <algorithm>
#include <asio/ip/address.hpp>

#include "Lib.Text.h"

namespace {

// The address `text` names, an IPv4 one mapped into IPv6 as itself; false
// when it names none.
bool ParseAddress(std::string_view text, asio::ip::address& address) {
  asio::error_code ec;
  address = asio::ip::make_address(std::string(text), ec);
  if (ec) return false;
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  return true;
}

bool IsPort(std::string_view text) {
  return !text.empty() && text.size() <= 5 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsHostNameText(const std::string& name) {
  if (name.empty() || name.size() > kMaxHostNameLength) return false;
  asio::ip::address address;
  if (ParseAddress(name, address)) return true;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '.' || c == '-';
  });
}

bool IsOwnHost(std::string_view host, const std::string& localAddress,
               const std::vector<std::string>& names) {
  host.remove_prefix(std::min(host.find_first_not_of(" \t"), host.size()));
  host.remove_suffix(host.size() - std::min(host.find_last_not_of(" \t") + 1, host.size()));
  if (host.empty()) return true;
  // The name and the port after it: an IPv6 address stands in brackets, the
  // others hold no colon.
  std::string_view name = host, port;
  if (host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    name = host.substr(1, close - 1);
    port = host.substr(close + 1);
    if (!port.empty() && (port.front() != ':' || !IsPort(port.substr(1)))) return false;
    // Only an IPv6 address, which holds colons, stands in brackets.
    if (name.find(':') == std::string_view::npos) return false;
  } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    if (!IsPort(host.substr(colon + 1))) return false;
  }
  if (name.empty()) return false;
  if (SameTextAscii(name, "localhost")) return true;
  asio::ip::address address, local, known;
  const bool isAddress = ParseAddress(name, address);
  if (isAddress && (address.is_loopback() || (ParseAddress(localAddress, local) && address == local)))
    return true;
  // An address listed matches however it is written, a name by its letters.
  return std::any_of(names.begin(), names.end(), [&](const std::string& listed) {
    return isAddress ? ParseAddress(listed, known) && address == known : SameTextAscii(name, listed);
  });
}
