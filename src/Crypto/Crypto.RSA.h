#pragma once
// The account keys of the platform: 512-bit RSA key pairs in their byte
// formats, signatures of short byte strings and their opening. A signature is
// the private-key operation on the data after PKCS #1 v1.5 block type 2
// padding; opening it gives the signed bytes back, which the caller compares
// with what it expects. Safe to call from several threads at once.

#include "Lib.Stream.h"

// Private-key bytes (174) of a new 512-bit key pair.
TBytes NewRSAKey();
// Public-key bytes (96) of the pair of the private-key bytes; empty for empty input.
TBytes RSAPublicKeyOf(const TBytes& privateKey);
// The 64-byte signature of `data` (at most 53 bytes, else ERSA "RSA message
// too long"); empty when the key bytes are empty.
TBytes RSASignData(const TBytes& privateKey, const TBytes& data);
// The bytes a signature carries; empty when the key bytes are empty. A
// signature of another key fails with ERSA "Invalid RSA message" or gives
// other bytes.
TBytes RSADecodeSign(const TBytes& publicKey, const TBytes& sign);
