#pragma once
// What the contract tests share: the ledger fixture's chain database, the
// request builders to make and sign requests in one line ("account 7 signs
// RegistrationLight": Execute(As(7, Key(0)).GetRequest...)), and the dispatcher
// run as the producing server runs it, one chain transaction per request.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Crypto.RSA.h"
#include "LedgerFixture.h"
#include "Queries.Core.h"
#include "Smartcontract.Core.h"
#include "Transaction.Core.h"

class TContractFixture : public testing::Test, public TLedgerFixture {
 protected:
  TContractFixture() : Queries(Db), Builder(Db, Queries), Contracts(Db) {}

  // Real key pairs, made once per test program: making one takes a while.
  static const TBytes& Key(int number) {
    static const TBytes keys[] = {NewRSAKey(), NewRSAKey(), NewRSAKey()};
    return keys[number];
  }
  static TBytes PublicKey(int number) { return RSAPublicKeyOf(Key(number)); }

  // The builder, signing as `signerID` with `key` (signer 0: a registration,
  // which carries the key's public key).
  TTransactionCore& As(int64_t signerID, const TBytes& key) {
    Builder.SetPrivateKey(signerID, key);
    return Builder;
  }

  // Runs the request in a chain transaction of its own, committed and written
  // when it passes, rolled back when it raises; the exception passes on.
  void Execute(const TBytes& signedRequest) {
    Db.SetChainsCachedUpdates(true);
    Db.StartTransaction();
    try {
      Contracts.DoTransaction(TRequestSign::FromBytes(signedRequest));
    } catch (...) {
      Db.RollbackTransaction();
      Db.SetChainsCachedUpdates(false);
      throw;
    }
    Db.CommitTransaction();
    Db.ApplyUpdates();
    Db.SetChainsCachedUpdates(false);
  }
  // The message of the failure of Execute; "" when the request was executed.
  std::string ErrorOf(const TBytes& signedRequest) {
    try {
      Execute(signedRequest);
    } catch (const Exception& e) {
      return e.what();
    }
    return "";
  }

  // Registers `email` through the contract with key pair `key`; its account ID.
  int64_t RegisterWithKey(const std::string& email, int key, const std::string& password = "password") {
    Execute(As(0, Key(key)).GetRequestRegistrationLight(0, "urk", email, password, "", 0));
    return Db.AccountChain()->Count() - 1;
  }

  // A request the builders would refuse to make: `request` signed with `key` for
  // account `accountID`, carrying `carriedKey`.
  static TBytes Sign(const TRequest& request, int64_t accountID, const TBytes& key,
                     const TBytes& carriedKey = {}) {
    TRequestSign sign;
    sign.AccountID = accountID;
    sign.Request = request.ToBytes();
    sign.Sign = RSASignData(key, TBlockHash::Create(sign.Request).ToBytes());
    sign.PublicKey = carriedKey;
    return sign.ToBytes();
  }
  static TRequest RequestOf(const TBytes& signedRequest) {
    return TRequest::FromBytes(TRequestSign::FromBytes(signedRequest).Request);
  }
  // Each with a random key of its own, as a client makes them: the dispatcher
  // refuses a request it executed before.
  static TRequest NewRequest(int32_t senderID, const std::string& contract, const std::string& method,
                             const std::string& params) {
    static int made = 0;
    return TRequest{senderID, "urk" + std::to_string(++made), TUnixTime::Now(), contract, method, params};
  }

  TQueriesCore Queries;
  TTransactionCore Builder;
  TContractCore Contracts;
};
