#pragma once
// The password-keyed symmetric cipher. A password gives a 32-byte key; the data is
// cut into blocks of the key's length from offset 0 and each block is transformed
// on its own, depending on the key and on its offset. The enciphered data is
// exactly as long as the plain data: no header, padding, salt or check value, so
// a wrong password is not detected (deciphering just gives other bytes).
// Nothing is shared between calls: every operation may run on any thread.

#include <string_view>

#include "Lib.Stream.h"

// Length of the key that DeriveCipherKey gives.
constexpr size_t kCipherKeySize = 32;

// The key of `password` (UTF-8): HMAC-SHA-256 of the password keyed with the
// lower-case hexadecimal text of its SHA-256 digest.
TBytes DeriveCipherKey(std::string_view password);

// The n × n key table of a key of n bytes, row after row. `key` must not be empty.
TBytes BuildKeyTable(const TBytes& key);

// Enciphers (deciphers) the whole of `source`, whatever its position, into
// `destination` from its start; `destination` must not be `source`. A longer
// destination keeps its bytes beyond the source's length. `key` must not be
// empty. Stream errors pass unchanged, also a source that delivers fewer bytes
// than its size.
void EncryptStreamWithKey(const TBytes& key, TStream& source, TStream& destination);
void DecryptStreamWithKey(const TBytes& key, TStream& source, TStream& destination);

// The same with the key of `password`.
void EncryptStream(std::string_view password, TStream& source, TStream& destination);
void DecryptStream(std::string_view password, TStream& source, TStream& destination);
