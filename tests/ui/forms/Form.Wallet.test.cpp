#include "Form.Wallet.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>

#include "Frame.PageState.h"
#include "Lib.UIText.h"
#include "UI.ChildOfType.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.Helpers.h"
#include "UI.MessageForms.h"
#include "UI.Path.h"
#include "WalletTestSupport.h"

namespace {

constexpr char kAddress[] = "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE";
// The address of account 42, the receiver of most transfers here.
constexpr char kAddress42[] = "ZT42ACCOUNTADDRESSXXXXXXXXXXXXXX";

class WalletFormTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    WalletScreensTest::SetUp();
    UI->SetNetwork("local", nlohmann::json());
    Core->Receivers["42"] = {42, kAddress42};
    Core->Receivers[kAddress] = {7, kAddress};
    Form = ShowWallet("QVX");
    ASSERT_NE(Form, nullptr);
    Form->show();
    QCoreApplication::processEvents();
  }
  bool OverlayShown() const { return QuestionShown(Form); }
  // With 10 QVX to spend.
  void TypeTransfer(const char* receiver, const char* amount) {
    UI->SetWalletBalance("QVX", kAddress, "10", 10);
    WalletScreensTest::TypeTransfer(Form, receiver, amount);
  }
  std::string Question() const {
    return Form->FConfirmTransferFrame->QuestionText->text().remove(QChar(0x200B)).toStdString();
  }
  uint16_t BackKey() {
    uint16_t key = kHardwareBackKey;
    Form->OnKeyUp(key);
    return key;
  }

  TWalletForm* Form = nullptr;
};

TEST_F(WalletFormTest, ShowingATokenTakesItsLookAndAsksForItsData) {
  EXPECT_EQ(Form->FSymbol, "QVX");
  Form->resize(600, 614);
  QCoreApplication::processEvents();
  // The network banner keeps the top band.
  EXPECT_EQ(Form->contentsMargins().top(), 30);
  EXPECT_EQ(Form->TopBackgroundImage->y(), 30);
  EXPECT_EQ(Form->NavigationBar->Caption->text(), "QVX token");
  // A caption of up to ten characters is never shortened, on the narrowest
  // window too.
  Form->resize(346, 614);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->NavigationBar->Caption->text(), "QVX token");
  Form->resize(600, 614);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->Deposit->AttentionDescriptionLabel->text().toStdString(),
            FormatUIText(TUIText::TransferOnlyCoinsToWallet, {"QVX"}));
  EXPECT_EQ(Form->Transfer->EnterAddressEdit->placeholderText().toStdString(),
            GetUIText(TUIText::EnterWalletAddress) + " or account ID");
  EXPECT_TRUE(Form->Transfer->FeeLayout->isHidden());
  EXPECT_EQ(Core->CallCount("UpdateWallets"), 1u);
  EXPECT_EQ(Core->CallCount("UpdateStaking"), 1u);
  EXPECT_TRUE(Form->DepositLayout->isEnabled());
}

// The brightest pixel of `widget` as the screen draws it.
int BrightestOf(QWidget* form, QWidget* widget) {
  const QImage picture = form->grab(QRect(widget->mapTo(form, QPoint(0, 0)), widget->size())).toImage();
  int brightest = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      brightest = std::max(brightest, std::min({c.red(), c.green(), c.blue()}));
    }
  return brightest;
}

TEST_F(WalletFormTest, TheBalanceLoadsThenShowsItsFigureTheActionsLookReadyAndNoRowsSaySo) {
  // Before the balance and the rows are read: loading states, no bare
  // caption over nothing.
  EXPECT_TRUE(Form->BalanceLoading->isVisible());
  EXPECT_FALSE(Form->AccountBalanceValueLabel->isVisible());
  EXPECT_TRUE(Form->LastTransaction->Loading->isVisible());
  EXPECT_FALSE(Form->LastTransaction->EmptyState->isVisible());
  UI->SetWalletBalance("QVX", kAddress, "5", 5);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Form->BalanceLoading->isVisible());
  ASSERT_TRUE(Form->AccountBalanceValueLabel->isVisible());
  EXPECT_EQ(Form->AccountBalanceValueLabel->text(), "5 QVX");
  // Every action's icon is drawn white on the token's colour, as the
  // exchange's is: none looks disabled.
  for (TClickRectangle* action : {Form->DepositLayout, Form->TransferLayout, Form->ExchangeLayout}) {
    TPath* icon = nullptr;
    for (QWidget* child : action->findChildren<QWidget*>())
      if (auto* path = dynamic_cast<TPath*>(child)) icon = path;
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(BrightestOf(Form, icon), 240) << action->findChild<QLabel*>()->text().toStdString();
  }
  // No rows of the token: the list says so; a row takes its place.
  UI->DoUpdateLastTransactions({{1, 9, "JXT", 45000, "B", "G"}});
  QCoreApplication::processEvents();
  ASSERT_TRUE(Form->LastTransaction->EmptyState->isVisible());
  EXPECT_FALSE(Form->LastTransaction->Loading->isVisible());
  EXPECT_EQ(Form->LastTransaction->EmptyState->Line->text().toStdString(),
            GetUIText(TUIText::NoTransactionsYet));
  UI->DoUpdateLastTransactions({{1, 2, "QVX", 45000, "A", "H"}});
  QCoreApplication::processEvents();
  EXPECT_FALSE(Form->LastTransaction->EmptyState->isVisible());
  // Another token starts loading again, without the rows of the one before.
  ASSERT_EQ(ShowWallet("JXT"), Form);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form->BalanceLoading->isVisible());
  EXPECT_TRUE(Form->AccountBalanceValueLabel->text().isEmpty());
  EXPECT_TRUE(Form->LastTransaction->Loading->isVisible());
  EXPECT_TRUE(ChildrenOfType<TLastTransactionItem>(Form->LastTransaction->Content).empty());
}

// The screen stays over another account: the rows of the one before go, and
// the list loads again until the next account's come.
TEST_F(WalletFormTest, TheLastTransactionsGoWithTheSessionAndLoadAgain) {
  UI->SetAccount("alice");
  UI->DoUpdateLastTransactions({{1, 2, "QVX", 45000, "A", "H"}});
  QCoreApplication::processEvents();
  ASSERT_EQ(ChildrenOfType<TLastTransactionItem>(Form->LastTransaction->Content).size(), 1u);
  UI->SetAccount("bob");
  QCoreApplication::processEvents();
  EXPECT_TRUE(ChildrenOfType<TLastTransactionItem>(Form->LastTransaction->Content).empty());
  EXPECT_TRUE(Form->LastTransaction->Loading->isVisible());
  UI->DoUpdateLastTransactions({});
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form->LastTransaction->EmptyState->isVisible());
}

TEST_F(WalletFormTest, ATokenTakesItsColourAndPicturesOrTheDefaultOnes) {
  ASSERT_NE(ResourcesForm, nullptr);
  struct TCase {
    const char* Symbol;
    uint32_t Fill;
    const char* Emblem;
    const char* Background;
  };
  const TCase cases[] = {{"QVX", 0xFF2D0B7A, "wallet_emblem_QVX", "wallet_background_QVX"},
                         {"NOPE", 0xFF1167E7, "wallet_emblem_JXT", "wallet_background_JXT"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol);
    ShowWallet(c.Symbol);
    EXPECT_EQ(Form->FFillColor, c.Fill);
    EXPECT_EQ(Form->Deposit->EmblemImage->StyleLookup, c.Emblem);
    EXPECT_EQ(Form->Transfer->EmblemImage->StyleLookup, c.Emblem);
    // The header picture, faded out from 0.4 of its height down.
    const QImage* source = ResourcesForm->GetBitmap(c.Background);
    ASSERT_NE(source, nullptr);
    const QImage& header = Form->TopBackgroundImage->Bitmap;
    ASSERT_EQ(header.size(), source->size());
    const int x = header.width() / 2;
    EXPECT_EQ(qAlpha(header.pixel(x, 0)), qAlpha(source->pixel(x, 0)));
    EXPECT_EQ(qAlpha(header.pixel(x, header.height() - 1)), 0);
  }
}

TEST_F(WalletFormTest, TheBalanceShowsItsDollarsOrThatNoRateIsAvailable) {
  struct TCase {
    long double Rate;
    const char* Dollars;
  };
  for (const TCase& c : {TCase{2, "$ 20.00"}, TCase{0, nullptr}}) {
    Core->Rates[{"QVX", "USD"}] = c.Rate;
    UI->SetWalletBalance("QVX", kAddress, "10", 10);
    EXPECT_EQ(Form->AccountBalanceValueLabel->text(), "10 QVX");
    EXPECT_EQ(Form->AccountDollarsBalanceValueLabel->text().toStdString(),
              c.Dollars ? c.Dollars : GetUIText(TUIText::NoRate));
  }
  UI->SetUSDRate("QVX", 3);
  EXPECT_EQ(Form->AccountDollarsBalanceValueLabel->text(), "$ 30.00");
  UI->SetUSDRate("JXT", 5);
  EXPECT_EQ(Form->AccountDollarsBalanceValueLabel->text(), "$ 30.00");
}

TEST_F(WalletFormTest, ALongBalanceKeepsTheScreenWithinTheWindow) {
  Form->resize(346, 614);
  UI->SetWalletBalance("QVX", kAddress, "9999999998.5", 9999999998.5L);
  UI->DoUpdateLastTransactions({{1, 10000000000, "QVX", 45000, "A", "H"}});
  // The layout requests post each other: a few rounds.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_LE(Form->VertScrollBox->widget()->width(), Form->VertScrollBox->viewport()->width());
  // The whole balance is shown, smaller if need be, never cut.
  auto* balance = dynamic_cast<TFigureLabel*>(Form->AccountBalanceValueLabel);
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->ShownLines().join(" "), "9999999998.5 QVX");
  QFont shown = balance->font();
  shown.setPixelSize(balance->ShownPixelSize());
  EXPECT_LE(QFontMetrics(shown).horizontalAdvance(balance->ShownLines().first()),
            balance->contentsRect().width());
  const QRect exchange(Form->ExchangeLayout->mapTo(Form, QPoint(0, 0)), Form->ExchangeLayout->size());
  EXPECT_TRUE(Form->rect().contains(exchange)) << "the Exchange button is cut off";
}

TEST_F(WalletFormTest, WithoutAnAddressTheReceivePanelShowsText288AndTheEmblemInsteadOfAQRCode) {
  UI->SetWalletBalance("QVX", "", "10", 10);
  Tap(Form->DepositLayout);
  EXPECT_TRUE(Form->DrawerShown());
  EXPECT_EQ(Form->Deposit->AddressValueLabel->text().toStdString(), GetUIText(TUIText::AddressNotCreated));
  EXPECT_TRUE(Form->Deposit->QRcodeImageLayout->isHidden());
  EXPECT_FALSE(Form->Deposit->EmblemImage->isHidden());
  EXPECT_TRUE(Form->Deposit->QRcodeImageRectangle->Bitmap.isNull());

  UI->SetWalletBalance("QVX", kAddress, "10", 10);
  EXPECT_EQ(Form->Deposit->AddressValueLabel->text(), kAddress);
  EXPECT_FALSE(Form->Deposit->QRcodeImageLayout->isHidden());
  EXPECT_TRUE(Form->Deposit->EmblemImage->isHidden());
  EXPECT_EQ(Form->Deposit->QRcodeImageRectangle->Bitmap.size(), QSize(160, 160));
  Tap(Form->Deposit->CopyAddressRectangle);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{std::string("Copy ") + kAddress}));
  EXPECT_FALSE(Form->DrawerShown());
}

TEST_F(WalletFormTest, MaxPutsTheBalanceLessItsStakedPartIntoTheAmount) {
  UI->SetWalletBalance("QVX", kAddress, "10", 10);
  UI->SetStakingBalance("QVX", 4);
  UI->SetStakingBalance("JXT", 3);
  Tap(Form->TransferLayout);
  // The header's balance is the whole one; the panel says what is available and what is staked.
  EXPECT_EQ(Form->AccountBalanceValueLabel->text().toStdString(), "10 QVX");
  EXPECT_EQ(Form->Transfer->Label2->text().toStdString(),
            GetUIText(TUIText::Available) + " 6 QVX · " + GetUIText(TUIText::StakingAmount) + " 4 QVX");
  Tap(Form->Transfer->MaxLabel);
  EXPECT_EQ(Form->Transfer->AmountEdit->text(), "6");
  EXPECT_EQ(Form->Transfer->FAmountValue, 6);
  EXPECT_EQ(Form->Transfer->AmountToTransferLabel->text(), "6 QVX");
}

TEST_F(WalletFormTest, FifteenRowsOfTheTokenAreShownAndTheLastHasNoLine) {
  Balances::TTransactions transactions;
  for (int i = 0; i < 16; ++i) {
    transactions.push_back(
        {i, i % 2 == 0 ? -1.5L : 2, "QVX", 45000, "A" + std::to_string(i), "H" + std::to_string(i)});
    if (i % 4 == 0) transactions.push_back({i, 9, "JXT", 45000, "B", "G"});
  }
  UI->DoUpdateLastTransactions(transactions);
  std::vector<TLastTransactionItem*> rows;
  for (QObject* child : Form->LastTransaction->Content->children()) {
    if (auto* row = dynamic_cast<TLastTransactionItem*>(child)) rows.push_back(row);
  }
  ASSERT_EQ(rows.size(), 15u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->FiToken, "QVX");
    EXPECT_EQ(rows[i]->FiHASH, "H" + std::to_string(i));
    EXPECT_EQ(rows[i]->ln1->isHidden(), i + 1 == rows.size()) << i;
  }
  // A tap on a resting list opens the row's details.
  Form->resize(346, 3000);
  QCoreApplication::processEvents();
  QWidget* viewport = Form->VertScrollBox->viewport();
  const QPoint point = rows[1]->mapTo(viewport, rows[1]->rect().center());
  QTest::mousePress(viewport, Qt::LeftButton, {}, point);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowTransactionDetails In QVX 2 QVX A1 H1"}));
  // Tab reaches every row in reading order, and Enter opens the row.
  Form->resize(346, 614);
  Form->show();
  QCoreApplication::processEvents();
  std::vector<QWidget*> reached;
  for (size_t i = 0; i < rows.size() + 20 && reached.size() < rows.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(Form, Qt::Key_Tab));
    if (auto* row = dynamic_cast<TLastTransactionItem*>(Form->focusWidget())) reached.push_back(row);
  }
  EXPECT_EQ(reached, std::vector<QWidget*>(rows.begin(), rows.end()));
  UI->Calls.clear();
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(Form, Qt::Key_Return));
  ASSERT_EQ(UI->Calls.size(), 1u);
  EXPECT_EQ(UI->Calls[0].rfind("ShowTransactionDetails ", 0), 0u);
  EXPECT_NE(UI->Calls[0].find(" A14 H14"), std::string::npos) << UI->Calls[0];
  // A new list replaces the rows.
  UI->DoUpdateLastTransactions({});
  EXPECT_TRUE(ChildrenOfType<TLastTransactionItem>(Form->LastTransaction->Content).empty());
}

TEST_F(WalletFormTest, TheBackKeyClosesTheKeyboardBeforeTheDrawer) {
  EXPECT_EQ(BackKey(), kHardwareBackKey);  // no panel: the key passes on
  Tap(Form->TransferLayout);
  Form->Transfer->AmountEdit->setFocus();
  ASSERT_EQ(Form->focusWidget(), Form->Transfer->AmountEdit);
  EXPECT_EQ(BackKey(), 0);
  EXPECT_TRUE(Form->DrawerShown());
  EXPECT_EQ(Form->focusWidget(), nullptr);
  EXPECT_EQ(BackKey(), 0);
  EXPECT_FALSE(Form->DrawerShown());
  Tap(Form->DepositLayout);
  EXPECT_EQ(BackKey(), 0);
  EXPECT_FALSE(Form->DrawerShown());
}

TEST_F(WalletFormTest, ClosingTheDrawerLosesTheTypedTransfer) {
  TypeTransfer("42", "1,5");
  EXPECT_EQ(Form->Transfer->FAmountValue, 1.5L);
  Tap(Form->Transfer->ClosedBar->BackButton);
  EXPECT_FALSE(Form->DrawerShown());
  EXPECT_TRUE(Form->Transfer->AmountEdit->text().isEmpty());
  EXPECT_TRUE(Form->Transfer->EnterAddressEdit->text().isEmpty());
  EXPECT_FALSE(Form->Transfer->isEnabled());
}

TEST_F(WalletFormTest, ARefusalKeepsTheQuestionWithConfirmDisabledUntilTheNextSend) {
  TCaughtExceptions caught;
  Core->RaiseOn["Transfer"] = [] { throw std::runtime_error("invalid amount"); };
  TypeTransfer("42", "1,5");
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  TConfirmTransferFrame* confirm = Form->FConfirmTransferFrame;
  EXPECT_EQ(Question(), FormatUIText(TUIText::ConfirmTransferToAccount, {"1.5", "QVX", "42", kAddress42}));
  EXPECT_TRUE(confirm->ConfirmRectangle->isEnabled());
  Tap(confirm->ConfirmRectangle);
  EXPECT_EQ(caught.Messages(), (std::vector<std::string>{"invalid amount"}));
  Advance(0.2);
  EXPECT_TRUE(OverlayShown());
  EXPECT_FALSE(confirm->ConfirmRectangle->isEnabled());
  Tap(confirm->ConfirmRectangle);  // disabled: no second send
  EXPECT_EQ(Core->CallCount("Transfer"), 1u);
  Tap(confirm->ReturnBackRectangle);
  Advance(0.2);
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(Form->DrawerShown());

  Core->RaiseOn.clear();
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  EXPECT_TRUE(confirm->ConfirmRectangle->isEnabled());
  Tap(confirm->ConfirmRectangle);
  Advance(0.2);
  EXPECT_EQ(Core->Journal.back(), "Transfer QVX 42 1.5");
  EXPECT_EQ(Core->CallCount("Transfer"), 2u);
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(Form->DrawerShown());
}

// The question shows the whole address, wrapped within the card, so that the
// user can check where the money goes.
TEST_F(WalletFormTest, TheQuestionShowsTheWholeAddressWrapped) {
  Form->resize(346, 614);
  TypeTransfer(kAddress, "1,5");
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  QLabel* question = Form->FConfirmTransferFrame->QuestionText;
  EXPECT_EQ(Question(), FormatUIText(TUIText::ConfirmTransferToAccount, {"1.5", "QVX", "7", kAddress}));
  const QRect room = question->contentsRect();
  const QRect needed = question->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                            Qt::TextWordWrap, question->text());
  EXPECT_LE(needed.width(), room.width()) << "a line of the question is cut";
}

// The question closes as the transfer goes: a toast says it is being sent,
// and another that it is done once the network has processed it.
TEST_F(WalletFormTest, AConfirmedTransferSaysItWentAndWhenItIsDone) {
  TypeTransfer("42", "1,5");
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  UI->Calls.clear();
  Tap(Form->FConfirmTransferFrame->ConfirmRectangle);
  EXPECT_EQ(Core->Journal.back(), "Transfer QVX 42 1.5");
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowToastMessage " + GetUIText(TUIText::RequestSending)});
  ASSERT_EQ(Core->OpenReports.size(), 1u);
  Core->OpenReports.back()("");
  EXPECT_EQ(UI->Calls.back(), "ShowToastMessage " + GetUIText(TUIText::RequestDone));
  // A refusal is the core's to show: no toast says it is done.
  Advance(0.2);
  TypeTransfer("42", "1");
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  UI->Calls.clear();
  Tap(Form->FConfirmTransferFrame->ConfirmRectangle);
  Core->OpenReports.back()("unknown receiver");
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"ShowToastMessage " + GetUIText(TUIText::RequestSending)});
}

// An account number is looked up before the question, which names the
// account and its whole address; the account it named is the one paid.
TEST_F(WalletFormTest, TheQuestionNamesTheAccountTypedByNumberOrAddressAndPaysIt) {
  struct TCase {
    const char* Typed;
    const char* Account;
    const char* Address;
  };
  for (const TCase& c : {TCase{"42", "42", kAddress42}, TCase{kAddress, "7", kAddress}}) {
    SCOPED_TRACE(c.Typed);
    TypeTransfer(c.Typed, "1,5");
    Tap(Form->Transfer->TransferRectangle);
    ASSERT_TRUE(OverlayShown());
    EXPECT_EQ(Question(),
              FormatUIText(TUIText::ConfirmTransferToAccount, {"1.5", "QVX", c.Account, c.Address}));
    Tap(Form->FConfirmTransferFrame->ConfirmRectangle);
    Advance(0.2);
    EXPECT_EQ(Core->Journal.back(), std::string("Transfer QVX ") + c.Account + " 1.5");
  }
  // An account no one has, or none typed: the field says so, nothing is asked.
  for (const char* typed : {"99", ""}) {
    TypeTransfer(typed, "1");
    Tap(Form->Transfer->TransferRectangle);
    EXPECT_FALSE(OverlayShown());
    ASSERT_TRUE(Form->Transfer->AddressErrorLabel->isVisible()) << typed;
    EXPECT_EQ(Form->Transfer->AddressErrorLabel->text(),
              *typed ? UIText(TUIText::UnknownReceiver) : TransferAddressPrompt());
    EXPECT_EQ(Form->focusWidget(), Form->Transfer->EnterAddressEdit);
    Tap(Form->Transfer->ClosedBar->BackButton);
  }
  EXPECT_EQ(Core->CallCount("Transfer"), 2u);
}

// An amount that cannot be sent as typed never reaches a question: the field
// says why as it is typed, and the preview shows no other figure.
TEST_F(WalletFormTest, AnAmountThatIsNoneToSendIsRefusedWhereItIsTyped) {
  struct TCase {
    const char* Typed;
    QString Why;
  };
  const TCase cases[] = {
      {"abc", UIText(TUIText::AmountNotANumber)},
      {"1 000", UIText(TUIText::AmountNotANumber)},
      {"1e3", UIText(TUIText::AmountNotANumber)},
      {"-3", UIText(TUIText::AmountNotPositive)},
      {"0", UIText(TUIText::AmountNotPositive)},
      {"1.123456789", QString::fromStdString(FormatUIText(TUIText::AmountTooManyDecimals, {"QVX", "8"}))},
      {"11", UIText(TUIText::InsufficientFunds)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    TypeTransfer("42", c.Typed);
    ASSERT_TRUE(Form->Transfer->AmountErrorLabel->isVisible());
    EXPECT_EQ(Form->Transfer->AmountErrorLabel->text(), c.Why);
    QLabel* preview = Form->Transfer->AmountToTransferLabel;
    EXPECT_TRUE(preview->isHidden() || preview->text() == "11 QVX") << preview->text().toStdString();
    Tap(Form->Transfer->TransferRectangle);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Form->focusWidget(), Form->Transfer->AmountEdit);
    Tap(Form->Transfer->ClosedBar->BackButton);
  }
  // None typed: said on the send press only.
  TypeTransfer("42", "");
  EXPECT_FALSE(Form->Transfer->AmountErrorLabel->isVisible());
  EXPECT_EQ(Form->Transfer->AmountToTransferLabel->text(), "0 QVX");
  Tap(Form->Transfer->TransferRectangle);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Form->Transfer->AmountErrorLabel->text(), UIText(TUIText::EnterAmount));
  // Mended, the fault goes; 8 decimals are the token's.
  QTest::keyClicks(Form->Transfer->AmountEdit, "0,99999999");
  EXPECT_FALSE(Form->Transfer->AmountErrorLabel->isVisible());
  EXPECT_EQ(Form->Transfer->AmountToTransferLabel->text(), "0.99999999 QVX");
  Tap(Form->Transfer->TransferRectangle);
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(Core->CallCount("Transfer"), 0u);
}

// The lock is a gate: the transfer's question, the drawer with what was typed
// and the core's open questions close, the questions answering Cancel.
TEST_F(WalletFormTest, TheScreenLockClosesTheQuestionTheDrawerAndAnswersCancel) {
  TypeTransfer("42", "1,5");
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  std::vector<std::string> answers;
  UI->ShowMessageOKCancel(
      "You will be charged 1 NUBX", [&](bool ok) { answers.push_back(ok ? "OK" : "Cancel"); }, false);
  UI->ShowMessageOKCancel(
      "Confirm the payment", [&](bool ok) { answers.push_back(ok ? "OK" : "Cancel"); }, false);
  UI->DoLockScreen();
  EXPECT_EQ(answers, (std::vector<std::string>{"Cancel", "Cancel"}));
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(Form->DrawerShown());
  EXPECT_TRUE(Form->Transfer->AmountEdit->text().isEmpty());
  EXPECT_TRUE(OpenKitDialogs().empty()) << "a question stays open";
  EXPECT_EQ(Core->CallCount("Transfer"), 0u);
}

TEST_F(WalletFormTest, TheBackKeyAndATapOnTheVeilCloseTheQuestionOnly) {
  TypeTransfer("42", "1");
  for (int way = 0; way < 2; ++way) {
    Tap(Form->Transfer->TransferRectangle);
    ASSERT_TRUE(OverlayShown());
    if (way == 0) {
      EXPECT_EQ(BackKey(), 0);
    } else {
      QTest::mouseClick(Form->FConfirmTransferFrame, Qt::LeftButton, {}, QPoint(5, 5));
    }
    Advance(0.2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Form->DrawerShown());
  }
  EXPECT_EQ(Core->CallCount("Transfer"), 0u);
  // The screen may go while its question is shown (at log-out).
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
}

// Escape closes the question, giving the focus back to the field that had
// it; Return confirms.
TEST_F(WalletFormTest, TheQuestionAnswersEscapeAndReturn) {
  TypeTransfer("42", "1");
  Form->Transfer->AmountEdit->setFocus();
  QWidget* focused = Form->focusWidget();
  ASSERT_NE(focused, nullptr);
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(Form, Qt::Key_Escape));
  Advance(0.2);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Form->focusWidget(), focused);
  EXPECT_EQ(Core->CallCount("Transfer"), 0u);
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  ASSERT_NO_FATAL_FAILURE(KeyThroughWindow(Form, Qt::Key_Return));
  Advance(0.2);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Core->Journal.back(), "Transfer QVX 42 1");
}

TEST_F(WalletFormTest, AnImitationShowsTheLookButTakesNoUpdatesAndNoActions) {
  UI->TUICore::ShowWalletImmitation("QVX", "Zentalor");
  EXPECT_FALSE(Form->DepositLayout->isEnabled());
  EXPECT_FALSE(Form->TransferLayout->isEnabled());
  EXPECT_FALSE(Form->ExchangeLayout->isEnabled());
  UI->SetWalletBalance("QVX", kAddress, "10", 10);
  UI->DoUpdateLastTransactions({{1, 5, "QVX", 45000, "A", "H"}});
  // A zero of the token, as the coin wallets' imitation shows: never a
  // caption over nothing, nor a loading that never ends.
  EXPECT_EQ(Form->AccountBalanceValueLabel->text(), "0 QVX");
  EXPECT_FALSE(Form->BalanceLoading->isVisible());
  EXPECT_TRUE(ChildrenOfType<TLastTransactionItem>(Form->LastTransaction->Content).empty());
  ShowWallet("QVX");
  EXPECT_TRUE(Form->DepositLayout->isEnabled());
  QCoreApplication::processEvents();
  Tap(Form->ExchangeLayout);
  ASSERT_FALSE(UI->Calls.empty());
  EXPECT_EQ(UI->Calls.back(), "ShowDEXStart QVX true");
}

// The receive QR code as the display shows it decodes to the address.
class PaintedOnDisplay : public WalletFormTest {};

TEST_F(PaintedOnDisplay, TheReceiveQRCodeDecodesToTheAddressExactly) {
  ASSERT_EQ(std::strlen(kAddress), 32u);
  UI->SetWalletBalance("QVX", kAddress, "10", 10);
  Tap(Form->DepositLayout);
  ASSERT_TRUE(WaitForWindowShown(Form));
  EXPECT_EQ(DecodeShownQRCode(*Form, Form->Deposit->QRcodeImageRectangle), kAddress);
}

// The send panel in either language.
class WalletSendIn : public WalletScreensTest, public testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    SetUILanguage(GetParam());
    WalletScreensTest::SetUp();
  }
  void TearDown() override {
    WalletScreensTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  // The QVX wallet in the narrowest window with its send panel open.
  TWalletForm* OpenSendPanel() {
    UI->SetNetwork("local", nlohmann::json());
    TWalletForm* form = ShowWallet("QVX");
    if (form == nullptr) return nullptr;
    form->resize(346, 614);
    form->show();
    QCoreApplication::processEvents();
    Tap(form->TransferLayout);
    QCoreApplication::processEvents();
    return form;
  }
};

// How wide `edit` draws its text: the columns between its frame that differ
// from its background, on the rows about its middle.
int DrawnTextWidth(QWidget* edit) {
  const QImage image = edit->grab().toImage();
  const int middle = image.height() / 2;
  const QRgb background = image.pixel(4, middle);
  int left = image.width();
  int right = -1;
  for (int y = middle - 6; y <= middle + 6; ++y)
    for (int x = 2; x < image.width() - 2; ++x)
      if (image.pixel(x, y) != background) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return right - left + 1;
}

// In the narrowest window the receiver's prompt shows whole in its field:
// nothing of it is left out for an ellipsis.
TEST_P(WalletSendIn, TheReceiverPromptShowsWholeInItsField) {
  TWalletForm* form = OpenSendPanel();
  ASSERT_NE(form, nullptr);
  QLineEdit* edit = form->Transfer->EnterAddressEdit;
  ASSERT_TRUE(edit->isVisible());
  ASSERT_TRUE(edit->text().isEmpty());
  const QString prompt = edit->placeholderText();
  ASSERT_EQ(prompt, TransferAddressPrompt());
  // The drawn glyphs stop short of the advance by their side bearings only.
  EXPECT_GE(DrawnTextWidth(edit), QFontMetrics(edit->font()).horizontalAdvance(prompt) - 3)
      << prompt.toStdString();
  EXPECT_GE(edit->font().pixelSize(), kTypeCaption);
}

// A prompt made smaller to show whole is the prompt's alone: what is typed
// into the receiver's field reads at the amount's size, and emptied again the
// field takes the prompt's size back.
TEST_P(WalletSendIn, TheTypedReceiverReadsAtTheAmountsSize) {
  TWalletForm* form = OpenSendPanel();
  ASSERT_NE(form, nullptr);
  QLineEdit* edit = form->Transfer->EnterAddressEdit;
  const int prompt = edit->font().pixelSize();
  QTest::keyClicks(edit, "99");
  EXPECT_EQ(edit->font().pixelSize(), form->Transfer->AmountEdit->font().pixelSize());
  edit->clear();
  EXPECT_EQ(edit->font().pixelSize(), prompt);
}

// The receiver's prompt is short enough to need no smaller type than the
// amount's: the panel's two prompts read at one size.
TEST_P(WalletSendIn, BothPromptsReadAtOneSize) {
  TWalletForm* form = OpenSendPanel();
  ASSERT_NE(form, nullptr);
  const QLineEdit* receiver = form->Transfer->EnterAddressEdit;
  EXPECT_EQ(receiver->font().pixelSize(), form->Transfer->AmountEdit->font().pixelSize())
      << receiver->placeholderText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WalletSendIn, testing::Values(kUILanguageEnglish, kUILanguageRussian),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return info.param == kUILanguageRussian ? std::string("Russian")
                                                                   : std::string("English");
                         });

}  // namespace
