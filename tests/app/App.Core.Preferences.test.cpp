/*
 * Checks that the core saves a person's preferences and passes webhook and news calls on to its
 * services. A test starts the core, calls FCore, and then looks either at the value files below
 * the test network's folder or at the calls recorded in FLog. Pairs and wallets are kept under a
 * key that ends in the account's number, so several tests repeat a call before and after SignIn.
 * FLog keeps growing until it is cleared, which is why it is emptied before a call whose own
 * effect is to be seen.
 */
#include "AppChainFixture.h"
#include "Lib.Config.h"

namespace {

class TAppCorePreferences : public TAppChainFixture {
 protected:
  // The value store as the core leaves it on the test network.
  std::string Stored(const std::string& key) {
    // A second store is opened on the same folder for each read, so a test compares what was
    // written there and not what the core still holds in memory.
    TValuesStorage values;
    values.Open(NetworkFile("testnet/values"));
    return values.GetText(key);
  }
  bool IsStored(const std::string& key) {
    // A key is a file of the same name, so an emptied value can be told from a key that was never
    // written.
    return std::filesystem::exists(NetworkFile("testnet/values/" + key));
  }
};

TEST_F(TAppCorePreferences, FavouritePairsAreStoredOnceWhateverTheCase) {
  Start();
  enum TStep { Add, Remove };
  // The steps build on one another: `stored` is the whole list after that step, joined with "/".
  // The last row adds to a list that has just become empty, which must give "ZED_QVX" without a
  // leading "/".
  const struct {
    TStep step;
    const char* pair;
    const char* stored;
  } steps[] = {
      {Add, "QVX_USDT", "QVX_USDT"},
      {Add, "qvx_usdt", "QVX_USDT"},
      {Add, "NUBX_QVX", "QVX_USDT/NUBX_QVX"},
      {Add, "NUBX_QVX", "QVX_USDT/NUBX_QVX"},
      {Add, "ZED_QVX", "QVX_USDT/NUBX_QVX/ZED_QVX"},
      {Remove, "nubx_qvx", "QVX_USDT/ZED_QVX"},
      {Remove, "NOPE_QVX", "QVX_USDT/ZED_QVX"},
      {Remove, "QVX_USDT", "ZED_QVX"},
      {Remove, "ZED_QVX", ""},
      {Add, "ZED_QVX", "ZED_QVX"},
  };
  for (const auto& s : steps) {
    s.step == Add ? FCore->AddFavoriteDEXPair(s.pair) : FCore->RemoveFavoriteDEXPair(s.pair);
    EXPECT_EQ(FCore->GetFavoriteDEXPairs(), s.stored) << (s.step == Add ? "add " : "remove ") << s.pair;
  }
  EXPECT_EQ(Stored("FavoriteDEXPairs.0"), "ZED_QVX") << "nobody is logged in: account 0";
}

TEST_F(TAppCorePreferences, RemovingTheLastPairLeavesAnEmptyText) {
  Start();
  FCore->AddFavoriteDEXPair("QVX_USDT");
  FCore->RemoveFavoriteDEXPair("QVX_USDT");
  // The file is checked besides its text: removing the last pair must empty the value, not drop
  // the key.
  EXPECT_TRUE(IsStored("FavoriteDEXPairs.0"));
  EXPECT_EQ(Stored("FavoriteDEXPairs.0"), "");
}

TEST_F(TAppCorePreferences, KeysWithoutALogInEndInZeroAndStayThere) {
  Start();
  FCore->AddFavoriteDEXPair("QVX_USDT");
  FCore->SetHiddenWallets("NUBX,QVX");
  EXPECT_TRUE(FLog.Has("UI.DoChangeHiddenWallets NUBX,QVX"));
  EXPECT_EQ(Stored("HiddenWallets.0"), "NUBX,QVX");

  SignIn();
  EXPECT_EQ(FCore->GetFavoriteDEXPairs(), "") << "account 0's pairs are not the user's";
  // Cleared so that the next check can be met only by what UpdateWallets sends, not by the call
  // made for account 0.
  FLog.Clear();
  FCore->UpdateWallets();
  EXPECT_TRUE(FLog.Has("UI.DoChangeHiddenWallets"));
  FCore->AddFavoriteDEXPair("NUBX_QVX");
  FCore->SetHiddenWallets("QVX");
  const std::string user = std::to_string(User);
  EXPECT_EQ(Stored("FavoriteDEXPairs." + user), "NUBX_QVX");
  EXPECT_EQ(Stored("HiddenWallets." + user), "QVX");
  // Account 0's values must survive the changes made under the user's number.
  EXPECT_EQ(Stored("FavoriteDEXPairs.0"), "QVX_USDT");
  EXPECT_EQ(Stored("HiddenWallets.0"), "NUBX,QVX");
  FLog.Clear();
  FCore->UpdateWallets();
  EXPECT_TRUE(FLog.Has("UI.DoChangeHiddenWallets QVX")) << "the wallets read back what was saved";
}

TEST_F(TAppCorePreferences, HiddenAccountsAreSavedInTheirOrder) {
  Start();
  // The hidden addresses are out of alphabetical order, with a visible one between them: the
  // stored text keeps the list's order and skips the visible one, while the screen gets all three.
  const std::vector<Queries::TAccountItem> accounts = {
      {.AccountID = 0, .Email = "b@example.com", .IsHidden = true},
      {.AccountID = 0, .Email = "user@example.com", .IsHidden = false},
      {.AccountID = 0, .Email = "a@example.com", .IsHidden = true},
  };
  FCore->SetHiddenAccounts(accounts);
  EXPECT_EQ(Stored("HiddenAccounts"), "b@example.com,a@example.com");
  EXPECT_EQ(FLog.Starting("UI.SetAccounts"),
            std::vector<std::string>{
                "UI.SetAccounts b@example.com(hidden) user@example.com a@example.com(hidden)"});

  FCore->SetHiddenAccounts({{.AccountID = 0, .Email = "b@example.com", .IsHidden = false}});
  EXPECT_TRUE(IsStored("HiddenAccounts"));
  EXPECT_EQ(Stored("HiddenAccounts"), "");
}

TEST_F(TAppCorePreferences, TheNftWebhookNeedsTheAccountsMarketContract) {
  // A market does exist on this chain, but it belongs to the other account, so finding just any
  // market would wrongly pass.
  Ledger.AddContract(Other, "system://marketplace/other");
  Start();
  EXPECT_EQ(MessageOf([&] { FCore->SetNftWebhook("https://shop.example/nft"); }), "must logged in");
  SignIn();
  EXPECT_EQ(MessageOf([&] { FCore->SetNftWebhook("https://shop.example/nft"); }), "market contract not found")
      << "another account's market is not the user's";
  EXPECT_TRUE(FLog.Starting("Nft.SetWebhook").empty());
}

TEST_F(TAppCorePreferences, TheNftWebhookReachesTheNftService) {
  Ledger.AddContract(User, "system://marketplace/user");
  Start();
  SignIn();
  FCore->SetNftWebhook("https://shop.example/nft");
  EXPECT_TRUE(FLog.Has("Nft.SetWebhook https://shop.example/nft"));
}

TEST_F(TAppCorePreferences, PaymentAndGameWebhooksNeedALogIn) {
  Start();
  FCore->SetDataWebhook("https://data.example/hook", 42);
  EXPECT_TRUE(FLog.Has("DataWebhook.SetWebhook https://data.example/hook 42")) << "no log-in needed";
  EXPECT_EQ(MessageOf([&] { FCore->SetPaymentsWebhook("https://pay.example", "shop"); }), "must logged in");
  EXPECT_EQ(MessageOf([&] { FCore->SetGamesWebhook("https://game.example", "system://dice"); }),
            "must logged in");
  // The prefix covers both SetWebhook and SetGamesWebhook, so one check shows that neither refused
  // call got through.
  EXPECT_TRUE(FLog.Starting("ContractsResult.Set").empty());

  SignIn();
  // Signing in may log calls of its own; the comparison below is with the complete list.
  FLog.Clear();
  FCore->SetPaymentsWebhook("https://pay.example", "shop");
  FCore->SetGamesWebhook("https://game.example", "system://dice");
  EXPECT_EQ(FLog.Calls,
            (std::vector<std::string>{"ContractsResult.SetWebhook https://pay.example shop",
                                      "ContractsResult.SetGamesWebhook https://game.example system://dice"}));
}

TEST_F(TAppCorePreferences, NewsImagesAreLoadedAtTheScreensScale) {
  Start();
  FCore->LoadNewsImages(2.0f);
  // The float is logged with six decimals, so 2.0f reads 2.000000.
  EXPECT_TRUE(FLog.Has("News.LoadNewsImages 2.000000"));
}

}  // namespace
