#include "Form.WalletsWithdrawList.h"

#include "Form.PopupMail.h"
#include "Form.TwoFA.h"
#include "Form.WalletsFullDeposit.h"
#include "Form.WalletsItemReplenish.h"
#include "Form.WalletsReplenish.h"
#include "Lib.UIText.h"
#include "UI.BuiltScreens.h"
#include "UI.FormHost.h"
#include "WalletTestSupport.h"

namespace {

class WalletsPagesTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    WalletScreensTest::SetUp();
    RegisterBuiltScreens();
  }
  // The page as the UI core shows it.
  template <class T>
  T* Show(TScreenSlot slot) {
    if (!UI->RequireScreen(slot, 0, false)) return nullptr;
    UI->ActivateScreen(slot, false);
    auto* form = dynamic_cast<T*>(UI->ScreenForm(slot));
    if (form != nullptr) {
      form->show();
      QCoreApplication::processEvents();
    }
    return form;
  }
};

TEST_F(WalletsPagesTest, ASecondBalanceRefreshesTheWithdrawRowOfItsTicker) {
  auto* form = Show<TWalletsWithDrawListForm>(TScreenSlot::WalletsWithDrawList);
  ASSERT_NE(form, nullptr);
  // No heading over a list with nothing in it yet.
  EXPECT_FALSE(form->lblWallet->isVisible());
  UI->SetWalletBalance("QVX", "A", "1", 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->lblWallet->isVisible());
  UI->SetWalletBalance("JXT", "A", "2", 2);
  UI->SetWalletBalance("QVX", "A", "3", 3);
  QCoreApplication::processEvents();
  ASSERT_EQ(form->FWallets.size(), 2u);
  EXPECT_EQ(form->FWallets[0]->objectName(), "Wallet0");
  EXPECT_EQ(form->FWallets[1]->Label2->text(), "JXT");
  EXPECT_EQ(form->FWallets[0]->Label1->text(), "MyWallet");
  Tap(form->FWallets[1]);
  Tap(form->TabControl1[2]);
  EXPECT_EQ(form->ActiveTab(), 2);
  Tap(form->TabControl1[0]);
  Tap(form->DownloadedInStorageListBox);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowUnderConstruction", "ShowWalletsDeposit"}));
}

// The rows are the account state's wallets: those reported before the page
// was made show on it, and they go with the session.
TEST_F(WalletsPagesTest, TheWithdrawRowsAreTheSessionsWallets) {
  UI->SetAccount("alice");
  UI->SetWalletBalance("QVX", "A", "1", 1);
  auto* form = Show<TWalletsWithDrawListForm>(TScreenSlot::WalletsWithDrawList);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->FWallets.size(), 1u);
  EXPECT_EQ(form->FWallets[0]->FSymbol, "QVX");
  EXPECT_TRUE(form->lblWallet->isVisible());
  UI->DoLogout();
  EXPECT_TRUE(form->FWallets.empty());
  EXPECT_FALSE(form->lblWallet->isVisibleTo(form));
}

// Each page's button moves on, whatever was typed; Back goes back.
TEST_F(WalletsPagesTest, EachPageMovesOnByItsButtonAndBackGoesBack) {
  auto* deposit = Show<TWalletsFullDepositForm>(TScreenSlot::WalletsFullDeposit);
  auto* twoFA = Show<TTwoFAuthForm>(TScreenSlot::TwoFAuth);
  auto* mail = Show<TPopupMailForm>(TScreenSlot::PopupMail);
  auto* list = Show<TWalletsReplenishForm>(TScreenSlot::WalletsReplenish);
  auto* item = Show<TWalletsItemReplenishForm>(TScreenSlot::WalletsItemReplenish);
  ASSERT_TRUE(deposit && twoFA && mail && list && item);
  // Never given an address, the replenish screen does not claim to load one.
  EXPECT_EQ(item->WalletsReplenish->AddressValueLabel->text(), QString(QChar(0x2014)));
  EXPECT_FALSE(item->WalletsReplenish->CopyAddressRectangle->isEnabled());
  // Each field of the withdraw page says what it takes.
  EXPECT_EQ(deposit->Deposit->edtEnter->placeholderText(), UIText(TUIText::WithdrawBTCAmount));
  EXPECT_EQ(deposit->Deposit->Edit1->placeholderText(), UIText(TUIText::EnterWalletAddress));
  QTest::keyClicks(twoFA->TwoFa->Edits[0], "x");
  struct TCase {
    QWidget* Button;
    const char* Call;
  };
  const TCase cases[] = {
      {deposit->Deposit->Rectangle5, "ShowTwoFA"},
      {deposit->Deposit->imgPhoto, "ShowUnderConstruction"},
      {twoFA->TwoFa->Rectangle5, "ShowPopupMail"},
      {mail->PopupMail->Rectangle5, "ShowMenu"},
      {list->DownloadedInStorageListBox, "ShowReplenishItem"},
      {list->Rectangle1->ActionButton, "ShowUnderConstruction"},
      {item->Rectangle1->BackButton, "Backward"},
  };
  for (const TCase& c : cases) {
    UI->Calls.clear();
    // One page is shown at a time.
    FormOf(c.Button)->show();
    FormOf(c.Button)->raise();
    QCoreApplication::processEvents();
    Tap(c.Button);
    EXPECT_EQ(UI->Calls, (std::vector<std::string>{c.Call})) << c.Call;
  }
}

// The e-mail check shows an envelope no larger than it is drawn (120 px),
// not the deposit's 32 px "+" blown up.
TEST_F(WalletsPagesTest, TheMailCheckShowsAnEnvelopeAtItsSize) {
  auto* mail = Show<TPopupMailForm>(TScreenSlot::PopupMail);
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->PopupMail->imgPopup->StyleLookup, "MailImage");
  EXPECT_LE(mail->PopupMail->imgPopup->width(), 120);
  EXPECT_GT(mail->PopupMail->imgPopup->width(), 32);
}

TEST_F(WalletsPagesTest, ThePagesSpeakRussian) {
  SetUILanguage(kUILanguageRussian);
  auto* list = Show<TWalletsWithDrawListForm>(TScreenSlot::WalletsWithDrawList);
  auto* deposit = Show<TWalletsFullDepositForm>(TScreenSlot::WalletsFullDeposit);
  auto* twoFA = Show<TTwoFAuthForm>(TScreenSlot::TwoFAuth);
  auto* mail = Show<TPopupMailForm>(TScreenSlot::PopupMail);
  auto* replenish = Show<TWalletsReplenishForm>(TScreenSlot::WalletsReplenish);
  auto* item = Show<TWalletsItemReplenishForm>(TScreenSlot::WalletsItemReplenish);
  ASSERT_TRUE(list && deposit && twoFA && mail && replenish && item);
  struct TCase {
    QLabel* Label;
    std::string Text;
  };
  const TCase cases[] = {
      {list->Rectangle1->Caption, GetUIText(TUIText::Withdraw)},
      {list->lblFacil, GetUIText(TUIText::Assets)},
      {deposit->Deposit->lblGet, GetUIText(TUIText::YouWillGet)},
      {deposit->Deposit->Label2, GetUIText(TUIText::ButtonContinue)},
      {twoFA->TwoFa->lblCode, GetUIText(TUIText::Enter6DigitCode)},
      {mail->Title, GetUIText(TUIText::CheckYourEmailBox)},
      {mail->PopupMail->lblDescription, GetUIText(TUIText::EmailSentWithInstructions)},
      {replenish->ListBoxItem1, GetUIText(TUIText::UnderConstruction)},
      {item->lblAmountDoll, GetUIText(TUIText::Amount) + " " + GetUIText(TUIText::InLower) + " $"},
      {item->WalletsReplenish->AttentionDescriptionLabel,
       FormatUIText(TUIText::TransferOnlyCoinsToWallet, {"BTC"})},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Label->text().toStdString(), c.Text);
  EXPECT_EQ(GetUIText(TUIText::UnderConstruction), "В разработке");
  SetUILanguage(kUILanguageEnglish);
}

}  // namespace
