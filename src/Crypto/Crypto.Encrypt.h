#pragma once
// File and byte-array forms of the password cipher (see Crypto.Cipher.h): the
// result is exactly as long as the input.

#include <string>
#include <string_view>

#include "Lib.Stream.h"

// Enciphers the file `sourceName` into `destinationName`, which is replaced whole
// only when the transform is complete: on any failure it keeps its old content (or
// stays absent) and no partial file is left. The destination comes first here and
// second in DecryptFile. File errors raise EInOutError or EStreamError. The
// destination is written through `io`.
void EncryptFile(const std::string& destinationName, const std::string& sourceName, std::string_view password,
                 TFileIO& io = TFileIO::Default());
// Deciphers `sourceName` into `destinationName` with the same guarantees; the
// deciphered file is readable by its owner alone (mode 0600).
void DecryptFile(const std::string& sourceName, const std::string& destinationName, std::string_view password,
                 TFileIO& io = TFileIO::Default());

TBytes EncryptBytes(const TBytes& data, std::string_view password);
TBytes DecryptBytes(const TBytes& data, std::string_view password);
