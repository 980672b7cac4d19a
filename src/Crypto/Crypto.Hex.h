#pragma once
// Hexadecimal text of byte arrays, two digits per byte, high nibble first.
// None of these routines raises.

#include <string>
#include <string_view>

#include "Lib.Stream.h"

// Lower-case hexadecimal text of `bytes`.
std::string BytesToHex(const uint8_t* bytes, size_t count);
std::string BytesToHex(const TBytes& bytes);

// One byte for every two characters of `text` (an odd last character is ignored);
// upper- and lower-case digits alike. Conversion stops at the first pair holding a
// character that is no hexadecimal digit, and the bytes from there on stay zero.
TBytes HexToBytes(std::string_view text);

// True when every character of `text` is a hexadecimal digit; the empty text is.
bool IsHexText(std::string_view text);
