#pragma once
// RSA key records, key generation, block type 2 padding and the RSA operation.
// The private operation is the plain power d mod n: keys carry no
// Chinese-remainder parameters in their bytes.

#include <cstdint>

#include "Crypto.HugeWord.h"
#include "Lib.Exceptions.h"
#include "Lib.Stream.h"

// Failures of the RSA operations, with their fixed messages.
ZT_DECLARE_EXCEPTION(ERSA, Exception);

enum TRSAEncryptionType { rsaetPKCS1 = 0, rsaetOAEP = 1 };

// The numbers are wiped when the record goes (HugeWord storage always is).
struct TRSAPublicKey {
  int32_t KeySize = 0;  // bits
  HugeWord Modulus;
  HugeWord Exponent;  // e
};

struct TRSAPrivateKey {
  int32_t KeySize = 0;  // bits
  HugeWord Modulus;
  HugeWord Exponent;  // d
  HugeWord PublicExponent;
  HugeWord Prime1;
  HugeWord Prime2;
  HugeWord Phi;
  HugeWord Exponent1;    // d mod (p - 1)
  HugeWord Exponent2;    // d mod (q - 1)
  HugeWord Coefficient;  // never computed
};

// Fills an empty key with a new pair of `bits` bits (a positive multiple of 32).
// The prime candidates come from OpenSSL's CSPRNG; the public exponent is one
// of 3, 5, 7, 11, 17, 257, 65537.
void GenerateRSAKeyPair(int32_t bits, TRSAPrivateKey& key);
// Copies KeySize, Modulus and PublicExponent into an empty public key.
void PublicKeyOfPrivateKey(const TRSAPrivateKey& privateKey, TRSAPublicKey& publicKey);

// Pads the data by `type` and raises it to the key's exponent. Writes exactly
// KeySize/8 bytes, most significant first, and returns that count; nothing is
// written when the output is smaller. rsaetOAEP is refused ("Invalid RSA
// encryption type"), a zero modulus too ("Invalid RSA key").
int32_t RSABlockEncrypt(TRSAEncryptionType type, const TRSAPublicKey& key, const void* data, int32_t dataSize,
                        void* output, int32_t outputSize);
int32_t RSABlockEncrypt(TRSAEncryptionType type, const TRSAPrivateKey& key, const void* data,
                        int32_t dataSize, void* output, int32_t outputSize);
// Raises a KeySize/8-byte block to the key's exponent and removes the padding;
// copies at most outputSize bytes of the message and returns its whole length.
int32_t RSABlockDecrypt(TRSAEncryptionType type, const TRSAPublicKey& key, const void* data, int32_t dataSize,
                        void* output, int32_t outputSize);
int32_t RSABlockDecrypt(TRSAEncryptionType type, const TRSAPrivateKey& key, const void* data,
                        int32_t dataSize, void* output, int32_t outputSize);

// The block of RSABlockEncrypt with rsaetPKCS1, KeySize/8 bytes.
TBytes EncryptWithKey(const TRSAPrivateKey& key, const TBytes& data);
// The message of RSABlockDecrypt with rsaetPKCS1.
TBytes DecryptWithKey(const TRSAPublicKey& key, const TBytes& data);
