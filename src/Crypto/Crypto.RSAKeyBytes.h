#pragma once
// The byte formats of RSA keys, shared with every peer. All integers are
// little-endian. A number is a component block: its word count n, its
// allocated word count (equal to n), then the n words; zero is the single byte 0.
// Private-key bytes: KeySize (4), then Modulus, d and e, each a 4-byte block
// length and the block, then PositionChecksum16 of everything before it (2).
// Public-key bytes: KeySize (4), then Modulus and e as above, no checksum.
// A 512-bit key gives 174 private-key bytes and 96 public-key bytes.

#include <cstdint>

#include "Crypto.RSACore.h"
#include "Lib.Stream.h"

TBytes PrivateKeyToBytes(const TRSAPrivateKey& key);
TBytes PublicKeyToBytes(const TRSAPublicKey& key);
// Read into an empty key. Input shorter than 16 bytes leaves the key empty.
// The private form raises Exception "Invalid key size" when KeySize is not 512
// and ignores the checksum and anything after the third block; the public form
// accepts any KeySize. Lengths or word counts that run past their bytes raise
// ERSA "Invalid RSA key".
void BytesToPrivateKey(const TBytes& bytes, TRSAPrivateKey& key);
void BytesToPublicKey(const TBytes& bytes, TRSAPublicKey& key);

// 16-bit position-weighted sum of the bytes; the bytes at positions 0, 64,
// 128, ... only close a group and are not counted.
uint16_t PositionChecksum16(const TBytes& bytes);
