/*
 * Checks the two layers of a signed transaction: TRequest, text fields joined by U+0001, and
 * TRequestSign, which wraps those bytes with an account number, a signature and a public key in a
 * length-prefixed binary form. The bytes of TRequest::ToBytes go into TRequestSign::Request, their
 * hash is signed, and Verify checks the signature against a key passed by the caller. Text
 * decoding fails with EConvertError and binary decoding with EReadError, while Verify answers
 * false for the bad keys and signatures tried here.
 */
#include "Transaction.Request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Blockchain.DataTypes.h"
#include "Crypto.RSA.h"
#include "Lib.Exceptions.h"

namespace {

TBytes B(std::string_view text) { return TBytes(text.begin(), text.end()); }

std::string S(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The eight bytes are in the host's byte order, so the layouts built from them follow the machine
// that runs the test.
TBytes Int64(int64_t value) {
  TBytes bytes(8);
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

TBytes Concat(std::initializer_list<TBytes> parts) {
  TBytes all;
  for (const TBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

TEST(TRequest, EncodesSixFieldsJoinedByU0001) {
  struct {
    TRequest Request;
    // The literals are split after \x01 wherever a hex digit follows, because a hex escape takes
    // as many digits as it can: \x01 directly followed by 2 would be read as the single escape
    // \x012.
    std::string Bytes;
  } const cases[] = {
      {{-5, "key", TUnixTime{0}, "Token", "Transfer",
        "1\x01"
        "2"},
       "-5\x01key\x01"
       "1970-01-01T00:00:00.000Z\x01Token\x01Transfer\x01"
       "1\x01"
       "2"},
      {{12, "", TUnixTime{2147483647}, "#3", "Do", ""},
       "12\x01\x01"
       "2038-01-19T03:14:07.000Z\x01#3\x01"
       "Do\x01"},
      {{0, "\xc3\xa9", TUnixTime{60}, "Notes", "AddNote", "\xe2\x82\xac"},
       "0\x01\xc3\xa9\x01"
       "1970-01-01T00:01:00.000Z\x01Notes\x01"
       "AddNote\x01\xe2\x82\xac"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bytes);
    EXPECT_EQ(S(c.Request.ToBytes()), c.Bytes);
    const TRequest back = TRequest::FromBytes(B(c.Bytes));
    EXPECT_EQ(back.SenderID, c.Request.SenderID);
    EXPECT_EQ(back.UserRandomKey, c.Request.UserRandomKey);
    EXPECT_EQ(back.TimeEvent, c.Request.TimeEvent);
    EXPECT_EQ(back.Contract, c.Request.Contract);
    EXPECT_EQ(back.Method, c.Request.Method);
    EXPECT_EQ(back.Params, c.Request.Params);
  }
}

TEST(TRequest, DecodingSplitsAtTheFirstFiveSeparators) {
  struct {
    const char* Bytes;
    // The number may have a leading space and a $ prefix for hexadecimal, so " $10" gives 16.
    int32_t SenderID;
    // Seconds since 1970 in UTC: 03:00 with the offset +03:00 is 0, and a time without an offset
    // is taken as UTC, so 00:01:00 gives 60.
    int64_t Time;
    const char* Key;
    const char* Contract;
    const char* Method;
    // Holds whatever follows the fifth separator, further separators included. In the last row no
    // separator follows the contract, so Contract comes back empty although its text C is present.
    const char* Params;
  } const cases[] = {
      {"7\x01k\x01"
       "1970-01-01T03:00:00+03:00\x01"
       "C\x01M\x01P",
       7, 0, "k", "C", "M", "P"},
      {" $10\x01\x01"
       "1970-01-01T00:01:00\x01"
       "C\x01M\x01",
       16, 60, "", "C", "M", ""},
      // A separator inside UserRandomKey moves every later field.
      {"1\x01k\x01"
       "1970-01-01T00:00:00Z\x01x\x01"
       "C\x01M\x01P",
       1, 0, "k", "x", "C", "M\x01P"},
      // Without the separator after Method, Method is empty and Params loses one character.
      {"1\x01k\x01"
       "1970-01-01T00:00:00Z\x01"
       "C\x01MP",
       1, 0, "k", "C", "", "P"},
      {"1\x01k\x01"
       "1970-01-01T00:00:00Z\x01"
       "C",
       1, 0, "k", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bytes);
    const TRequest r = TRequest::FromBytes(B(c.Bytes));
    EXPECT_EQ(r.SenderID, c.SenderID);
    EXPECT_EQ(r.TimeEvent.Data, c.Time);
    EXPECT_EQ(r.UserRandomKey, c.Key);
    EXPECT_EQ(r.Contract, c.Contract);
    EXPECT_EQ(r.Method, c.Method);
    EXPECT_EQ(r.Params, c.Params);
  }
  // Malformed UTF-8 reads as replacement characters.
  EXPECT_EQ(TRequest::FromBytes(B("1\x01\xff\x01"
                                  "1970-01-01T00:00:00Z\x01"
                                  "C\x01M\x01"))
                .UserRandomKey,
            "\xef\xbf\xbd");
}

// The sender must fit a signed 32-bit number, so 2147483648 fails, being one above the largest.
// Empty input and five bare separators fail too instead of giving a request with default fields.
TEST(TRequest, BadSenderOrTimeFailsTheDecoding) {
  for (const char* bytes : {"x\x01k\x01"
                            "0\x01"
                            "C\x01M\x01",
                            "2147483648\x01k\x01"
                            "0\x01"
                            "C\x01M\x01",
                            "1\x01k\x01soon\x01"
                            "C\x01M\x01",
                            "", "\x01\x01\x01\x01\x01"}) {
    SCOPED_TRACE(bytes);
    EXPECT_THROW(TRequest::FromBytes(B(bytes)), EConvertError);
  }
}

// The form is AccountID, then Request, Sign and PublicKey, each after its length. AccountID and
// the three lengths take 8 bytes each, so 100 request bytes give 4 * 8 + 100 = 132.
TEST(TRequestSign, ByteLayout) {
  TRequestSign unsigned100;
  unsigned100.AccountID = 7;
  unsigned100.Request = TBytes(100, 'r');
  EXPECT_EQ(unsigned100.ToBytes(), Concat({Int64(7), Int64(100), TBytes(100, 'r'), Int64(0), Int64(0)}));
  EXPECT_EQ(unsigned100.ToBytes().size(), 132u);

  TRequestSign withKey;
  withKey.AccountID = 0;
  withKey.Request = B("ab");
  withKey.Sign = {1, 2, 3};
  withKey.PublicKey = {9};
  const TBytes bytes = Concat({Int64(0), Int64(2), B("ab"), Int64(3), {1, 2, 3}, Int64(1), {9}});
  EXPECT_EQ(withKey.ToBytes(), bytes);
  const TRequestSign back = TRequestSign::FromBytes(bytes);
  EXPECT_EQ(back.AccountID, 0);
  EXPECT_EQ(back.Request, withKey.Request);
  EXPECT_EQ(back.Sign, withKey.Sign);
  EXPECT_EQ(back.PublicKey, withKey.PublicKey);
  // Bytes after the public key are not part of the transaction.
  EXPECT_EQ(TRequestSign::FromBytes(Concat({bytes, {0xEE}})).PublicKey, withKey.PublicKey);
}

TEST(TRequestSign, MalformedBytesAreRejected) {
  // The well-formed counterpart of the rows, 8 + 8 + 2 + 8 + 8 = 34 bytes. Cutting its last byte
  // leaves 7 of the 8 bytes of the key length.
  const TBytes valid = Concat({Int64(5), Int64(2), B("ab"), Int64(0), Int64(0)});
  struct {
    const char* Why;
    // Lengths are signed 64-bit numbers: -1 or INT64_MIN converted to an unsigned size would
    // become huge, and adding INT64_MAX to a read position would overflow. These rows require
    // EReadError before either can matter.
    TBytes Bytes;
  } const cases[] = {
      {"empty", {}},
      {"inside AccountID", TBytes(7, 0)},
      {"no request length", Int64(5)},
      {"truncated request", Concat({Int64(5), Int64(3), B("ab")})},
      {"no sign length", Concat({Int64(5), Int64(2), B("ab")})},
      {"no key length", Concat({Int64(5), Int64(2), B("ab"), Int64(0)})},
      {"inside key length", TBytes(valid.begin(), valid.end() - 1)},
      {"negative request length", Concat({Int64(5), Int64(-1), B("ab"), Int64(0), Int64(0)})},
      {"negative sign length", Concat({Int64(5), Int64(0), Int64(-8), Int64(0)})},
      {"huge sign length", Concat({Int64(5), Int64(0), Int64(INT64_MAX), Int64(0)})},
      {"minimum key length", Concat({Int64(5), Int64(0), Int64(0), Int64(INT64_MIN)})},
      {"key longer than the rest", Concat({Int64(5), Int64(0), Int64(0), Int64(2), {1}})},
  };
  // Shows that the rows fail for their own defect and not for the layout they share.
  EXPECT_NO_THROW(TRequestSign::FromBytes(valid));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    EXPECT_THROW(TRequestSign::FromBytes(c.Bytes), EReadError);
  }
}

// Fixture holding one RSA pair in static members. SetUpTestSuite fills them before the first test,
// and the tests only read them, so their order does not matter.
class TRequestSignVerify : public testing::Test {
 protected:
  // Key generation is slow, so the suite shares one pair.
  static void SetUpTestSuite() {
    FPrivateKey = NewRSAKey();
    FPublicKey = RSAPublicKeyOf(FPrivateKey);
  }

  // Signs as the request builders do: the block hash of the request bytes.
  static TRequestSign Signed(const TRequest& request, int64_t accountID) {
    TRequestSign sign;
    sign.AccountID = accountID;
    sign.Request = request.ToBytes();
    // Hashes sign.Request, the very bytes that are sent, so altering them afterwards makes Verify
    // return false.
    sign.Sign = RSASignData(FPrivateKey, TBlockHash::Create(sign.Request).ToBytes());
    // With account 0 the request carries its own key, and the receiver verifies with that one. For
    // another account PublicKey stays empty and the caller of Verify must supply the key.
    if (accountID == 0) sign.PublicKey = FPublicKey;
    return sign;
  }

  static inline TBytes FPrivateKey;
  static inline TBytes FPublicKey;
  const TRequest FRequest{3,
                          "key",
                          TUnixTime{1700000000},
                          "Token",
                          "Transfer",
                          "1\x01"
                          "0\x01"
                          "4\x01"
                          "2.5\x01"};
};

TEST_F(TRequestSignVerify, SignedBytesVerifyAfterTheWireRoundTrip) {
  const TRequestSign received = TRequestSign::FromBytes(Signed(FRequest, 3).ToBytes());
  EXPECT_TRUE(received.PublicKey.empty());
  EXPECT_TRUE(received.Verify(FPublicKey));
  // The registered key of an account is kept zero-filled to 200 bytes.
  EXPECT_TRUE(received.Verify(TPublicKey::Create(FPublicKey).ToBytes()));
  const TRequestSign newAccount = TRequestSign::FromBytes(Signed(FRequest, 0).ToBytes());
  EXPECT_EQ(newAccount.PublicKey, FPublicKey);
  EXPECT_TRUE(newAccount.Verify(newAccount.PublicKey));
}

// Each case spoils one part of a good signature: the key, the request bytes or the signature. An
// exception would fail the test too, so bytes that are no key at all must also end in false.
TEST_F(TRequestSignVerify, AnythingElseIsFalseWithoutAnError) {
  const TRequestSign good = Signed(FRequest, 3);
  EXPECT_FALSE(good.Verify({}));
  EXPECT_FALSE(good.Verify(RSAPublicKeyOf(NewRSAKey())));
  EXPECT_FALSE(good.Verify(TBytes(96, 0xAB)));

  TRequestSign otherBytes = good;
  // Changes the last request byte after signing, so its hash no longer equals the signed one.
  otherBytes.Request.back() ^= 1;
  EXPECT_FALSE(otherBytes.Verify(FPublicKey));

  TRequestSign damaged = good;
  damaged.Sign[10] ^= 0x40;
  EXPECT_FALSE(damaged.Verify(FPublicKey));

  TRequestSign unsignedRequest = good;
  unsignedRequest.Sign.clear();
  EXPECT_FALSE(unsignedRequest.Verify(FPublicKey));
}

TEST_F(TRequestSignVerify, OpenedValueMustBeExactly32Bytes) {
  const TBytes digest = TBlockHash::Create(FRequest.ToBytes()).ToBytes();
  for (const size_t size : {31, 33}) {
    SCOPED_TRACE(size);
    TBytes signedBytes = digest;
    // Cuts the digest to 31 bytes or appends a zero to make 33. Both are signed with the right
    // key, so only the length is wrong, and comparing just the common bytes would accept them.
    signedBytes.resize(size, 0);
    TRequestSign sign;
    sign.Request = FRequest.ToBytes();
    sign.Sign = RSASignData(FPrivateKey, signedBytes);
    EXPECT_FALSE(sign.Verify(FPublicKey));
  }
}

// Public-key bytes of `bits` bits with the exponent 1, and a signature that such a
// key opens to `digest`: a valid pair of any size whose check costs nothing.
std::pair<TBytes, TBytes> ExponentOneKeyAndSign(int32_t bits, const TBytes& digest) {
  // Appends the number low byte first, whatever the byte order of the machine.
  const auto putInt32 = [](TBytes& out, int32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> 8 * i));
  };
  TBytes key;
  putInt32(key, bits);
  // Counts the bytes of the two word counts and the modulus that follow: for 512 bits 8 + 64 = 72,
  // with 16 words of 32 bits.
  putInt32(key, 8 + bits / 8);
  putInt32(key, bits / 32);
  putInt32(key, bits / 32);
  key.insert(key.end(), size_t(bits / 8), 0xFF);  // the largest odd modulus of that size
  // The exponent has the same shape with one word: two counts and the value 1, 8 + 4 = 12 bytes.
  putInt32(key, 12);
  for (int i = 0; i < 3; ++i) putInt32(key, 1);
  // Block type 2: 00 02, non-zero padding, 00, the digest.
  TBytes sign(size_t(bits / 8), 0xAA);
  // The leading zero keeps the block below the modulus, so raising it to the power 1 gives it back
  // unchanged.
  sign[0] = 0;
  sign[1] = 2;
  // For 512 bits and a 32-byte digest this is index 64 - 32 - 1 = 31, which leaves 29 bytes of
  // 0xAA as padding.
  sign[sign.size() - digest.size() - 1] = 0;
  std::copy(digest.begin(), digest.end(), sign.end() - std::ptrdiff_t(digest.size()));
  return {key, sign};
}

// The four pairs are built alike and open to the right digest, so the false results at 8192 and
// 16384 bits come from the key size alone. A key of exactly 4096 bits still passes.
TEST_F(TRequestSignVerify, KeysBeyond4096BitsAreRefused) {
  const TBytes digest = TBlockHash::Create(FRequest.ToBytes()).ToBytes();
  const struct {
    int32_t bits;
    bool verified;
  } cases[] = {{512, true}, {4096, true}, {8192, false}, {16384, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    TRequestSign sign;
    sign.Request = FRequest.ToBytes();
    std::tie(sign.PublicKey, sign.Sign) = ExponentOneKeyAndSign(c.bits, digest);
    EXPECT_EQ(sign.Verify(sign.PublicKey), c.verified);
  }
}

TEST(TRequestSign, RandomBytesNeverReadOutOfBounds) {
  // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
  std::mt19937 random(20240611);
  for (int i = 0; i < 4000; ++i) {
    TBytes bytes(random() % 64);
    for (uint8_t& b : bytes) b = uint8_t(random());
    // Small lengths make some inputs well-formed, so the later fields are reached too.
    if (bytes.size() >= 16 && i % 2 == 0) {
      // Gives -8 to 39 and overwrites the request length at bytes 8 to 15, so negative, fitting
      // and too long values all occur.
      const int64_t length = int64_t(random() % 48) - 8;
      std::memcpy(bytes.data() + 8, &length, 8);
    }
    try {
      const TRequestSign sign = TRequestSign::FromBytes(bytes);
      // The 32 bytes are AccountID and the three lengths. The sum may stay below the input size
      // because bytes after the key are ignored.
      EXPECT_LE(sign.Request.size() + sign.Sign.size() + sign.PublicKey.size() + 32, bytes.size());
    } catch (const EReadError&) {
    }
    // The same bytes go through the text decoder, where an exception other than EConvertError
    // would escape and fail the test.
    try {
      TRequest::FromBytes(bytes);
    } catch (const EConvertError&) {
    }
  }
}
