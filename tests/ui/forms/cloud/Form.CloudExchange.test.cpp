/*
 * Drives the exchange screen between a token and rEDO without a real cloud. The fixture opens the
 * screen for DIZ, then each case plays the cloud by pushing balances, commissions, questions or
 * results through UI, and reads the answer from the form's labels or from the calls that Core
 * records. Exchanging has a fixed order that the cases follow: a tap sends the request and starts
 * the wait, the core's question comes back, the user answers, and a result ends the wait.
 */
#include "Form.CloudExchange.h"

#include <QApplication>
#include <QPushButton>

#include "Lib.UIText.h"
#include "UI.MessageForms.h"
#include "WalletTestSupport.h"

namespace {

// Cloud amounts with 6 decimals for ETH and 2 for any other coin.
class TSwapCore : public TWalletCore {
 public:
  std::string FormatCloudAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return Amount(amount, symbol == "ETH" ? 6 : 2, symbol, withSymbol);
  }
};

class CloudExchangeFormTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so that the set-up already finds this core in place.
    Core = std::make_shared<TSwapCore>();
    WalletScreensTest::SetUp();
    RegisterCloudExchangeScreen();
    UI->SetNetwork("local", nlohmann::json());
    // The qualified call runs TUICore's own implementation, even where the class of UI overrides
    // it.
    UI->TUICore::ShowCloudExchange("DIZ");
    Form = dynamic_cast<TCloudExchangeForm*>(UI->ScreenForm(TScreenSlot::CloudExchange));
    ASSERT_NE(Form, nullptr);
    Form->show();
    QCoreApplication::processEvents();
  }
  // Hidden dialogs are passed over; with no visible one the result is null, so callers assert
  // before using it.
  static TKitDialog* OpenQuestion() {
    for (TKitDialog* dialog : OpenKitDialogs())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  }
  // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because a fatal failure inside a helper returns
  // from the helper alone and not from the test.
  void Type(QLineEdit* edit, const char* text) {
    Tap(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  std::string Label(const QLabel* label) const { return label->text().toStdString(); }

  TCloudExchangeForm* Form = nullptr;
};

TEST_F(CloudExchangeFormTest, TheSymbolAsksForBalancesAndUpdatesForOthersChangeNothing) {
  for (const char* call :
       {"CloudRequestCommission", "CloudRequestBalance ETH", "UpdateWallets", "CloudRequestBalance rEDO"})
    EXPECT_EQ(Core->CallCount(call), 1u) << call;
  UI->SetWalletBalance("DIZ", "a", "12.5", 12.5L);
  UI->SetWalletBalance("QVX", "a", "99", 99);
  UI->SetCloudBalance("rEDO", "a", 3);
  UI->SetCloudBalance("BTC", "a", 4);
  UI->SetCloudBalance("ETH", "a", 0.25L);
  EXPECT_EQ(Label(Form->SymbolLabel), "DIZ");
  EXPECT_EQ(Label(Form->BalanceLabel), "12.5 DIZ");
  EXPECT_EQ(Label(Form->BalanceETHLabel), "0.25 ETH");
  // The rEDO balance came while DIZ was shown. It must have been kept, since the tap displays it
  // without a new answer.
  Tap(Form->SymbolButton);
  EXPECT_EQ(Label(Form->SymbolLabel), "rEDO");
  EXPECT_EQ(Label(Form->BalanceLabel), "3 rEDO");
  Tap(Form->SymbolButton);
  EXPECT_EQ(Label(Form->SymbolLabel), "DIZ");
  EXPECT_EQ(Label(Form->BalanceLabel), "12.5 DIZ");
}

// The token's balance is the session's: the screen stays over a log-out, the
// balance of the account before does not.
TEST_F(CloudExchangeFormTest, TheTokensBalanceGoesWithTheSession) {
  UI->SetAccount("alice");
  UI->SetWalletBalance("DIZ", "a", "12.5", 12.5L);
  EXPECT_EQ(Label(Form->BalanceLabel), "12.5 DIZ");
  UI->DoLogout();
  // The same form object is still there, so the old figure can only go by being cleared, not by a
  // rebuilt screen.
  ASSERT_EQ(UI->ScreenForm(TScreenSlot::CloudExchange), Form);
  EXPECT_EQ(Label(Form->BalanceLabel), "");
  UI->SetAccount("bob");
  UI->SetWalletBalance("DIZ", "b", "2", 2);
  EXPECT_EQ(Label(Form->BalanceLabel), "2 DIZ");
}

TEST_F(CloudExchangeFormTest, TheCommissionIsTheCloudsETHCommissionWithETHsDecimals) {
  // The third figure is the ETH one. Rounded to six decimals, 0.0012345678 gives 0.001235, where
  // cutting it off would give 0.001234.
  UI->SetCloudDynamicCommission(0.1L, 0.2L, 0.0012345678L);
  EXPECT_EQ(Form->CommissionEdit->text().toStdString(), "0.001235");
}

TEST(CloudExchangeFormBeforeSymbol, ACommissionBeforeTheSymbolIsIgnored) {
  TRecordingUIScope scope;
  TCloudExchangeForm form;
  form.CommissionEdit->setText("7");
  form.SetCloudCommission(1, 2, 3);
  EXPECT_EQ(form.CommissionEdit->text(), "7");
}

TEST_F(CloudExchangeFormTest, ExchangeAsksTheCoreOnceAndTheUserConfirms) {
  struct TCase {
    const char* Name;
    bool Ok;
    const char* Sent;
  } cases[] = {
      {"OK", true, "ConfirmResult 1 145"},
      {"Cancel", false, "ConfirmResult 0 145"},
  };
  for (const TCase& c : cases) {
    // The window active again after the last question, as a user's click makes it.
    Form->activateWindow();
    QCoreApplication::processEvents();
    // Both cases run on one form and one core, so the counts below hold per case only with a fresh
    // journal.
    Core->Journal.clear();
    ASSERT_NO_FATAL_FAILURE(Type(Form->AmountEdit, "1.5"));
    ASSERT_NO_FATAL_FAILURE(Type(Form->CommissionEdit, "0.002"));
    Tap(Form->ExchangeButton);
    // The second tap falls into the wait started by the first and must send nothing.
    Tap(Form->ExchangeButton);
    EXPECT_EQ(Core->CallCount("DoCloudExchange"), 1u) << c.Name;
    EXPECT_EQ(Core->CallCount("DoCloudExchange DIZ 0 1.5 0.002"), 1u) << c.Name;
    // The question brings no commission, so the 0.002 ETH in its text comes from the field. The
    // 145 must return unchanged in ConfirmResult.
    UI->ShowCloudExchangeConfirmation("DIZ", false, 1.5L, 145);
    TKitDialog* question = OpenQuestion();
    ASSERT_NE(question, nullptr) << c.Name;
    EXPECT_EQ(question->Frame()->MessageLabel()->text().toStdString(),
              FormatUIText(TUIText::ConfirmExchangeQuestion, {"1.5 DIZ", "rEDO", "0.002 ETH"}));
    EXPECT_EQ(Core->CallCount("ConfirmResult"), 0u) << "nothing is confirmed before the user answers";
    ClickThroughWindow(c.Ok ? question->Frame()->OkButton() : question->Frame()->CancelButton());
    // The answered question fades out of the window.
    Advance(0.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(Core->CallCount(c.Sent), 1u) << c.Name;
    EXPECT_EQ(Core->CallCount("ConfirmResult"), 1u) << c.Name;
    // OK waits for the result; Cancel ends the wait.
    Tap(Form->ExchangeButton);
    EXPECT_EQ(Core->CallCount("DoCloudExchange"), c.Ok ? 1u : 2u) << c.Name;
    // Either case leaves a wait behind: OK its first one, Cancel the one just started by the last
    // tap. The next case needs the button free.
    UI->WaitCancel();
    QCoreApplication::processEvents();
  }
}

TEST_F(CloudExchangeFormTest, TheResultEndsTheWaitAndAnEmptyErrorIsSuccess) {
  UI->Calls.clear();
  UI->ShowCloudExchangeResult("");
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowMessage " + GetUIText(TUIText::SuccessfulForging)}));
  ASSERT_NO_FATAL_FAILURE(Type(Form->AmountEdit, "2"));
  Tap(Form->ExchangeButton);
  ASSERT_TRUE(Form->ExchangeButton->Waiting());
  UI->ShowCloudExchangeResult("Insufficient funds");
  EXPECT_FALSE(Form->ExchangeButton->Waiting());
}

TEST_F(CloudExchangeFormTest, AnEmptyAmountGoesAsZeroAndTheRefusalStartsNoWait) {
  // The core throws from inside the request, and the message must arrive in HandleException.
  Core->RaiseOn["DoCloudExchange"] = [] { Require(false, GetUIText(TUIText::WrongAmount)); };
  Tap(Form->ExchangeButton);
  EXPECT_EQ(Core->CallCount("DoCloudExchange DIZ 0 0 0"), 1u);
  EXPECT_EQ(Core->CallCount("HandleException " + GetUIText(TUIText::WrongAmount)), 1u);
  EXPECT_FALSE(Form->ExchangeButton->Waiting());
}

// The title names the swap and the field the commission; under Russian the
// button is the deed.
TEST_F(CloudExchangeFormTest, TheTextsNameTheSwapAndItsCommission) {
  EXPECT_EQ(Label(Form->TitleLabel), "Exchange token ");
  EXPECT_EQ(Label(Form->CommissionLabel), "Commission");
  EXPECT_EQ(Form->CommissionEdit->placeholderText().toStdString(), "Enter commission");
  SetUILanguage(kUILanguageRussian);
  // Built between the two language switches, this form still reads Russian after English is back,
  // so its texts are taken at construction.
  TCloudExchangeForm form;
  SetUILanguage(kUILanguageEnglish);
  EXPECT_EQ(Label(form.TitleLabel), "Обмен токена ");
  EXPECT_EQ(Label(form.CommissionLabel), "Комиссия");
  EXPECT_EQ(Label(form.ExchangeButton->Label), "Обменять");
}

}  // namespace
