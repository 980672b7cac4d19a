#pragma once
// Checksums of the hash family: byte sum, XOR-8/16/32, CRC-16 (CRC-16/IBM-3740:
// polynomial 0x1021, start 0xFFFF, no reflection, no final XOR), CRC-32 without
// its final XOR (CRC-32/JAMCRC), Adler-32 (RFC 1950) and the ELF hash. The
// running forms start with Start, then take any number of Update calls.

#include <cstdint>

#include "Crypto.Hash.h"

uint32_t Checksum32OfBuffer(const void* buf, int32_t bufSize);  // byte sum mod 2^32
// XOR of the bytes shifted by 0, 8, 16, 24 bits, cycling from the buffer's first byte.
uint32_t XOR32OfBuffer(const void* buf, int32_t bufSize);
uint16_t XOR16OfBuffer(const void* buf, int32_t bufSize);  // the halves of XOR-32 folded
uint8_t XOR8OfBuffer(const void* buf, int32_t bufSize);    // the XOR of all bytes

void CRC16Start(uint16_t& crc);
uint16_t CRC16Update(uint16_t crc, const void* buf, int32_t bufSize);
void CRC32Start(uint32_t& crc);
uint32_t CRC32Update(uint32_t crc, const void* buf, int32_t bufSize);
void Adler32Start(uint32_t& adler);
uint32_t Adler32Update(uint32_t adler, const void* buf, int32_t bufSize);
void ELFStart(uint32_t& hash);
uint32_t ELFUpdate(uint32_t hash, const void* buf, int32_t bufSize);

// A checksum class: the digest memory holds the running value (1, 2 or 4
// bytes, machine byte order) and each added piece is folded into it.
class AChecksumHash : public AHash {
 public:
  int32_t DigestSize() const override { return FDigestSize; }

 protected:
  AChecksumHash(int32_t digestSize, uint32_t start) : FDigestSize(digestSize), FStart(start) {}
  virtual uint32_t Fold(uint32_t value, const void* buf, int32_t bufSize) const = 0;
  void InitState(void* digest, const void* key, int32_t keySize) override;
  void ProcessBlocks(const void* buf, int32_t bufSize) override;

 private:
  int32_t FDigestSize;
  uint32_t FStart;
};

#define ZT_DECLARE_CHECKSUM_HASH(Name)                                              \
  class Name : public AChecksumHash {                                               \
   public:                                                                          \
    Name();                                                                         \
                                                                                    \
   protected:                                                                       \
    uint32_t Fold(uint32_t value, const void* buf, int32_t bufSize) const override; \
  }

ZT_DECLARE_CHECKSUM_HASH(TChecksum32Hash);
ZT_DECLARE_CHECKSUM_HASH(TXOR8Hash);
ZT_DECLARE_CHECKSUM_HASH(TXOR16Hash);
ZT_DECLARE_CHECKSUM_HASH(TXOR32Hash);
ZT_DECLARE_CHECKSUM_HASH(TCRC16Hash);
ZT_DECLARE_CHECKSUM_HASH(TCRC32Hash);
ZT_DECLARE_CHECKSUM_HASH(TAdler32Hash);
ZT_DECLARE_CHECKSUM_HASH(TELFHash);
