/*
 * Keeps the header fields as one string and answers queries by scanning it, so there is no index
 * to keep in step with edits. Lookup and replacement go through FindHeader, which gives the offset
 * and length of the first matching line; SetValue overwrites that range and GetValue cuts the
 * value out of it. The readers of single fields build on GetValue, except ConnectionClose, which
 * walks the lines itself because a later Connection line counts too.
 */
#include "Lib.HTTPHeaders.h"

#include <algorithm>
#include <string_view>

#include "Lib.HTTPUtils.h"
#include "Lib.Text.h"

void THeaders::SetData(std::string_view text) {
  const size_t first = text.find_first_not_of("\r\n");
  if (first == std::string_view::npos)
    FData.clear();
  else
    FData.assign(text.substr(first, text.find_last_not_of("\r\n") - first + 1));
  // Added in both cases, so empty input leaves a lone CR LF rather than an empty block.
  FData += "\r\n";
}

// Appended piece by piece: a reply adds several lines, each longer than a
// string holds without allocating.
void THeaders::AddValue(const std::string& name, const std::string& value) {
  FData.append(name).append(": ").append(value).append("\r\n");
}

// Searched in place: this runs several times for every request and reply.
void THeaders::FindHeader(const std::string& name, int64_t& start, int64_t& length) const {
  start = -1;
  length = 0;
  const std::string_view data = FData;
  size_t line = 0;
  // The size test comes first: it keeps the index of the colon inside the text, and the colon is
  // cheaper to rule out than the name.
  while (!(data.size() - line > name.size() && data[line + name.size()] == ':' &&
           SameTextAscii(data.substr(line, name.size()), name))) {
    line = data.find("\r\n", line);
    if (line == std::string_view::npos) return;
    line += 2;
  }
  start = static_cast<int64_t>(line);
  // The block reads as if one more CR LF followed it; a line starting with a
  // space continues the line before it.
  const auto lineEnd = [&data](size_t from) { return std::min(data.find("\r\n", from), data.size()); };
  // For "A: 1\r\n b\r\nC: 2\r\n" the end moves from 4 to 8, as a space stands at 6, and stops
  // there because 10 holds "C".
  size_t end = lineEnd(line);
  while (end + 2 < data.size() && data[end + 2] == ' ') end = lineEnd(end + 2);
  length = static_cast<int64_t>(end - line);
}

void THeaders::SetValue(const std::string& name, const std::string& value) {
  int64_t start = 0, length = 0;
  FindHeader(name, start, length);
  if (start < 0) return AddValue(name, value);
  // The range found excludes the final CR LF, so the new text brings none and the old line end
  // stays.
  FData.replace(static_cast<size_t>(start), static_cast<size_t>(length), name + ": " + value);
}

std::string THeaders::GetValue(const std::string& name) const {
  int64_t start = 0, length = 0;
  FindHeader(name, start, length);
  if (start < 0) return {};
  return GetHeaderLineValue(FData.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

std::string THeaders::FirstLine() const { return FData.substr(0, FData.find("\r\n")); }

void THeaders::DeleteFirstLine() {
  const size_t end = FData.find("\r\n");
  if (end == std::string::npos)
    FData.clear();
  else
    FData.erase(0, end + 2);
}

void THeaders::SetConnection(bool keepAlive, int32_t timeout) {
  if (!keepAlive) return SetValue("Connection", "close");
  SetValue("Connection", "keep-alive");
  if (timeout > 0) SetValue("Keep-Alive", "timeout=" + std::to_string(timeout));
}

bool THeaders::ConnectionClose() const {
  constexpr std::string_view kName = "Connection";
  const std::string_view data = FData;
  for (size_t line = 0; line < data.size();) {
    const size_t end = std::min(data.find("\r\n", line), data.size());
    const std::string_view text = data.substr(line, end - line);
    // Past the size after an unended last line, which ends the loop.
    line = end + 2;
    if (text.size() <= kName.size() || text[kName.size()] != ':' ||
        !SameTextAscii(text.substr(0, kName.size()), kName))
      continue;
    // The bound includes the size, so an empty last item is still visited; "keep-alive, close"
    // gives two items, and the second matches once its blank is trimmed.
    for (size_t at = kName.size() + 1; at <= text.size();) {
      const size_t comma = std::min(text.find(',', at), text.size());
      std::string_view item = text.substr(at, comma - at);
      item.remove_prefix(std::min(item.find_first_not_of(" \t"), item.size()));
      item.remove_suffix(item.size() - std::min(item.find_last_not_of(" \t") + 1, item.size()));
      if (SameTextAscii(item, "close")) return true;
      at = comma + 1;
    }
  }
  return false;
}

bool THeaders::ConnectionKeepAlive() const { return SameTextAscii(GetValue("Connection"), "keep-alive"); }

int32_t THeaders::KeepAliveTimeout() const {
  int32_t timeout = 0;
  // A failed conversion gives 0 whatever it left in the variable.
  return TryStrToInt32(GetParamValue(GetHeaderParam(GetValue("Keep-Alive"), "timeout")), timeout) ? timeout
                                                                                                  : 0;
}

std::string THeaders::ContentType() const {
  const std::string value = GetValue("Content-Type");
  const size_t semicolon = value.find(';');
  return semicolon == std::string::npos ? value : TrimText(value.substr(0, semicolon));
}

std::string THeaders::ContentTypeCharset() const {
  return GetParamValue(GetHeaderParam(GetValue("Content-Type"), "charset"));
}
