#pragma once
// The key of an outside service that signs web API commands.

#include <string>

struct evp_pkey_st;

// An RSA key pair of the test: its public key as a PEM file, and signatures in
// the node's scheme (the SHA-1 hex digest text, PKCS #1 type-1 padded).
class TTestSigner {
 public:
  TTestSigner();
  ~TTestSigner();
  TTestSigner(const TTestSigner&) = delete;
  TTestSigner& operator=(const TTestSigner&) = delete;

  void WritePublicKey(const std::string& fileName) const;
  std::string Sign(const std::string& text) const;

 private:
  evp_pkey_st* FKey;
};
