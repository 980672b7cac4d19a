/*
 * Computes simple checksums over raw buffers and wraps each one in a hash class that takes its
 * data in pieces. AChecksumHash writes the start value into the digest memory; for each piece it
 * loads that value, passes it through the subclass's Fold and stores it back. The digest memory
 * therefore holds the checksum of the data so far after every piece.
 */
#include "Crypto.Checksums.h"

#include <array>
#include <cstring>

#include <zlib.h>

namespace {

const uint8_t* Bytes(const void* buf) { return static_cast<const uint8_t*>(buf); }

// Entry i is the register after byte i has passed through eight shift steps. For i = 1 seven
// shifts give 0x8000, and the eighth drops that bit and XORs in the polynomial, so the entry is
// 0x1021. Bits pushed above bit 15 stay in c until the final cast cuts them off.
constexpr std::array<uint16_t, 256> MakeCRC16Table() {
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i << 8;
    for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
    table[i] = uint16_t(c);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kCRC16Table = MakeCRC16Table();

}  // namespace

uint32_t Checksum32OfBuffer(const void* buf, int32_t bufSize) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < bufSize; ++i) sum += Bytes(buf)[i];
  return sum;
}

uint32_t XOR32OfBuffer(const void* buf, int32_t bufSize) {
  uint32_t x = 0;
  // The lane depends on the index within this buffer: 01 02 03 04 05 gives 0x04030201 ^ 0x05 =
  // 0x04030204.
  for (int32_t i = 0; i < bufSize; ++i) x ^= uint32_t(Bytes(buf)[i]) << (8 * (i % 4));
  return x;
}

uint16_t XOR16OfBuffer(const void* buf, int32_t bufSize) {
  const uint32_t x = XOR32OfBuffer(buf, bufSize);
  return uint16_t(x ^ (x >> 16));
}

uint8_t XOR8OfBuffer(const void* buf, int32_t bufSize) {
  const uint32_t x = XOR32OfBuffer(buf, bufSize);
  return uint8_t(x ^ (x >> 8) ^ (x >> 16) ^ (x >> 24));
}

void CRC16Start(uint16_t& crc) { crc = 0xFFFF; }

uint16_t CRC16Update(uint16_t crc, const void* buf, int32_t bufSize) {
  // The register has 16 bits, so its high byte XORed with a data byte stays below 256 and within
  // the table.
  for (int32_t i = 0; i < bufSize; ++i) crc = uint16_t((crc << 8) ^ kCRC16Table[(crc >> 8) ^ Bytes(buf)[i]]);
  return crc;
}

void CRC32Start(uint32_t& crc) { crc = 0xFFFFFFFF; }

// zlib keeps the complemented register between calls and complements its
// result, so the register without the final XOR is the complement of zlib's value.
uint32_t CRC32Update(uint32_t crc, const void* buf, int32_t bufSize) {
  // A negative size would become a huge uInt, and zlib answers a null buffer with its own start
  // value, which would lose the running one.
  if (bufSize <= 0) return crc;
  return ~uint32_t(crc32(~crc, Bytes(buf), uInt(bufSize)));
}

void Adler32Start(uint32_t& adler) { adler = 1; }

uint32_t Adler32Update(uint32_t adler, const void* buf, int32_t bufSize) {
  if (bufSize <= 0) return adler;
  return uint32_t(adler32(adler, Bytes(buf), uInt(bufSize)));
}

void ELFStart(uint32_t& hash) { hash = 0; }

uint32_t ELFUpdate(uint32_t hash, const void* buf, int32_t bufSize) {
  for (int32_t i = 0; i < bufSize; ++i) {
    hash = (hash << 4) + Bytes(buf)[i];
    // The top four bits are folded into bits 4 to 7 and then cleared. The hash thus stays below
    // 2^28, and the next shift by four loses nothing.
    const uint32_t g = hash & 0xF0000000u;
    if (g != 0) hash ^= g >> 24;
    hash &= ~g;
  }
  return hash;
}

void AChecksumHash::InitState(void* digest, const void* key, int32_t keySize) {
  // Copies the low bytes of the start value on a little-endian machine, as ProcessBlocks expects.
  // The key plays no part in a checksum.
  std::memcpy(digest, &FStart, size_t(FDigestSize));
}

void AChecksumHash::ProcessBlocks(const void* buf, int32_t bufSize) {
  // The value sits in the low bytes, which come first on a little-endian machine.
  uint32_t value = 0;
  std::memcpy(&value, FDigest, size_t(FDigestSize));
  value = Fold(value, buf, bufSize);
  // Storing only the digest's width cuts off higher bits that Fold may have set.
  std::memcpy(FDigest, &value, size_t(FDigestSize));
}

TChecksum32Hash::TChecksum32Hash() : AChecksumHash(4, 0) {}
uint32_t TChecksum32Hash::Fold(uint32_t value, const void* buf, int32_t bufSize) const {
  return value + Checksum32OfBuffer(buf, bufSize);
}

TXOR8Hash::TXOR8Hash() : AChecksumHash(1, 0) {}
uint32_t TXOR8Hash::Fold(uint32_t value, const void* buf, int32_t bufSize) const {
  return value ^ XOR8OfBuffer(buf, bufSize);
}

TXOR16Hash::TXOR16Hash() : AChecksumHash(2, 0) {}
uint32_t TXOR16Hash::Fold(uint32_t value, const void* buf, int32_t bufSize) const {
  return value ^ XOR16OfBuffer(buf, bufSize);
}

TXOR32Hash::TXOR32Hash() : AChecksumHash(4, 0) {}
uint32_t TXOR32Hash::Fold(uint32_t value, const void* buf, int32_t bufSize) const {
  return value ^ XOR32OfBuffer(buf, bufSize);
}

TCRC16Hash::TCRC16Hash() : AChecksumHash(2, 0xFFFF) {}
uint32_t TCRC16Hash::Fold(uint32_t value, const void* buf, int32_t bufSize) const {
  return CRC16Update(uint16_t(value), buf, bufSize);
}

// Must equal the value set by CRC32Start, because Fold continues from it with CRC32Update.
TCRC32Hash::TCRC32Hash() : AChecksumHash(4, 0xFFFFFFFF) {}
uint32_t TCRC32Hash::Fold(uint32_t value, const void* buf, int32_t bufSize) const {
  return CRC32Update(value, buf, bufSize);
}

TAdler32Hash::TAdler32Hash() : AChecksumHash(4, 1) {}
uint32_t TAdler32Hash::Fold(uint32_t value, const void* buf, int32_t bufSize) const {
  return Adler32Update(value, buf, bufSize);
}

TELFHash::TELFHash() : AChecksumHash(4, 0) {}
uint32_t TELFHash::Fold(uint32_t value, const void* buf, int32_t bufSize) const {
  return ELFUpdate(value, buf, bufSize);
}
