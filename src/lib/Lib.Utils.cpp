/*
 * Helpers for checking input, framing data in streams, paging, looking up values by name, and
 * handling fixed-width text fields and file names. A string goes into a stream as a byte array: an
 * 8-byte count, then the bytes, read back in the same order. Text taken from a stream or a field
 * passes through ValidUtf8, so callers get well-formed UTF-8. The lookups by name share one
 * template over two parallel vectors.
 */
#include "Lib.Utils.h"

// pcre2.h needs this before it is included; 8 selects the functions that work on bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>

#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"
#include "Lib.Text.h"

static_assert(std::endian::native == std::endian::little, "stream counts are written little-endian");

namespace {

// Compiled once; a compiled pattern may be matched from any thread.
const pcre2_code* EmailPattern() {
  // A function-local static is initialised once even when threads race here; if the compile
  // throws, the next call tries again.
  static const std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> pattern = [] {
    static const char kPattern[] = R"([\w.-]+@([\w-]+(.[\w-]+)+))";
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF,
                                     &error, &offset, nullptr);
    if (code == nullptr) throw EAssertionFailed("e-mail pattern does not compile");
    return std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>(code, pcre2_code_free);
  }();
  return pattern.get();
}

bool IsSchemeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The shape a URI must have: "scheme:" and then "//" with a host and an optional
// numeric port, or one of the schemes that take no authority. `url` is lower-case.
bool HasUriShape(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == 0 || colon == std::string::npos) return false;
  const std::string scheme = url.substr(0, colon);
  if (!std::all_of(scheme.begin(), scheme.end(), IsSchemeChar)) return false;
  // The colon may be the last character: comparing at the very end of the string is allowed and
  // simply finds no "//".
  if (url.compare(colon + 1, 2, "//") != 0)
    return scheme == "mailto" || scheme == "news" || scheme == "tel" || scheme == "urn";
  const size_t hostStart = colon + 3;
  const std::string authority = url.substr(hostStart, url.find('/', hostStart) - hostStart);
  const size_t portColon = authority.find(':');
  if (portColon == 0 || authority.empty()) return false;
  if (portColon == std::string::npos) return true;
  const std::string port = authority.substr(portColon + 1);
  // Digits are required but their value is not bounded, so "a.b:99999" has the shape too.
  return !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
}

// `value` is written only when the name is found, which lets callers preload it with a default.
// With duplicate names the first one counts.
template <typename T>
bool TryGetByName(const std::string& name, const std::vector<std::string>& names,
                  const std::vector<T>& values, T& value) {
  const int32_t index = IndexOfStr(name, names);
  if (index < 0) return false;
  if (size_t(index) >= values.size()) throw EArgumentException("value array shorter than name array");
  value = values[size_t(index)];
  return true;
}

}  // namespace

bool IsValidEmail(const std::string& text) {
  const pcre2_code* pattern = EmailPattern();
  // Each call has its own match block, so concurrent calls share only the read-only pattern.
  const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
      pcre2_match_data_create_from_pattern(pattern, nullptr), pcre2_match_data_free);
  if (!match) return false;
  // Malformed UTF-8 makes the match fail with an error code, which counts as no match.
  return pcre2_match(pattern, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match.get(),
                     nullptr) > 0;
}

bool IsValidUrl(const std::string& text) {
  const std::string url = LowerAscii(text);
  // Checked on the lower-case copy, so capitals pass. A character outside this set, such as '?',
  // '%' or '@', refuses the whole URL.
  if (url.find_first_not_of("-./0123456789:_abcdefghijklmnopqrstuvwxyz") != std::string::npos) return false;
  return HasUriShape(url);
}

void WriteStringToStream(TStream& stream, const std::string& text) {
  WriteBytesToStream(stream, TBytes(text.begin(), text.end()));
}

// The count is a signed 64-bit value and precedes the bytes; ReadBytesFromStream relies on this
// layout. An empty array is written as a count of 0 alone.
void WriteBytesToStream(TStream& stream, const TBytes& bytes) {
  stream.WriteValue<int64_t>(int64_t(bytes.size()));
  stream.WriteBuffer(bytes.data(), bytes.size());
}

std::string ReadStringFromStream(TStream& stream) {
  const TBytes bytes = ReadBytesFromStream(stream);
  // Malformed bytes become U+FFFD, so the text may differ in length and content from the bytes
  // stored. Use ReadBytesFromStream where they must stay exact.
  return ValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TBytes ReadBytesFromStream(TStream& stream) {
  const int64_t count = stream.ReadValue<int64_t>();
  // The count may come from a peer: it is checked against the stream before any allocation.
  const int64_t remaining = stream.Remaining();
  // The sign is tested too, since a negative count would turn into a huge size_t below.
  if (count < 0 || count > remaining)
    throw EReadError(FormatString("stream declares %d bytes, %d remain", {count, remaining}));
  TBytes bytes(static_cast<size_t>(count));
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// Page 1 is the end of the list and higher pages go back towards minIndex. With pageSize 10,
// minIndex 1 and count 25, page 1 gives start 15 and len 10, page 2 gives 5 and 10, page 3 gives 1
// and 4, and page 4 gives len 0.
void CalcPageRange(int64_t page, int64_t pageSize, int64_t minIndex, int64_t count, int64_t& start,
                   int64_t& len) {
  // Page numbers come from requests: 128-bit arithmetic keeps any of them from overflowing.
  const __int128 s0 = __int128(count) - __int128(page) * pageSize;
  // On page 3 of that example s0 is -5, so the length is -5 + 10 - 1 = 4; the inner max keeps
  // pages further back from going negative.
  const __int128 length = std::min<__int128>(std::max<__int128>(s0 + pageSize - 1, 0), pageSize);
  const __int128 first = std::max<__int128>(s0, minIndex);
  len = int64_t(length);
  // A negative page can push `first` beyond 64 bits, so it is capped before the cast.
  start = int64_t(std::min<__int128>(first, INT64_MAX));
}

bool InArray(const std::string& value, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool InArray(int64_t value, const std::vector<int64_t>& list) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Gives the first value that differs from nullValue, or nullValue itself when the list is empty or
// holds nothing else.
int64_t Coalesce(const std::vector<int64_t>& values, int64_t nullValue) {
  const auto it = std::find_if(values.begin(), values.end(), [&](int64_t v) { return v != nullValue; });
  return it == values.end() ? nullValue : *it;
}

int32_t IndexOfStr(const std::string& value, const std::vector<std::string>& list) {
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : int32_t(it - list.begin());
}

bool TryGetFloatByName(const std::string& name, const std::vector<std::string>& names,
                       const std::vector<long double>& values, long double& value) {
  return TryGetByName(name, names, values, value);
}

long double GetFloatByName(const std::string& name, const std::vector<std::string>& names,
                           const std::vector<long double>& values, long double defaultValue) {
  long double value = defaultValue;
  // The result can be ignored because a missing name leaves the default in place; a value list
  // that is too short still raises.
  TryGetByName(name, names, values, value);
  return value;
}

bool TryGetIntByName(const std::string& name, const std::vector<std::string>& names,
                     const std::vector<int32_t>& values, int32_t& value) {
  return TryGetByName(name, names, values, value);
}

int32_t GetIntByName(const std::string& name, const std::vector<std::string>& names,
                     const std::vector<int32_t>& values, int32_t defaultValue) {
  int32_t value = defaultValue;
  TryGetByName(name, names, values, value);
  return value;
}

// The field is zero-filled and gets no terminator when the text fills it. A longer text is cut at
// the byte limit, possibly inside a character, which AnsiBufferToStr then reads back as U+FFFD.
void StrToAnsiBuffer(const std::string& text, void* buffer, int64_t length) {
  if (length <= 0) return;
  std::memset(buffer, 0, size_t(length));
  const std::string encoded = ValidUtf8(text);
  std::memcpy(buffer, encoded.data(), std::min(encoded.size(), size_t(length)));
}

std::string AnsiBufferToStr(const void* buffer, int32_t length) {
  if (length <= 0) return {};
  std::string_view field(static_cast<const char*>(buffer), size_t(length));
  // Only the zeros at the end are padding; one between other bytes stays in the text. A field of
  // nothing but zeros gives an empty string.
  const size_t last = field.find_last_not_of('\0');
  return ValidUtf8(field.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

std::vector<int32_t> MakeIntSequence(int32_t count, int32_t start) {
  // A negative count gives an empty sequence.
  std::vector<int32_t> result(size_t(std::max(count, 0)));
  // Past INT32_MAX the sequence wraps, as 32-bit arithmetic does.
  for (size_t i = 0; i < result.size(); ++i) result[i] = int32_t(uint32_t(start) + uint32_t(i));
  return result;
}

TFileType GetFileType(const std::string& fileName) {
  static const struct {
    const char* Extension;
    TFileType Type;
  } kFileTypes[] = {
      {".jpg", TFileType::ftImage},  {".png", TFileType::ftImage}, {".jpeg", TFileType::ftImage},
      {".webp", TFileType::ftImage}, {".gif", TFileType::ftImage}, {".mp4", TFileType::ftVideo},
      {".mov", TFileType::ftVideo},  {".wma", TFileType::ftVideo}, {".mpeg", TFileType::ftVideo},
      {".avi", TFileType::ftVideo},  {".mp3", TFileType::ftMusic}, {".aac", TFileType::ftMusic},
      {".wav", TFileType::ftMusic},  {".db", TFileType::ftDoc},    {".docx", TFileType::ftDoc},
      {".doc", TFileType::ftDoc},    {".xls", TFileType::ftDoc},   {".xlsx", TFileType::ftDoc},
      {".txt", TFileType::ftDoc},    {".pas", TFileType::ftDoc},   {".pdf", TFileType::ftDoc},
  };
  // Searching for '/' as well keeps a dot in a directory name from counting: "a.b/c" stops at the
  // slash and is ftAny.
  const size_t dot = fileName.find_last_of("./");
  if (dot == std::string::npos || fileName[dot] != '.') return TFileType::ftAny;
  // The extension keeps its dot, as in the table, and is lower-cased, so "A.JPG" is an image.
  const std::string extension = LowerAscii(fileName.substr(dot));
  for (const auto& row : kFileTypes)
    if (extension == row.Extension) return row.Type;
  return TFileType::ftAny;
}

bool IsImageFile(const std::string& fileName) { return GetFileType(fileName) == TFileType::ftImage; }

bool SplitEndPoint(const std::string& endPoint, std::string& host, uint16_t& port) {
  // The last colon separates the port, so a host may contain colons itself: "::1:80" gives host
  // "::1" and port 80.
  const size_t colon = endPoint.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const char* end = endPoint.data() + endPoint.size();
  const char* digits = endPoint.data() + colon + 1;
  uint16_t value = 0;
  // from_chars takes neither a sign nor blanks; a number past 65535 fails.
  if (digits == end || std::from_chars(digits, end, value).ptr != end || value == 0) return false;
  // Both outputs are set only after every check has passed; on false they keep their old values.
  host = endPoint.substr(0, colon);
  port = value;
  return true;
}
