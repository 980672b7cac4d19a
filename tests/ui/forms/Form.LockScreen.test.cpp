#include "Form.LockScreen.h"

#include "AccountFormsTestSupport.h"
#include "Lib.UIText.h"
#include "UI.KitButton.h"

namespace {

class LockScreenTest : public AccountFormsTest {
 protected:
  void SetUp() override {
    AccountFormsTest::SetUp();
    RegisterLockScreen();
    UI->SetAccount("alice@example.com");
    UI->TUICore::DoLockScreen();
    Form = Active<TLockScreenForm>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the cases use Form without
    // a null check.
    ASSERT_NE(Form, nullptr);
  }
  TLockScreenForm* Form = nullptr;
};

// The eye is large enough to be seen and hit, and clear of the field's edge;
// a tap on it shows the password and a second one hides it again.
TEST_F(LockScreenTest, TheShowPasswordEyeSitsInsideTheFieldAndTogglesThePassword) {
  Form->show();
  QCoreApplication::processEvents();
  auto* eye = Form->PasswordEdit->findChild<TKitButton*>();
  ASSERT_NE(eye, nullptr);
  ASSERT_TRUE(eye->isVisible());
  EXPECT_GE(eye->iconSize().width(), 22);
  // The gap is the field's width less the eye's right edge: a field 300 wide with a 30 wide eye at
  // x 260 leaves 10, which passes.
  EXPECT_GE(Form->PasswordEdit->width() - (eye->x() + eye->width()), 8);
  EXPECT_EQ(Form->PasswordEdit->echoMode(), QLineEdit::Password);
  Tap(eye);
  EXPECT_EQ(Form->PasswordEdit->echoMode(), QLineEdit::Normal);
  Tap(eye);
  EXPECT_EQ(Form->PasswordEdit->echoMode(), QLineEdit::Password);
}

TEST_F(LockScreenTest, TheLockShowsTheAccountAndAnEmptyField) {
  EXPECT_EQ(Form->Label2->text(), "alice@example.com");
  EXPECT_TRUE(Form->Label2->isVisibleTo(Form));
  EXPECT_TRUE(Form->PasswordEdit->text().isEmpty());
  // No account: no bare line under the title.
  Form->SetAccount("");
  EXPECT_FALSE(Form->Label2->isVisibleTo(Form));
  EXPECT_TRUE(UI->Calls.empty()) << "no longer under construction";
}

TEST_F(LockScreenTest, TheButtonAndEnterUnlockAndAWrongPasswordIsRefusedWithTheTextKept) {
  const struct {
    const char* Password;
    bool Enter;
    bool Refused;
  } cases[] = {
      {"wrong", false, true}, {"wrong", true, true}, {"secret", false, false}, {"secret", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Password) + (c.Enter ? " Enter" : " button"));
    Refusals.clear();
    Type(Form->PasswordEdit, c.Password);
    if (c.Enter) {
      Form->PasswordEdit->setFocus();
      QTest::keyClick(Form->PasswordEdit, Qt::Key_Return);
    } else {
      Tap(Form->StartWorkRectangle);
    }
    EXPECT_EQ(Core->Journal.back(), std::string("UnlockScreen ") + c.Password);
    EXPECT_EQ(Refusals, c.Refused ? std::vector<std::string>{GetUIText(TUIText::WrongPassword)}
                                  : std::vector<std::string>{});
    EXPECT_EQ(Form->PasswordEdit->text().toStdString(), c.Password);
  }
  // One call for each of the four cases, so neither Enter nor the button may send twice.
  EXPECT_EQ(Core->CallCount("UnlockScreen"), 4u);
}

TEST_F(LockScreenTest, TheBackKeyIsSwallowedOnlyWithoutAKeyboard) {
  // OnKeyUp takes the key by reference and sets it to 0 to swallow it. The pass with the keyboard
  // comes last, because the height checked after the loop belongs to a shown keyboard.
  for (bool keyboard : {false, true}) {
    SCOPED_TRACE(keyboard);
    Form->FormVirtualKeyboardShown(keyboard, 250);
    uint16_t key = kHardwareBackKey;
    Form->OnKeyUp(key);
    EXPECT_EQ(key, keyboard ? kHardwareBackKey : 0);
  }
  Advance(0.5);
  EXPECT_EQ(Form->KeyboardLayout->height(), 200);
  EXPECT_EQ(Core->CallCount("UnlockScreen"), 0u);
}

TEST_F(LockScreenTest, LeavingTheLockEmptiesThePassword) {
  Type(Form->PasswordEdit, "secret");
  Tap(Form->StartWorkRectangle);
  ASSERT_EQ(Core->Journal.back(), "UnlockScreen secret");
  Form->close();
  EXPECT_TRUE(Form->PasswordEdit->text().isEmpty());
}

TEST_F(LockScreenTest, LogOutEndsTheSessionAndThePasswordTakes32Characters) {
  Tap(Form->Rectangle3);
  // The whole journal is compared, so setting up and locking must leave no entry in it.
  EXPECT_EQ(Core->Journal, (std::vector<std::string>{"Logout"}));
  Form->PasswordEdit->setFocus();
  QTest::keyClicks(Form->PasswordEdit, QString(40, 'x'));
  EXPECT_EQ(Form->PasswordEdit->text().size(), 32);
}

}  // namespace
