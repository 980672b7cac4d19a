#pragma once
// Base64 text of byte arrays (RFC 4648): the standard alphabet with "=" padding,
// and the URL-safe form ("-" and "_", no padding). None of these routines raises.

#include <string>
#include <string_view>

#include "Lib.Stream.h"

// Padded standard Base64 in one line or, when `wrap` is set, with CR LF after every
// 32 characters (also after a last line that is exactly full).
std::string EncodeBase64(const TBytes& bytes, bool wrap);

// The padded standard encoding with "+" as "-", "/" as "_" and the padding removed.
std::string EncodeBase64Url(const TBytes& bytes);

// Decodes the standard or the URL-safe alphabet, padded or not, as Base64ToBytes.
TBytes DecodeBase64(std::string_view text);

// Decodes the standard alphabet. Every other character (padding, line breaks,
// spaces, anything else) is skipped; a trailing group of two characters gives one
// byte, of three two bytes, of one nothing.
TBytes Base64ToBytes(std::string_view text);

// True when `text` is not empty and holds only the standard alphabet, "=", CR, LF
// and space. URL-safe text is not recognised.
bool IsBase64Text(std::string_view text);

// HexToBytes when IsHexText holds (so a text of hex digits is read as hex even
// when it is also Base64), else Base64ToBytes.
TBytes DecodeHexOrBase64(std::string_view text);
