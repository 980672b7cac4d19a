#include <cstdlib>
#include <limits>

#include "BuilderFixture.h"
#include "Transaction.Types.h"

namespace {

class TTokenBuildersTest : public TBuilderFixture {
 protected:
  // A crowdsale by `accountID` with valid values, the named ones replaced.
  struct TCrowdsale {
    int32_t AccountID = 4;
    std::string Symbol = "NEW";
    int32_t Decimals = 2;
    long double Amount = 100, Bounty = 5;
    TDateTime Start = 45000, End = 45001;
    long double FiatPrice = 1;
    int32_t Fiat = 1;
    int64_t Image = -1;  // -1: the photo of the history
  };
  std::function<TBytes()> Crowdsale(TCrowdsale c) {
    return [this, c] {
      return Core->GetRequestCrowdsale(c.AccountID, "", "New token", "New", c.Symbol, c.Decimals, c.Amount,
                                       c.Bounty, c.Start, c.End, c.FiatPrice, c.Fiat,
                                       c.Image < 0 ? History.Photo : c.Image);
    };
  }
  int32_t Alice() const { return int32_t(History.Alice); }
  int32_t Bob() const { return int32_t(History.Bob); }
  int32_t Me() const { return int32_t(Dave); }
};

// Sets the local time zone for one test.
class TZoneScope {
 public:
  explicit TZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) FOld = old, FHadOld = true;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TZoneScope() {
    FHadOld ? ::setenv("TZ", FOld.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::string FOld;
  bool FHadOld = false;
};

}  // namespace

TEST_F(TTokenBuildersTest, CrowdsaleChecksInOrder) {
  ExpectChecks({
      {"forbidden symbol", Crowdsale({.Symbol = "BTC", .Decimals = 11}), "forbidden symbol BTC"},
      {"decimals first", Crowdsale({.Decimals = 11, .Amount = 0}), "incorrect asset decimals"},
      {"no supply", Crowdsale({.Amount = 0, .Bounty = 101}), "wrong amount"},
      {"no supply for the platform", Crowdsale({.AccountID = 1, .Amount = 0}), ""},
      {"negative supply for the platform", Crowdsale({.AccountID = 1, .Amount = -1}), "wrong amount"},
      {"bounty", Crowdsale({.Bounty = 100.5L, .Start = 2, .End = 1}), "incorrect asset bounty"},
      {"period", Crowdsale({.Start = 2, .End = 1, .FiatPrice = -1}), "incorrect asset period"},
      {"one-day period", Crowdsale({.Start = 2, .End = 2}), ""},
      {"price", Crowdsale({.FiatPrice = -1, .Fiat = 3}), "incorrect asset price"},
      {"fiat 0", Crowdsale({.Fiat = 0}), "incorrect asset fiat code"},
      {"fiat 3", Crowdsale({.Fiat = 3, .Image = 999}), "incorrect asset fiat code"},
      {"image past the files chain", Crowdsale({.Decimals = 10, .Amount = 1844674408, .Image = 999}),
       "incorrect asset image: no file 999"},
      {"image of file 0", Crowdsale({.Image = 0}), ""},
      {"overflow", Crowdsale({.Symbol = "ABC", .Decimals = 10, .Amount = 1844674408}),
       "amount overflow: max=1844674407"},
      {"largest supply", Crowdsale({.Decimals = 10, .Amount = 1844674407}), ""},
      {"look-alike", Crowdsale({.Symbol = "BOB"}), "duplicate asset B0B"},
      {"same symbol in other case", Crowdsale({.Symbol = "abc"}), "incorrect symbol abc"},
  });
}

TEST_F(TTokenBuildersTest, CrowdsaleSendsItsDatesInUtc) {
  const TZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
  const TDateTime winterNoon = TUnixTime{1705320000}.ToDateTime();  // 2024-01-15 12:00
  const TDateTime summerNoon = TUnixTime{1721044800}.ToDateTime();  // 2024-07-15 12:00
  const TRequest request = RequestOf(Crowdsale({.Start = winterNoon, .End = summerNoon})());
  EXPECT_EQ(request.Contract + "." + request.Method, "Token.CrowdsaleCategory");
  const TDataIcoCategory payload = TDataIcoCategory::Parse(request.Params);
  EXPECT_EQ(payload.StartDate.Data, 1705320000 + 5 * 3600);
  EXPECT_EQ(payload.EndDate.Data, 1721044800 + 4 * 3600);
  EXPECT_EQ(payload.Symbol, "NEW");
  EXPECT_EQ(payload.TotalSupply, 100);
  EXPECT_EQ(payload.ImageID, History.Photo);
  EXPECT_EQ(payload.PayCategory, 1);
  EXPECT_EQ(payload.Address.ToString().size(), 32u);
}

TEST_F(TTokenBuildersTest, FeeAndDetailChangesNeedTheOwner) {
  const auto fee = [this](int32_t accountID, const std::string& symbol) {
    return [=, this] { return Core->GetRequestIcoFee(accountID, "", symbol, 3, 1.239L, 0); };
  };
  const auto detail = [this](int32_t accountID, const std::string& symbol, int32_t fiat, int64_t image = -1) {
    return [=, this] {
      return Core->GetRequestIcoDetail(accountID, "", symbol, 2.5L, fiat, image < 0 ? History.Lost : image);
    };
  };
  ExpectChecks({
      {"fee of an unknown token", fee(Me(), "XYZ"), "unknown ico project XYZ"},
      {"fee named its receiver", fee(Me(), "ABC"), "only owner can (1)"},
      {"fee by its receiver", fee(Alice(), "ABC"), ""},
      {"no fee yet", fee(Me(), "B0B"), ""},
      {"detail currency", detail(Me(), "XYZ", 3), "incorrect asset fiat code"},
      {"detail of an unknown token", detail(Me(), "XYZ", 1), "only owner can (0)"},
      {"detail by another", detail(Me(), "ABC", 2), "only owner can (1)"},
      {"detail's image past the files chain", detail(Alice(), "ABC", 2, 999),
       "incorrect asset image: no file 999"},
      {"detail's image of file 0 is none", detail(Alice(), "ABC", 2, 0), ""},
      {"detail by the owner", detail(Alice(), "ABC", 2), ""},
  });
  // The fee rates go out with 2 decimals, cut; a fresh address follows them.
  const std::string feeParams = ParamsOf(fee(Alice(), "ABC")());
  EXPECT_EQ(feeParams.substr(0, feeParams.rfind('\x01')),
            "1\x01"
            "3\x01"
            "1.23\x01"
            "0");
  EXPECT_EQ(ParamsOf(detail(Alice(), "ABC", 2)()),
            "1\x01"
            "2.5\x01"
            "2\x01" +
                std::to_string(History.Lost));
}

TEST_F(TTokenBuildersTest, MiningFindsTheReceiversHolding) {
  const int64_t coin = CreateToken(History.Bob, "CNC", "Coin", 0, 0, 0);
  const int64_t bobCoin = NewHolding(History.Bob, coin, "BobCoinHolding");
  const auto mine = [this](const std::string& symbol, int32_t clientID, const std::string& address) {
    return [=, this] { return Core->GetRequestMineCoin(Me(), "urk", symbol, clientID, address, 3); };
  };
  ExpectChecks({
      {"unknown", mine("XYZ", Me(), ""), "unknown coin XYZ"},
      {"a token", mine("ABC", Me(), ""), "unknown coin ABC"},
      {"unknown address", mine("CNC", Me(), "Nowhere"), "unknown address"},
      {"a holding of another token", mine("CNC", Me(), "AliceAbcHolding"), "unknown coin"},
      {"nobody", mine("CNC", 0, ""), "unknown client"},
  });
  struct {
    int32_t ClientID;
    std::string Address;
    int64_t ToTokenID;
  } const cases[] = {{Me(), "", 0}, {Bob(), "", bobCoin}, {0, "BobCoinHolding", bobCoin}};
  for (const auto& c : cases) {
    const TDataMineToken payload = TDataMineToken::Parse(ParamsOf(mine("CNC", c.ClientID, c.Address)()));
    EXPECT_EQ(payload.IcoID, coin);
    EXPECT_EQ(payload.ToTokenID, c.ToTokenID);
    EXPECT_EQ(payload.ToClientID, c.ClientID);
  }
}

TEST_F(TTokenBuildersTest, BurnAddAndForgeChecksInOrder) {
  const auto burn = [this](int32_t accountID, const std::string& symbol, int32_t from) {
    return [=, this] { return Core->GetRequestBurnToken(accountID, symbol, from, 1); };
  };
  const auto forge = [this](int32_t accountID, int32_t icoID, int32_t to, long double amount) {
    return [=, this] { return Core->GetRequestForging(accountID, icoID, to, amount, 0.5L); };
  };
  const auto add = [this](int32_t accountID, int32_t ownerID, const std::string& symbol) {
    return [=, this] { return Core->GetRequestAddToken(accountID, ownerID, symbol); };
  };
  const int32_t abc = int32_t(History.Abc);
  ExpectChecks({
      {"burn without account", burn(0, "XYZ", Bob()), "unknown account"},
      {"burn unknown", burn(Me(), "XYZ", Bob()), "unknown token"},
      {"burn without holding", burn(Me(), "ABC", Me()), "unknown token"},
      {"burn another's", burn(Me(), "ABC", Bob()), "foreign token"},
      {"burn by the holder", burn(Bob(), "ABC", Bob()), ""},
      {"burn by the token's owner", burn(Alice(), "ABC", Bob()), ""},
      {"forge nothing", forge(Alice(), 0, 0, 0), "unknown symbol"},
      {"forge to nobody", forge(Alice(), abc, 0, 0), "unknown bayer"},
      {"forge to oneself", forge(Me(), abc, Alice(), 0), "yourself"},
      {"forge another's", forge(Me(), abc, Bob(), 0), "foreign token"},
      {"forge nothing to give", forge(Alice(), abc, Bob(), 0), "wrong amount"},
      {"forge a token past 32 bits",
       [=, this] { return Core->GetRequestForging(Alice(), (int64_t(1) << 32) + abc, Bob(), 2, 0); },
       "unknown symbol"},
      {"forge to a buyer past 32 bits",
       [=, this] { return Core->GetRequestForging(Alice(), abc, (int64_t(1) << 32) + Bob(), 2, 0); },
       "unknown bayer"},
      {"forge to no account", forge(Alice(), abc, 999, 2), "unknown bayer"},
      {"forge an infinite amount", forge(Alice(), abc, Bob(), std::numeric_limits<long double>::infinity()),
       "wrong amount"},
      {"forge with a NaN commission",
       [=, this] {
         return Core->GetRequestForging(Alice(), abc, Bob(), 2,
                                        std::numeric_limits<long double>::quiet_NaN());
       },
       "wrong commission"},
      {"forge", forge(Alice(), abc, Bob(), 2), ""},
      {"add without account", add(0, Me(), "XYZ"), "unknown account"},
      {"add unknown", add(Me(), Me(), "XYZ"), "unknown token"},
      {"add held", add(Me(), Bob(), "ABC"), "token exists"},
      {"add", add(Me(), Me(), "ABC"), ""},
  });
  const TDataTokenBurn burnt = TDataTokenBurn::Parse(ParamsOf(burn(Alice(), "ABC", Bob())()));
  EXPECT_EQ(burnt.FromTokenID, History.BobAbc);
  const TDataTokenForging forged = TDataTokenForging::Parse(ParamsOf(forge(Alice(), abc, Bob(), 2)()));
  EXPECT_EQ(forged.FromTokenID, History.AliceAbc);
  EXPECT_EQ(forged.ToTokenID, History.BobAbc);
  EXPECT_EQ(forged.Commission, 0.5L);
  EXPECT_EQ(TDataTokenForging::Parse(ParamsOf(forge(Alice(), abc, Me(), 2)())).ToTokenID, 0);
  const TRequest added = RequestOf(add(Me(), Me(), "ABC")());
  EXPECT_EQ(added.UserRandomKey, "*");
  EXPECT_EQ(TDataTokenAdd::Parse(added.Params).ClientID, Dave);
}

TEST_F(TTokenBuildersTest, SaleOfOwnTokensAndRoyalty) {
  CreateToken(History.Bob, "CNC", "Coin", 0, 0, 0);
  CreateToken(Dave, "DDD", "Dave's", 10, 0, 0);
  const auto buy = [this](int32_t accountID, const std::string& symbol, int32_t to,
                          const std::string& address) {
    return [=, this] { return Core->GetRequestBuyToken(accountID, "urk", symbol, to, address, 1); };
  };
  ExpectChecks({
      {"unknown", buy(Me(), "XYZ", Bob(), ""), "unknown token XYZ"},
      {"a coin", buy(Bob(), "CNC", Me(), ""), "foreign token CNC"},
      {"not the owner", buy(Me(), "ABC", Bob(), ""), "foreign token ABC"},
      {"owner without holding", buy(Me(), "DDD", Bob(), ""), "unknown token DDD"},
      {"royalty of nothing", [this] { return Core->GetRequestRoyalty(999, "ABC"); }, "unknown token"},
      {"royalty of a holding past 32 bits",
       [this] { return Core->GetRequestRoyalty((int64_t(1) << 32) + History.BobAbc, "ABC"); },
       "unknown token"},
  });
  struct {
    int32_t ToClientID;
    std::string Address;
    int64_t ToTokenID;
  } const cases[] = {{Bob(), "", History.BobAbc}, {Me(), "CarolAbcHolding", History.CarolAbc}, {Me(), "", 0}};
  for (const auto& c : cases) {
    const TRequest request = RequestOf(buy(Alice(), "ABC", c.ToClientID, c.Address)());
    EXPECT_EQ(request.Method, "Transfer");
    const TDataTokenTransfer payload = TDataTokenTransfer::Parse(request.Params);
    EXPECT_EQ(payload.FromTokenID, History.AliceAbc);
    EXPECT_EQ(payload.ToTokenID, c.ToTokenID);
    EXPECT_NE(payload.ClientAddress.ToString(), c.Address);
  }
  // The royalty is sent for the holding's owner.
  const TRequest royalty = RequestOf(Core->GetRequestRoyalty(int32_t(History.BobAbc), "ABC"));
  EXPECT_EQ(royalty.SenderID, History.Bob);
  EXPECT_EQ(royalty.UserRandomKey, "*");
  EXPECT_EQ(royalty.Params, std::to_string(History.BobAbc) +
                                "\x01"
                                "ABC");
}
