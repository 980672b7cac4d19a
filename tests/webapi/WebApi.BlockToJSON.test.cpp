/*
 * Checks the text ChainToJSON writes for ledger chains: member order, number and string forms, and
 * the errors it raises. Each test builds its own ledger fixture, and most add one block and
 * compare the text of the chain's last block. The range to write is state held by the chain
 * itself, so BlocksText sets both ends before each conversion. One test compares the distributed
 * chains with a golden file, while the others pin single forms.
 */
#include "WebApi.BlockToJSON.h"

#include <string>

#include <gtest/gtest.h>

#include "GoldenFile.h"
#include "LedgerFixture.h"
#include "WebApi.Types.h"

namespace {

// The JSON of `chain`'s blocks `start` .. `end` in the reply form.
std::string BlocksText(TChain& chain, int64_t start, int64_t end) {
  // Both ends are inclusive and are kept on the chain, so they must be set before ChainToJSON
  // reads it.
  chain.SetRangeStart(start);
  chain.SetRangeEnd(end);
  TJSON target = TJSON::object();
  ChainToJSON(chain, target);
  return JSONText(target);
}

std::string LastBlockText(TChain& chain) { return BlocksText(chain, chain.Count() - 1, chain.Count() - 1); }

}  // namespace

// Every chain that travels, written whole after a history that touches each of
// them: the member names, their order and every value form.
TEST(BlockToJSON, EveryDistributedChainMatchesGoldenFile) {
  TLedgerFixture fx;
  fx.BuildWideHistory();
  std::string text;
  // Starting at 0 takes in the genesis block too, and the newline puts each chain's reply on its
  // own line of the golden file.
  for (const auto& chain : fx.Db.Chains())
    if (chain->Distributed()) text += BlocksText(*chain, 0, chain->Count() - 1) + "\n";
  ExpectGolden("chains-all-blocks.json", text);
}

TEST(BlockToJSON, GenesisBlockIsWrittenAllZero) {
  // A zero hash is still written as 64 hex digits, and a zero time as the start of 1970 rather
  // than as null.
  TLedgerFixture fx;
  EXPECT_EQ(BlocksText(*fx.Db.RoyaltyChain(), 0, 0),
            "{\"name\":\"royalty\",\"data\":[{\"id\":0,\"hash\":\"" + std::string(64, '0') +
                "\",\"token_id\":0,\"royalty\":0,\"time\":\"1970-01-01T00:00:00.000Z\"}]}");
}

TEST(BlockToJSON, ValueForms) {
  TLedgerFixture fx;
  fx.BuildHistory();
  auto& transfers = *fx.Db.TransferChain();
  // Read before the new block is added: a block's hash member shows the hash of the block before
  // it, and after the add this index arithmetic would find the new block.
  const std::string previous = transfers.Get(transfers.Count() - 1).GetHash().ToString();
  auto transfer = fx.Db.TransferChain()->NewBlock();
  transfer.Data.Delta = 1000000000000000000ULL;
  transfer.Data.Tkn[0] = {2, 0, 0};
  // The third value, 7, has no member in the expected text; the amount 10^18 is written with an
  // exponent, as 1E18.
  transfer.Data.Tkn[1] = {3, 1000000000000000000ULL, 7};
  const int64_t id = fx.AddWithMaster(*fx.Db.TransferChain(), 7, transfer);
  EXPECT_EQ(LastBlockText(*fx.Db.TransferChain()),
            "{\"name\":\"tokens-transfer\",\"data\":[{\"id\":" + std::to_string(id) + ",\"hash\":\"" +
                previous +
                "\",\"amount\":1E18,\"from_token_id\":2,\"from_amount\":0,\"to_token_id\":3,"
                "\"to_amount\":1E18,\"time\":\"" +
                fx.Time.ToString() + "\"}]}");

  auto payment = fx.Db.PaymentsChain()->NewBlock();
  payment.Data.Purpose = TNftPurpose(1);
  // The share is scaled by 10^10, so 2500000000 / 10^10 gives the 0.25 expected below.
  payment.Data.Percent = 2500000000;  // 25 × 10^8
  payment.Data.Payment = 4;
  payment.Data.Transfer = 5;
  fx.AddWithMaster(*fx.Db.PaymentsChain(), 30, payment);
  const std::string text = LastBlockText(*fx.Db.PaymentsChain());
  EXPECT_NE(text.find("\"purpose\":1,\"percent\":0.25,\"payment_id\":4,\"transfer_id\":5,"),
            std::string::npos)
      << text;
}

// Single-precision fields are written widened; the fiat price is rounded to 6 decimals.
TEST(BlockToJSON, SinglePrecisionForms) {
  TLedgerFixture fx;
  auto ico = fx.Db.IcoChain()->NewBlock();
  // 0.1f is not exactly 0.1: widened to double and written with 15 significant digits it reads
  // 0.100000001490116. The same value in FiatPrice is rounded first and reads 0.1.
  ico.Data.Bounty = 0.1f;
  ico.Data.FiatPrice = 0.1f;
  // Eighteen digits do not fit in the 15 that are written, so 123456789012345678 ends rounded as
  // 1.23456789012346E17.
  ico.Data.TotalSupply = 123456789012345678ULL;
  fx.AddWithMaster(*fx.Db.IcoChain(), 4, ico);
  const std::string text = LastBlockText(*fx.Db.IcoChain());
  EXPECT_NE(text.find("\"total_supply\":1.23456789012346E17,\"decimals\":0,\"bounty\":0.100000001490116,"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\"fiat_price\":0.1,\"fiat_currency\":0,"), std::string::npos) << text;
}

TEST(BlockToJSON, SecretsOfDetailBlocksAreNeverWritten) {
  TLedgerFixture fx;
  auto detail = fx.Db.DetailAccountChain()->NewBlock();
  detail.Data.AccountID = 9;
  detail.Data.Phone = TString<16>::Create("+1/555");
  detail.Data.Email = TString<40>::Create("zoë@example.com");
  detail.Data.PasswordText = TString<16>::Create("secret");
  detail.Data.PassPhrase = TString<32>::Create("my phrase");
  fx.AddWithMaster(*fx.Db.DetailAccountChain(), 2, detail);
  const std::string text = LastBlockText(*fx.Db.DetailAccountChain());
  EXPECT_NE(text.find("\"account_id\":9,\"phone\":\"+1\\/555\",\"email\":\"zo\\u00EB@example.com\","
                      "\"password_text\":\"\",\"password_hash\":\"" +
                      std::string(64, '0') + "\",\"pass_phrase\":\"\",\"time\""),
            std::string::npos)
      << text;
  // Searching the whole reply also catches a secret written under some other member.
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_EQ(text.find("my phrase"), std::string::npos);
}

TEST(BlockToJSON, PublicKeyIsTheFirst94BytesInBase64) {
  TLedgerFixture fx;
  auto key = fx.Db.KeysAccountChain()->NewBlock();
  for (size_t i = 0; i < sizeof key.Data.PublicKey.Data; ++i) key.Data.PublicKey.Data[i] = uint8_t(0xFB);
  fx.AddWithMaster(*fx.Db.KeysAccountChain(), 14, key);
  // Parsing undoes the \/ escapes, so the length and text below are those of the plain base64.
  const TJSON reply = TJSON::parse(LastBlockText(*fx.Db.KeysAccountChain()));
  const std::string base64 = reply["data"][0]["public_key"];
  EXPECT_EQ(base64.size(), 128u);
  std::string expected;
  // Three bytes of 0xFB split into the 6-bit values 62, 63, 47 and 59, which are "+/v7". 94 bytes
  // make 31 such groups and one byte over, hence "+w==" and 32 × 4 = 128 characters.
  for (int group = 0; group < 31; ++group) expected += "+/v7";  // 93 bytes of 0xFB
  EXPECT_EQ(base64, expected + "+w==");
}

TEST(BlockToJSON, ChainWithoutWriterFailsBeforeReadingWithNameAndEmptyData) {
  TLedgerFixture fx;
  TChain& state = fx.Db.ChainByDataName("accounts-state");
  // A range the chain could not read: the writer check comes first.
  state.SetRangeStart(5);
  state.SetRangeEnd(500);
  TJSON target = TJSON::object();
  // The target is declared outside the lambda, so what was written into it before the throw can
  // still be examined.
  EXPECT_EQ(MessageOf([&] { ChainToJSON(state, target); }), "unserialized chain \"accounts-state\"");
  EXPECT_EQ(JSONText(target), "{\"name\":\"accounts-state\",\"data\":[]}");
}

TEST(BlockToJSON, RangeErrorsPassUnchanged) {
  TLedgerFixture fx;
  TChain& notes = fx.Db.ChainByDataName("notes");
  // The fixture's notes chain holds just its genesis block. Range 1 .. 0 also starts past the
  // count, yet the reversed order is what gets reported.
  struct TCase {
    int64_t Start, End;
    const char* Message;
  } cases[] = {
      {1, 0, "invalid index range"},
      {0, 1, "index out of count"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(MessageOf([&] { BlocksText(notes, c.Start, c.End); }), c.Message) << c.Start << ".." << c.End;
  }
}
