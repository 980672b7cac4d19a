#include "Lib.HTTPHead.h"

#include <algorithm>

#include "Lib.Text.h"

namespace {

constexpr std::string_view kTokenSigns = "!#$%&'*+-.^_`|~";
// The characters of a Host value besides letters and digits: those of a
// registered name or an address, a percent sign, the port's colon and the
// brackets of an IPv6 address.
constexpr std::string_view kHostSigns = "-._~!$&'()*+,;=%:[]";

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTokenChar(char c) { return IsAlnum(c) || kTokenSigns.find(c) != std::string_view::npos; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A field value holds no control character but the tab; bytes above 127 are
// allowed as they stand.
bool IsFieldValue(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '\t' || (u >= 0x20 && u != 0x7F);
  });
}

bool IsHostValue(std::string_view value) {
  return std::all_of(value.begin(), value.end(),
                     [](char c) { return IsAlnum(c) || kHostSigns.find(c) != std::string_view::npos; });
}

// A request target: visible ASCII only, in the form its method allows.
bool IsTarget(std::string_view method, std::string_view target) {
  if (target.empty() ||
      !std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7F; }))
    return false;
  if (target.front() == '/') return method != "CONNECT";
  if (target == "*") return method == "OPTIONS";
  if (method == "CONNECT") return target.find('/') == std::string_view::npos;
  // The absolute form: a scheme, a colon and the rest.
  const size_t colon = target.find(':');
  if (colon == 0 || colon == std::string_view::npos ||
      !((target[0] | 0x20) >= 'a' && (target[0] | 0x20) <= 'z'))
    return false;
  return std::all_of(target.begin(), target.begin() + ptrdiff_t(colon),
                     [](char c) { return IsAlnum(c) || c == '+' || c == '-' || c == '.'; });
}

// The authority of an absolute-form target: what follows "//" after its
// scheme up to the path, the query or the fragment; empty without "//".
std::string_view AuthorityOf(std::string_view target) {
  const std::string_view rest = target.substr(target.find(':') + 1);
  if (!rest.starts_with("//")) return {};
  return rest.substr(2, rest.find_first_of("/?#", 2) - 2);
}

// The method, a space, the target, a space and HTTP/<digit>.<digit>; sets
// `version11` when that is HTTP/1.1 and `absolute` when the target is in the
// absolute form.
bool IsRequestLine(std::string_view line, bool& version11, std::string_view& absolute) {
  const size_t first = line.find(' ');
  const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos) return false;
  const std::string_view method = line.substr(0, first);
  const std::string_view version = line.substr(second + 1);
  const std::string_view target = line.substr(first + 1, second - first - 1);
  if (!IsToken(method) || !IsTarget(method, target)) return false;
  if (target.front() != '/' && target != "*" && method != "CONNECT") absolute = target;
  if (version.size() != 8 || !version.starts_with("HTTP/") || !IsDigit(version[5]) || version[6] != '.' ||
      !IsDigit(version[7]))
    return false;
  version11 = version == "HTTP/1.1";
  return true;
}

// The codings of every Transfer-Encoding line in the order given: whether
// chunked is the last and comes once, and whether any other comes at all.
struct TCodings {
  bool ChunkedLast = false;
  bool ChunkedEarlier = false;
  bool Other = false;
};

// Adds the codings of one value; false when one is not a token.
bool AddCodings(TCodings& codings, std::string_view value) {
  for (size_t at = 0; at <= value.size();) {
    const size_t comma = std::min(value.find(',', at), value.size());
    const std::string_view item = TrimBlanks(value.substr(at, comma - at));
    at = comma + 1;
    // Empty items of a list are passed over.
    if (item.empty()) continue;
    const size_t semicolon = item.find(';');
    const std::string_view name = TrimBlanks(item.substr(0, semicolon));
    if (!IsToken(name)) return false;
    // Chunked takes no parameters: with one it is a coding of another name.
    const bool chunked = semicolon == std::string_view::npos && SameTextAscii(name, "chunked");
    if (codings.ChunkedLast) codings.ChunkedEarlier = true;
    codings.ChunkedLast = chunked;
    if (!chunked) codings.Other = true;
  }
  return true;
}

}  // namespace

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

bool IsFieldLine(std::string_view line) {
  const size_t colon = line.find(':');
  return colon != std::string_view::npos && IsToken(line.substr(0, colon)) &&
         IsFieldValue(line.substr(colon + 1));
}

bool IsChunkExtensions(std::string_view text) {
  size_t at = 0;
  const auto blanks = [&] {
    while (at < text.size() && IsBlank(text[at])) ++at;
  };
  const auto token = [&] {
    const size_t from = at;
    while (at < text.size() && IsTokenChar(text[at])) ++at;
    return at > from;
  };
  // A quoted text: any visible character, blank or byte above 127, a
  // backslash taking the one after it as it stands.
  const auto quoted = [&] {
    for (++at; at < text.size(); ++at) {
      if (text[at] == '"') return ++at, true;
      if (text[at] == '\\' && ++at == text.size()) return false;
      const auto u = static_cast<unsigned char>(text[at]);
      if (text[at] != '\t' && (u < 0x20 || u == 0x7F)) return false;
    }
    return false;
  };
  while (at < text.size()) {
    blanks();
    if (at == text.size() || text[at] != ';') return false;
    ++at;
    blanks();
    if (!token()) return false;
    const size_t name = at;
    blanks();
    if (at == text.size() || text[at] != '=') {
      at = name;
      continue;
    }
    ++at;
    blanks();
    if (at < text.size() && text[at] == '"' ? !quoted() : !token()) return false;
  }
  return true;
}

size_t FindHeadEnd(std::string_view text, size_t& scanned, bool& bare) {
  size_t at = scanned;
  for (; at < text.size(); ++at) {
    if (text[at] == '\n') {
      bare = true;
      return std::string_view::npos;
    }
    if (text[at] != '\r') continue;
    // A CR waits for the byte after it, and a line end for the two after it.
    if (at + 1 == text.size()) break;
    if (text[at + 1] != '\n') {
      bare = true;
      return std::string_view::npos;
    }
    if (at + 2 == text.size() || (at + 3 == text.size() && text[at + 2] == '\r')) break;
    if (text.substr(at + 2, 2) == "\r\n") return at;
    ++at;  // past the LF
  }
  scanned = at;
  return std::string_view::npos;
}

THeadFraming ReadHeadFraming(std::string_view head, bool request, int32_t maxLength) {
  THeadFraming framing;
  const size_t firstEnd = std::min(head.find("\r\n"), head.size());
  bool version11 = false;
  std::string_view absolute;
  if (request && !IsRequestLine(head.substr(0, firstEnd), version11, absolute)) return {400};
  std::string_view length, host;
  int hosts = 0;
  TCodings codings;
  bool transferEncoding = false;
  for (size_t line = firstEnd; line < head.size();) {
    line += 2;
    const size_t end = std::min(head.find("\r\n", line), head.size());
    const std::string_view text = head.substr(line, end - line);
    line = end;
    // No blank may stand before the name (a folded line, or one that could
    // hide a field) nor between it and its colon.
    if (!IsFieldLine(text)) return {400};
    const size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const std::string_view value = TrimBlanks(text.substr(colon + 1));
    if (SameTextAscii(name, "Host")) {
      if (++hosts > 1 || !IsHostValue(value)) return {400};
      host = value;
    } else if (SameTextAscii(name, "Transfer-Encoding")) {
      transferEncoding = true;
      if (!AddCodings(codings, value)) return {400};
    } else if (SameTextAscii(name, "Content-Length")) {
      if (framing.HasLength && value != length) return {400};
      framing.HasLength = true;
      length = value;
    }
  }
  if (request && version11 && hosts != 1) return {400};
  // A target that names its own authority must name the Host's (RFC 9112
  // 3.2.2): the two would tell a front end and this server different servers.
  if (request && hosts == 1 && !absolute.empty() && !SameTextAscii(AuthorityOf(absolute), host)) return {400};
  if (transferEncoding) {
    if (framing.HasLength) return {400};
    if (request) {
      // Without chunked last, where the body ends is not known (RFC 9112 6.3).
      if (!codings.ChunkedLast || codings.ChunkedEarlier) return {400};
      if (codings.Other) return {501};
    }
    framing.Chunked = codings.ChunkedLast && !codings.ChunkedEarlier;
    framing.RunsToClose = !framing.Chunked;
    return framing;
  }
  if (!framing.HasLength) return framing;
  if (length.empty() || length.find_first_not_of("0123456789") != std::string_view::npos) return {400};
  const size_t digits = length.find_first_not_of('0');
  const std::string_view number = digits == std::string_view::npos ? "0" : length.substr(digits);
  if (number.size() > 9) return {413};
  int32_t value = 0;
  for (const char c : number) value = value * 10 + (c - '0');
  if (value > maxLength) return {413};
  framing.Length = value;
  return framing;
}
