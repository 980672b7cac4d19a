// A token issued and a stake made and removed through the program's own
// screens: the real core on the one-machine network in this process
// (127.0.29.13). From the first start: the welcome pages, the network
// "local", three accounts. The first opens the administration entry, creates
// the platform tokens, stakes 10 QVX for a month from the main menu's staking
// block and tries to remove the stake, which the core refuses while its month
// runs; the second, given NUBX for the fee,
// issues a token from the products screen and finds it in its token list.
// The pictures of the staking list and the token list are kept in the build
// folder.

#include "DexScriptedServer.h"
#include "Form.Products.h"
#include "Form.StakingCreate.h"
#include "Form.StakingList.h"
#include "Form.ZToken.TokenCreate.h"
#include "Form.ZToken.TokenCreateCongrat.h"
#include "Form.ZToken.TokensList.h"
#include "Frame.ProductItem.h"
#include "Lib.UIText.h"
#include "Main.Factories.h"
#include "ScreensWalk.h"

namespace {

class TokensStakingWalk : public TScreensWalkTest {
 protected:
  TokensStakingWalk() : TScreensWalkTest(13, "tokens-staking") {}
  void TearDown() override {
    SetAppCore(nullptr);
    TScreensWalkTest::TearDown();
    FDex.reset();
  }
  // The local network's DEX is a stand-in that logs every connection in.
  TAppServiceFactories Factories() override {
    FDex = std::make_unique<TDexScriptedServer>(Loopback(29, 13));
    TProgramSettings settings;
    settings.DEX.Hosts["local"] = Loopback(29, 13);
    settings.DEX.Port = FDex->Port();
    return ProgramFactories(settings, {});
  }
  // Until the DEX client is ready, each connection's log-in is answered.
  bool DEXReady() {
    if (FDex->Accepted() != FLoggedIn) {
      for (const std::string& line : FDex->Lines())
        if (line.rfind(R"({"m":"u.l")", 0) == 0) {
          FDex->Send(R"({"m":"u.l","e":"","d":""})"
                     "\r");
          FLoggedIn = FDex->Accepted();
        }
    }
    return Core().IsDEXReady();
  }
  std::unique_ptr<TDexScriptedServer> FDex;
  int FLoggedIn = 0;
};

TEST_F(TokensStakingWalk, AStakeComesAndGoesAndANewTokenIsListed) {
  ASSERT_NO_FATAL_FAILURE(WelcomeAndNetwork());
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->Rectangle2));
  for (const char* email : {"alice@example.com", "bob@example.com", "carol@example.com"}) {
    ASSERT_NO_FATAL_FAILURE(Register(email));
    SettleAnimations();
    if (std::string(email) != "carol@example.com") {
      ASSERT_NO_FATAL_FAILURE(Click(Active<TAccountsForm>()->CreateAccRectangle));
    }
  }
  TNewMainMenuForm* menu = LogIn("alice@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Core().GetAccountID(), 1);

  // The platform tokens from the administration entry, back on the main menu.
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  // The operator's part: NUBX mined, some for the second account's creation
  // fee, and for the fee's receiver (account 3) a NUBX holding to take it.
  ASSERT_NO_FATAL_FAILURE(MineNubx(1000000, {{"2", 100}, {"3", 1}}));

  // The main menu's staking block: the list; "Add new stake": the creation
  // screen; after the block the stake's row.
  TStakingListForm* stakes = OpenStakes(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(stakes, nullptr);
  ASSERT_TRUE(StakeForAMonth(stakes, 10));
  ASSERT_EQ(stakes->Rows().size(), 1u);
  KeepPicture(stakes, "staking-list");
  TStakingItemFrame* row = stakes->Rows()[0];
  ASSERT_NO_FATAL_FAILURE(Click(row->FrameRectangle, QPoint(60, row->height() / 2)));
  SettleAnimations();
  ASSERT_TRUE(row->FrameCloseButtonLayout->isVisible());
  ASSERT_NO_FATAL_FAILURE(Click(row->FrameCloseButtonLayout));
  // A stake leaves only once its period has passed: the core refuses this one
  // before sending anything, the user is told from when, and the row stays.
  const std::string refusal = "ShowException " + GetUIText(TUIText::StakeIsNotCompleted) + ": " +
                              FormatUIText(TUIText::WithdrawnFrom, {""});
  ASSERT_TRUE(RunUntil(
      [&] {
        return std::any_of(FUI->Asked.begin(), FUI->Asked.end(),
                           [&](const std::string& call) { return call.starts_with(refusal); });
      },
      10s))
      << Asked();
  SettleAnimations();
  Core().UpdateStaking();
  ASSERT_EQ(stakes->Rows().size(), 1u);
  EXPECT_FALSE(stakes->Rows()[0]->Disposing());
  EXPECT_EQ(stakes->FStakingAmount, 10);

  // Back to the main menu, and the second account.
  ASSERT_NO_FATAL_FAILURE(Click(stakes->NavigationBar->BackButton));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
  SettleAnimations();
  menu = SwitchTo("bob@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Core().GetAccountID(), 2);
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("NUBX", true) == 100; }, 30s)) << "the fee's NUBX";

  // Products, "Token": the token list, empty; a token issued from it (the fee
  // question, OK: the congratulation; after the block Continue).
  TZTokensListForm* list = OpenTokenList(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(RunUntil([&] { return DEXReady(); }, 30s))
      << "the DEX log-in: " << FDex->Accepted() << " " << testing::PrintToString(FDex->Lines()) << " "
      << Asked();
  SettleAnimations();
  ASSERT_TRUE(list->Rows().empty());
  ASSERT_NO_FATAL_FAILURE(IssueToken(list, "Bob coin", "BOBC", "1000", "0.5"));
  ASSERT_TRUE(RunUntil([&] { return Active<TZTokensListForm>() == list && DEXReady(); }, 30s)) << Asked();
  SettleAnimations();
  ASSERT_EQ(list->Rows().size(), 1u);
  EXPECT_EQ(list->Rows()[0]->TokenSymbolLabel->text(), "BOBC");
  EXPECT_EQ(list->Rows()[0]->TokenNameLabel->text(), "Bob coin");
  EXPECT_EQ(Core().GetBalance("NUBX", true), 80) << "the creation fee paid";
  KeepPicture(list, "token-list");
}

}  // namespace
