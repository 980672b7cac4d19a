#pragma once
// The header block of one HTTP message, kept as one text of CR LF ended lines in
// the order received or added. Every query searches the text; names match
// without regard to ASCII case and must be followed directly by ":".

#include <cstdint>
#include <string>
#include <string_view>

class THeaders {
 public:
  const std::string& Data() const { return FData; }
  void Assign(const THeaders& source) { SetData(source.FData); }
  void Clear() { FData.clear(); }
  // `text` without surrounding CR and LF, followed by one CR LF.
  void SetData(std::string_view text);
  // Appends a line even when `name` exists.
  void AddValue(const std::string& name, const std::string& value);
  // Replaces the (possibly folded) line of `name` in place, else appends.
  void SetValue(const std::string& name, const std::string& value);
  std::string GetValue(const std::string& name) const;
  std::string FirstLine() const;
  void DeleteFirstLine();
  void SetConnection(bool keepAlive, int32_t timeout);
  // Whether any Connection line lists "close" (RFC 9112 9.6: one such field
  // ends the connection, whatever the others say).
  bool ConnectionClose() const;
  // Whether the first Connection line's whole value is "keep-alive".
  bool ConnectionKeepAlive() const;
  // The timeout item of Keep-Alive; 0 when absent or not a number.
  int32_t KeepAliveTimeout() const;
  std::string ContentType() const;
  std::string ContentTypeCharset() const;

 private:
  // Start of the header's line (-1 when absent) and its length without the final CR LF.
  void FindHeader(const std::string& name, int64_t& start, int64_t& length) const;

  std::string FData;
};
