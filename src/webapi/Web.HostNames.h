#pragma once
// The names the web API answers to. A web page the user opens may send the
// local server requests, and through a name of its own that it makes point at
// this machine (DNS rebinding) it may even read the answers; a request whose
// Host is not one of the server's own names is therefore refused before it is
// routed. The server's own names: "localhost", a loopback address, the
// address the connection reached (so a server listening on every address
// answers each of this machine's addresses that a peer used, and no other),
// and the names its settings list. Any port may follow: a forwarded port
// reaches the server under another number.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The most names the settings may list, and the longest one.
constexpr size_t kMaxHostNames = 64;
constexpr size_t kMaxHostNameLength = 253;

// Whether `name` may be listed: a host name of letters, digits, dots and
// hyphens, or an address in numbers.
bool IsHostNameText(const std::string& name);

// Whether the Host value `host` names this server, reached at the address
// `localAddress` (in numbers), with `names` listed beside its own. An empty
// Host names no other server (RFC 9112 3.2: a target without an authority) and
// is taken.
bool IsOwnHost(std::string_view host, const std::string& localAddress, const std::vector<std::string>& names);
