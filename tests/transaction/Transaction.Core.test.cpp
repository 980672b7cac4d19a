#include "Transaction.Core.h"

#include "BuilderFixture.h"
#include "Transaction.Types.h"

namespace {

constexpr char kKeyMismatch[] = "Invalid private key\n\nAccount was imported to another device";

class TTransactionCoreTest : public TBuilderFixture {};

}  // namespace

TEST_F(TTransactionCoreTest, SignsWithTheRegisteredKeyOnly) {
  const TBytes request = Core->GetRequestUpdate(int32_t(Dave), "node", "path");
  ExpectSignedBy(request, DaveKey());
  const TRequestSign sign = TRequestSign::FromBytes(request);
  EXPECT_EQ(sign.AccountID, Dave);
  EXPECT_TRUE(sign.PublicKey.empty());  // the chain knows the signer's key
  EXPECT_FALSE(sign.Verify(RSAPublicKeyOf(OtherKey())));

  // Another key for Dave, or Dave's key for Alice, is refused at once and at
  // every later signature, and the request is never built.
  EXPECT_EQ(MessageOf([&] { Core->SetPrivateKey(Dave, OtherKey()); }), kKeyMismatch);
  EXPECT_EQ(MessageOf([&] { Core->GetRequestUpdate(int32_t(Dave), "node", "path"); }), kKeyMismatch);
  EXPECT_EQ(MessageOf([&] { Core->SetPrivateKey(History.Alice, DaveKey()); }), kKeyMismatch);
  // An ID past 32 bits is not Dave, whose ID it holds in its low bits.
  EXPECT_NE(MessageOf([&] { Core->SetPrivateKey(Dave + (int64_t(1) << 32), DaveKey()); }), "no exception");
}

TEST_F(TTransactionCoreTest, BytesThatAreNoKeyLeaveTheSignerAsItWas) {
  EXPECT_NE(MessageOf([&] { Core->SetPrivateKey(History.Alice, TBytes{1, 2, 3}); }), "no exception");
  const TBytes request = Core->GetRequestUpdate(int32_t(Dave), "node", "path");
  EXPECT_EQ(TRequestSign::FromBytes(request).AccountID, Dave);
  ExpectSignedBy(request, DaveKey());
}

TEST_F(TTransactionCoreTest, StopsSigningWhenTheChainRegistersAnotherKey) {
  ChangeKey(Dave, AsText(RSAPublicKeyOf(OtherKey())));
  EXPECT_EQ(MessageOf([&] { Core->GetRequestUpdate(int32_t(Dave), "node", "path"); }), kKeyMismatch);
}

TEST_F(TTransactionCoreTest, SignerZeroCarriesItsPublicKey) {
  Core->SetPrivateKey(0, OtherKey());
  const TBytes request = Core->GetRequestUpdate(0, "node", "path");
  const TRequestSign sign = TRequestSign::FromBytes(request);
  EXPECT_EQ(sign.AccountID, 0);
  EXPECT_EQ(sign.PublicKey, RSAPublicKeyOf(OtherKey()));
  ExpectSignedBy(request, OtherKey());
}

TEST_F(TTransactionCoreTest, RefusesToSignWithoutAKey) {
  Core->SetPrivateKey(0, {});
  EXPECT_EQ(MessageOf([&] { Core->GetRequestUpdate(int32_t(Dave), "node", "path"); }),
            "Private key not found");
  // The unsigned twin needs none.
  const TRequest request = TRequest::FromBytes(Core->GetRequestTransferTokenWithoutSign(
      int32_t(History.Alice), "urk", "ABC", "", "", int32_t(History.Alice), int32_t(Dave), 1));
  EXPECT_EQ(request.Method, "Transfer");
}

TEST_F(TTransactionCoreTest, TransferChecksInOrder) {
  const int64_t coin = CreateToken(History.Bob, "CNC", "Coin", 0, 0, 0);
  const int64_t bobCoin = NewHolding(History.Bob, coin, "BobCoinHolding");
  const int32_t alice = int32_t(History.Alice), bob = int32_t(History.Bob), carol = int32_t(History.Carol);
  const int32_t dave = int32_t(Dave);
  struct {
    int32_t AccountID;
    std::string Symbol, FromAddress, ToAddress;
    int32_t FromClientID, ToClientID;
    long double Amount;
    std::string Error;  // empty when the request is built
    int64_t FromTokenID = 0, ToTokenID = 0;
  } const cases[] = {
      {0, "XYZ", "", "", alice, bob, 1, "unknown account"},
      {alice, "ABC", "Nowhere", "", alice, bob, 1, "unknown address"},
      {alice, "XYZ", "", "", alice, bob, 1, "unknown token"},
      {carol, "B0B", "", "", carol, bob, 1, "unknown token"},
      {alice, "ABC", "", "Nowhere", alice, bob, 1, "unknown address"},
      {alice, "ABC", "", "BobB0bHolding", alice, bob, 1, "different tokens"},
      {alice, "ABC", "", "AliceAbcHolding", alice, 0, 1, "transfer yourself"},
      {alice, "", "BobAbcHolding", "", alice, carol, 1, "foreign token"},
      {alice, "ABC", "", "", alice, bob, 0.004L, "amount is less than the allowable"},
      {alice, "ABC", "", "", alice, bob, 0, "amount is less than the allowable"},
      // A receiver without a holding: the contract makes one.
      {alice, "ABC", "", "", alice, dave, 2.5L, "", History.AliceAbc, 0},
      // The holding at the address names the token; the symbol is ignored.
      {alice, "B0B", "AliceAbcHolding", "", alice, bob, 1, "", History.AliceAbc, History.BobAbc},
      {alice, "ABC", "", "CarolAbcHolding", alice, 0, 1, "", History.AliceAbc, History.CarolAbc},
      // A coin's holder is not checked.
      {bob, "", "BobCoinHolding", "", alice, dave, 1, "", bobCoin, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol + " from " + c.FromAddress + " to " + c.ToAddress + " " + c.Error);
    const auto signedCall = [&] {
      return Core->GetRequestTransferToken(c.AccountID, "urk", c.Symbol, c.FromAddress, c.ToAddress,
                                           c.FromClientID, c.ToClientID, c.Amount);
    };
    const auto unsignedCall = [&] {
      return Core->GetRequestTransferTokenWithoutSign(c.AccountID, "urk", c.Symbol, c.FromAddress,
                                                      c.ToAddress, c.FromClientID, c.ToClientID, c.Amount);
    };
    if (!c.Error.empty()) {
      EXPECT_EQ(MessageOf(signedCall), c.Error);
      EXPECT_EQ(MessageOf(unsignedCall), c.Error);
      continue;
    }
    const TBytes signedBytes = signedCall();
    ExpectSignedBy(signedBytes, DaveKey());
    const TRequest request = RequestOf(signedBytes);
    const TRequest twin = TRequest::FromBytes(unsignedCall());
    for (const TRequest& r : {request, twin}) {
      EXPECT_EQ(r.SenderID, c.AccountID);
      EXPECT_EQ(r.UserRandomKey, "urk");
      EXPECT_EQ(r.Contract, "Token");
      EXPECT_EQ(r.Method, "Transfer");
      const TDataTokenTransfer payload = TDataTokenTransfer::Parse(r.Params);
      EXPECT_EQ(payload.FromTokenID, c.FromTokenID);
      EXPECT_EQ(payload.ToTokenID, c.ToTokenID);
      EXPECT_EQ(payload.ToClientID, c.ToClientID);
      EXPECT_EQ(payload.Amount, c.Amount);
      EXPECT_EQ(payload.ClientAddress.ToString().size(), 32u);
    }
    // Each request gets its own address for a holding the contract may make.
    EXPECT_NE(TDataTokenTransfer::Parse(request.Params).ClientAddress,
              TDataTokenTransfer::Parse(twin.Params).ClientAddress);
  }
}
