/*
 * Checks the account requests that Core builds, by parsing the signed bytes back into signature,
 * request and payload. Registration and key change stand apart because a second key takes part in
 * them; the remaining requests are signed with Dave's key and share one table.
 */
#include "BuilderFixture.h"
#include "Transaction.Types.Storage.h"
#include "Transaction.Types.h"

namespace {

class TAccountBuildersTest : public TBuilderFixture {};

}  // namespace

TEST_F(TAccountBuildersTest, RegistrationCarriesTheNewKeyAndTwoFreshAddresses) {
  // A new user has no account number yet, so the key is stored under account 0, which is also the
  // sender of the request.
  Core->SetPrivateKey(0, OtherKey());
  const TBytes bytes = Core->GetRequestRegistrationLight(0, "urk", "eve@example.com", "pw", "phrase", 1);
  ExpectSignedBy(bytes, OtherKey());
  EXPECT_EQ(TRequestSign::FromBytes(bytes).PublicKey, RSAPublicKeyOf(OtherKey()));
  const TRequest request = RequestOf(bytes);
  EXPECT_EQ(request.SenderID, 0);
  EXPECT_EQ(request.UserRandomKey, "urk");
  EXPECT_EQ(request.Contract + "." + request.Method, "Accounts.RegistrationLight");
  const TDataRegistrationLight payload = TDataRegistrationLight::Parse(request.Params);
  EXPECT_EQ(payload.Email, "eve@example.com");
  EXPECT_EQ(payload.Password, "pw");
  EXPECT_EQ(payload.PassPhrase, "phrase");
  EXPECT_EQ(payload.ReferID, 1);
  // Core makes up the two addresses itself, so the test can check just their length and that they
  // differ.
  EXPECT_EQ(payload.TokenAddress1.ToString().size(), 32u);
  EXPECT_NE(payload.TokenAddress1, payload.TokenAddress2);
}

TEST_F(TAccountBuildersTest, KeyChangeIsSignedWithTheOldKeyAndCarriesTheNewOne) {
  const TBytes bytes = Core->GetRequestSetAccountKey(int32_t(Dave), OtherKey());
  const TRequestSign sign = TRequestSign::FromBytes(bytes);
  // The signature has to match Dave's present key, although the PublicKey field beside it already
  // holds the new one.
  EXPECT_TRUE(sign.Verify(RSAPublicKeyOf(DaveKey())));
  EXPECT_EQ(sign.PublicKey, RSAPublicKeyOf(OtherKey()));
  const TRequest request = RequestOf(bytes);
  EXPECT_EQ(request.UserRandomKey, "");
  EXPECT_EQ(request.Contract + "." + request.Method, "Accounts.SetKey");
  EXPECT_EQ(TDataSetKey::Parse(request.Params).AccountID, Dave);
}

TEST_F(TAccountBuildersTest, FillsTheOtherAccountRequests) {
  // Dave is account 4, and \x01 separates the fields. The email given to SignInto does not appear
  // in the parameters. The literal before "DaveAddress" is split because "D" and "a" are hex
  // digits and would be read as part of the escape.
  struct {
    TBytes Bytes;
    std::string Key, Method, Params;
  } const cases[] = {
      {Core->GetRequestSignInto(int32_t(Dave), "urk", "unused@example.com", "pw"), "urk", "Accounts.SignInto",
       "4\x01pw"},
      {Core->GetRequestSetAccountAddress(int32_t(Dave), "DaveAddress"), "", "Accounts.SetAddress",
       "4\x01"
       "DaveAddress"},
      {Core->GetRequestUpdate(int32_t(Dave), "node", "https://x/y"), "*", "Update.SetUpdate",
       "node\x01https://x/y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Method);
    ExpectSignedBy(c.Bytes, DaveKey());
    const TRequest request = RequestOf(c.Bytes);
    EXPECT_EQ(request.SenderID, Dave);
    EXPECT_EQ(request.UserRandomKey, c.Key);
    EXPECT_EQ(request.Contract + "." + request.Method, c.Method);
    EXPECT_EQ(request.Params, c.Params);
  }
}
