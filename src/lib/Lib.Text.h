#pragma once
// Conversions between the text encodings records and peers use: UTF-8 (every
// std::string in the code, and the "ANSI" code page of fixed-width byte fields on
// every node) and UTF-16 (fixed-width text fields). Malformed input never raises:
// it becomes U+FFFD.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// `text` with every malformed sequence replaced by U+FFFD: how bytes that should
// be UTF-8 but come from a file, a field or a peer are read as a text. The longest
// valid start of a malformed sequence gives one U+FFFD, so a character cut short
// at the end of a field reads back as one U+FFFD.
std::string ValidUtf8(std::string_view text);
// The characters (code points) of a valid UTF-8 text: its bytes that do not
// continue a character.
size_t Utf8CharacterCount(std::string_view text);

// `text` as one line of printable characters: control characters (C0, DEL, C1)
// and the bytes of malformed sequences written as \xNN (two upper-case hex digits).
std::string EscapeControls(std::string_view text);
// The same appended to `out`.
void AppendEscapedControls(std::string& out, std::string_view text);
// Copies `text` to `out` (room for text.size() bytes) when every byte of it is
// printable ASCII (0x20..0x7E), which EscapeControls leaves as it is; false,
// with `out` partly written, when a byte is not.
bool CopyPrintableAscii(char* out, std::string_view text);

// Whether the texts are equal when the letters a-z are read as A-Z; every other
// unit must be equal, so texts of different lengths never are.
bool SameTextAscii(std::string_view a, std::string_view b);

// `text` with the letters a-z as A-Z (or A-Z as a-z); ASCII bytes never occur
// inside a multi-byte UTF-8 sequence, so no other character changes.
std::string UpperAscii(std::string text);
std::string LowerAscii(std::string text);
