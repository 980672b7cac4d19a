// OpenSSL's EVP interface hides a digest's state, and the digest routines keep
// theirs in the caller's digest record; the low-level interface is the one that
// takes a state from outside. It is kept to this file.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "Crypto.DigestBlocks.h"

#include <openssl/crypto.h>
#include <openssl/md5.h>
#include <openssl/ripemd.h>
#include <openssl/sha.h>

namespace {

// Runs whole blocks through a context seeded with the state words. Starting at
// no buffered bytes, the update hands every block straight to the compression
// step and buffers nothing.
template <typename TWord, size_t N, typename TContext, typename TField, typename TUpdate>
void RunBlocks(TWord (&state)[N], TContext& context, TField* const (&fields)[N], const uint8_t* data,
               size_t size, TUpdate update) {
  for (size_t i = 0; i < N; ++i) *fields[i] = state[i];
  update(&context, data, size);
  for (size_t i = 0; i < N; ++i) state[i] = TWord(*fields[i]);
  OPENSSL_cleanse(&context, sizeof context);
}

}  // namespace

void MD5Blocks(uint32_t (&state)[4], const uint8_t* data, size_t blocks) {
  MD5_CTX context{};
  RunBlocks(state, context, {&context.A, &context.B, &context.C, &context.D}, data, blocks * 64, MD5_Update);
}

void SHA1Blocks(uint32_t (&state)[5], const uint8_t* data, size_t blocks) {
  SHA_CTX context{};
  RunBlocks(state, context, {&context.h0, &context.h1, &context.h2, &context.h3, &context.h4}, data,
            blocks * 64, SHA1_Update);
}

void SHA256Blocks(uint32_t (&state)[8], const uint8_t* data, size_t blocks) {
  SHA256_CTX context{};
  auto* h = context.h;
  RunBlocks(state, context, {h, h + 1, h + 2, h + 3, h + 4, h + 5, h + 6, h + 7}, data, blocks * 64,
            SHA256_Update);
}

void SHA512Blocks(uint64_t (&state)[8], const uint8_t* data, size_t blocks) {
  SHA512_CTX context{};
  auto* h = context.h;
  RunBlocks(state, context, {h, h + 1, h + 2, h + 3, h + 4, h + 5, h + 6, h + 7}, data, blocks * 128,
            SHA512_Update);
}

void RipeMD160Blocks(uint32_t (&state)[5], const uint8_t* data, size_t blocks) {
  RIPEMD160_CTX context{};
  RunBlocks(state, context, {&context.A, &context.B, &context.C, &context.D, &context.E}, data, blocks * 64,
            RIPEMD160_Update);
}
