/*
 * Exercises the symbol checks and lookups of the ICO chain, the links written when a token is
 * created, and the arithmetic of the ICO records. The symbol functions and the records are called
 * directly, without a database, while the fixture cases first create five tokens in a ledger and
 * refer to them by ID. IDs follow the creation order, so a change to that list shifts the numbers
 * expected in the lookup table and in the creation test.
 */
#include "Blockchain.Ico.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LedgerFixture.h"
#include "Lib.Format.h"

namespace {

TEST(Ico, NormalizeLookAlikeSymbol) {
  const struct {
    const char* symbol;
    const char* expected;
  } cases[] = {
      {"A10B5", "AIOBS"}, {"x105", "xIOS"}, {"OIS", "OIS"}, {"2_4", "2_4"}, {"", ""}, {"a1o", "aIo"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeLookAlikeSymbol(c.symbol), c.expected) << c.symbol;
  // Look-alikes at the same place meet; a "1" facing an "O" does not.
  EXPECT_EQ(NormalizeLookAlikeSymbol("T0KEN5"), NormalizeLookAlikeSymbol("TOKENS"));
  EXPECT_NE(NormalizeLookAlikeSymbol("A1"), NormalizeLookAlikeSymbol("AO"));
}

TEST(Ico, IsValidSymbol) {
  const struct {
    const char* symbol;
    const char* message;  // "" for a valid symbol
  } cases[] = {
      {"ETH2", ""},
      {"_", ""},
      {"ABCDEFGHIJ0123456789", ""},
      {"abc", "incorrect symbol abc"},
      {"A-B", "incorrect symbol A-B"},
      {"\xC3\x84"
       "B",
       "incorrect symbol \xC3\x84"
       "B"},
      {"", "forbidden symbol "},
      {"ETH", "forbidden symbol ETH"},
      {"BTC", "forbidden symbol BTC"},
      {"LTC", "forbidden symbol LTC"},
  };
  // Capitals, digits and underscores are accepted. The empty text is reported as forbidden rather
  // than incorrect, and ETH2 shows that a reserved name is matched whole. A refusal carries its
  // text with ErrorCode still 0.
  for (const auto& c : cases) {
    const TBoolean result = TIcoChain::IsValidSymbol(c.symbol);
    EXPECT_EQ(result.Valid, *c.message == '\0') << c.symbol;
    EXPECT_EQ(result.ErrorMessage, c.message) << c.symbol;
    EXPECT_EQ(result.ErrorCode, 0);
  }
}

class IcoChain : public ::testing::Test {
 protected:
  // Tokens 1 ABC, 2 BOB, 3 ABC again, 4 5I, 5 ABCDEFGH (created as ABCDEFGHIJ).
  void SetUp() override {
    // Creation here does not refuse a repeated symbol, so IDs 1 and 3 both hold ABC and a lookup
    // has to choose between them.
    for (const char* symbol : {"ABC", "BOB", "ABC", "5I", "ABCDEFGHIJ"})
      L.CreateToken(1, symbol, symbol, 1000, 2, 0);
  }

  // Runs both overloads and requires them to agree. A miss must leave the block with ID 0, which
  // lets 0 stand for no match in the table.
  int64_t Find(const std::string& symbol) {
    TIcoChain::TBlock block = Icos().NewBlock();
    const bool found = Icos().GetBySymbol(symbol, block);
    EXPECT_EQ(found, block.ID != 0);
    EXPECT_EQ(block.ID, Icos().GetBySymbol(symbol).ID);
    return block.ID;
  }
  int64_t FindLike(const std::string& symbol) {
    TIcoChain::TBlock block = Icos().NewBlock();
    const bool found = Icos().GetLikeBySymbol(symbol, block);
    EXPECT_EQ(found, block.ID != 0);
    EXPECT_EQ(block.ID, Icos().GetLikeBySymbol(symbol).ID);
    return block.ID;
  }
  TIcoChain& Icos() { return *L.Db.IcoChain(); }

  TLedgerFixture L;
};

TEST_F(IcoChain, SymbolLookups) {
  const struct {
    const char* symbol;
    int64_t exact, like;  // the ICO IDs found; 0 for none
  } cases[] = {
      {"ABC", 1, 1},        {"abc", 1, 1},      {"", 0, 0},          {"B0B", 0, 2},
      {"bob", 2, 2},        {"S1", 0, 4},       {"5i", 4, 4},        {"B8", 0, 0},
      {"ABCDEFGHIJ", 0, 5}, {"ABCDEFGH", 5, 5}, {"abcdefgh0", 0, 5}, {"ABCD", 0, 0},
  };
  // Both lookups ignore case and return the lowest ID among duplicates, 1 rather than 3 for ABC.
  // The exact one compares the whole text, so ABCDEFGHIJ misses the stored ABCDEFGH, which the
  // look-alike search does find. "S1" meets "5I" because both become "SI".
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.symbol), c.exact) << c.symbol;
    EXPECT_EQ(FindLike(c.symbol), c.like) << c.symbol;
  }
  EXPECT_EQ(Icos().Get(5).Data.Symbol.ToString(), "ABCDEFGH");
}

TEST_F(IcoChain, CreationWritesTheStateAndDetailLinks) {
  const auto ico = Icos().Get(2);
  EXPECT_EQ(ico.Data.TokenType, TTokenType::Token);
  EXPECT_EQ(ico.Data.RegDate, ico.TimeEvent);
  // The state chains hold a block for each token at the token's own ID, so Get(2) below leads
  // straight from ICO 2 to its states.
  EXPECT_EQ(L.Db.StateIcoChain()->Count(), Icos().Count());
  EXPECT_EQ(L.Db.StateIcoDetailChain()->Count(), Icos().Count());
  const auto detailState = L.Db.StateIcoDetailChain()->Get(2);
  EXPECT_EQ(detailState.Status, 1);
  const auto detail = L.Db.IcoDetailChain()->Get(detailState.Data.LastBlock);
  EXPECT_EQ(detail.Data.IcoID, 2);
  EXPECT_EQ(detail.Data.PriceFloat(), 1.5L);
  EXPECT_FALSE(L.Db.StateIcoChain()->Get(2).Data.ValidLastFee());

  const int64_t fee = L.SetFee(2, 1, 1.5f, 0);
  const auto feeState = L.Db.StateIcoChain()->Get(2).Data;
  EXPECT_TRUE(feeState.ValidLastFee());
  EXPECT_EQ(feeState.LastFee, fee);
  EXPECT_EQ(L.Db.IcoFeeChain()->Get(fee).Data.InnerFeeAmount(1000), 15u);
}

TBlockIco Ico(TAmount totalSupply, float bounty, uint8_t decimals) {
  TBlockIco ico{};
  ico.TotalSupply = totalSupply;
  ico.Bounty = bounty;
  ico.Decimals = decimals;
  return ico;
}

TEST(IcoRecords, PercentagesTruncate) {
  EXPECT_EQ(Ico(1000, 2.5f, 0).GetHoldAmount(), 25u);
  EXPECT_EQ(Ico(999, 10, 0).GetHoldAmount(), 99u);
  EXPECT_EQ(Ico(999, 0, 0).GetHoldAmount(), 0u);
  // 2^62 times 100 does not fit in 64 bits, yet a bounty of 100 percent must return the total
  // unchanged.
  EXPECT_EQ(Ico(TAmount(1) << 62, 100, 0).GetHoldAmount(), TAmount(1) << 62);
  // A bounty that would make more than the largest amount, or less than
  // nothing, is refused rather than wrapped around.
  EXPECT_THROW(Ico(UINT64_MAX, 200, 0).GetHoldAmount(), ERequireException);
  EXPECT_THROW(Ico(1000, -10, 0).GetHoldAmount(), ERequireException);

  TBlockIcoFee fee{};
  fee.InnerFee = 1;
  EXPECT_EQ(fee.InnerFeeAmount(50), 0u);
  fee.InnerFee = 1.5f;
  EXPECT_EQ(fee.InnerFeeAmount(1000), 15u);

  TBlockStateIco state{0};
  EXPECT_FALSE(state.ValidLastFee());
  state.LastFee = -3;
  EXPECT_FALSE(state.ValidLastFee());
  state.LastFee = 1;
  EXPECT_TRUE(state.ValidLastFee());
}

TEST(IcoRecords, AmountConversions) {
  // With 3 decimals an amount counts thousandths: 1500 is 1.5 and 2.25 is 2250. 1e30 would become
  // 1e33, far above the largest 64-bit amount.
  const TBlockIco ico = Ico(0, 0, 3);
  EXPECT_EQ(ico.ToAmountFloat(1500), 1.5L);
  EXPECT_EQ(ico.ToStringFloat(1500, ','), "1,5");
  EXPECT_EQ(ico.ToStringFloat(5, '.'), "0.005");
  EXPECT_EQ(ico.ToAmount(2.25L), 2250u);
  EXPECT_THROW(ico.ToAmount(1e30L), ERequireException);
  EXPECT_THROW(ico.ToAmount(-1), Exception);

  const struct {
    long double value;
    uint8_t decimals;
    const char* expected;
  } formats[] = {{1234.5L, 0, "1234.50"}, {0.123456L, 4, "0.1235"}, {2, 8, "2.00"}, {0.5L, 3, "0.50"}};
  // Two fraction digits are the least shown, and a longer fraction is rounded to the token's
  // decimals: 0.123456 at 4 gives 0.1235, but 2 at 8 gives just 2.00. The table uses a point,
  // which is swapped for the locale's separator before comparing.
  for (const auto& f : formats) {
    std::string expected = f.expected;
    std::replace(expected.begin(), expected.end(), '.', LocaleDecimalSeparator());
    EXPECT_EQ(Ico(0, 0, f.decimals).FormatAmount(f.value), expected) << double(f.value);
  }

  TBlockIcoDetail detail{};
  // Prices carry ten decimals: 15000000000 / 10^10 = 1.5.
  detail.Price = 15000000000;
  EXPECT_EQ(detail.PriceFloat(), 1.5L);
}

}  // namespace
