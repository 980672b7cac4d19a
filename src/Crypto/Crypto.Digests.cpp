#include "Crypto.Digests.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>

#include "Lib.Assert.h"

namespace {

[[noreturn]] void RaiseInternal() { throw EHashError(1); }

void Check(int openSSLResult) {
  if (openSSLResult != 1) RaiseInternal();
}

// The digest implementation of `name`, fetched once and kept for the process.
// OpenSSL builds before 3.0.7 keep RIPEMD-160 only in the legacy provider,
// which is then loaded beside the default one.
EVP_MD* FetchDigest(const char* name) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)>> fetched;
  std::lock_guard<std::mutex> hold(lock);
  auto found = fetched.find(name);
  if (found != fetched.end()) return found->second.get();
  EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
  if (!md) {
    static const std::unique_ptr<OSSL_PROVIDER, decltype(&OSSL_PROVIDER_unload)> legacy(
        OSSL_PROVIDER_try_load(nullptr, "legacy", 1), OSSL_PROVIDER_unload);
    if (legacy) md = EVP_MD_fetch(nullptr, name, nullptr);
  }
  if (!md) RaiseInternal();
  fetched.emplace(name, std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)>(md, EVP_MD_free));
  return md;
}

EVP_MAC* FetchHMAC() {
  static const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr),
                                                                     EVP_MAC_free);
  if (!mac) RaiseInternal();
  return mac.get();
}

template <typename TDigest>
TDigest DigestOf(const char* name, const void* buf, int32_t bufSize) {
  Assert(bufSize >= 0);
  TDigest digest{};
  unsigned int size = 0;
  Check(EVP_Digest(buf, size_t(bufSize), digest.Bytes, &size, FetchDigest(name), nullptr));
  return digest;
}

}  // namespace

T128BitDigest MD5OfBuffer(const void* buf, int32_t bufSize) {
  return DigestOf<T128BitDigest>("MD5", buf, bufSize);
}
T160BitDigest SHA1OfBuffer(const void* buf, int32_t bufSize) {
  return DigestOf<T160BitDigest>("SHA1", buf, bufSize);
}
T256BitDigest SHA256OfBuffer(const void* buf, int32_t bufSize) {
  return DigestOf<T256BitDigest>("SHA256", buf, bufSize);
}
T512BitDigest SHA512OfBuffer(const void* buf, int32_t bufSize) {
  return DigestOf<T512BitDigest>("SHA512", buf, bufSize);
}
T160BitDigest SHA1OfBytes(const std::string& bytes) {
  return SHA1OfBuffer(bytes.data(), int32_t(bytes.size()));
}

// --- TDigestHash ---

TDigestHash::TDigestHash(const char* name, int32_t digestSize, int32_t blockSize)
    : AOpenSSLHash(name, digestSize, blockSize), FContext(EVP_MD_CTX_new()) {
  if (!FContext) RaiseInternal();
}

TDigestHash::~TDigestHash() { EVP_MD_CTX_free(FContext); }

void TDigestHash::InitState(void* digest, const void* key, int32_t keySize) {
  Check(EVP_DigestInit_ex2(FContext, FetchDigest(FName), nullptr));
}

void TDigestHash::ProcessBlocks(const void* buf, int32_t bufSize) {
  Check(EVP_DigestUpdate(FContext, buf, size_t(bufSize)));
}

void TDigestHash::ProcessLast(const void* buf, int32_t bufSize, int64_t totalSize) {
  ProcessBlocks(buf, bufSize);
  unsigned int size = 0;
  Check(EVP_DigestFinal_ex(FContext, static_cast<unsigned char*>(FDigest), &size));
}

// --- THMACHash ---

THMACHash::THMACHash(const char* name, int32_t digestSize, int32_t blockSize)
    : AOpenSSLHash(name, digestSize, blockSize), FContext(EVP_MAC_CTX_new(FetchHMAC())) {
  if (!FContext) RaiseInternal();
}

// OpenSSL wipes the key it holds when the context is freed.
THMACHash::~THMACHash() { EVP_MAC_CTX_free(FContext); }

void THMACHash::InitState(void* digest, const void* key, int32_t keySize) {
  Assert(keySize >= 0);
  OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(FName), 0),
                         OSSL_PARAM_construct_end()};
  // An empty key is padded with zeros to the block, so a zero block is the same key.
  const std::vector<uint8_t> zeroBlock(size_t(FBlockSize), 0);
  const bool empty = keySize == 0;
  Check(EVP_MAC_init(FContext, empty ? zeroBlock.data() : static_cast<const uint8_t*>(key),
                     empty ? zeroBlock.size() : size_t(keySize), params));
}

void THMACHash::ProcessBlocks(const void* buf, int32_t bufSize) {
  Check(EVP_MAC_update(FContext, static_cast<const uint8_t*>(buf), size_t(bufSize)));
}

void THMACHash::ProcessLast(const void* buf, int32_t bufSize, int64_t totalSize) {
  ProcessBlocks(buf, bufSize);
  size_t size = 0;
  Check(EVP_MAC_final(FContext, static_cast<uint8_t*>(FDigest), &size, size_t(FDigestSize)));
}
