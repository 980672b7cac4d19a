/*
 * Checks that signatures verified ahead for a whole batch agree with what the dispatcher later
 * decides. A batch is decoded and checked against the keys on the chains when it is built, and
 * each request keeps its outcome at its own index. The dispatcher then runs single prepared
 * requests, and a key changed in between must override the earlier outcome.
 */
#include "Smartcontract.Prepared.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChainTestSupport.h"
#include "ContractFixture.h"

namespace {

class PreparedBatch : public TContractFixture {
 protected:
  // The signer is registered with key 0, so only signatures made with Key(0) hold until a test
  // changes the key.
  PreparedBatch() { Signer = RegisterWithKey("signer@example.com", 0); }

  // Runs a prepared request as the producing server does.
  std::string ErrorOfPrepared(const TPreparedRequest& prepared) {
    // Cached updates are switched on before the transaction starts and applied only after its
    // commit. A refusal rolls back instead, and both ways end with the cache switched off for the
    // test's own reads.
    Db.SetChainsCachedUpdates(true);
    Db.StartTransaction();
    std::string error;
    try {
      Contracts.DoTransaction(prepared);
      Db.CommitTransaction();
      Db.ApplyUpdates();
    } catch (const Exception& e) {
      Db.RollbackTransaction();
      error = e.what();
    }
    Db.SetChainsCachedUpdates(false);
    return error;
  }
  static std::string KeyText(int number) {
    // The key's raw bytes as a string, not a hex text.
    const TBytes key = PublicKey(number);
    return std::string(key.begin(), key.end());
  }

  int64_t Signer = 0;
};

TEST_F(PreparedBatch, ChecksEverySignatureWithTheSignersKeyInTheBatchsOrder) {
  TBytes cut = Sign(NewRequest(int32_t(Signer), "Notes", "Any", ""), Signer, Key(0));
  cut.resize(cut.size() - 3);
  TRequestSign undecodable;
  undecodable.AccountID = Signer;
  undecodable.Request = {'x'};
  // Decoded, Checked and Valid are separate: account 99 decodes but has no key to check against,
  // so it is neither checked nor valid. Account 0 is checked against the key sent along with the
  // registration.
  const struct {
    std::string Name;
    TBytes Bytes;
    bool Decoded, Checked, Valid;
  } cases[] = {
      {"own key", Sign(NewRequest(int32_t(Signer), "Notes", "Any", ""), Signer, Key(0)), true, true, true},
      {"forged with another key", Sign(NewRequest(int32_t(Signer), "Notes", "Any", ""), Signer, Key(1)), true,
       true, false},
      {"registration with its key", Sign(NewRequest(0, "Accounts", "Any", ""), 0, Key(2), PublicKey(2)), true,
       true, true},
      {"registration with another key", Sign(NewRequest(0, "Accounts", "Any", ""), 0, Key(2), PublicKey(1)),
       true, true, false},
      {"account outside the chains", Sign(NewRequest(99, "Notes", "Any", ""), 99, Key(0)), true, false,
       false},
      {"cut short", cut, false, false, false},
      {"request bytes that do not decode", undecodable.ToBytes(), false, false, false},
      {"too short for an account", {1, 2, 3}, false, false, false},
  };
  // Long enough for the worker threads to share it.
  std::vector<TBytes> batch;
  for (int round = 0; round < 8; ++round)
    for (const auto& c : cases) batch.push_back(c.Bytes);
  TPreparedBatch prepared(batch, Db);
  ASSERT_EQ(prepared.Size(), batch.size());
  for (size_t i = 0; i < batch.size(); ++i) {
    // The batch repeats the 8 cases 8 times, so index 10 must hold case 2, "registration with its
    // key". A result stored at another request's index would show up here.
    const auto& c = cases[i % std::size(cases)];
    SCOPED_TRACE(c.Name + " at " + std::to_string(i));
    const TPreparedRequest& request = prepared.At(i);
    EXPECT_EQ(request.Failure == nullptr, c.Decoded);
    EXPECT_EQ(request.CheckedKey.has_value(), c.Checked);
    EXPECT_EQ(request.SignatureValid, c.Valid);
    // What follows is derived from the decoded request, so a failed one has nothing to compare.
    if (!c.Decoded) continue;
    EXPECT_EQ(request.RequestSign.ToBytes(), c.Bytes);
    EXPECT_EQ(request.Digest, TExecutedRequests::DigestOf(request.RequestSign.Request));
    EXPECT_EQ(request.CallText, ContractCallText(RequestOf(c.Bytes)));
  }
}

// What the dispatcher makes of a prepared request is what it makes of its
// bytes: a forgery is refused, and a request whose signer took another key
// after the batch was prepared is checked against the new key.
TEST_F(PreparedBatch, TheDispatcherChecksAgainWhenTheKeyChangedSince) {
  const TBytes oldKey = Sign(NewRequest(int32_t(Signer), "Notes", "Nothing", ""), Signer, Key(0));
  const TBytes newKey = Sign(NewRequest(int32_t(Signer), "Notes", "Nothing", ""), Signer, Key(1));
  const TBytes forged = Sign(NewRequest(int32_t(Signer), "Notes", "Nothing", ""), Signer, Key(2));
  const std::vector<TBytes> batch{oldKey, newKey, forged, {1, 2, 3}};
  TPreparedBatch prepared(batch, Db);
  // Refused before the key change too, so its refusal below does not depend on the change.
  EXPECT_EQ(ErrorOfPrepared(prepared.At(2)), "invalid signature");
  ASSERT_TRUE(prepared.At(0).SignatureValid);
  ASSERT_FALSE(prepared.At(1).SignatureValid);
  // Turns both outcomes around: the prepared request marked valid is now signed with an old key,
  // and the one marked invalid with the current key.
  ChangeKey(Signer, KeyText(1));
  // "unknown call Nothing" is the good outcome for request 1: the signature was accepted and the
  // contract itself refused the method. Request 3 must fail with the same text as decoding its
  // bytes directly.
  const struct {
    size_t Index;
    std::string Error;
  } cases[] = {
      {0, "invalid signature"},
      {1, "unknown call Nothing"},
      {2, "invalid signature"},
      {3, MessageOf([] {
         TRequestSign::FromBytes({1, 2, 3});
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    EXPECT_EQ(ErrorOfPrepared(prepared.At(c.Index)), c.Error);
  }
}

}  // namespace
