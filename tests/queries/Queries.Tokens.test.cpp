/*
 * Checks token definitions, holdings and holders on the common history, where Alice issued ABC and
 * Bob and Carol hold some of it. Amounts are stored as whole units and also returned as decimal
 * numbers, scaled by the token's decimals. Lookups by symbol are cached under the exact spelling
 * asked for, misses included, until the cache is reset. Reopening the same data under another
 * network name changes which accounts count as system holders.
 */
#include "Queries.Tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LedgerFixture.h"

namespace {

class QueriesTokens : public ::testing::Test {
 protected:
  void SetUp() override { F.BuildHistory(); }

  std::vector<int64_t> Owners(const Queries::THolders& holders) {
    std::vector<int64_t> owners;
    for (const auto& h : holders) owners.push_back(h.AccountID);
    return owners;
  }

  TLedgerFixture F;
  TQueriesTokens Q{F.Db};
};

TEST_F(QueriesTokens, GetBySymbolConvertsTheDefinitionWithItsDetail) {
  // Asked in lower case, stored in upper case: the search ignores case but returns the symbol as
  // stored.
  const Queries::TIco abc = Q.GetBySymbol("abc");
  EXPECT_EQ(abc.ID, F.History.Abc);
  EXPECT_EQ(abc.TokenType, TTokenType::Token);
  EXPECT_EQ(abc.Owner, F.History.Alice);
  EXPECT_EQ(abc.Symbol, "ABC");
  EXPECT_EQ(abc.DisplaySymbol, "ABC");
  EXPECT_EQ(abc.Name, "Alpha Beta Coin");
  EXPECT_EQ(abc.Decimals, 2);
  EXPECT_DOUBLE_EQ(double(abc.TotalSupply), 1000.0);
  EXPECT_DOUBLE_EQ(double(abc.FiatPrice), 1.5);
  EXPECT_EQ(abc.FiatCurrency, kFiatUSD);
  EXPECT_EQ(abc.ImageID, 77);

  // Without a detail the definition's own price stands and there is no image.
  const int64_t plain = F.CreateToken(F.History.Carol, "PLAIN", "Plain", 10, 0, 0);
  auto state = F.Db.StateIcoDetailChain()->Get(plain);
  // A LastBlock of 0 means that the token has no detail, so price and image cannot come from one.
  state.Data.LastBlock = 0;
  F.Db.StateIcoDetailChain()->Update(plain, state);
  const Queries::TIco ico = Q.GetIco(int32_t(plain));
  EXPECT_DOUBLE_EQ(double(ico.FiatPrice), 1.5);
  EXPECT_EQ(ico.ImageID, 0);
}

TEST_F(QueriesTokens, GetBySymbolCachesMissesUntilReset) {
  EXPECT_EQ(Q.GetBySymbol("NEW").ID, 0);
  const int64_t created = F.CreateToken(F.History.Bob, "NEW", "New", 10, 0, 0);
  // The token now exists, but the earlier miss is still the cached answer for this spelling.
  EXPECT_EQ(Q.GetBySymbol("NEW").ID, 0);
  EXPECT_EQ(Q.GetBySymbol("new").ID, created);  // another key, read from the chain
  Q.ResetCache();
  EXPECT_EQ(Q.GetBySymbol("NEW").ID, created);
  EXPECT_EQ(Q.GetTokenBy(F.History.Bob, "NEW"), 0);  // Bob holds none of it
}

// These coins come from a fixed set and not from the chain, so their ID is 0 and a token of the
// ledger such as ABC is unknown here. The key is compared exactly, and the display symbol can
// differ from it, as TRON_USDT gives USDT.
TEST_F(QueriesTokens, GetCloudBySymbolUsesExactKeys) {
  const struct {
    const char* symbol;
    const char* displaySymbol;
    const char* name;
    uint8_t decimals;
  } cases[] = {
      {"BTC", "BTC", "Bitcoin", 8},
      {"ETH", "ETH", "Ethereum", 10},
      {"TRON_USDT", "USDT", "Tron USD (TRC-20)", 6},
      {"rEDO", "rEDO", "rEDO (ERC-20)", 4},
      {"btc", "", "", 0},
      {"ABC", "", "", 0},
  };
  for (const auto& c : cases) {
    const Queries::TIco coin = Q.GetCloudBySymbol(c.symbol);
    EXPECT_EQ(coin.DisplaySymbol, c.displaySymbol) << c.symbol;
    EXPECT_EQ(coin.Name, c.name) << c.symbol;
    EXPECT_EQ(coin.ShortName, c.name) << c.symbol;
    EXPECT_EQ(coin.Decimals, c.decimals) << c.symbol;
    EXPECT_EQ(coin.ID, 0) << c.symbol;
  }
}

TEST_F(QueriesTokens, OwnedDefinitionsAndCoins) {
  // ABC is an ordinary token and not a coin, so the list starts empty. It must not be remembered
  // as empty, since the coin created next has to appear.
  EXPECT_TRUE(Q.GetCoins().empty());
  const int64_t coin = F.CreateToken(F.History.Alice, "MINED", "Mined", 0, 8, 0);
  const Queries::TIcos owned = Q.GetOwnedIco(int32_t(F.History.Alice));
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_EQ(owned[0].ID, F.History.Abc);
  EXPECT_EQ(owned[1].ID, coin);
  ASSERT_EQ(Q.GetCoins().size(), 1u);
  EXPECT_EQ(Q.GetCoins()[0].Symbol, "MINED");
  EXPECT_TRUE(Q.GetOwnedIco(int32_t(F.History.Carol)).empty());
}

TEST_F(QueriesTokens, HoldingsOfAnAccount) {
  const auto& h = F.History;
  const struct {
    int64_t accountID;
    const char* symbol;
    int64_t tokenID;
    double amount;
  } cases[] = {
      {h.Bob, "ABC", h.BobAbc, 27.0},
      {h.Bob, "b0b", h.BobB0b, 5000.0},
      {h.Alice, "ABC", h.AliceAbc, 967.0},
      {h.Carol, "B0B", 0, 0},
      {0, "ABC", 0, 0},
      {h.Bob, "XYZ", 0, 0},
      {h.Bob + (int64_t(1) << 32), "ABC", 0, 0},  // not Bob
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Q.GetTokenBy(c.accountID, c.symbol), c.tokenID) << c.accountID << c.symbol;
    const Queries::TToken token = Q.GetToken(c.accountID, c.symbol);
    EXPECT_EQ(token.TokenID, c.tokenID) << c.accountID << c.symbol;
    EXPECT_DOUBLE_EQ(double(token.Amount), c.amount) << c.accountID << c.symbol;
  }
  EXPECT_EQ(Q.GetTokenBy(h.Bob, h.Bob0), h.BobB0b);
  // The token ID is held to the same rule: adding 2^32 must not lead back to the same token.
  EXPECT_EQ(Q.GetTokenBy(h.Bob, h.Bob0 + (int64_t(1) << 32)), 0);

  // Account 0 asks for the holdings of all accounts.
  const Queries::TTokens all = Q.GetTokensBy(0);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].TokenID, h.AliceAbc);
  EXPECT_EQ(all[3].TokenID, h.CarolAbc);
  EXPECT_EQ(all[3].Symbol, "ABC");
  EXPECT_DOUBLE_EQ(double(all[3].Amount), 1.0);
  const Queries::TTokens bobs = Q.GetTokensBy(int32_t(h.Bob));
  ASSERT_EQ(bobs.size(), 2u);
  EXPECT_EQ(bobs[0].TokenID, h.BobB0b);
  EXPECT_EQ(bobs[0].TokenType, TTokenType::Token);
  EXPECT_EQ(bobs[1].TokenID, h.BobAbc);
}

TEST_F(QueriesTokens, HoldersWithAndWithoutTheOwner) {
  const auto& h = F.History;
  // Alice issued the token, so the plain list leaves her out although she holds most of it.
  EXPECT_EQ(Owners(Q.GetHolders("ABC")), (std::vector<int64_t>{h.Bob, h.Carol}));
  const Queries::THolders all = Q.GetHoldersWithOwner("abc");
  EXPECT_EQ(Owners(all), (std::vector<int64_t>{h.Alice, h.Bob, h.Carol}));
  EXPECT_EQ(all[1].Token, h.BobAbc);
  // 2700 units at two decimals are 27.00 coins.
  EXPECT_EQ(all[1].Amount, 2700u);
  EXPECT_DOUBLE_EQ(double(all[1].AmountFloat), 27.0);
  // Holdings of 967, 27 and 1 make 995 coins, or 99,500 units. That is the supply of 100,000 units
  // less the 500 that were burnt.
  EXPECT_EQ(Queries::AmountSum(all), F.kAbcSupply - 500);  // Bob burnt 5.00
  EXPECT_TRUE(Q.GetHolders("XYZ").empty());
  EXPECT_EQ(Queries::AmountSum({}), 0u);
  // UINT64_MAX + 1 would wrap round to 0 and look like an empty total, so the sum throws.
  EXPECT_EQ(MessageOf([] { Queries::AmountSum({{1, 1, UINT64_MAX, 0}, {2, 2, 1, 0}}); }), "amount overflow");
}

TEST_F(QueriesTokens, SystemHoldersOnlyForTheNativeCoinOnTheMainNetwork) {
  const int64_t qvx = F.CreateToken(F.History.Alice, "QVX", "Native", 1000, 0, 0);
  for (const int64_t account : {F.History.Alice, F.History.Bob, int64_t(5960), int64_t(6654)})
    F.NewHolding(account, qvx, "qvx holding " + std::to_string(account));
  // The data is not open as "mainnet" yet, so accounts 5960 and 6654 are listed like other
  // holders.
  EXPECT_EQ(Owners(Q.GetHolders("QVX")), (std::vector<int64_t>{F.History.Bob, 5960, 6654}));
  EXPECT_TRUE(Q.GetSystemHolders("QVX").empty());

  // Opens the same data under the main network's name, so only the name differs from the checks
  // above. GetHolders now drops the system holders as well as the owner, and GetHoldersWithOwner
  // still returns all four.
  F.Db.Open("mainnet", F.Folder.File("data"), nullptr);
  EXPECT_EQ(Q.GetSystemHolders("qvx"), (std::vector<int64_t>{5960, 6654}));
  EXPECT_TRUE(Q.GetSystemHolders("ABC").empty());
  EXPECT_EQ(Owners(Q.GetHolders("qvx")), (std::vector<int64_t>{F.History.Bob}));
  EXPECT_EQ(Owners(Q.GetHoldersWithOwner("QVX")).size(), 4u);

  // The network name is compared exactly, so a capital letter is enough to turn the system holders
  // off.
  F.Db.Open("Mainnet", F.Folder.File("data"), nullptr);
  EXPECT_TRUE(Q.GetSystemHolders("QVX").empty());
}

}  // namespace
