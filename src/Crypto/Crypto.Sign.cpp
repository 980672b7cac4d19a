#include "Crypto.Sign.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <limits>

#include "Crypto.Digests.h"
#include "Crypto.Hex.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"

namespace {

struct TBioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
struct TKeyContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};

// Raises `message` with the library's oldest pending error, and leaves no error
// behind to be mistaken for a later call's.
[[noreturn]] void RaiseOpenSSLError(const std::string& message) {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  throw EOpenSSLError(message, code);
}

// A context that opens chunks with `key` and PKCS #1 block-type-1 padding, or null.
std::unique_ptr<EVP_PKEY_CTX, TKeyContextFree> NewRecoverContext(EVP_PKEY* key) {
  std::unique_ptr<EVP_PKEY_CTX, TKeyContextFree> context(EVP_PKEY_CTX_new(key, nullptr));
  if (!context || EVP_PKEY_verify_recover_init(context.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
    return nullptr;
  return context;
}

// `data` opened with `key`, chunk by chunk of the key's size; empty when any
// chunk fails to open.
TBytes OpenChunks(EVP_PKEY* key, const TBytes& data) {
  TBytes result;
  if (data.empty()) return result;
  const auto context = NewRecoverContext(key);
  const auto chunkSize = size_t(EVP_PKEY_get_size(key));
  if (!context || chunkSize == 0) {
    ERR_clear_error();
    return result;
  }
  TBytes opened(chunkSize);
  for (size_t start = 0; start < data.size(); start += chunkSize) {
    size_t openedLength = opened.size();
    if (EVP_PKEY_verify_recover(context.get(), opened.data(), &openedLength, data.data() + start,
                                std::min(chunkSize, data.size() - start)) != 1) {
      // A chunk that does not open makes the whole signature worthless.
      ERR_clear_error();
      return {};
    }
    result.insert(result.end(), opened.begin(), opened.begin() + std::ptrdiff_t(openedLength));
  }
  return result;
}

}  // namespace

void TPemPublicKeyFree::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

std::string SHA1HexDigest(const TBytes& data) {
  const T160BitDigest digest = SHA1OfBuffer(data.data(), int32_t(data.size()));
  return BytesToHex(digest.Bytes, sizeof digest.Bytes);
}

TPemPublicKey ReadPublicKey(const TBytes& pem) {
  // BIO_new_mem_buf takes an int length; a longer text cannot be a key anyway.
  if (pem.size() > size_t(std::numeric_limits<int>::max())) throw EOpenSSLError("unable read public key", 0);
  const std::unique_ptr<BIO, TBioFree> bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
  if (!bio) RaiseOpenSSLError("unable read public key");
  TPemPublicKey key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!key || !EVP_PKEY_is_a(key.get(), "RSA")) RaiseOpenSSLError("unable read public key");
  return key;
}

TBytes RSAPublicDecrypt(const TBytes& data, const TBytes& pem) {
  const TPemPublicKey key = ReadPublicKey(pem);
  return OpenChunks(key.get(), data);
}

void CheckSign(const TBytes& data, const TBytes& sign, const TBytes& pem) {
  const TPemPublicKey key = ReadPublicKey(pem);
  // A signature has one byte form: exactly one block of the key's size. The
  // same number with its leading zero bytes dropped, or the text signed in
  // chunks, would open too and pass for another command.
  const bool oneBlock = sign.size() == size_t(EVP_PKEY_get_size(key.get()));
  const TBytes opened = oneBlock ? OpenChunks(key.get(), sign) : TBytes();
  const std::string digest = SHA1HexDigest(data);
  if (!std::equal(opened.begin(), opened.end(), digest.begin(), digest.end())) RaiseError("invalid sign");
}

void VerifySignature(const TBytes& data, const TBytes& sign, const std::string& keyFileName) {
  CheckSign(data, sign, ReadFileBytes(keyFileName));
}
