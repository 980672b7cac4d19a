// One coin transfer through the program's own screens: the real core on the
// one-machine network in this process (127.0.29.3), every screen the program
// registers, driven as a user drives them: a press and a release (a hold for
// the logo) at each control's place in the shown window, the keys typed into
// the edits. From the first start: the welcome pages, the network "local",
// two accounts; the first opens the administration entry with the network's
// code, creates the platform tokens and sends 1.5 QVX to the second, which
// then sees them on its main menu. The pictures of the last two screens are
// kept in the build folder, named after the platform.
#include "ScreensWalk.h"

namespace {

class CoinTransfer : public TScreensWalkTest {
 protected:
  CoinTransfer() : TScreensWalkTest(3, "coin-transfer") {}
};

// The walk of the README from the first start, every step a click (a hold for
// the logo) at the control's place in the shown window.
TEST_F(CoinTransfer, OneAndAHalfQVXGoFromTheFirstAccountToTheSecond) {
  ASSERT_FALSE(FCode.empty());
  TNewMainMenuForm* menu = FirstStart({"alice@example.com", "bob@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Core().GetAccountID(), 1);

  // The header logo held asks for the administration code; "Create tokens".
  menu = CreatePlatformTokens(menu);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  const long double before = Core().GetBalance("QVX", false);

  // On the main menu, the QVX page opens the wallet.
  TWalletForm* wallet = OpenWallet(menu, "QVX", before);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(wallet, nullptr);

  // The send panel, its question, and the transfer.
  ASSERT_NO_FATAL_FAILURE(Click(wallet->TransferLayout));
  ASSERT_TRUE(wallet->DrawerShown());
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Type(wallet->Transfer->EnterAddressEdit, "2"));
  ASSERT_NO_FATAL_FAILURE(Type(wallet->Transfer->AmountEdit, "1.5"));
  EXPECT_EQ(wallet->Transfer->FAmountValue, 1.5L);
  ASSERT_NO_FATAL_FAILURE(Click(wallet->Transfer->TransferRectangle));
  SettleAnimations();
  ASSERT_NE(wallet->FConfirmTransferFrame, nullptr);
  ASSERT_TRUE(wallet->FConfirmTransferFrame->ConfirmRectangle->isEnabled());
  ASSERT_NO_FATAL_FAILURE(Click(wallet->FConfirmTransferFrame->ConfirmRectangle));
  EXPECT_FALSE(wallet->DrawerShown());

  // The transfer in a block: the balance on chain and an "Out" row of 1.5.
  const QString sent = QString::fromStdString(Core().FormatAmount("QVX", 1.5L, true));
  const auto outRow = [&] {
    // The rows have no meta-object of their own: findChildren would take any widget.
    for (QWidget* child : wallet->LastTransaction->findChildren<QWidget*>())
      if (auto* row = dynamic_cast<TLastTransactionItem*>(child);
          row != nullptr && row->FiKind == "Out" && row->AmountLabel->text() == sent)
        return true;
    return false;
  };
  ASSERT_TRUE(RunUntil([&] { return Core().GetBalance("QVX", false) == before - 1.5L && outRow(); }, 90s))
      << "balance " << static_cast<double>(Core().GetBalance("QVX", false)) << "; " << Asked();
  EXPECT_EQ(wallet->FAmount, before - 1.5L);
  KeepPicture(wallet, "sender-wallet");

  // Back to the main menu, Backspace logs out, "Log in" and the second
  // account, which sees the coins on its main menu.
  ASSERT_NO_FATAL_FAILURE(Click(wallet->NavigationBar->BackButton));
  ASSERT_TRUE(RunUntil([&] { return Active<TNewMainMenuForm>() != nullptr; }, 10s)) << Asked();
  menu = Active<TNewMainMenuForm>();
  ASSERT_NE(menu, nullptr) << Asked();
  QTest::keyClick(menu, Qt::Key_Backspace);
  ASSERT_TRUE(RunUntil([&] { return Active<TStartForm>() != nullptr; }, 10s)) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->StartWorkRectangle));
  menu = LogIn("bob@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Core().GetAccountID(), 2);
  TMainMenuWalletFrame* received = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        received = menu->GetWallet("QVX");
        return received != nullptr && received->FAmount == 1.5L;
      },
      30s))
      << "no 1.5 QVX on the main menu";
  EXPECT_EQ(received->CurrencyValueBalanceLabel->text(), sent);
  EXPECT_EQ(Core().GetBalance("QVX", false), 1.5L);
  KeepPicture(menu, "receiver-main-menu");
}

}  // namespace
