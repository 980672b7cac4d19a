/*
 * Makes a 1024-bit RSA key for one test object with OpenSSL, writes its public half as PEM and
 * returns signatures as Base64 text.
 */
#include "TestSigner.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>

#include "Crypto.Base64.h"
#include "Crypto.Sign.h"

TTestSigner::TTestSigner() : FKey(EVP_RSA_gen(1024)) {}

TTestSigner::~TTestSigner() { EVP_PKEY_free(FKey); }

void TTestSigner::WritePublicKey(const std::string& fileName) const {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(bio, FKey);
  char* data = nullptr;
  // `data` points into the BIO's own memory, so the file must be written before BIO_free.
  const long size = BIO_get_mem_data(bio, &data);
  std::ofstream(fileName, std::ios::binary).write(data, size);
  BIO_free(bio);
}

std::string TTestSigner::Sign(const std::string& text) const {
  const std::string digest = SHA1HexDigest(TBytes(text.begin(), text.end()));
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(FKey, nullptr);
  EVP_PKEY_sign_init(ctx);
  // No digest is set on the context, so the 40 hex characters are padded as they are, without a
  // DigestInfo prefix.
  EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
  size_t size = 0;
  // With no output buffer this call only reports the size to allocate, 128 bytes for this key.
  EVP_PKEY_sign(ctx, nullptr, &size, reinterpret_cast<const uint8_t*>(digest.data()), digest.size());
  TBytes sign(size);
  EVP_PKEY_sign(ctx, sign.data(), &size, reinterpret_cast<const uint8_t*>(digest.data()), digest.size());
  EVP_PKEY_CTX_free(ctx);
  sign.resize(size);
  return EncodeBase64(sign, false);
}
