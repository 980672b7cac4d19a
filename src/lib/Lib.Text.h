#pragma once
// Conversions between the text encodings records and peers use: UTF-8 (every
// std::string in the code), UTF-16 (fixed-width text fields) and the "ANSI" code
// page, which is Windows-1252 on every node so that hashed bytes agree.
// Malformed input never raises: it becomes U+FFFD (UTF-8, UTF-16) or "?" (ANSI).

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// `text` with every malformed sequence replaced by U+FFFD: how bytes that should
// be UTF-8 but come from a file or a peer are read as a text.
std::string ValidUtf8(std::string_view text);

std::string Utf8ToAnsi(std::string_view text);
std::string AnsiToUtf8(std::string_view ansi);

// Whether the texts are equal when the letters a-z are read as A-Z; every other
// unit must be equal, so texts of different lengths never are.
bool SameTextAscii(std::string_view a, std::string_view b);
