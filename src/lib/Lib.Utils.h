#pragma once
// Small shared routines: e-mail and URL checks, the length-prefixed text and
// byte formats inside streams, paging over a chain, array lookups, fixed-width
// ANSI text fields, integer sequences and the kind of a file by its extension.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Stream.h"

// True when `text` contains, anywhere, a match of the e-mail pattern
// "[\w.-]+@([\w-]+(.[\w-]+)+)" (the "." in the parentheses matches any character).
bool IsValidEmail(const std::string& text);
// True when `text` is "scheme://host[:port]..." or "mailto:", "news:", "tel:" or
// "urn:..." and, lower-cased, holds only "-./0123456789:_" and "a" to "z". So a
// query, fragment, "@", "%" or blank makes it invalid. Never raises.
bool IsValidUrl(const std::string& text);
// Splits "host:port" at its last ":": true when the host is not empty and the
// port is a decimal number from 1 to 65535, with nothing else around it.
bool SplitEndPoint(const std::string& endPoint, std::string& host, uint16_t& port);

// Stream text: 8-byte little-endian signed byte count, then the UTF-8 bytes.
void WriteStringToStream(TStream& stream, const std::string& text);
// Stream bytes: 8-byte little-endian signed count, then the bytes.
void WriteBytesToStream(TStream& stream, const TBytes& bytes);
// Read the forms above. A short stream, a negative count or one larger than what
// the stream still holds raises EReadError before anything is allocated.
// Malformed UTF-8 becomes U+FFFD.
std::string ReadStringFromStream(TStream& stream);
TBytes ReadBytesFromStream(TStream& stream);

// The page `page` (from 1, the newest) of `pageSize` blocks of a chain of `count`
// blocks whose first listed index is `minIndex`: indexes `start` to start + len - 1.
void CalcPageRange(int64_t page, int64_t pageSize, int64_t minIndex, int64_t count, int64_t& start,
                   int64_t& len);

// Exact, case-sensitive membership.
bool InArray(const std::string& value, const std::vector<std::string>& list);
bool InArray(int64_t value, const std::vector<int64_t>& list);
// The first element that differs from `nullValue`, else `nullValue`.
int64_t Coalesce(const std::vector<int64_t>& values, int64_t nullValue);
// Index of the first element equal to `value`, -1 when none is.
int32_t IndexOfStr(const std::string& value, const std::vector<std::string>& list);

// Lookups of a value by name: `values[i]` belongs to `names[i]`. A missing name
// gives false (or the default); a value array shorter than the found index
// raises EArgumentException.
bool TryGetFloatByName(const std::string& name, const std::vector<std::string>& names,
                       const std::vector<long double>& values, long double& value);
long double GetFloatByName(const std::string& name, const std::vector<std::string>& names,
                           const std::vector<long double>& values, long double defaultValue);
bool TryGetIntByName(const std::string& name, const std::vector<std::string>& names,
                     const std::vector<int32_t>& values, int32_t& value);
int32_t GetIntByName(const std::string& name, const std::vector<std::string>& names,
                     const std::vector<int32_t>& values, int32_t defaultValue);

// Fills the `length` bytes of a fixed-width ANSI field with the UTF-8 bytes of
// `text`, zero-padded; a text that fills the field has no terminating zero, and
// one that is longer is cut after `length` bytes, even inside a character.
void StrToAnsiBuffer(const std::string& text, void* buffer, int64_t length);
// The text of a fixed-width ANSI field without its trailing zeros (zeros inside
// stay); a character cut by the field's end reads as U+FFFD.
std::string AnsiBufferToStr(const void* buffer, int32_t length);

// `count` integers start, start + 1, …; empty when `count` ≤ 0.
std::vector<int32_t> MakeIntSequence(int32_t count, int32_t start);

enum class TFileType : uint8_t { ftAny, ftImage, ftVideo, ftMusic, ftDoc };

// The kind of a file by its extension (the text from the last "." that no "/"
// follows), compared without regard to ASCII case.
TFileType GetFileType(const std::string& fileName);
bool IsImageFile(const std::string& fileName);
