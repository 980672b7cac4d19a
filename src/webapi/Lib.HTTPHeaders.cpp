#include "Lib.HTTPHeaders.h"

#include "Lib.HTTPUtils.h"
#include "Lib.Text.h"

void THeaders::SetData(const std::string& text) {
  const size_t first = text.find_first_not_of("\r\n");
  FData = first == std::string::npos ? std::string()
                                     : text.substr(first, text.find_last_not_of("\r\n") - first + 1);
  FData += "\r\n";
}

void THeaders::AddValue(const std::string& name, const std::string& value) {
  FData += name + ": " + value + "\r\n";
}

void THeaders::FindHeader(const std::string& name, int64_t& start, int64_t& length) const {
  const std::string text = "\r\n" + LowerAscii(FData);
  const size_t match = text.find("\r\n" + LowerAscii(name) + ":");
  start = -1;
  length = 0;
  if (match == std::string::npos) return;
  // The CR LF put in front makes a match position the line's start in FData.
  start = static_cast<int64_t>(match);
  const std::string data = FData + "\r\n";
  size_t end = data.find("\r\n", match);
  while (end + 2 < data.size() && data[end + 2] == ' ') end = data.find("\r\n", end + 2);
  length = static_cast<int64_t>(end - match);
}

void THeaders::SetValue(const std::string& name, const std::string& value) {
  int64_t start = 0, length = 0;
  FindHeader(name, start, length);
  if (start < 0) return AddValue(name, value);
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

bool THeaders::ConnectionClose() const { return SameTextAscii(GetValue("Connection"), "close"); }

bool THeaders::ConnectionKeepAlive() const { return SameTextAscii(GetValue("Connection"), "keep-alive"); }

int32_t THeaders::KeepAliveTimeout() const {
  int32_t timeout = 0;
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
