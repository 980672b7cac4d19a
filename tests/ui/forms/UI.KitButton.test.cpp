// The kit's buttons from the keyboard and for assistive tools: on the log-in
// and send screens Tab reaches every button in reading order and Enter
// clicks the focused one; a disabled button takes no click and looks faded.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "AccountFormsTestSupport.h"
#include "Form.AccountAuthorization.h"
#include "Form.NewMainMenu.h"
#include "Form.Wallet.h"
#include "Frame.AccountItem.h"
#include "Frame.DEX.CandlesTiming.h"
#include "Frame.FileItem.h"
#include "Frame.LastTransactionItem.h"
#include "Frame.ProductItem.h"
#include "Frame.ToolButton.h"
#include "Frame.Wallet.h"
#include "UI.AccountFields.h"
#include "UI.KitButton.h"
#include "WalletTestSupport.h"
#include "WindowWait.h"

namespace {

// The controls that have the focus as Tab is pressed `count` times.
std::vector<QWidget*> TabWalk(QWidget* form, int count) {
  std::vector<QWidget*> visited;
  for (int i = 0; i < count; ++i) {
    QWidget* focused = QApplication::focusWidget();
    // The key goes to the control that has the focus, or to the form when none has it, so a walk
    // goes on from wherever the last one ended. An entry is null if nothing has the focus after a
    // press.
    QTest::keyClick(focused != nullptr ? focused : form, Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  return visited;
}

bool Visited(const std::vector<QWidget*>& visited, const QWidget* control) {
  return std::find(visited.begin(), visited.end(), control) != visited.end();
}

// Tabs until `control` has the focus (at most `limit` presses).
bool TabTo(QWidget* form, QWidget* control, int limit = 30) {
  // The focus is checked before each press, so a control that already has it costs no press; false
  // means that the limit ran out first.
  for (int i = 0; i < limit && QApplication::focusWidget() != control; ++i) TabWalk(form, 1);
  return QApplication::focusWidget() == control;
}

void Activate(QWidget* form) {
  form->show();
  form->activateWindow();
  // An ASSERT leaves only this function, so the callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // as well. The wait matters because QApplication::focusWidget() reports a control only while its
  // window is active.
  ASSERT_TRUE(WaitForWindowActive(form));
}

class LogInKeyboardTest : public AccountFormsTest {
 protected:
  void SetUp() override {
    AccountFormsTest::SetUp();
    RegisterAccountAuthorizationScreen();
    UI->SetAccount("alice@example.com");
    UI->TUICore::ShowEnterPassword();
    Form = Active<TAccountAuthorizationForm>();
    ASSERT_NE(Form, nullptr);
    Form->resize(346, 614);
    ASSERT_NO_FATAL_FAILURE(Activate(Form));
  }
  TAccountAuthorizationForm* Form = nullptr;
};

TEST_F(LogInKeyboardTest, TabReachesEveryButtonAndEnterClicksTheFocusedOne) {
  // The screen opens with no button focused: Enter there presses nothing.
  const QWidget* first = QApplication::focusWidget();
  // Having no focused control at all passes too; only one that carries the kit button's mark
  // fails.
  EXPECT_FALSE(first != nullptr && first->property("ztKitButton").toBool())
      << KitCaption(first).toStdString();
  const std::vector<QWidget*> visited = TabWalk(Form, 8);
  for (QWidget* button :
       {static_cast<QWidget*>(Form->NavigationBar->BackButton), static_cast<QWidget*>(Form->EnterRectangle)})
    EXPECT_TRUE(Visited(visited, button)) << KitCaption(button).toStdString();
  EXPECT_TRUE(Visited(visited, Form->PasswordEdit));
  // Reading order: the password field before the button under it.
  const auto field = std::find(visited.begin(), visited.end(), Form->PasswordEdit);
  // The first visits are compared, since a walk may come round to a control again. A button never
  // reached would give end() and still pass the order check, so the reach checks above are needed
  // as well.
  const auto button = std::find(visited.begin(), visited.end(), Form->EnterRectangle);
  EXPECT_LT(field, button);

  Type(Form->PasswordEdit, "secret");
  // Typing leaves the walk's last position behind, so the button is reached again by Tab before
  // Enter is pressed on it.
  ASSERT_TRUE(TabTo(Form, Form->EnterRectangle));
  QTest::keyClick(Form->EnterRectangle, Qt::Key_Return);
  QCoreApplication::processEvents();
  // The recorded call carries the account and the password, so a count of 1 shows that the typed
  // text arrived and that Enter did not sign in twice.
  EXPECT_EQ(Core->CallCount("DoSignInto alice@example.com secret"), 1u);
}

TEST_F(LogInKeyboardTest, AButtonIsAnAccessibleButtonNamedByItsCaption) {
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Form->EnterRectangle);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), KitCaption(Form->EnterRectangle));
  EXPECT_FALSE(button->text(QAccessible::Name).isEmpty());
  // A button that shows only its icon is named by the icon's action.
  TToolButton menu;
  menu.Image->StyleLookup = "path_menu_white";
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&menu)->text(QAccessible::Name).toStdString(), "Menu");
  Type(Form->PasswordEdit, "secret");
  // The press comes through the accessibility interface, without a mouse or key event, and has to
  // lead to the same single sign-in.
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  EXPECT_EQ(Core->CallCount("DoSignInto alice@example.com secret"), 1u);
}

class SendKeyboardTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    WalletScreensTest::SetUp();
    UI->SetNetwork("local", nlohmann::json());
    Form = ShowWallet("QVX");
    ASSERT_NE(Form, nullptr);
    Form->resize(346, 614);
    ASSERT_NO_FATAL_FAILURE(Activate(Form));
    // The tap opens the send drawer. Advancing the clock and handling the events lets it finish
    // opening before a test walks through its controls.
    Tap(Form->TransferLayout);
    Advance(1);
    QCoreApplication::processEvents();
  }
  TWalletForm* Form = nullptr;
};

TEST_F(SendKeyboardTest, TabReachesEveryButtonOfTheDrawerAndEnterSends) {
  TWalletsTransfer* send = Form->Transfer;
  const std::vector<QWidget*> visited = TabWalk(Form, 12);
  for (QWidget* control :
       {static_cast<QWidget*>(send->EnterAddressEdit), static_cast<QWidget*>(send->AmountEdit),
        static_cast<QWidget*>(send->MaxLabel), static_cast<QWidget*>(send->TransferRectangle)})
    EXPECT_TRUE(Visited(visited, control)) << control->metaObject()->className();
  // The screen under the drawer is out of reach.
  EXPECT_FALSE(Visited(visited, Form->DepositLayout));

  // The receiver and a balance of 10 are put in place before anything is typed, so account 2 can
  // be found and the amount of 1.5 is covered when Enter is pressed.
  Core->Receivers["2"] = {2, "ZT2ACCOUNTADDRESSXXXXXXXXXXXXXXX"};
  UI->SetWalletBalance("QVX", "ZT7Q2M9XK4R8VB3N6PW5HC1JD0FGLSAE", "10", 10);
  QTest::keyClicks(send->EnterAddressEdit, "2");
  QTest::keyClicks(send->AmountEdit, "1.5");
  ASSERT_TRUE(TabTo(Form, send->TransferRectangle));
  QTest::keyClick(send->TransferRectangle, Qt::Key_Return);
  QCoreApplication::processEvents();
  // Enter on the button brings up the confirmation. The pointer is checked first because the next
  // line reads through it.
  ASSERT_NE(Form->FConfirmTransferFrame, nullptr);
  EXPECT_FALSE(Form->FConfirmTransferFrame->isHidden());
}

TEST_F(SendKeyboardTest, ADisabledButtonTakesNoClickFromMouseKeyOrCallAndLooksFaded) {
  TClickRectangle* button = Form->Transfer->TransferRectangle;
  int clicks = 0;
  // The handler is replaced by a counter, so the clicks of this test do not start a transfer.
  button->OnClick = [&] { ++clicks; };
  button->setEnabled(false);
  QCoreApplication::processEvents();
  const QImage faded = button->grab().toImage();
  // Three ways to click are tried on the disabled button: the mouse, Space and a direct Click().
  // The counter has to stay at 0 after all of them.
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Space);
  button->Click();
  EXPECT_EQ(clicks, 0);
  button->setEnabled(true);
  QCoreApplication::processEvents();
  // The enabled picture is taken before the button is given the focus below, so a focus mark
  // cannot be what makes the two differ.
  EXPECT_NE(button->grab().toImage(), faded);
  button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(clicks, 1);
}

// The rows of the lists are buttons too: Tab reaches them, Enter and Space
// click them, and assistive tools read what they show.
TEST_F(AccountFormsTest, TheListRowsAreKeyboardButtonsNamedByWhatTheyShow) {
  // Make fills one row with data and Name is what assistive tools should read: the shown texts in
  // order, joined by blanks. The wallet card's last argument, 3, is read as "$ 3.00", while the
  // main-menu page is given no such value and says that the rate is not available.
  const struct {
    const char* Row;
    std::function<TKitButton*(QWidget* window)> Make;
    const char* Name;
  } cases[] = {
      {"account row",
       [](QWidget* window) {
         auto* row = new TAccItemFrame(window);
         row->SetAccount("alice@example.com");
         return row;
       },
       "alice@example.com"},
      {"wallet card",
       [](QWidget* window) {
         auto* card = new TWalletFrame(window);
         card->SetCurrencyName("Quartz");
         card->SetAmount("QVX", "1.5", 1.5, 3);
         return card;
       },
       "Quartz QVX 1.5 $ 3.00"},
      {"main-menu wallet page",
       [](QWidget* window) {
         auto* frame = new TMainMenuWalletFrame;
         frame->SetAmount("QVX", "1.5", 1.5);
         // Neither the frame nor the page gets the window as parent here; the loop's setParent
         // puts the page into the window, which then owns it.
         return new TWalletPage(frame);
       },
       "QVX Wallet 1.5 QVX Exchange rate not available"},
      {"product row",
       [](QWidget* window) {
         auto* row = new TProductItemFrame(window);
         row->SetContent("Storage", "Files in the network");
         return row;
       },
       "Storage Files in the network"},
      {"file row",
       [](QWidget* window) {
         auto* row = new TFileItemFrame(window);
         // The file's name is given through TagString rather than a label's text, and it still has
         // to be read out ahead of the size.
         row->TagString = "notes.txt";
         row->Label2->setText("1 KB");
         return row;
       },
       "notes.txt 1 KB"},
      {"transaction row",
       [](QWidget* window) {
         auto* row = new TLastTransactionItem(window);
         row->OperationNameText->setText("In");
         row->AmountLabel->setText("1.5 QVX");
         row->TimeLabel->setText("2026-02-01 10:00");
         return row;
       },
       "In 1.5 QVX 2026-02-01 10:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    TForm window;
    window.resize(346, 300);
    TKitButton* row = c.Make(&window);
    // Changing a widget's parent hides it in Qt, so this comes before Activate shows the window
    // together with its children.
    row->setParent(&window);
    row->setGeometry(10, 10, 320, 200);
    int clicks = 0;
    row->OnClick = [&] { ++clicks; };
    ASSERT_NO_FATAL_FAILURE(Activate(&window));
    // A single Tab has to land on the row itself, which fails if a part inside the row takes the
    // focus ahead of it.
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row);
    QTest::keyClick(row, Qt::Key_Return);
    QTest::keyClick(row, Qt::Key_Space);
    // Return and Space count one click each.
    EXPECT_EQ(clicks, 2);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name).toStdString(), c.Name);
  }
}

// A button a screen builds from the kit's is a kit button once: Space puts
// it down and its release clicks it, as on every other button.
TEST_F(AccountFormsTest, AnIntervalOfTheChartTakesSpaceAsEveryKitButton) {
  TForm window;
  window.resize(346, 300);
  auto* timing = new TDEXTimingFrame(&window);
  int selected = 0;
  timing->OnSelect = [&] { ++selected; };
  ASSERT_NO_FATAL_FAILURE(Activate(&window));
  TClickRectangle* interval = timing->Intervals[1].Rect;
  interval->setFocus(Qt::TabFocusReason);
  // Press and release are sent apart to look at the state between them: the button is down, but
  // nothing has been selected until the key is let go.
  QTest::keyPress(interval, Qt::Key_Space);
  EXPECT_TRUE(interval->isDown());
  EXPECT_EQ(selected, 0);
  QTest::keyRelease(interval, Qt::Key_Space);
  EXPECT_EQ(selected, 1);
  // A button set up twice as a kit button would carry a second focus ring, so exactly one is
  // expected among its direct children.
  EXPECT_EQ(interval->findChildren<QWidget*>("ztFocusRing", Qt::FindDirectChildrenOnly).size(), 1);
}

// The password's eye is a kit button: Space puts it down and its release
// toggles it, Return toggles it back, and it is announced as checkable.
TEST_F(AccountFormsTest, ThePasswordsEyeTakesSpaceOnQtsPath) {
  TForm window;
  window.resize(346, 300);
  auto* edit = new QLineEdit(&window);
  edit->setGeometry(10, 10, 300, 40);
  QAbstractButton* eye = AddRevealButton(edit);
  ASSERT_NO_FATAL_FAILURE(Activate(&window));
  eye->setFocus(Qt::TabFocusReason);
  QTest::keyPress(eye, Qt::Key_Space);
  EXPECT_TRUE(eye->isDown());
  // While the key is held the eye is down but not yet checked, so the password is not revealed
  // before the release.
  EXPECT_FALSE(eye->isChecked());
  QTest::keyRelease(eye, Qt::Key_Space);
  EXPECT_TRUE(eye->isChecked());
  // The checked eye shows the password as plain text, which is the Normal echo mode.
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  QTest::keyClick(eye, Qt::Key_Return);
  EXPECT_FALSE(eye->isChecked());
  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(eye);
  EXPECT_EQ(access->text(QAccessible::Name), eye->text());
  EXPECT_TRUE(access->state().checkable);
}

}  // namespace
