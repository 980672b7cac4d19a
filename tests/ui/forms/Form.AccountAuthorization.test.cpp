#include "Form.AccountAuthorization.h"

#include <QScrollBar>

#include "AccountFormsTestSupport.h"

namespace {

class LogInFormTest : public AccountFormsTest {
 protected:
  void SetUp() override {
    AccountFormsTest::SetUp();
    RegisterAccountAuthorizationScreen();
    UI->SetAccount("alice@example.com");
    UI->TUICore::ShowEnterPassword();
    Form = Active<TAccountAuthorizationForm>();
    ASSERT_NE(Form, nullptr);
  }
  bool Waiting() const { return Form->EnterRectangle->Waiting() || !Form->VertScrollBox->isEnabled(); }
  void PressEnter() {
    Form->PasswordEdit->setFocus();
    QTest::keyClick(Form->PasswordEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  TAccountAuthorizationForm* Form = nullptr;
};

TEST_F(LogInFormTest, TheScreenShowsTheChosenAccountsCardWithoutThePill) {
  EXPECT_EQ(Form->AccountFrame->FEmail, "alice@example.com");
  EXPECT_FALSE(Form->AccountFrame->LogInRectangle->isVisibleTo(Form));
  EXPECT_FALSE(Form->AccountFrame->Line1->isVisibleTo(Form));
  EXPECT_EQ(Form->AccountFrame->MainRectangle->Corners, kCornerTopLeft | kCornerTopRight);
  EXPECT_TRUE(Form->AccountFrame->isVisibleTo(Form));
}

// No account chosen (the session ended): no blank row above the field.
TEST_F(LogInFormTest, WithoutAnAccountTheCardHoldsOnlyTheField) {
  UI->SetAccount("");
  EXPECT_FALSE(Form->AccountFrame->isVisibleTo(Form));
  EXPECT_TRUE(Form->PasswordEdit->isVisibleTo(Form));
  UI->SetAccount("bob@example.com");
  EXPECT_TRUE(Form->AccountFrame->isVisibleTo(Form));
  EXPECT_EQ(Form->AccountFrame->FEmail, "bob@example.com");
}

TEST_F(LogInFormTest, TheButtonEmptiesTheFieldEnterKeepsItAndARefusalKeepsBoth) {
  const struct {
    const char* Case;
    bool Button;
    const char* Password;
    const char* Left;  // in the field afterwards
    bool Waits;
  } cases[] = {
      {"button", true, "secret", "", true},
      {"Enter", false, "secret", "secret", true},
      {"button, refused inside the call", true, "", "", false},
      {"Enter, refused inside the call", false, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Refusals.clear();
    Core->Journal.clear();
    Form->ShowWait(false);
    Type(Form->PasswordEdit, c.Password);
    if (c.Button) {
      Tap(Form->EnterRectangle);
    } else {
      PressEnter();
    }
    EXPECT_EQ(Core->CallCount("DoSignInto alice@example.com " + std::string(c.Password)), 1u);
    EXPECT_EQ(Form->PasswordEdit->text().toStdString(), c.Left);
    EXPECT_EQ(Waiting(), c.Waits);
    EXPECT_EQ(Refusals.size(), c.Waits ? 0u : 1u);
  }
}

TEST_F(LogInFormTest, WhileWaitingNeitherButtonNorFieldTakesInput) {
  Type(Form->PasswordEdit, "secret");
  PressEnter();
  ASSERT_TRUE(Waiting());
  Tap(Form->EnterRectangle);
  QTest::keyClicks(Form->PasswordEdit, "more");
  PressEnter();
  EXPECT_EQ(Core->CallCount("DoSignInto"), 1u);
  EXPECT_EQ(Form->PasswordEdit->text(), "secret");
  UI->TUICore::WaitCancel();
  EXPECT_FALSE(Waiting());
}

TEST_F(LogInFormTest, ShowingAgainStartsEmptyAtTheTopAndNotWaiting) {
  Form->resize(346, 300);
  QCoreApplication::processEvents();
  Type(Form->PasswordEdit, "secret");
  PressEnter();
  Form->VertScrollBox->verticalScrollBar()->setValue(Form->VertScrollBox->verticalScrollBar()->maximum());
  ASSERT_GT(Form->VertScrollBox->verticalScrollBar()->value(), 0);
  Form->hide();
  UI->TUICore::ShowEnterPassword();
  EXPECT_EQ(Active<TAccountAuthorizationForm>(), Form);
  EXPECT_TRUE(Form->PasswordEdit->text().isEmpty());
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(Form->VertScrollBox->verticalScrollBar()->value(), 0);
}

TEST_F(LogInFormTest, LeavingTheScreenEmptiesThePassword) {
  // After a log-in by Enter, and after a password typed and abandoned.
  for (const bool entered : {true, false}) {
    SCOPED_TRACE(entered ? "entered" : "abandoned");
    UI->TUICore::ShowEnterPassword();
    ASSERT_EQ(Active<TAccountAuthorizationForm>(), Form);
    Form->ShowWait(false);
    Type(Form->PasswordEdit, "secret");
    if (entered) PressEnter();
    Form->close();
    EXPECT_TRUE(Form->PasswordEdit->text().isEmpty());
  }
}

TEST_F(LogInFormTest, TheButtonSitsAtTheBottomWhenThereIsRoomAndRidesOnTheKeyboard) {
  Form->resize(346, 900);
  QCoreApplication::processEvents();
  QWidget* viewport = Form->VertScrollBox->viewport();
  // Under the button: the page's row spacing, then the keyboard's spacer.
  const int spacing = Form->VertScrollBox->widget()->layout()->spacing();
  const auto bottomGap = [&] {
    Form->VertScrollBoxCalcContentBounds();
    return viewport->height() -
           Form->EnterRectangle->mapTo(viewport, QPoint(0, Form->EnterRectangle->height())).y();
  };
  EXPECT_EQ(bottomGap(), spacing + Form->KeyboardLayout->height());
  Form->OnVirtualKeyboardChange(true, 300);
  Advance(0.5);
  EXPECT_EQ(Form->KeyboardLayout->height(), 320);
  EXPECT_EQ(bottomGap(), spacing + 320);
  Form->OnVirtualKeyboardChange(false, 0);
  Advance(0.5);
  EXPECT_EQ(Form->KeyboardLayout->height(), 20);
}

// Where the page fits whole, nothing scrolls, no indicator shows and the
// button keeps its gap to the window's edge.
TEST_F(LogInFormTest, APageThatFitsHasNothingToScroll) {
  Form->resize(346, 700);
  Form->show();
  for (const char* account : {"alice@example.com", ""}) {
    SCOPED_TRACE(account);
    UI->SetAccount(account);
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    EXPECT_EQ(Form->VertScrollBox->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(Form->VertScrollBox->Indicator()->isVisible());
    const QWidget* viewport = Form->VertScrollBox->viewport();
    EXPECT_EQ(viewport->height() -
                  Form->EnterRectangle->mapTo(viewport, QPoint(0, Form->EnterRectangle->height())).y(),
              Form->VertScrollBox->widget()->layout()->spacing() + Form->KeyboardLayout->height());
  }
}

}  // namespace
