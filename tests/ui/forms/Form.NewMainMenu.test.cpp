#include "Form.NewMainMenu.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "Frame.PageState.h"
#include "FramesTestSupport.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "MainMenuDoubles.h"
#include "UI.Application.h"
#include "UI.FigureLabel.h"
#include "UI.MessageForms.h"
#include "UI.Resources.h"
#include "WindowClick.h"

namespace {

using TCalls = std::vector<std::string>;

std::vector<std::string> PageSymbols(const TNewMainMenuForm& form) {
  std::vector<std::string> symbols;
  for (TWalletPage* page : form.WalletPages()) symbols.push_back(page->Frame->FSymbol);
  return symbols;
}

void Click(QWidget* control, std::optional<QPoint> at = std::nullopt) { ClickThroughWindow(control, at); }

// The menu as the UI core shows it, fed through IUI.
class NewMainMenuTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Scope = std::make_unique<TMenuScope>();
    BeforeTheMenu();
    RegisterNewMainMenuScreen();
    Application().CreateStartForms();
    Scope->UI->TUICore::ShowMenu();
    Form = dynamic_cast<TNewMainMenuForm*>(Scope->UI->Screen<INewMainMenuForm>());
    ASSERT_NE(Form, nullptr);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    ClearScreenRegistry();
    Scope.reset();
    FramesTest::TearDown();
  }
  // What a case sets up before the menu is made.
  virtual void BeforeTheMenu() {}
  IUI& Ui() { return *Scope->UI; }
  TCalls& Calls() { return Scope->UI->Calls; }
  void Balance(const std::string& symbol, long double amount) {
    Ui().SetWalletBalance(symbol, "", std::to_string(static_cast<int>(amount)), amount);
  }
  // A press on the header logo held `ms` milliseconds (half a tick more, so
  // that the truncated tick counts differ by exactly `ms`).
  void HoldLogo(double ms) {
    QWidget* logo = Form->NavigationBar->LogoPanel;
    ASSERT_NO_FATAL_FAILURE(PressThroughWindow(logo));
    Clock.Advance((ms + 0.5) / 1000);
    ReleaseThroughWindow(logo);
  }

  std::unique_ptr<TMenuScope> Scope;
  TNewMainMenuForm* Form = nullptr;
};

// "My balance" never heads an empty space: it shows that the balances are
// being read until the first arrives, then the wallets.
TEST_F(NewMainMenuTest, MyBalanceShowsLoadingUntilTheFirstBalanceThenTheWallets) {
  Form->resize(346, 614);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form->BalanceLoading->isVisibleTo(Form));
  EXPECT_FALSE(Form->WalletsSlider->isVisibleTo(Form));
  Balance("QVX", 5);
  EXPECT_FALSE(Form->BalanceLoading->isVisibleTo(Form));
  EXPECT_TRUE(Form->WalletsSlider->isVisibleTo(Form));
}

// The core's answer to the wallets ends with the hidden wallets: with no
// wallet to show then (a new network without the platform's tokens, or
// every wallet hidden) the place says so instead of loading for good.
TEST_F(NewMainMenuTest, MyBalanceSaysSoWhenTheAnswerHoldsNoWalletToShow) {
  struct TCase {
    const char* Name;
    std::vector<const char*> Balances;
    const char* Hidden;  // nullptr: no answer yet
    bool Loading, Empty, Slider;
  };
  const TCase cases[] = {
      {"asked, no answer yet", {}, nullptr, true, false, false},
      {"a network without the platform's tokens", {}, "", false, true, false},
      {"every wallet hidden", {"QVX", "NUBX"}, "QVX,NUBX", false, true, false},
      {"one wallet shown", {"QVX", "NUBX"}, "QVX", false, false, true},
  };
  for (const TCase& c : cases) {
    TNewMainMenuForm menu;
    menu.resize(346, 614);
    for (const char* symbol : c.Balances) menu.SetWallet(symbol, "", "1", 1);
    if (c.Hidden != nullptr) menu.ChangeHiddenWallets(c.Hidden);
    EXPECT_EQ(menu.BalanceLoading->isVisibleTo(&menu), c.Loading) << c.Name;
    EXPECT_EQ(menu.BalanceEmpty->isVisibleTo(&menu), c.Empty) << c.Name;
    EXPECT_EQ(menu.WalletsSlider->isVisibleTo(&menu), c.Slider) << c.Name;
  }
  EXPECT_EQ(Form->BalanceEmpty->Line->text().toStdString(), GetUIText(TUIText::NoPlatformTokensYet));
}

TEST_F(NewMainMenuTest, TheMenuAsksForStakingPaymentsAndWalletsWhenItIsMade) {
  EXPECT_EQ(Application().ActiveForm(), Form);
  EXPECT_EQ(Form->windowTitle(), "Zentalor");
  TCalls asked;
  for (const std::string& call : Scope->Core->Journal) {
    if (call.starts_with("GetStakingSymbol") || call.starts_with("Update")) asked.push_back(call);
  }
  EXPECT_EQ(asked, (TCalls{"GetStakingSymbol", "UpdateStaking", "UpdatePayments", "UpdateWallets"}));
  EXPECT_EQ(Form->StakingStateFrame->FSymbol, "QVX");
  EXPECT_EQ(Form->TabControl->currentWidget(), Form->TabItem2);
  const std::vector<QWidget*> tiles{Form->FirstLayout, Form->PaymentLayout, Form->FifthLayout,
                                    Form->ThirdLayout, Form->FourthLayout};
  EXPECT_EQ(Form->dAppsSlider->Pages(), tiles);
  EXPECT_TRUE(Form->MydAppsLayout->isHidden());
}

TPayments PaymentsOf(int payable, int other);

// The menu made for a log-in whose account already has a stake, payment
// requests and hidden wallets (the first log-in after a start): the core
// answers each ask at once, as the real one does.
class NewMainMenuOfAnAccountTest : public NewMainMenuTest {
 protected:
  void BeforeTheMenu() override {
    TMenuCore& core = *Scope->Core;
    core.Answers = true;
    core.Staked = 10;
    core.Payments = PaymentsOf(2, 1);
    core.Hidden = "JXT";
  }
};

TEST_F(NewMainMenuOfAnAccountTest, TheMenuShowsTheAccountsViewsFromItsFirstShow) {
  EXPECT_EQ(Form->StakingStateFrame->QVXAmountFrameLabel->text().toStdString(), "10 QVX");
  EXPECT_EQ(Form->PaymentRows().size(), 2u);
  for (const char* symbol : {"QVX", "JXT"}) Balance(symbol, 20);
  EXPECT_EQ(PageSymbols(*Form), (std::vector<std::string>{"QVX"}));
}

TEST_F(NewMainMenuTest, TheCarouselPutsNUBXFirstAndJXTBeforeTheLastBlock) {
  for (const char* symbol : {"QVX", "JXT", "NUBX", "ZBTC"}) Balance(symbol, 1);
  EXPECT_EQ(PageSymbols(*Form), (std::vector<std::string>{"NUBX", "JXT", "QVX", "ZBTC"}));
  // A second balance updates its block and makes no page.
  Balance("QVX", 7);
  EXPECT_EQ(Form->WalletPages().size(), 4u);
  EXPECT_EQ(Form->GetWallet("QVX")->CurrencyValueBalanceLabel->text(), "7 QVX");
  EXPECT_EQ(Form->GetWallet("qvx"), nullptr);
  for (TWalletPage* page : Form->WalletPages()) EXPECT_EQ(page->width(), Form->WalletsSlider->width() - 30);
  // The cards never touch: the next one peeks apart from the current.
  const std::vector<TWalletPage*> pages = Form->WalletPages();
  for (size_t i = 1; i < pages.size(); ++i)
    EXPECT_GE(pages[i]->x() - pages[i - 1]->geometry().right() - 1, 8);

  struct TCase {
    std::vector<const char*> Arrivals;
    std::vector<std::string> Order;
  } const cases[] = {
      {{"JXT"}, {"JXT"}},
      {{"ZBTC", "NUBX", "JXT"}, {"NUBX", "JXT", "ZBTC"}},
      {{"JXT", "NUBX", "ZLTC", "JXT"}, {"NUBX", "JXT", "ZLTC"}},
  };
  // Each menu below is made before any balance: it is fed only its arrivals.
  AccountState().EndSession();
  for (const TCase& c : cases) {
    TNewMainMenuForm form;
    for (const char* symbol : c.Arrivals) form.SetWallet(symbol, "", "1", 1);
    EXPECT_EQ(PageSymbols(form), c.Order);
  }
}

TEST_F(NewMainMenuTest, AWalletPageShowsItsTickersBackgroundAndOpensItsWallet) {
  for (const char* symbol : {"QVX", "NUBX"}) Balance(symbol, 1);
  ASSERT_NE(ResourcesForm, nullptr);
  // A ticker without a picture of its own gets JXT's.
  EXPECT_EQ(Form->GetWallet("QVX")->MainImage->Bitmap, *ResourcesForm->GetBitmap("wallet_background_QVX"));
  EXPECT_EQ(Form->GetWallet("NUBX")->MainImage->Bitmap, *ResourcesForm->GetBitmap("wallet_background_JXT"));
  // A tap on the part of the second page that shows at the right.
  TSliderFrame* slider = Form->WalletsSlider;
  Click(slider, QPoint(slider->width() - 5, 100));
  EXPECT_EQ(Calls(), (TCalls{"ShowWallet QVX"}));
}

TEST_F(NewMainMenuTest, HiddenWalletsLeaveTheCarouselAndComeBack) {
  for (const char* symbol : {"QVX", "JXT", "NUBX"}) Balance(symbol, 1);
  Ui().DoChangeHiddenWallets("QVX,NUBX");
  EXPECT_EQ(PageSymbols(*Form), (std::vector<std::string>{"JXT"}));
  // A hidden ticker's balance still reaches its block.
  Balance("QVX", 9);
  EXPECT_EQ(Form->GetWallet("QVX")->CurrencyValueBalanceLabel->text(), "9 QVX");
  EXPECT_EQ(PageSymbols(*Form), (std::vector<std::string>{"JXT"}));
  Ui().DoChangeHiddenWallets("");
  EXPECT_EQ(PageSymbols(*Form), (std::vector<std::string>{"NUBX", "JXT", "QVX"}));
}

TEST_F(NewMainMenuTest, RatesReachEveryBlockOfTheirTicker) {
  Scope->Core->Rates["QVX"] = 2;
  Balance("QVX", 10);
  Balance("JXT", 10);
  EXPECT_EQ(Form->GetWallet("QVX")->DollarsValueBalanceLabel->text().toStdString(), "$ 20.00");
  EXPECT_EQ(Form->GetWallet("JXT")->DollarsValueBalanceLabel->text().toStdString(),
            GetUIText(TUIText::NoRate));
  Ui().SetUSDRate("JXT", 0.5L);
  EXPECT_EQ(Form->GetWallet("JXT")->DollarsValueBalanceLabel->text().toStdString(), "$ 5.00");
  EXPECT_EQ(Form->GetWallet("QVX")->DollarsValueBalanceLabel->text().toStdString(), "$ 20.00");
}

Balances::TTransactions Transactions(int count) {
  Balances::TTransactions transactions;
  for (int i = 0; i < count; ++i) {
    transactions.push_back({i, i % 2 == 0 ? -(i + 1.0L) : i + 1.0L, "QVX", 45000.25 + i,
                            "A" + std::to_string(i), "H" + std::to_string(i)});
  }
  return transactions;
}

TEST_F(NewMainMenuTest, TheLastTransactionsShowTheFirst20WithNoLineUnderTheLast) {
  Ui().DoUpdateLastTransactions(Transactions(25));
  const std::vector<TListBoxItem*> rows = Form->TransactionRows();
  ASSERT_EQ(rows.size(), 20u);
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto* item = static_cast<TLastTransactionItem*>(rows[i]->TagObject);
    EXPECT_EQ(item->FiHASH, "H" + std::to_string(i));
    EXPECT_EQ(item->ln1->isHidden(), i == 19) << i;
    EXPECT_EQ(rows[i]->height(), TLastTransactionItem::kHeight);
    EXPECT_EQ(rows[i]->y(), static_cast<int>(i) * TLastTransactionItem::kHeight);
  }
  // A new list replaces the rows.
  Ui().DoUpdateLastTransactions(Transactions(2));
  ASSERT_EQ(Form->TransactionRows().size(), 2u);
  EXPECT_TRUE(static_cast<TLastTransactionItem*>(Form->TransactionRows()[1]->TagObject)->ln1->isHidden());
  EXPECT_FALSE(static_cast<TLastTransactionItem*>(Form->TransactionRows()[0]->TagObject)->ln1->isHidden());
  Ui().DoUpdateLastTransactions({});
  EXPECT_TRUE(Form->TransactionRows().empty());
}

// The menu stays over another account: the rows of the one before go with
// its session.
TEST_F(NewMainMenuTest, TheLastTransactionsGoWithTheSession) {
  Ui().SetAccount("alice");
  Ui().DoUpdateLastTransactions(Transactions(3));
  ASSERT_EQ(Form->TransactionRows().size(), 3u);
  Ui().SetAccount("bob");
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form->TransactionRows().empty());
}

// Rows kept from an earlier list show the new one whole: kind, amount, hash,
// the line under every row but the last, and a click opens the new details.
TEST_F(NewMainMenuTest, ARefreshedListShowsOnlyTheNewTransactions) {
  Ui().DoUpdateLastTransactions(Transactions(5));
  Ui().DoUpdateLastTransactions(Transactions(1));
  Balances::TTransactions shifted = Transactions(5);
  shifted.erase(shifted.begin());
  Ui().DoUpdateLastTransactions(shifted);
  QCoreApplication::processEvents();
  const std::vector<TListBoxItem*> rows = Form->TransactionRows();
  ASSERT_EQ(rows.size(), 4u);
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto* item = static_cast<TLastTransactionItem*>(rows[i]->TagObject);
    const bool out = (i + 1) % 2 == 0;
    EXPECT_EQ(item->FiHASH, "H" + std::to_string(i + 1)) << i;
    EXPECT_EQ(item->FiKind, out ? "Out" : "In") << i;
    EXPECT_EQ(item->OperationNameText->text().toStdString(), out ? "Out" : "In") << i;
    EXPECT_EQ(item->glyph2->StyleLookup, out ? "image_withdraw" : "image_deposit") << i;
    EXPECT_EQ(item->ln1->isHidden(), i == 3) << i;
    EXPECT_EQ(rows[i]->y(), static_cast<int>(i) * TLastTransactionItem::kHeight) << i;
  }
  Form->TabControl->setCurrentWidget(Form->TabItem2);
  QCoreApplication::processEvents();
  const auto* first = static_cast<TLastTransactionItem*>(rows[0]->TagObject);
  Click(rows[0]);
  EXPECT_EQ(Calls(), (TCalls{"ShowTransactionDetails In|QVX|2 QVX|" + first->TimeLabel->text().toStdString() +
                             "|A1|H1"}));
}

// The row is the one button: Tab goes from row to row, and assistive tools
// read the item inside it as what the row shows.
TEST_F(NewMainMenuTest, ATransactionRowIsOneButtonWithTheItemItShows) {
  Ui().DoUpdateLastTransactions(Transactions(2));
  Form->TabControl->setCurrentWidget(Form->TabItem2);
  QCoreApplication::processEvents();
  const std::vector<TListBoxItem*> rows = Form->TransactionRows();
  ASSERT_EQ(rows.size(), 2u);
  rows[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(rows[0], Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), rows[1]);
  QAccessibleInterface* row = QAccessible::queryAccessibleInterface(rows[0]);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->role(), QAccessible::Button);
  QAccessibleInterface* item = QAccessible::queryAccessibleInterface(rows[0]->TagObject);
  ASSERT_NE(item, nullptr);
  EXPECT_NE(item->role(), QAccessible::Button);
}

TEST_F(NewMainMenuTest, ATransactionRowOpensItsDetailsUnlessTheListGlides) {
  Ui().DoUpdateLastTransactions(Transactions(12));
  Form->TabControl->setCurrentWidget(Form->TabItem2);
  QCoreApplication::processEvents();
  TListBoxItem* row = Form->TransactionRows()[0];
  const auto* item = static_cast<TLastTransactionItem*>(row->TagObject);
  Click(row);
  EXPECT_EQ(Calls(), (TCalls{"ShowTransactionDetails Out|QVX|1 QVX|" + item->TimeLabel->text().toStdString() +
                             "|A0|H0"}));
  Calls().clear();
  StartGlide(*Form->FinanceListBox, Clock);
  ASSERT_TRUE(IsScrollMoving(Form->FinanceListBox));
  Click(row);
  EXPECT_TRUE(Calls().empty());
}

TPayments PaymentsOf(int payable, int other) {
  TPayments payments;
  for (int i = 0; i < payable + other; ++i) {
    TPayment payment;
    payment.ID = 100 + i;
    // The payable ones come after the others, so that rows and indices differ.
    payment.CanPay = i >= other;
    payment.CurrencySymbol = "NUBX";
    payments.push_back(payment);
  }
  return payments;
}

TEST_F(NewMainMenuTest, TheBadgeCountsPayableRequestsUpTo99) {
  struct TCase {
    int Payable;
    int Other;
    const char* Badge;  // nullptr: hidden
  } const cases[] = {
      {150, 3, "99"}, {1, 2, "1"}, {99, 0, "99"}, {0, 4, nullptr}, {100, 0, "99"}, {0, 0, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Payable);
    Ui().DoContractPayments(PaymentsOf(c.Payable, c.Other));
    EXPECT_EQ(Form->PaymentRows().size(), static_cast<size_t>(c.Payable));
    EXPECT_EQ(Form->NotifyCircle->isHidden(), c.Badge == nullptr);
    if (c.Badge != nullptr) {
      EXPECT_EQ(Form->NotifyLabel->text(), c.Badge);
    }
  }
}

// The table of requests keeps off the window's edges, its number on the left
// and its pay button on the right, and its status caption stands over the
// centred statuses.
TEST_F(NewMainMenuTest, ThePaymentTableKeepsOffTheWindowsEdges) {
  Form->TabControl->setCurrentWidget(Form->TabItem4);
  Ui().DoContractPayments(PaymentsOf(1, 0));
  QCoreApplication::processEvents();
  ASSERT_EQ(Form->PaymentRows().size(), 1u);
  auto* row = static_cast<TFrameZPayments*>(Form->PaymentRows()[0]->TagObject);
  const QRect pay(row->rctnglBackPay->mapTo(Form, QPoint()), row->rctnglBackPay->size());
  EXPECT_GE(row->lblID->mapTo(Form, QPoint()).x(), TFrameZPayments::kTablePadding);
  EXPECT_GE(Form->lblUnpaidId->mapTo(Form, QPoint()).x(), TFrameZPayments::kTablePadding);
  EXPECT_LE(pay.right(), Form->width() - 1 - TFrameZPayments::kTablePadding);
  EXPECT_TRUE(Form->lblUnpaidPayNow->alignment() & Qt::AlignHCenter);
}

TEST_F(NewMainMenuTest, PaymentRowsPayOpenWaitAndUpdateByID) {
  Form->TabControl->setCurrentWidget(Form->TabItem4);
  Ui().DoContractPayments(PaymentsOf(3, 2));
  QCoreApplication::processEvents();
  std::vector<TListBoxItem*> rows = Form->PaymentRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Tag, 2);
  EXPECT_EQ(rows[1]->y(), rows[0]->y() + TFrameZPayments::kHeight - 1);
  auto* first = static_cast<TFrameZPayments*>(rows[0]->TagObject);
  EXPECT_EQ(first->lblID->x(), Form->lblUnpaidId->x());
  EXPECT_EQ(first->StatusLayout->width(), Form->lblUnpaidPayNow->width());

  Click(first->rctnglBackPay);
  EXPECT_EQ(Scope->Core->Journal.back(), "DoPayment 102 1");
  // The question cancelled.
  Ui().WaitCancel();
  Click(rows[1]);
  EXPECT_EQ(Calls(), (TCalls{"ShowPaymentPaid 103"}));

  TPayment waiting = PaymentsOf(3, 2)[3];
  waiting.Waiting = true;
  Ui().ShowPaymentWait(waiting);
  EXPECT_TRUE(first->rctnglBackPay->isEnabled());
  EXPECT_FALSE(static_cast<TFrameZPayments*>(rows[1]->TagObject)->rctnglBackPay->isEnabled());

  // Paid, it can no longer be paid: its row goes and the badge counts 2.
  TPayment paid = PaymentsOf(3, 2)[2];
  paid.Status = TPaymentStatus::PAID;
  paid.CanPay = false;
  Ui().ShowPaymentUpdate(paid);
  rows = Form->PaymentRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Tag, 3);
  EXPECT_EQ(Form->NotifyLabel->text(), "2");
  EXPECT_EQ(Form->Payments[2].Status, TPaymentStatus::PAID);
}

TEST_F(NewMainMenuTest, APayTapIsOneAnswerUntilTheQuestionIsCancelledOrTheRequestWaits) {
  Form->TabControl->setCurrentWidget(Form->TabItem4);
  Ui().DoContractPayments(PaymentsOf(2, 0));
  QCoreApplication::processEvents();
  // Looked up each time: an update rebuilds the rows.
  const auto pay = [this](size_t row) {
    return static_cast<TFrameZPayments*>(Form->PaymentRows().at(row)->TagObject)->rctnglBackPay;
  };
  TPayment other = PaymentsOf(2, 0)[1];
  other.Amount = 3;
  const struct {
    const char* Step;
    std::function<void()> Do;
    size_t Answers;
    bool FirstEnabled;
  } steps[] = {
      {"a tap asks", [&] { Click(pay(0)); }, 1, false},
      {"a second tap asks nothing", [&] { Click(pay(0)); }, 1, false},
      {"the question cancelled gives the button back", [&] { Ui().WaitCancel(); }, 1, true},
      {"a tap asks again", [&] { Click(pay(0)); }, 2, false},
      {"the answer sent, the request waits",
       [&] {
         TPayment waiting = PaymentsOf(2, 0)[0];
         waiting.Waiting = true;
         Ui().ShowPaymentWait(waiting);
       },
       2, false},
      {"an error elsewhere leaves the waiting request", [&] { Ui().WaitCancel(); }, 2, false},
      {"another request's update rebuilds the rows", [&] { Ui().ShowPaymentUpdate(other); }, 2, false},
      {"a tap on the waiting request asks nothing", [&] { Click(pay(0)); }, 2, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Step);
    step.Do();
    EXPECT_EQ(Scope->Core->CallCount("DoPayment"), step.Answers);
    EXPECT_EQ(pay(0)->isEnabled(), step.FirstEnabled);
    EXPECT_TRUE(pay(1)->isEnabled());
  }
}

// A row's Pay closes into its question: toasts say that the answer went and
// when it is done (a refusal is the core's to show).
TEST_F(NewMainMenuTest, ARowsPaySaysItWentAndWhenItIsDone) {
  Form->TabControl->setCurrentWidget(Form->TabItem4);
  Ui().DoContractPayments(PaymentsOf(1, 0));
  QCoreApplication::processEvents();
  const auto pay = [this] {
    Click(static_cast<TFrameZPayments*>(Form->PaymentRows().at(0)->TagObject)->rctnglBackPay);
  };
  const auto toast = [] { return ToastForm() != nullptr ? ToastForm()->Text().toStdString() : ""; };
  for (const std::string refusal : {"forbidden sender", ""}) {
    SCOPED_TRACE(refusal);
    pay();
    EXPECT_EQ(toast(), GetUIText(TUIText::RequestSending));
    ASSERT_EQ(Scope->Core->OpenReports.size(), 1u);
    Scope->Core->EndReports(refusal);
    EXPECT_EQ(toast(), GetUIText(refusal.empty() ? TUIText::RequestDone : TUIText::RequestSending));
    Ui().WaitCancel();
  }
}

TEST_F(NewMainMenuTest, TheStorageBlockShowsTheUsedShare) {
  const std::string none = GetUIText(TUIText::StatusNone);
  struct TCase {
    int32_t StorageID;
    int64_t SizeKb;
    int64_t UsedKb;
    std::string Percents;
    double Angle;
    std::string Free;
  } const cases[] = {
      {7, 2048, 1024, "50%", 180, FormatFileSize(1024) + " / " + FormatFileSize(2048)},
      {0, 2048, 1024, none, 0, none},
      {7, 0, 0, "0%", 0, FormatFileSize(0) + " / " + FormatFileSize(0)},
      {7, 3, 1, "33%", 120, FormatFileSize(1) + " / " + FormatFileSize(3)},
      {7, 8, 1, "12%", 45, FormatFileSize(1) + " / " + FormatFileSize(8)},  // 12.5 rounds to even
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Percents);
    Queries::TStorage storage;
    storage.StorageID = c.StorageID;
    storage.SizeKb = c.SizeKb;
    storage.UsedKb = c.UsedKb;
    Ui().SetStorageScope(storage);
    EXPECT_EQ(Form->PercentsText->text().toStdString(), c.Percents);
    EXPECT_DOUBLE_EQ(Form->Circle->EndAngle(), c.Angle);
    EXPECT_EQ(Form->HowMuchIsFreeLabel->text().toStdString(), c.Free);
  }
}

TEST_F(NewMainMenuTest, AHoldOfTheLogoOver5000MsAsksForTheAdministrationCode) {
  HoldLogo(5000);
  EXPECT_TRUE(Calls().empty());
  HoldLogo(5001);
  EXPECT_EQ(Calls(), (TCalls{"ShowNetworkInit"}));
  // A tick count that wrapped between press and release still counts the time held.
  Calls().clear();
  QWidget* logo = Form->NavigationBar->LogoPanel;
  ASSERT_NO_FATAL_FAILURE(PressThroughWindow(logo));
  Form->HeadLogoTickCount = static_cast<uint32_t>(UITickCount()) + (UINT32_MAX - 6000u) + 1u;
  ReleaseThroughWindow(logo);
  EXPECT_EQ(Calls(), (TCalls{"ShowNetworkInit"}));
}

TEST_F(NewMainMenuTest, BackspaceAndTheBackKeyLogOut) {
  const std::pair<uint16_t, size_t> cases[] = {
      {TNewMainMenuForm::kBackspaceKey, 1}, {kHardwareBackKey, 1}, {13, 0}};
  for (const auto& [key, logouts] : cases) {
    SCOPED_TRACE(key);
    Scope->Core->Journal.clear();
    uint16_t pressed = key;
    Form->OnKeyUp(pressed);
    EXPECT_EQ(Scope->Core->CallCount("Logout"), logouts);
  }
  Scope->Core->Journal.clear();
  QTest::keyRelease(Form, Qt::Key_Backspace);
  EXPECT_EQ(Scope->Core->CallCount("Logout"), 1u);
}

TEST_F(NewMainMenuTest, TheStakingBalanceOfTheStakingTokenSizesTheMiddleBlock) {
  struct TCase {
    const char* Symbol;
    long double Amount;
    int Height;
  } const cases[] = {{"QVX", 5, 320}, {"JXT", 0, 320}, {"QVX", 0, 295}, {"JXT", 3, 295}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol);
    Ui().SetStakingBalance(c.Symbol, c.Amount);
    EXPECT_EQ(Form->MiddleLayout->height(), c.Height);
  }
  Ui().SetStakingBalance("QVX", 4);
  Balance("QVX", 8);
  EXPECT_EQ(Form->StakingStateFrame->FStakingAmount, 4);
  EXPECT_EQ(Form->StakingStateFrame->FAmount, 8);
}

TEST_F(NewMainMenuTest, TheNodeStatusFollowsTheConnection) {
  Ui().ShowConnected(true, "127.0.29.3");
  EXPECT_EQ(Form->StatusModeLabel->text().toStdString(), GetUIText(TUIText::StatusConnected));
  EXPECT_EQ(Form->StatusModeLabel->palette().color(QPalette::WindowText), ArgbColor(0xFF1167E7));
  Ui().ShowConnected(false, "");
  EXPECT_EQ(Form->StatusModeLabel->text().toStdString(), GetUIText(TUIText::StatusOffline));
  EXPECT_EQ(Form->StatusModeLabel->palette().color(QPalette::WindowText), ArgbColor(0xFFFC5D40));
}

TEST_F(NewMainMenuTest, TilesAndBlocksOpenTheirScreens) {
  const std::pair<QWidget*, const char*> cases[] = {
      {Form->TopMiddleRectangle, "ShowNode"},
      {Form->MiddleRectangle, "ShowStorage"},
      {Form->ControlStorageLabel, "ShowStorageSettings"},
      {Form->StakingStateFrame->MainFrameRectangle, "ShowStakingList"},
      {Form->NavigationBar->ActionButton, "ShowQuickAccess"},
      {Form->FirstLayout, "ShowDEXStart '' true"},
      {Form->FifthLayout, "ShowGameCoin"},
      {Form->PaymentLayout, "ShowZPayments"},
      {Form->ThirdLayout, "ShowStorage"},
  };
  for (const auto& [control, call] : cases) {
    SCOPED_TRACE(call);
    Calls().clear();
    Click(control);
    EXPECT_EQ(Calls(), (TCalls{call}));
  }
  // The import tile is the carousel's last page: swiped to, then tapped.
  Form->dAppsSlider->ScrollToPage(Form->FourthLayout, true);
  Calls().clear();
  Click(Form->FourthLayout);
  EXPECT_EQ(Calls(), (TCalls{"ShowImportQVX"}));
  // The chat tile the carousel leaves out is never shown; its click still
  // opens its screen.
  ASSERT_FALSE(Form->SecondLayout->isVisible());
  Form->SecondLayout->Click();
  EXPECT_EQ(Scope->Core->Journal.back(), "ShowChat");
}

TEST_F(NewMainMenuTest, TheWheelOverTheTabsScrollsTheMenuAndKeepsItsTab) {
  Form->show();
  QCoreApplication::processEvents();
  QScrollBar* bar = Form->VertScrollBox->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the menu is taller than its window";
  bar->setValue(0);
  QTabBar* tabs = Form->TabControl->tabBar();
  const QPoint at = tabs->rect().center();
  for (int turn = 0; turn < 3; ++turn) {
    QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(tabs, &wheel);
  }
  EXPECT_EQ(Form->TabControl->currentWidget(), Form->TabItem2);
  EXPECT_GT(bar->value(), 0);
}

// A slow drag across the feature tiles is a swipe, never a tap: the row
// moves and no tile opens, however small each step of the pointer; a plain
// tap still opens the tile under it.
TEST_F(NewMainMenuTest, ASlowDragAcrossTheTilesSwipesTheRowAndOpensNoTile) {
  Form->resize(346, 614);
  Form->show();
  QCoreApplication::processEvents();
  Advance(1);
  TSliderFrame* row = Form->dAppsSlider;
  QWidget* first = Form->FirstLayout;
  ASSERT_TRUE(first->isVisible());
  const int before = row->Content->x();
  QPoint from;
  ASSERT_NO_FATAL_FAILURE(PlaceInWindow(first, first->rect().center(), from));
  QWindow* window = Form->window()->windowHandle();
  Calls().clear();
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  constexpr int kSteps = 40;
  const int distance = first->width();
  for (int i = 1; i <= kSteps; ++i) {
    Clock.Advance(0.05);
    const int dx = distance * i / kSteps;
    QTest::mouseMove(window, from - QPoint(dx, 0));
    QCoreApplication::processEvents();
    // Past the dead zone the row follows the pointer: the menu's own scroll
    // does not take a sideways drag from it.
    if (dx < 12) continue;
    SCOPED_TRACE(dx);
    ASSERT_TRUE(row->AniCalculations().Down()) << "the row let go of the drag";
    EXPECT_LT(row->Content->x(), before - dx / 2);
    EXPECT_NE(Form->VertScrollBox->Scroller()->state(), QScroller::Dragging);
  }
  Clock.Advance(0.3);
  QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(distance, 0));
  QCoreApplication::processEvents();
  Advance(1);
  EXPECT_EQ(Calls(), TCalls{}) << "a drag opened a tile";
  EXPECT_LT(row->Content->x(), before) << "the row did not move";

  Calls().clear();
  Click(Form->PaymentLayout);
  EXPECT_EQ(Calls(), TCalls{"ShowZPayments"});
}

}  // namespace
// A card shows its balance whole: a long one draws smaller, the longest a
// wallet can hold wraps between the number and its ticker.
TEST_F(NewMainMenuTest, ALongBalanceShrinksOnItsCardAndTheLongestWrapsWhole) {
  Form->resize(346, 614);
  Form->show();
  struct TCase {
    const char* Symbol;
    const char* Amount;
    QStringList Lines;
  } const cases[] = {
      {"QVX", "12.5", {"12.5 QVX"}},
      {"QVX", "123456789.12345678", {"123456789.12345678 QVX"}},
      {"NUBX", "184467440737.09551615", {"184467440737.09551615", "NUBX"}},
  };
  for (const TCase& c : cases) {
    Ui().SetWalletBalance(c.Symbol, "", c.Amount, 1);
    QCoreApplication::processEvents();
    auto* figure = dynamic_cast<TFigureLabel*>(Form->GetWallet(c.Symbol)->CurrencyValueBalanceLabel);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->ShownLines(), c.Lines) << c.Amount;
    EXPECT_GE(figure->ShownPixelSize(), static_cast<int>(figure->Floor())) << c.Amount;
    EXPECT_LE(figure->heightForWidth(figure->width()), figure->height()) << c.Amount;
  }
}
