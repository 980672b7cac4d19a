// The program ended and started again on the same data folder, through its
// own screens on the one-machine network (127.0.29.20). From the first start:
// the welcome pages, the network "local", one account; it creates the
// platform tokens and stakes 10 QVX from the main menu's staking block. The
// program ends as closing its window ends it and starts again; the same
// account logs in. Before any staking screen is opened, the main menu shows
// the stake; the QVX wallet's header shows the whole balance, its transfer
// panel what of it is available and what is staked.
#include "Lib.UIText.h"
#include "ScreensWalk.h"

namespace {

constexpr int kRestartHost = 20;
constexpr int kStaked = 10;

class RestartWalk : public TScreensWalkTest {
 protected:
  RestartWalk() : TScreensWalkTest(kRestartHost, "restart") {}
  // What the account's screens say of its QVX and its stake.
  struct TShown {
    std::string MenuStake;
    std::string WalletHeader;
    std::string TransferBalance;
  };
  // The main menu's staking figure (once it shows `staked`), then the QVX
  // wallet's header and its transfer panel; back on the main menu.
  TShown Shown(TNewMainMenuForm* menu, const std::string& staked) {
    TShown shown;
    QLabel* stake = menu->StakingStateFrame->QVXAmountFrameLabel;
    // The menu is current from the log-in on: the stake is read from the
    // chains, no block has to come first.
    EXPECT_TRUE(RunUntil([&] { return stake->text().toStdString() == staked; }, kWindowWait))
        << "the main menu shows \"" << stake->text().toStdString() << "\"";
    shown.MenuStake = stake->text().toStdString();
    TWalletForm* wallet = OpenWallet(menu, "QVX", Core().GetBalance("QVX", false));
    if (wallet == nullptr || HasFatalFailure()) return shown;
    SettleAnimations();
    shown.WalletHeader = wallet->CurrentWalletBalanceLabel->text().toStdString() + " " +
                         wallet->AccountBalanceValueLabel->text().toStdString();
    Click(wallet->TransferLayout);
    EXPECT_TRUE(wallet->DrawerShown());
    SettleAnimations();
    shown.TransferBalance = wallet->Transfer->Label2->text().toStdString();
    wallet->CloseMultiView();
    SettleAnimations();
    Click(wallet->NavigationBar->BackButton);
    EXPECT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, kWindowWait)) << Asked();
    SettleAnimations();
    return shown;
  }
};

TEST_F(RestartWalk, TheStakeIsShownFromTheLogInAfterARestart) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  TStakingListForm* stakes = OpenStakes(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(stakes, nullptr);
  ASSERT_TRUE(StakeForAMonth(stakes, kStaked));
  ASSERT_NO_FATAL_FAILURE(Click(stakes->NavigationBar->BackButton));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, kWindowWait)) << Asked();
  SettleAnimations();
  menu = Active<TNewMainMenuForm>();

  // The whole balance, the stake inside it, and what is left to send.
  const long double balance = Core().GetBalance("QVX", false);
  const std::string staked = Core().FormatAmount("QVX", kStaked, true);
  const TShown expected{
      staked, GetUIText(TUIText::CurrentWalletBalance) + " " + Core().FormatAmount("QVX", balance, true),
      GetUIText(TUIText::Available) + " " + Core().FormatAmount("QVX", balance - kStaked, true) + " · " +
          GetUIText(TUIText::StakingAmount) + " " + staked};
  const TShown before = Shown(menu, staked);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(before.WalletHeader, expected.WalletHeader);
  EXPECT_EQ(before.TransferBalance, expected.TransferBalance);

  // The program ends and starts again on the same folder: the start screen
  // once the chains are open, the accounts list and the log-in.
  ASSERT_NO_FATAL_FAILURE(Restart());
  ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 90s))
      << ActiveFormName() << "; " << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->StartWorkRectangle));
  menu = LogIn("alice@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Core().GetBalance("QVX", false), balance) << "the balance read again from the chains";
  const TShown after = Shown(menu, staked);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(after.MenuStake, expected.MenuStake);
  EXPECT_EQ(after.WalletHeader, expected.WalletHeader);
  EXPECT_EQ(after.TransferBalance, expected.TransferBalance);
  KeepPicture(menu, "main-menu-after-restart");
}

}  // namespace
