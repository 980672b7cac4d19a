/*
 * Checks the payloads for accounts and tokens, which turn text values separated by U+0001 into
 * typed fields and back, and the list of secret parameters to mask. The tables pin the messages,
 * the order of the checks and the number of decimals Format keeps, which differs by field. The
 * last test feeds random text to these parsers and to those of the NFT and storage headers, and
 * lets only ERequireException come out of them.
 */
#include "Transaction.Types.h"

#include <random>

#include "Crypto.Address.h"
#include "PayloadTest.h"
#include "Transaction.Types.Nft.h"
#include "Transaction.Types.Storage.h"

namespace {

const std::string kAddress = "ADDR0123456789ABCDEFGHIJKLMNOPQR";  // 32 characters

}  // namespace

TEST(TDataRegistrationLight, Table) {
  // An address longer than 32 characters is cut, so kAddress + "XYZ" comes back as kAddress. The
  // referrer $10 is read as hexadecimal and written as 16. An empty second address still needs its
  // separator: without it there are five values and the count fails.
  RunPayloadCases<TDataRegistrationLight>({
      {P({"a@b.io", "pw", "7", "phrase", kAddress, ""}), P({"a@b.io", "pw", "7", "phrase", kAddress, ""}),
       ""},
      {P({"a@b.io", "pw", "$10", "", kAddress + "XYZ", "b"}), P({"a@b.io", "pw", "16", "", kAddress, "b"}),
       ""},
      {P({"a@b.io", "pw", "7", "phrase", ""}), "", "wrong params count"},
      // The e-mail and password are checked before the referrer is read.
      {P({"ab.io", "", "x", "", "", ""}), "", "wrong email"},
      {P({"a@b.io", "", "x", "", "", ""}), "", "wrong password"},
      {P({"a@b.io", "pw", "x", "", "", ""}), "", "wrong ReferID"},
  });
  const auto r = TDataRegistrationLight::Parse(P({"a@b.io", "pw", "7", "phrase", kAddress, "q"}));
  EXPECT_EQ(r.Email, "a@b.io");
  EXPECT_EQ(r.Password, "pw");
  EXPECT_EQ(r.ReferID, 7);
  EXPECT_EQ(r.PassPhrase, "phrase");
  EXPECT_EQ(AddressToParam(r.TokenAddress1), kAddress);
  // A short address comes back as given, with nothing added to reach 32 characters.
  EXPECT_EQ(AddressToParam(r.TokenAddress2), "q");
}

TEST(AccountPayloads, SignIntoSetKeyAndAddToken) {
  RunPayloadCases<TDataSignInto>({
      {P({"12", "secret"}), P({"12", "secret"}), ""},
      {P({"x", ""}), "", "wrong AccountID"},
      {P({"12", ""}), "", "wrong password"},
      {"12", "", "wrong params count"},
  });
  // An empty text has no values rather than one empty value, so the count fails before any number
  // is read.
  RunPayloadCases<TDataSetKey>({
      {"5", "5", ""},
      {"", "", "wrong params count"},
      {"5.0", "", "wrong AccountID"},
  });
  // Only the client number is checked here: an empty symbol and an empty address pass.
  RunPayloadCases<TDataTokenAdd>({
      {P({"3", "QVX", kAddress}), P({"3", "QVX", kAddress}), ""},
      {P({"3", "", ""}), P({"3", "", ""}), ""},
      {P({"a", "QVX", kAddress}), "", "wrong ClientID"},
  });
  const auto r = TDataSignIntoResult::Parse("key");
  // The key fills a fixed 32 bytes: 3 characters and 29 zeros. The zeros are built with a count
  // because a plain literal would end at the first one.
  EXPECT_TRUE(r.UserRandomKey == std::string("key") + std::string(29, '\0'));
}

TEST(TDataSetAddress, AddressMustBeTheAccountsOwn) {
  // The address is computed from the account number, so the same text that passes for 42 is
  // refused for 43. Losing characters at its end makes it wrong as well.
  const std::string own = EncodeAccountAddress(42, 32);
  RunPayloadCases<TDataSetAddress>({
      {P({"42", own}), P({"42", own}), ""},
      {P({"42", own.substr(0, 31)}), "", "wrong address"},
      {P({"43", own}), "", "wrong address"},
      {P({"x", own}), "", "wrong AccountID"},
  });
}

TEST(TDataIcoCategory, Table) {
  // Name, ShortName, Symbol, TotalSupply, Decimals, Bounty, FiatPrice, StartDate, EndDate, FiatCurrency,
  // ImageID, Address, PayCategory.
  const std::vector<std::string> valid = {
      "Coin", "CN", "CNX", "1000.567", "2", "0.12345", "1.123456789", "1970-01-01T00:01:00Z",
      "120",  "1",  "9",   kAddress,   "1"};
  // Changes one value of the valid row, so each failing row has a single defect. The index is the
  // place in the list of names above.
  auto with = [&](size_t index, const std::string& value) {
    auto values = valid;
    values[index] = value;
    return P(values);
  };
  // Format cuts digits and does not round: with Decimals 2 the supply 1000.567 becomes 1000.56,
  // the bounty 0.12345 becomes 0.1234, and the price 1.123456789 becomes 1.12345678, where
  // rounding would end in 79. Dates are written as seconds.
  RunPayloadCases<TDataIcoCategory>({
      {P(valid),
       P({"Coin", "CN", "CNX", "1000.56", "2", "0.1234", "1.12345678", "60", "120", "1", "9", kAddress, "1"}),
       ""},
      {P({"Coin"}), "", "wrong params count"},
      {with(1, ""), "", "wrong ShortName"},
      {with(0, ""), "", "wrong Name"},
      {with(2, ""), "", "wrong Symbol"},
      {with(3, "1,5"), "", "wrong TotalSupply"},
      {with(4, "256"), "", "wrong Decimals"},
      {with(5, "b"), "", "wrong Bounty"},
      {with(6, "b"), "", "wrong FiatPrice"},
      {with(7, "yesterday"), "", "wrong StartDate"},
      {with(8, "b"), "", "wrong EndDate"},
      {with(9, "-1"), "", "wrong FiatCurrency"},
      {with(10, "b"), "", "wrong ImageID"},
      {with(12, "0"), "", "wrong PayCategory"},
      {with(12, "x"), "", "wrong PayCategory"},
  });
  const auto r = TDataIcoCategory::Parse(P(valid));
  EXPECT_EQ(r.Decimals, 2);
  EXPECT_EQ(r.StartDate.Data, 60);
  EXPECT_EQ(r.EndDate.Data, 120);
  // The record keeps the ninth decimal; only Format drops it.
  EXPECT_EQ(r.FiatPrice, 1.123456789L);
  EXPECT_EQ(r.FiatCurrency, 1);
  EXPECT_EQ(r.ImageID, 9);
}

TEST(TDataIco, ReadsElevenValuesAndConvertsToCategory) {
  const std::vector<std::string> valid = {"Coin", "CN", "CNX", "10", "8", "1", "2", "0", "1", "2", kAddress};
  auto with = [&](size_t index, const std::string& value) {
    auto values = valid;
    values[index] = value;
    return P(values);
  };
  // The empty expected text of the first row is not compared, because TDataIco has no Format. The
  // second row appends a separator and so a twelfth value, and the count is reported ahead of the
  // empty ShortName.
  RunPayloadCases<TDataIco>({
      {P(valid), "", ""},
      {with(1, "").append("\x01"), "", "wrong params count"},
      {with(3, "x"), "", "wrong TotalSupply"},
  });
  // The texts are checked before any number is read.
  auto bad = valid;
  bad[1] = "";
  bad[3] = "x";
  EXPECT_EQ(ParseError<TDataIco>(P(bad)), "wrong ShortName");
  const auto category = TDataIcoCategory::FromIco(TDataIco::Parse(P(valid)));
  // The eleven values spread over the thirteen of the category: ImageID, which goes before the
  // address, and PayCategory, which goes last, are both 0.
  EXPECT_EQ(category.Format(),
            P({"Coin", "CN", "CNX", "10", "8", "1", "2", "0", "1", "2", "0", kAddress, "0"}));
}

TEST(TokenPayloads, FeeDetailMineAndBurn) {
  // Fees are cut to two decimals, 1.239 to 1.23. Each failing row makes one more value readable,
  // which shows that they are read from left to right.
  RunPayloadCases<TDataIcoFee>({
      {P({"1", "2", "1.239", "0.5", kAddress}), P({"1", "2", "1.23", "0.5", kAddress}), ""},
      {P({"x", "y", "z", "w", ""}), "", "wrong ICO"},
      {P({"1", "y", "z", "w", ""}), "", "wrong ToClientID"},
      {P({"1", "2", "z", "w", ""}), "", "wrong InnerFee"},
      {P({"1", "2", "3", "w", ""}), "", "wrong OuterFee"},
  });
  // The price keeps ten decimals, so 0.00000000019 is cut to 0.0000000001, where rounding would
  // give 0.0000000002. The currency 300 does not fit 8 bits.
  RunPayloadCases<TDataIcoDetail>({
      {P({"4", "0.00000000019", "2", "77"}), P({"4", "0.0000000001", "2", "77"}), ""},
      {P({"x", "1", "1", "1"}), "", "wrong IcoID"},
      {P({"4", "1,0", "1", "1"}), "", "wrong Price"},
      {P({"4", "1", "300", "1"}), "", "wrong FiatCurrency"},
      {P({"4", "1", "1", ""}), "", "wrong ImageID"},
  });
  RunPayloadCases<TDataMineToken>({
      {P({"1", "2", "3", "4.5", kAddress}), P({"1", "2", "3", "4.5", kAddress}), ""},
      {P({"x", "2", "3", "4.5", ""}), "", "wrong coin"},
      {P({"1", "x", "3", "4.5", ""}), "", "wrong TokenID"},
      {P({"1", "2", "x", "4.5", ""}), "", "wrong ToClientID"},
      {P({"1", "2", "3", "x", ""}), "", "wrong Amount"},
  });
  // An amount may use an exponent: 1e3 is read as 1000 and written without one.
  RunPayloadCases<TDataTokenBurn>({
      {P({"9", "1e3"}), P({"9", "1000"}), ""},
      {P({"z", "1"}), "", "wrong TokenFrom"},
      {P({"9", ""}), "", "wrong Amount"},
  });
}

TEST(TDataTokenTransfer, Table) {
  // The amount keeps nine decimals, and a negative one passes Parse, so a check of the sign cannot
  // be taken for granted after parsing. An empty address is accepted but must be present, as four
  // values are too few.
  RunPayloadCases<TDataTokenTransfer>({
      {P({"1", "0", "3", "0.1234567890123", kAddress}), P({"1", "0", "3", "0.123456789", kAddress}), ""},
      {P({"1", "0", "3", "-2.5", ""}), P({"1", "0", "3", "-2.5", ""}), ""},
      {P({"1", "0", "3", "4"}), "", "wrong params count"},
      {P({"1", "0", "3", "4", "", ""}), "", "wrong params count"},
      // The first bad value decides the message.
      {P({"a", "0", "3", "b", ""}), "", "wrong TokenFrom"},
      {P({"1", "a", "3", "4", ""}), "", "wrong TokenTo"},
      {P({"1", "0", "a", "4", ""}), "", "wrong ClientID"},
      {P({"1", "0", "3", "1,5", ""}), "", "wrong Amount"},
  });
  const auto r = TDataTokenTransfer::Parse(P({"1", "2", "3", "4.5", "addr"}));
  EXPECT_EQ(r.FromTokenID, 1);
  EXPECT_EQ(r.ToTokenID, 2);
  EXPECT_EQ(r.ToClientID, 3);
  EXPECT_EQ(r.Amount, 4.5L);
  EXPECT_EQ(AddressToParam(r.ClientAddress), "addr");
}

TEST(TokenPayloads, ForgingBuySellAndRoyalty) {
  RunPayloadCases<TDataTokenForging>({
      {P({"1", "2", "3", "4", "0.5", kAddress}), P({"1", "2", "3", "4", "0.5", kAddress}), ""},
      {P({"1", "2", "3", "4", "c", ""}), "", "wrong Commission"},
  });
  // Payment comes first and is read first: with "p" and "x" both bad, the message names Payment
  // and not TokenFrom.
  RunPayloadCases<TDataTokenBuy>({
      {P({"8", "1", "2", "3", "4", "0.5", kAddress}), P({"8", "1", "2", "3", "4", "0.5", kAddress}), ""},
      {P({"p", "x", "2", "3", "4", "0.5", ""}), "", "wrong Payment"},
      {P({"8", "x", "2", "3", "4", "0.5", ""}), "", "wrong TokenFrom"},
      {P({"8", "1", "2", "3", "4", "c", ""}), "", "wrong Commission"},
  });
  // Turning a purchase into a TDataTokenForging keeps the six values they share and drops Payment,
  // the leading 8.
  const TDataTokenForging forging = TDataTokenBuy::Parse(P({"8", "1", "2", "3", "4", "0.5", kAddress}));
  EXPECT_EQ(forging.Format(), P({"1", "2", "3", "4", "0.5", kAddress}));
  RunPayloadCases<TDataTokenSell>({
      {P({"8", "3", "QVX", "4", "0.5"}), P({"8", "3", "QVX", "4", "0.5"}), ""},
      // The amount is read before the symbol, which is never checked.
      {P({"8", "3", "", "x", "0.5"}), "", "wrong Amount"},
      {P({"8", "3", "", "4", "x"}), "", "wrong Commission"},
      {P({"8", "x", "", "4", "0.5"}), "", "wrong ToClientID"},
  });
  // The symbol must not be empty here, unlike in TDataTokenSell.
  RunPayloadCases<TDataRoyalty>({
      {P({"5", "QVX"}), P({"5", "QVX"}), ""},
      {P({"x", ""}), "", "wrong TokenID"},
      {P({"5", ""}), "", "wrong holders symbol"},
  });
}

// Indexes count from 0 in the order Format writes the values: 1 is the password in both methods,
// and 3 is the pass phrase of RegistrationLight. Contract and method must both match, so SignInto
// of another contract yields none. A change to the order of a record's values must be followed in
// this list, or the wrong value is masked.
TEST(SecretParamIndexes, EverySecretOfTheAccountsMethods) {
  EXPECT_EQ(SecretParamIndexes("Accounts", "SignInto"), (std::vector<uint16_t>{1}));
  EXPECT_EQ(SecretParamIndexes("Accounts", "RegistrationLight"), (std::vector<uint16_t>{1, 3}));
  EXPECT_TRUE(SecretParamIndexes("Accounts", "SetKey").empty());
  EXPECT_TRUE(SecretParamIndexes("Token", "SignInto").empty());
  const std::string registration = TDataRegistrationLight{"a@b.io", "pw", 7, "phrase"}.Format();
  // Masked texts join the values with spaces and show six asterisks for a secret of any length,
  // here 2 and 6 characters. The two spaces at the end belong to the two empty addresses.
  EXPECT_EQ(MaskParams(registration, SecretParamIndexes("Accounts", "RegistrationLight")),
            "a@b.io ****** 7 ******  ");
}

namespace {

// Parses the text with each record from left to right by folding over the comma operator. Each
// record has its own lambda and try block, so a refusal by one does not skip those after it.
template <typename... TRecords>
void ParseAll(const std::string& params) {
  // Only the requirement failure of a bad value may escape a parser.
  (([&] {
     try {
       TRecords::Parse(params);
     } catch (const ERequireException&) {
     }
   }()),
   ...);
}

}  // namespace

TEST(Payloads, RandomTextsFailOnlyWithRequirementFailures) {
  // The fixed seed makes the 2000 texts the same on each run.
  std::mt19937 random(7);
  // Holds U+0001 three times among its 29 characters, so about one in ten splits values. The rest
  // are pieces of numbers, dates and lists, plus two bytes that cannot form valid UTF-8 with the
  // others. The length is passed explicitly and must follow each change of the literal.
  const std::string alphabet = std::string(
      "\x01\x01\x01\x02"
      "0123456789-+.xX$ eEaZ:T\xff\xc3",
      29);
  for (int i = 0; i < 2000; ++i) {
    std::string params(random() % 48, ' ');
    for (char& c : params) c = alphabet[random() % alphabet.size()];
    // A new payload record has to be added to this list by hand to be covered.
    ParseAll<TDataRegistrationLight, TDataSignInto, TDataSignIntoResult, TDataSetKey, TDataSetAddress,
             TDataTokenAdd, TDataIco, TDataIcoCategory, TDataIcoFee, TDataIcoDetail, TDataMineToken,
             TDataTokenBurn, TDataTokenTransfer, TDataTokenForging, TDataTokenBuy, TDataTokenSell,
             TDataRoyalty, TDataUpdate, TDataStorage, TDataChangeStorage, TDataFile, TDataFileCategory,
             TDataNote, TDataContract, TDataContractOwner, TDataDoContract, TDataPayment, TDataNftForge,
             TDataNftForgeItem, TDataNftBurn, TDataNftTransfer, TDataNftBid, TDataNftState, TDataNftBuy,
             TDataNftPayment, TDataStake, TDataUnstake>(params);
  }
}
