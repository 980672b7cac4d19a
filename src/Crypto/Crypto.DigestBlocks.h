#pragma once
// The compression steps of the message digests, taken from OpenSSL: each adds
// `blocks` whole blocks (64 bytes, 128 for SHA-512) to state words kept in the
// caller's memory, in the machine's byte order. Only the digest routines use
// them.

#include <cstddef>
#include <cstdint>

void MD5Blocks(uint32_t (&state)[4], const uint8_t* data, size_t blocks);
void SHA1Blocks(uint32_t (&state)[5], const uint8_t* data, size_t blocks);
void SHA256Blocks(uint32_t (&state)[8], const uint8_t* data, size_t blocks);
void SHA512Blocks(uint64_t (&state)[8], const uint8_t* data, size_t blocks);
void RipeMD160Blocks(uint32_t (&state)[5], const uint8_t* data, size_t blocks);
