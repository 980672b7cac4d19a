// The wizard as a whole: the ways back to the screen that started it, the
// wait of the screens that ask the web account, and its texts in Russian.
#include "Form.ImportQVX.h"

#include <functional>

#include "ImportQVXTestSupport.h"
#include "Lib.UIText.h"

namespace {

class ImportQVXWizardTest : public ImportQVXTest {};

TEST_F(ImportQVXWizardTest, CancelAndContinueReturnToTheScreenThatStartedTheWizard) {
  // The screens the core opens are shown as it shows them; the user's steps
  // are taps.
  const struct {
    const char* Exit;
    TScreenSlot Starter;
    std::function<QWidget*(ImportQVXWizardTest&)> Leave;
  } cases[] = {
      {"Cancel on the first screen", TScreenSlot::Wallets,
       [](ImportQVXWizardTest& t) { return t.Screen<TImportQVXForm>()->Label1; }},
      {"Cancel on the code", TScreenSlot::Wallet,
       [](ImportQVXWizardTest& t) {
         t.UI->TUICore::ShowImportQVX2fa();
         return t.Screen<TImportQVX2faForm>()->Label3;
       }},
      {"Cancel on the balances", TScreenSlot::Wallets,
       [](ImportQVXWizardTest& t) {
         t.UI->TUICore::ShowImportQVX3();
         return t.Screen<TImportQVX3Form>()->Label3;
       }},
      {"Cancel on the rules", TScreenSlot::Wallet,
       [](ImportQVXWizardTest& t) {
         t.UI->TUICore::ShowImportQVX3();
         Tap(t.Screen<TImportQVX3Form>()->CreateAccRectangle);
         return t.Screen<TImportQVX4Form>()->Label3;
       }},
      {"Continue at the end", TScreenSlot::Wallets,
       [](ImportQVXWizardTest& t) {
         t.UI->TUICore::ShowImportQVX2fa();
         t.UI->TUICore::ShowImportQVX3();
         Tap(t.Screen<TImportQVX3Form>()->CreateAccRectangle);
         t.UI->TUICore::ShowImportQVX5();
         return t.Screen<TImportQVX5Form>()->CreateAccRectangle;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Exit);
    if (c.Starter == TScreenSlot::Wallets) {
      UI->TUICore::ShowListWallet();
    } else {
      UI->TUICore::ShowWallet("QVX");
    }
    TForm* starter = UI->ScreenForm(c.Starter);
    ASSERT_EQ(ActiveForm(), starter);
    UI->TUICore::ShowImportQVX();
    if (std::string(c.Exit) != "Cancel on the first screen") {
      Tap(Screen<TImportQVXForm>()->CreateAccRectangle);
      ASSERT_EQ(ActiveForm(), Screen<TImportQVX2Form>());
    }
    QWidget* exit = c.Leave(*this);
    ASSERT_NE(exit, nullptr);
    Tap(exit);
    EXPECT_EQ(ActiveForm(), starter);
    // Nothing of the wizard is left to go back to.
    for (TForm* form : UI->BackwardStack())
      EXPECT_TRUE(form == UI->ScreenForm(TScreenSlot::Wallets) ||
                  form == UI->ScreenForm(TScreenSlot::Wallet));
  }
}

// Each screen that asks the web account waits from the tap until the core's
// next screen or a refusal (IUI.WaitCancel), taking no second tap.
TEST_F(ImportQVXWizardTest, AScreenAskingTheWebAccountWaitsUntilTheCoreEndsTheWait) {
  const struct {
    const char* Screen;
    std::function<TForm*(ImportQVXWizardTest&)> Open;
    std::function<TWaitButton*(ImportQVXWizardTest&)> Button;
    // A control that takes no tap meanwhile.
    std::function<QWidget*(ImportQVXWizardTest&)> Other;
    std::string Call;
  } cases[] = {
      {"log-in",
       [](ImportQVXWizardTest& t) -> TForm* {
         t.UI->TUICore::ShowImportQVX2();
         auto* s = t.Screen<TImportQVX2Form>();
         s->AccNameEdit->setText("me@example.com");
         s->PasswordEdit->setText("pw");
         return s;
       },
       [](ImportQVXWizardTest& t) { return t.Screen<TImportQVX2Form>()->CreateAccRectangle; },
       [](ImportQVXWizardTest& t) -> QWidget* { return t.Screen<TImportQVX2Form>()->Page.BackLink; },
       "ImportTokenAuth me@example.com pw "},
      {"code",
       [](ImportQVXWizardTest& t) -> TForm* {
         t.UI->TUICore::ShowImportQVX2fa();
         t.Screen<TImportQVX2faForm>()->TwoFactorCodeEdit->setText("123456");
         return t.Screen<TImportQVX2faForm>();
       },
       [](ImportQVXWizardTest& t) { return t.Screen<TImportQVX2faForm>()->CreateAccRectangle; },
       [](ImportQVXWizardTest& t) -> QWidget* { return t.Screen<TImportQVX2faForm>()->Label3; },
       "ImportTokenAuth2fa 123456"},
      {"rules",
       [](ImportQVXWizardTest& t) -> TForm* {
         t.UI->TUICore::ShowImportQVX4();
         auto* s = t.Screen<TImportQVX4Form>();
         Tick(s->IAgreeBox1, true);
         Tick(s->IAgreeBox2, true);
         return s;
       },
       [](ImportQVXWizardTest& t) { return t.Screen<TImportQVX4Form>()->StartWorkRectangle; },
       [](ImportQVXWizardTest& t) -> QWidget* { return t.Screen<TImportQVX4Form>()->Label3; },
       "ImportTokenStart"},
  };
  StartWizard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Screen);
    Core->Journal.clear();
    UI->Calls.clear();
    TForm* form = c.Open(*this);
    TWaitButton* button = c.Button(*this);
    ASSERT_FALSE(button->Waiting());
    Tap(button);
    EXPECT_EQ(Core->Journal, std::vector<std::string>{c.Call});
    EXPECT_TRUE(button->Waiting());
    EXPECT_TRUE(button->Circle->isVisibleTo(form));
    Tap(button);
    Tap(c.Other(*this));
    EXPECT_EQ(Core->Journal.size(), 1u);
    EXPECT_TRUE(UI->Calls.empty()) << testing::PrintToString(UI->Calls);
    EXPECT_EQ(ActiveForm(), form);
    UI->TUICore::WaitCancel();
    EXPECT_FALSE(button->Waiting());
    // Shown again later, it does not wait.
    Tap(button);
    ASSERT_TRUE(button->Waiting());
    c.Open(*this);
    EXPECT_FALSE(button->Waiting());
  }
  EXPECT_TRUE(Refusals.empty());
}

// A refusal inside the call (an empty code) leaves the screen taking input.
TEST_F(ImportQVXWizardTest, ARefusalInsideTheCallLeavesTheScreenNotWaiting) {
  class TRefusingCore : public TWalletCore {
   public:
    void ImportTokenAuth2fa(const std::string& code) override {
      TWalletCore::ImportTokenAuth2fa(code);
      if (code.empty()) RaiseError("empty code");
    }
  };
  auto refusing = std::make_shared<TRefusingCore>();
  SetAppCore(refusing);
  UI->TUICore::ShowImportQVX2fa();
  auto* form = Screen<TImportQVX2faForm>();
  Tap(form->CreateAccRectangle);
  EXPECT_EQ(Refusals, std::vector<std::string>{"empty code"});
  EXPECT_FALSE(form->CreateAccRectangle->Waiting());
  EXPECT_TRUE(form->TwoFactorCodeEdit->isEnabled());
  SetAppCore(Core);
}

TEST_F(ImportQVXWizardTest, TheScreensShowTheirTextsInRussian) {
  SetUILanguage(kUILanguageRussian);
  UI->TUICore::ShowImportQVX();
  UI->TUICore::ShowImportQVX2();
  UI->TUICore::ShowImportQVX2fa();
  UI->TUICore::ShowImportQVX3();
  UI->TUICore::ShowImportQVX4();
  UI->TUICore::ShowImportQVX5();
  auto* s1 = Screen<TImportQVXForm>();
  auto* s2 = Screen<TImportQVX2Form>();
  auto* s3 = Screen<TImportQVX2faForm>();
  auto* s4 = Screen<TImportQVX3Form>();
  auto* s5 = Screen<TImportQVX4Form>();
  auto* s6 = Screen<TImportQVX5Form>();
  const struct {
    QString Shown;
    int Text;
  } cases[] = {
      {s1->Label2->text(), 359},
      {s1->TextLabel1->text(), 360},
      {s1->TextLabel2->text(), 361},
      {s1->CreateAccButtonLabel->text(), 362},
      {KitCaption(s1->Label1), 282},
      {KitCaption(s2->Page.BackLink), 8},
      {s2->EnterLabel->text(), 363},
      {s2->CreateAccRectangle->Label->text(), 363},
      {s2->Label2->text(), 364},
      {s2->AccNameEdit->placeholderText(), 365},
      {s2->PasswordEdit->placeholderText(), 39},
      {KitCaption(s2->Label3), 280},
      {s3->EnterLabel->text(), 593},
      {s3->Label2->text(), 594},
      {s3->CreateAccRectangle->Label->text(), 595},
      {KitCaption(s3->Label3), 282},
      {s4->EnterLabel->text(), 366},
      {s4->Label1->text(), 367},
      {s4->Label2->text(), 368},
      {s4->CreateAccButtonLabel->text(), 369},
      {KitCaption(s4->Label3), 282},
      {s5->TextHeaderLabel5->text(), 370},
      {s5->MainTextLabel7->text(), 371},
      {s5->IAgreeLabel1->text(), 372},
      {s5->StartWorkRectangle->Label->text(), 374},
      {KitCaption(s5->Label3), 282},
      {s6->CongratsLabel->text(), 43},
      {s6->SuccessLabel1->text(), 375},
      {s6->CreateAccButtonLabel->text(), 225},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Shown.toStdString(), GetUIText(c.Text, kUILanguageRussian)) << "text " << c.Text;
    EXPECT_NE(c.Shown.toStdString(), GetUIText(c.Text, kUILanguageEnglish)) << "text " << c.Text;
  }
  // The linked texts show their words without the anchors.
  EXPECT_TRUE(s5->TextFrame1->Label1->DisplayText().contains("Политикой импорта"));
  EXPECT_TRUE(s6->TextFrame1->Label1->DisplayText().contains("личном кабинете"));
  SetUILanguage(kUILanguageEnglish);
}

}  // namespace
