#include "Smartcontract.Ico.Types.h"

#include <gtest/gtest.h>

#include "ContractFixture.h"

namespace {

using Smartcontract::TIco;

class IcoRecord : public TContractFixture {
 protected:
  IcoRecord() { BuildHistory(); }
  TIco NewRecord() { return TIco(Db, TUnixTime{kStartTime + 1000}); }
  static TDataIcoCategory Definition(const std::string& symbol, long double supply, uint8_t decimals) {
    TDataIcoCategory data;
    data.Name = "Name of " + symbol;
    data.ShortName = symbol;
    data.Symbol = symbol;
    data.TotalSupply = supply;
    data.Decimals = decimals;
    data.Bounty = 1.5;
    data.FiatPrice = 2.25;
    data.FiatCurrency = kFiatEUR;
    data.ImageID = 77;
    return data;
  }
};

TEST_F(IcoRecord, SupplyDecidesTheTypeAndIsStoredInSmallestUnits) {
  TIco coin = NewRecord();
  coin.Add(History.Carol, Definition("COINX", 0, 4));
  EXPECT_EQ(coin.Ico.Data.TokenType, TTokenType::Coin);
  EXPECT_EQ(coin.Ico.Data.TotalSupply, 0u);

  TIco fixed = NewRecord();
  fixed.Add(History.Carol, Definition("FIXED", 1000000, 2));
  ASSERT_TRUE(fixed.Get("fixed"));
  EXPECT_EQ(fixed.Ico.Data.TokenType, TTokenType::Token);
  EXPECT_EQ(fixed.Ico.Data.TotalSupply, 100000000u);
  EXPECT_EQ(fixed.Ico.Data.OwnerID, History.Carol);
  EXPECT_EQ(fixed.Ico.Data.RegDate.Data, kStartTime + 1000);
  EXPECT_EQ(fixed.StateIco.Data.LastFee, 0);
  EXPECT_EQ(fixed.IcoFee.ID, 0);
  EXPECT_EQ(fixed.IcoDetail.Data.Price, 22500000000u);
  EXPECT_EQ(fixed.IcoDetail.Data.ImageID, 77);
  EXPECT_EQ(fixed.IcoDetail.Data.FiatCurrency, kFiatEUR);
  EXPECT_EQ(Db.StateIcoChain()->Count(), fixed.Ico.ID + 1);
  const auto entry = Db.MasterChain()->Get(Db.MasterChain()->Count() - 1);
  EXPECT_EQ(entry.Data.ChainID, 23);
  EXPECT_EQ(entry.Data.BlockIndex, fixed.IcoDetail.ID);
}

TEST_F(IcoRecord, AddRefusesBadLookAlikeAndNegativeDefinitions) {
  const struct {
    TDataIcoCategory Data;
    std::string Error;
  } cases[] = {
      {Definition("BOB", 10, 0), "duplicate ico"},  // "B0B" exists
      {Definition("ab", 10, 0), "incorrect symbol ab"}, {Definition("ETH", 10, 0), "forbidden symbol ETH"},
      {Definition("NEGATIVE", -1, 0), "wrong amount"},  {Definition("HUGE", 1e30L, 0), "amount overflow"},
  };
  const auto files = DataFiles();
  for (const auto& c : cases) {
    TIco ico = NewRecord();
    EXPECT_EQ(MessageOf([&] { ico.Add(History.Carol, c.Data); }), c.Error);
  }
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(IcoRecord, GetLoadsTheCurrentFeeAndDetail) {
  TIco ico = NewRecord();
  EXPECT_EQ(ico.Get("XYZ").ErrorMessage, "unknown symbol: XYZ");
  EXPECT_EQ(ico.Get(Db.IcoChain()->Count()).ErrorMessage, "not found");
  ASSERT_TRUE(ico.Get("abc"));
  EXPECT_EQ(ico.Ico.ID, History.Abc);
  EXPECT_EQ(ico.IcoFee.ID, History.AbcFee);

  ico.SetFee(History.Bob, 2.5f, 1);
  ico.SetDetail(kFiatUSD, 5, 0.5);
  TIco loaded = NewRecord();
  ASSERT_TRUE(loaded.Get(History.Abc));
  EXPECT_EQ(loaded.IcoFee.Data.AccountID, History.Bob);
  EXPECT_EQ(loaded.IcoFee.Data.InnerFee, 2.5f);
  EXPECT_EQ(loaded.IcoDetail.Data.Price, 5000000000u);
  EXPECT_EQ(MessageOf([&] { ico.SetDetail(kFiatUSD, 5, 1e10L); }), "amount overflow");
}

}  // namespace
