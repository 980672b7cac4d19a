#pragma once
// What the request builder tests share: the scripted ledger history, a fourth
// account Dave registered with a real RSA key, a builder that signs for Dave,
// and the decoding of what it built.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Crypto.RSA.h"
#include "LedgerFixture.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"

class TBuilderFixture : public testing::Test, public TLedgerFixture {
 protected:
  TBuilderFixture() {
    BuildHistory();
    Dave = Register("dave@example.com", "dave-password", "", AsText(RSAPublicKeyOf(DaveKey())));
    Queries = std::make_unique<TQueriesCore>(Db);
    Core = std::make_unique<TTransactionCore>(Db, *Queries);
    Core->SetPrivateKey(Dave, DaveKey());
  }

  // Keys are made once per test program: making one takes a while.
  static const TBytes& DaveKey() {
    static const TBytes key = NewRSAKey();
    return key;
  }
  static const TBytes& OtherKey() {
    static const TBytes key = NewRSAKey();
    return key;
  }
  static std::string AsText(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

  static TRequest RequestOf(const TBytes& signedBytes) {
    return TRequest::FromBytes(TRequestSign::FromBytes(signedBytes).Request);
  }
  static std::string ParamsOf(const TBytes& signedBytes) { return RequestOf(signedBytes).Params; }
  // The request must be signed by `key`'s account and made just now.
  static void ExpectSignedBy(const TBytes& signedBytes, const TBytes& key) {
    const TRequestSign sign = TRequestSign::FromBytes(signedBytes);
    EXPECT_TRUE(sign.Verify(RSAPublicKeyOf(key)));
    EXPECT_LE(std::llabs(TRequest::FromBytes(sign.Request).TimeEvent.Data - TUnixTime::Now().Data), 2);
  }

  // One call of a builder and the text of the check it must fail, or "" when it
  // must build a request that Dave's key signed.
  struct TCheckCase {
    std::string Name;
    std::function<TBytes()> Call;
    std::string Error;
  };
  static void ExpectChecks(const std::vector<TCheckCase>& cases) {
    for (const TCheckCase& c : cases) {
      SCOPED_TRACE(c.Name);
      if (c.Error.empty()) {
        TBytes request;
        EXPECT_NO_THROW(request = c.Call());
        if (!request.empty()) ExpectSignedBy(request, DaveKey());
      } else {
        EXPECT_EQ(MessageOf(c.Call), c.Error);
      }
    }
  }

  int64_t Dave = 0;
  std::unique_ptr<TQueriesCore> Queries;
  std::unique_ptr<TTransactionCore> Core;
};
