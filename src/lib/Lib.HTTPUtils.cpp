/*
 * Maps file extensions to content types and back, codes and decodes request targets, and cuts
 * URLs, start lines and header values into their parts. The routines keep no state between calls.
 * URLEncode and ResourcePath rest on SplitResource, and AdjustFileExtension uses the MIME table in
 * both directions. A header parameter is read in two steps: GetHeaderParam finds the whole item,
 * then GetParamValue takes its value.
 */
#include "Lib.HTTPUtils.h"

#include <array>
#include <charconv>
#include <utility>

#include "Lib.Text.h"

namespace {

// Extensions may share a content type, so the mapping is not reversible: ".jpg" gives
// "image/jpeg", which gives back ".jpeg", the earlier row.
struct TMIMERow {
  const char* Extension;
  const char* ContentType;
};

// Searched from the top: the order decides which row wins.
constexpr std::array<TMIMERow, 22> kMIMETable = {{
    {".txt", "text/plain"},
    {".html", "text/html"},
    {".css", "text/css"},
    {".csv", "text/csv"},
    {".xml", "text/xml"},
    {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".gif", "image/gif"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/vnd.microsoft.icon"},
    {".json", "application/json"},
    {".pdf", "application/pdf"},
    {".zip", "application/zip"},
    {".js", "application/javascript"},
    {"", "application/octet-stream"},
    {"", "application/x-www-form-urlencoded"},
    {".mpeg", "video/mpeg"},
    {".mp4", "video/mp4"},
    {".wmv", "video/x-ms-wmv"},
    {".flv", "video/x-flv"},
    {".avi", "video/x-msvideo"},
}};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string TrimChars(const std::string& text, std::string_view chars) {
  const size_t first = text.find_first_not_of(chars);
  // Nothing but trimmed characters: substr would throw if handed npos.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not itself replaced. `from`
  // must not be empty.
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One part of a target: unreserved characters stay, a space becomes "+", every
// other byte of the UTF-8 text becomes %XX.
std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kKept = "!$'()*-.@_";
  std::string out;
  out.reserve(text.size());
  // Unsigned, because a negative char would make `c >> 4` a negative index into kHex for bytes
  // from 0x80 up.
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        kKept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

template <typename T>
bool TryStrToInteger(const std::string& text, T& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  if (first == last || *first == '+' || *first == ' ') return false;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole text must be used up: "12x" gives false although `value` has already become 12.
  return ec == std::errc() && ptr == last;
}

}  // namespace

// Cuts blanks and control characters at both ends. The casts to unsigned char matter: where char
// is signed, UTF-8 bytes from 0x80 up would count as less than 32 and be cut.
std::string TrimText(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && (IsSpace(text[first]) || static_cast<unsigned char>(text[first]) < 32)) ++first;
  while (last > first && (IsSpace(text[last - 1]) || static_cast<unsigned char>(text[last - 1]) < 32)) --last;
  return text.substr(first, last - first);
}

bool TryStrToInt32(const std::string& text, int32_t& value) { return TryStrToInteger(text, value); }
bool TryStrToInt64(const std::string& text, int64_t& value) { return TryStrToInteger(text, value); }

std::string GetMIMEType(const std::string& extension) {
  const std::string ext = LowerAscii(extension);
  for (const TMIMERow& row : kMIMETable)
    if (ext == row.Extension) return row.ContentType;
  return "application/octet-stream";
}

std::string GetMIMEExtension(const std::string& contentType) {
  for (const TMIMERow& row : kMIMETable)
    if (contentType.starts_with(row.ContentType)) return row.Extension;
  return {};
}

std::string URLDecode(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%') {
      if (i + 1 < text.size() && text[i + 1] == '%') {
        bytes += '%';
        ++i;
        continue;
      }
      if (i + 2 >= text.size()) return text;
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      // One bad escape gives up the whole decoding, so the caller gets no half-decoded text.
      if (high < 0 || low < 0) return text;
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += c;
    }
  }
  // Applied to the finished bytes, since one character can span several escapes, as "%C3%A9" does.
  return ValidUtf8(bytes);
}

std::string URLEncode(const std::string& resource) {
  std::string path, query, fragment;
  SplitResource(resource, path, query, fragment);
  std::string result = PercentEncode(path);
  ReplaceAll(result, "%2F", "/");
  // PercentEncode has turned a literal "+" into "%2B", so a "+" found in the path here stands for
  // a space.
  ReplaceAll(result, "+", "%20");
  if (!query.empty()) {
    std::string encoded = PercentEncode(query);
    ReplaceAll(encoded, "%3D", "=");
    ReplaceAll(encoded, "%26", "&");
    result += "?" + encoded;
  }
  if (!fragment.empty()) result += "#" + PercentEncode(fragment);
  return result;
}

void SplitResource(const std::string& resource, std::string& path, std::string& query,
                   std::string& fragment) {
  // For "/a?x=1#top", `a` is 2 and `b` is 6: the path is "/a", the query "x=1" and the fragment
  // "top". The separators are dropped, and a missing one puts its mark at the end of the text.
  const size_t question = resource.find('?');
  const size_t a = question == std::string::npos ? resource.size() : question;
  const size_t hash = resource.find('#', question == std::string::npos ? 0 : a);
  const size_t b = hash == std::string::npos ? resource.size() : hash;
  if (question == std::string::npos) {
    path = resource.substr(0, b);
    query.clear();
  } else {
    path = resource.substr(0, a);
    query = resource.substr(a + 1, b - a - 1);
  }
  fragment = b < resource.size() ? resource.substr(b + 1) : std::string();
}

std::string ResourcePath(const std::string& resource) {
  std::string path, query, fragment;
  SplitResource(resource, path, query, fragment);
  return path;
}

// A port stays in `host`, and `resource` keeps its leading slash; it is "/" when no slash follows
// the host. Without "://" the scheme is empty.
void SplitURL(const std::string& url, std::string& scheme, std::string& host, std::string& resource) {
  const size_t marker = url.find("://");
  std::string rest = url;
  scheme.clear();
  if (marker != std::string::npos) {
    scheme = url.substr(0, marker);
    rest = url.substr(marker + 3);
  }
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) {
    host = rest;
    resource = "/";
  } else {
    host = rest.substr(0, slash);
    resource = rest.substr(slash);
  }
}

std::string AdjustFileExtension(const std::string& fileName, const std::string& contentType) {
  const std::string ext = GetMIMEExtension(contentType);
  if (ext.empty()) return fileName;
  // A dot counts only in the last path part: in "a.b/file" the slash comes last, so the extension
  // is appended.
  const size_t last = fileName.find_last_of("./");
  if (last == std::string::npos || fileName[last] == '/') return fileName + ext;
  // An extension of the same type stays: "photo.jpg" is kept for "image/jpeg" although the table
  // would offer ".jpeg".
  if (GetMIMEType(fileName.substr(last)) == contentType) return fileName;
  return fileName.substr(0, last) + ext;
}

std::string LocalPath(const std::string& path) { return path; }

bool ParseRequestLine(const std::string& line, std::string& method, std::string& resource,
                      std::string& protocol) {
  method.clear();
  resource.clear();
  protocol.clear();
  // The resource is everything between the first and the last space, so it may hold spaces itself:
  // "GET /a b HTTP/1.1" gives "/a b".
  const size_t c = line.find(' ');
  const size_t b = line.rfind(' ');
  if (c == std::string::npos || c >= b) return false;
  method = line.substr(0, c);
  resource = line.substr(c + 1, b - c - 1);
  protocol = line.substr(b + 1);
  return true;
}

bool ParseStatusLine(const std::string& line, std::string& protocol, int32_t& code, std::string& text) {
  const size_t a = line.find(' ');
  // Only the first two spaces split, so "HTTP/1.1 404 Not Found" gives 404 and "Not Found".
  // Without a second space the whole line becomes the text and the code stays 0.
  const size_t b = a == std::string::npos ? std::string::npos : line.find(' ', a + 1);
  protocol = line.substr(0, a);
  code = 0;
  if (b == std::string::npos) {
    text = line;
    return false;
  }
  text = line.substr(b + 1);
  return TryStrToInt32(line.substr(a + 1, b - a - 1), code);
}

std::string GetHeaderParam(const std::string& value, const std::string& name) {
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    const std::string item = TrimText(value.substr(start, end - start));
    // The "=" keeps "name" from matching "names=x". The match is case-sensitive, and the item is
    // returned whole, ready for GetParamValue.
    if (item.starts_with(name + "=")) return item;
    start = end + 1;
  }
  return {};
}

std::string GetParamValue(const std::string& param) {
  const size_t eq = param.find('=');
  if (eq == std::string::npos) return {};
  return TrimChars(param.substr(eq + 1), " \"'");
}

std::string GetHeaderLineValue(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return {};
  // Later colons belong to the value: "Host: name:8080" gives "name:8080".
  return TrimChars(line.substr(colon + 1), " ");
}
