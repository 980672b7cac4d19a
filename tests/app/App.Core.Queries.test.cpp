/*
 * Checks the answers the core gives to the screens: balances, names, amount texts, receivers, coin
 * lists, files, game rules and rates. The fixture's constructor fills the ledger and starts the
 * core, so a test begins on a running core with nobody signed in. Tests whose answers depend on
 * the account call SignIn themselves, often after checking the answer without one. Expected values
 * follow from the ledger set up here or from the constants of the test doubles.
 */
#include "AppChainFixture.h"
#include "Lib.Format.h"

namespace {

// A core on a test network whose chain holds one user with a key file, the
// coins "JXT", "ZBTC", "ZETH" and "ZUSD", the user's token "QVX" (4 decimals)
// with a held part, another user's token "B0B" and two stored files.
class TAppCoreQueries : public TAppChainFixture {
 protected:
  static constexpr TAmount kQvxSupply = 1234567;  // 123.4567 QVX
  static constexpr TAmount kQvxHold = 25000;      // 2.5 QVX
  // The other user's address, and the one it had before.
  static constexpr char kOtherAddress[] = "OtherAddressNew00000000000000000";
  static constexpr char kOtherOldAddress[] = "OtherAddressOld00000000000000000";

  TAppCoreQueries() {
    // ZUSD is created before ZETH, so the chain's order differs from the alphabetical one and the
    // coin list test can tell them apart.
    for (const char* coin : {"JXT", "ZBTC", "ZUSD", "ZETH"}) Ledger.CreateToken(Other, coin, coin, 0, 8, 0);
    Qvx = Ledger.CreateToken(User, "QVX", "Qovax", kQvxSupply, 4, 0);
    const int64_t holding = Ledger.NewHolding(User, Qvx, "", 1, kQvxHold);
    // The whole supply goes to the user's holding, which also has a held part of 25000 units.
    Ledger.Transfer(0, holding, kQvxSupply);
    const int64_t b0b = Ledger.CreateToken(Other, "B0B", "Bob coin", 10, 0, 0);
    Ledger.NewHolding(Other, b0b, "", 1, 7);
    Ledger.AddFile(User, "photo.png", 100, {});
    Ledger.AddFile(Other, "other.txt", 100, {});
    // Two changes in a row leave the other user with one former and one current address.
    Ledger.ChangeAddress(Other, kOtherOldAddress);
    Ledger.ChangeAddress(Other, kOtherAddress);
    // Started last, so that the core opens a chain that already holds everything above.
    Start();
  }

  int64_t Qvx = 0;
};

TEST_F(TAppCoreQueries, BalancesAndHeldAmountsOfTheSignedInAccount) {
  EXPECT_EQ(FCore->GetTokenAmount("QVX"), 0) << "nobody signed in";
  EXPECT_EQ(FCore->GetBalance("QVX", false), 0);
  SignIn();

  // 1234567 units with 4 decimals are 123.4567. The held 2.5 is not taken off, and the symbol is
  // found in lower case too.
  EXPECT_DOUBLE_EQ(double(FCore->GetBalance("qvx", false)), 123.4567);
  EXPECT_DOUBLE_EQ(double(FCore->GetBalance("QVX", true)), 123.4567);
  EXPECT_EQ(FCore->GetBalance("B0B", true), 0) << "not held";
  EXPECT_EQ(FCore->GetBalance("NOPE", false), 0);
  EXPECT_DOUBLE_EQ(double(FCore->GetTokenAmount("qvx")), 2.5);
  EXPECT_EQ(FCore->GetTokenAmount("B0B"), 0) << "another account's holding";
  EXPECT_EQ(FCore->GetTokenAmount("NOPE"), 0);
}

TEST_F(TAppCoreQueries, NamesAndAmountTextsFollowTheTokenTables) {
  EXPECT_EQ(FCore->GetTokenName("qvx"), "Qovax");
  EXPECT_EQ(FCore->GetTokenName("NOPE"), "");
  EXPECT_EQ(FCore->GetCloudTokenName("BTC"), "Bitcoin");
  EXPECT_EQ(FCore->GetCloudTokenName("btc"), "") << "the external table is read exactly";
  EXPECT_EQ(FCore->GetCloudDisplaySymbol("USDT"), "USDT");
  EXPECT_EQ(FCore->GetCloudDisplaySymbol("NOPE"), "");

  // The expected texts differ in their number of decimals: 4 for QVX and rEDO, 8 for BTC, and 10
  // whenever the symbol is not matched exactly. An unknown symbol is not repeated in the text, so
  // with withSymbol set only the space after the number remains.
  const struct {
    bool cloud;
    const char* symbol;
    bool withSymbol;
    std::string text;
  } cases[] = {
      {false, "QVX", false, ::FormatAmount(1.5L, 4)},
      {false, "qvx", false, ::FormatAmount(1.5L, 10)},  // found, but not the symbol asked for
      {false, "NOPE", true, ::FormatAmount(1.5L, 10) + " "},
      {true, "BTC", true, ::FormatAmount(1.5L, 8) + " BTC"},
      {true, "rEDO", false, ::FormatAmount(1.5L, 4)},
      {true, "REDO", true, ::FormatAmount(1.5L, 10) + " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    EXPECT_EQ(c.cloud ? FCore->FormatCloudAmount(c.symbol, 1.5L, c.withSymbol)
                      : FCore->FormatAmount(c.symbol, 1.5L, c.withSymbol),
              c.text);
  }
}

// A transfer's receiver, as the question before it names it: found by its
// number or by any address it holds or held, with its current address.
TEST_F(TAppCoreQueries, AReceiverIsFoundByItsNumberOrAnyAddressItHeld) {
  for (const std::string& typed :
       {std::to_string(Other), std::string(kOtherOldAddress), std::string(kOtherAddress)}) {
    const TReceiver receiver = FCore->FindReceiver(typed);
    EXPECT_EQ(receiver.AccountID, Other) << typed;
    EXPECT_EQ(receiver.Address, kOtherAddress) << typed;
  }
  // 4294967298 is 2^32 + 2 and would become account 2 if cut to 32 bits. The last entry shows that
  // a number with a leading space is not taken as one.
  for (const char* typed : {"0", "-1", "999", "4294967298", "nobody", "", " 2"})
    EXPECT_EQ(FCore->FindReceiver(typed).AccountID, 0) << typed;
  EXPECT_EQ(FCore->GetTokenDecimals("QVX"), 4);
  EXPECT_EQ(FCore->GetTokenDecimals("qvx"), 10) << "as FormatAmount reads the symbol";
  EXPECT_EQ(FCore->GetTokenDecimals("NOPE"), 10);
}

TEST_F(TAppCoreQueries, CoinListsLeaveOutTheNativeCoinAndKeepChainOrder) {
  // JXT and the users' own tokens QVX and B0B are left out; the wrapped list drops ZUSD as well.
  EXPECT_EQ(FCore->GetCoinSymbols(), (std::vector<std::string>{"ZBTC", "ZUSD", "ZETH"}));
  EXPECT_EQ(FCore->GetWrappedCoinSymbols(), (std::vector<std::string>{"ZBTC", "ZETH"}));
}

TEST_F(TAppCoreQueries, StoredFilesAndOwnedTokensAreTheSignedInAccounts) {
  // Without a log-in the two lists behave differently: the files are refused with an error, the
  // owned tokens are just empty.
  EXPECT_EQ(MessageOf([&] { FCore->GetStorageFiles(); }), "must logged in");
  EXPECT_TRUE(FCore->GetOwnedIcos().empty());
  SignIn();

  const auto files = FCore->GetStorageFiles();
  // The chain also holds the other account's other.txt, which must not be listed.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].FileName, "photo.png");
  // The path is where a downloaded copy would be; nothing has been downloaded in this test.
  EXPECT_EQ(files[0].LocalFilePath, TFolder::Combine(kDoubleDownloadPath, "photo.png"));
  const auto icos = FCore->GetOwnedIcos();
  ASSERT_EQ(icos.size(), 1u);
  EXPECT_EQ(icos[0].Symbol, "QVX");
  EXPECT_EQ(FCore->GetIco(int32_t(Qvx)).Name, "Qovax");
  EXPECT_EQ(FCore->GetAccountID(), User);

  FCore->Logout();
  EXPECT_EQ(FCore->GetAccountID(), 0);
  EXPECT_EQ(FCore->GetTokenAmount("QVX"), 0);
}

// The game rules and the addresses the screens show before they act.
TEST_F(TAppCoreQueries, GameRulesAndAddressesAreTheNetworks) {
  // The limits are compared exactly, so the fractions are written as long double: 0.0001 as a
  // double is a slightly different number.
  const struct {
    const char* Currency;
    long double MinBet;
  } bets[] = {{"ZBTC", 0.0001L}, {"zeth", 0.005L}, {"ZLTC", 0.02L}, {"QVX", 1}};
  for (const auto& c : bets) EXPECT_EQ(FCore->GetGameMinBet(c.Currency), c.MinBet) << c.Currency;
  // Two faces of six: 3 × 10, less 2 % of that and 2 % of the stake.
  EXPECT_NEAR(double(FCore->GetDiceWin(2, 10)), 29.2, 1e-12);
  // With no face chosen there is nothing to divide the six by, and the answer is 0 rather than a
  // loss.
  EXPECT_EQ(FCore->GetDiceWin(0, 10), 0);

  const std::string first = FCore->NewAccountAddress(User);
  const std::string second = FCore->NewAccountAddress(User);
  EXPECT_NE(first, second) << "a new one each time";
  // The second address does not displace the first: both still lead to the user.
  for (const std::string& address : {first, second}) {
    EXPECT_EQ(address.size(), 32u);
    EXPECT_EQ(FCore->GetAddressAccountID(address), User);
  }
  EXPECT_EQ(FCore->GetAddressAccountID("nope"), 0);
  EXPECT_THROW(FCore->NewAccountAddress(-1), std::exception);
}

TEST_F(TAppCoreQueries, VersionAndRatesComeFromTheirServices) {
  EXPECT_EQ(FCore->GetAppVersion(), FDoubles.AppVersion);
  EXPECT_EQ(FCore->GetAppDate(), FDoubles.AppDate);
  EXPECT_EQ(FCore->GetRate("ZBTC", "USDT"), kDoubleRate);
  // The rate itself is the double's constant, so the logged call is what shows that both symbols
  // were passed on, in this order.
  EXPECT_TRUE(FLog.Has("Stock.GetRate ZBTC USDT"));
}

}  // namespace
