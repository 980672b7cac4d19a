#pragma once
// OpenSSL's big numbers, the reference the huge-number tests compare against.

#include <openssl/bn.h>

#include <memory>

using TBN = std::unique_ptr<BIGNUM, decltype(&BN_free)>;
using TBNCtx = std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)>;

inline TBN NewBN() { return TBN(BN_new(), BN_free); }
