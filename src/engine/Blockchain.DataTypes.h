#pragma once
// The fixed-size values chain records are built from: hashes, keys, identities,
// addresses, result bytes and fixed-width texts. Each is a byte image with no
// pointers, stored and hashed exactly as it lies, zero-filled past its content.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Lib.Stream.h"
#include "Lib.Text.h"
#include "Lib.Utils.h"

// A block hash (THashSHA1_mod) of a record or of request bytes.
struct TBlockHash {
  uint8_t Data[32] = {};

  static TBlockHash Create(const void* AData, uint32_t ALength);
  // An empty array hashes zero bytes.
  static TBlockHash Create(const TBytes& AData);

  // 64 lower-case hexadecimal digits in byte order.
  std::string ToString() const;
  TBytes ToBytes() const;

  // Compared whole rather than a byte at a time, as the defaulted operator
  // compiles: chain validation compares two hashes a block.
  bool operator==(const TBlockHash& other) const { return std::memcmp(Data, other.Data, sizeof Data) == 0; }
  // Equal only to an array of exactly 32 bytes that match.
  bool operator==(const TBytes& Bytes) const;
};
static_assert(sizeof(TBlockHash) == 32);

// A SHA-256 digest of a file or of bytes.
struct TFileHash {
  uint8_t Data[32] = {};

  // The file is read from its start; a file that cannot be read raises EInOutError.
  static TFileHash Create(const std::string& FileName);
  // Hashes from the stream's position to its end.
  static TFileHash Create(TStream& Stream);
  static TFileHash Create(const TBytes& Data);

  // The first min(size, 32) bytes, zero-filled after them.
  static TFileHash FromBytes(const TBytes& HashBytes);
  // Hexadecimal digits in pairs, high nibble first, either case; decoding stops
  // at the first pair that is not two digits and the rest stays zero. Digits
  // past the 64th are ignored.
  static TFileHash FromString(std::string_view S);

  // 64 lower-case hexadecimal digits in byte order.
  std::string ToString() const;
  TBytes ToBytes() const;

  bool operator==(const TFileHash&) const = default;
};
static_assert(sizeof(TFileHash) == 32);

// The serialised RSA public key of an account.
struct TPublicKey {
  uint8_t Data[200] = {};

  // Keeps the first min(length, 200) bytes, zero-filled after them.
  static TPublicKey Create(const void* AData, uint32_t ALength);
  static TPublicKey Create(const TBytes& Data);

  // All 200 bytes, trailing zeros included.
  TBytes ToBytes() const;

  bool operator==(const TPublicKey&) const = default;
};
static_assert(sizeof(TPublicKey) == 200);

// The random key of a sign-in as ANSI (UTF-8) text. A text keeps its UTF-8
// bytes up to 32, cut at a character boundary.
struct TUserRandomKey {
  uint8_t Data[32] = {};

  static TUserRandomKey Create(std::string_view S);
  // Empty when the first byte is NUL; otherwise all 32 characters, including
  // the NULs after a shorter key.
  std::string ToString() const;

  // The key's text equals `S` exactly.
  bool operator==(std::string_view S) const { return ToString() == S; }
};
static_assert(sizeof(TUserRandomKey) == 32);

// An identity (of a node, a storage, a file, a contract result) as ANSI (UTF-8)
// text. A text keeps its UTF-8 bytes up to 32, cut at a character boundary.
struct TIdentity {
  uint8_t Data[32] = {};

  static TIdentity Create(std::string_view S);
  // The text before the first NUL (all 32 characters when there is none).
  std::string ToString() const;

  bool operator==(const TIdentity&) const = default;
};
static_assert(sizeof(TIdentity) == 32);

// An account or token holding's address as ANSI (UTF-8) text. A text keeps its
// UTF-8 bytes up to 32, cut at a character boundary.
struct TAddress {
  uint8_t Data[32] = {};

  static TAddress Create(std::string_view S);
  // A new address: 32 random identifier characters, filling all 32 bytes.
  static TAddress GenerateNew();
  // The text before the first NUL (all 32 characters when there is none).
  std::string ToString() const;

  bool operator==(const TAddress&) const = default;
};
static_assert(sizeof(TAddress) == 32);

// The raw result bytes of a contract result.
struct TResultData {
  uint8_t Data[64] = {};

  // The 64 bytes as decimal numbers joined by "," ("0,0,...,0").
  std::string ToString() const;
  TBytes ToBytes() const;
};
static_assert(sizeof(TResultData) == 64);

// Up to N UTF-16 code units, zero-filled; a text of N or more units fills the
// field with no terminating zero.
template <size_t N>
struct TString {
  char16_t Data[N] = {};

  // Keeps the first N UTF-16 units of the UTF-8 text `S`.
  static TString Create(std::string_view S) {
    TString result;
    const std::u16string units = Utf8ToUtf16(S);
    std::memcpy(result.Data, units.data(), std::min(units.size(), N) * sizeof(char16_t));
    return result;
  }
  // The UTF-8 text of the units before the first NUL unit (all N when there is none).
  std::string ToString() const {
    const char16_t* end = std::find(Data, Data + N, u'\0');
    return Utf16ToUtf8(std::u16string_view(Data, size_t(end - Data)));
  }
  // Whether the text equals the UTF-16 text `key` when the letters a-z are read
  // as A-Z. Compares in place, for scans; a key holding a NUL never matches.
  bool SameTextAscii(std::u16string_view key) const {
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    if (key.size() > N) return false;
    // A shorter text ends before the key's last unit: rejected without a loop.
    if (!key.empty() && Data[key.size() - 1] == u'\0') return false;
    for (size_t i = 0; i < key.size(); ++i)
      if (key[i] == u'\0' || upper(Data[i]) != upper(key[i])) return false;
    return key.size() == N || Data[key.size()] == u'\0';
  }
};

// Up to N bytes of ANSI (UTF-8) text, zero-filled.
template <size_t N>
struct TAnsiString {
  uint8_t Data[N] = {};

  // Keeps the first N bytes of the encoding of `S`.
  static TAnsiString Create(std::string_view S) {
    TAnsiString result;
    StrToAnsiBuffer(std::string(S), result.Data, N);
    return result;
  }
  // The text of all N bytes without the NULs at its end (inner NULs stay).
  std::string ToString() const { return AnsiBufferToStr(Data, N); }
};

// The widths chain records use.
static_assert(sizeof(TString<8>) == 16 && sizeof(TString<16>) == 32 && sizeof(TString<32>) == 64 &&
              sizeof(TString<40>) == 80 && sizeof(TString<51>) == 102 && sizeof(TString<60>) == 120 &&
              sizeof(TString<61>) == 122 && sizeof(TString<101>) == 202 && sizeof(TString<255>) == 510 &&
              sizeof(TString<301>) == 602 && sizeof(TString<801>) == 1602 && sizeof(TString<1025>) == 2050);
static_assert(sizeof(TAnsiString<6>) == 6 && sizeof(TAnsiString<10>) == 10 && sizeof(TAnsiString<40>) == 40 &&
              sizeof(TAnsiString<100>) == 100 && sizeof(TAnsiString<101>) == 101 &&
              sizeof(TAnsiString<150>) == 150);

// Direction of a transfer as seen from an account.
enum class TDirect : uint8_t { Indefinite = 0, From = 1, To = 2 };
// Kind of a token definition.
enum class TTokenType : uint8_t { Indefinite = 0, Coin = 1, Token = 2 };

// "from", "to", and "indefinite" for 0 and any value above 2.
std::string ToString(TDirect Value);
// "coin", "token", and "indefinite" for 0 and any value above 2.
std::string ToString(TTokenType Value);
