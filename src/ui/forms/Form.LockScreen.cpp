/*
 * Asks for the password and passes it to the core, which decides whether to unlock; the form
 * itself checks nothing. The button calls Unlock directly, while Enter reaches it through
 * FormKeyUp, either from the form's own key release or from the event filter on the password
 * field. VKVisible, set by the keyboard callback, decides what FormKeyUp does with the back key.
 * The typed text is cleared when the screen shows and when it is hidden by the program.
 */
#include "Form.LockScreen.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

constexpr uint16_t kLockEnterKey = 13;
constexpr int kLockKeyboardGap = 20;
// The keyboard covers the bottom button, which needs no room above it.
constexpr int kKeyboardOverlap = 50;

bool IsEnter(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

TLockScreenForm::TLockScreenForm() {
  setWindowTitle("Zentalor");
  resize(TBaseForm::kWidth, TBaseForm::kHeight);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* rows = nullptr;
  VertScrollBox = MakeVertScrollBox(rows, 20, 50, 20, 20);
  rows->setSpacing(16);
  outer->addWidget(VertScrollBox);

  AddressLabel = MakeLabel(nullptr, UIText(TUIText::LockScreen), kTypeHeadline, kHeadline);
  AddressLabel->setAlignment(Qt::AlignCenter);
  rows->addWidget(AddressLabel);
  Label2 = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setProperty("ztRole", "data");
  // A line with no account would be a bare gap under the title.
  Label2->hide();
  rows->addWidget(Label2);
  PasswordEdit = MakePasswordEdit(UIText(TUIText::Password));
  PasswordEdit->setAlignment(Qt::AlignCenter);
  // While the field has the focus, key events go to it first, so the form has to watch it to learn
  // of Enter.
  PasswordEdit->installEventFilter(this);
  // The show-password button.
  AddRevealButton(PasswordEdit);
  rows->addWidget(PasswordEdit);
  StartWorkRectangle = MakeTextButton(UIText(TUIText::Unlock), kAccent, kWhite);
  // A refusal goes to the core's handler here, not up through the event.
  StartWorkRectangle->OnClick = [this] { GuardedCall([this] { Unlock(); }); };
  rows->addWidget(StartWorkRectangle);
  rows->addStretch();
  Rectangle3 = MakeTextButton(UIText(TUIText::LogOut), kAccentTint, kAccent);
  Rectangle3->OnClick = [] { GuardedCall([] { AppCore().Logout(); }); };
  rows->addWidget(Rectangle3);
  KeyboardLayout = new TKeyboardSpacer(kLockKeyboardGap);
  rows->addWidget(KeyboardLayout);

  OnShow = [this] { PasswordEdit->clear(); };
  OnKeyUp = [this](uint16_t& key) { FormKeyUp(key); };
  OnVirtualKeyboard(this, [this](bool shown, int height) { FormVirtualKeyboardShown(shown, height); });
}

void TLockScreenForm::SetAccount(const std::string& accountName) {
  Label2->setText(QString::fromStdString(accountName));
  Label2->setVisible(!accountName.empty());
}

void TLockScreenForm::Unlock() {
  ClearFormFocus(this);
  AppCore().UnlockScreen(PasswordEdit->text().toStdString());
}

// The key is passed by reference because writing 0 tells the caller that it has been used up. With
// the virtual keyboard showing, the back key keeps its value, so the caller can still act on it.
void TLockScreenForm::FormKeyUp(uint16_t& key) {
  if (key == kLockEnterKey) {
    Unlock();
  } else if (key == kHardwareBackKey && !VKVisible) {
    key = 0;
  }
}

void TLockScreenForm::FormVirtualKeyboardShown(bool shown, int keyboardHeight) {
  VKVisible = shown;
  // With a keyboard 300 high the spacer grows to 250; once the keyboard is gone it returns to 20.
  KeyboardLayout->AnimateTo(shown ? keyboardHeight - kKeyboardOverlap : kLockKeyboardGap);
}

void TLockScreenForm::hideEvent(QHideEvent* event) {
  TForm::hideEvent(event);
  // Unlocked or logged out, the screen holds no password; a minimised window keeps it.
  if (!event->spontaneous()) PasswordEdit->clear();
}

bool TLockScreenForm::eventFilter(QObject* watched, QEvent* event) {
  // The field keeps its Enter from the form otherwise.
  if (watched == PasswordEdit && event->type() == QEvent::KeyRelease &&
      IsEnter(static_cast<QKeyEvent*>(event))) {
    // FormKeyUp needs a variable it may write to, so the code is put in a local. Returning true
    // ends the event here, and one release therefore unlocks once, not a second time through
    // keyReleaseEvent.
    GuardedCall([this] {
      uint16_t key = kLockEnterKey;
      FormKeyUp(key);
    });
    return true;
  }
  return TForm::eventFilter(watched, event);
}

void TLockScreenForm::keyReleaseEvent(QKeyEvent* event) {
  if (!IsEnter(event)) return TForm::keyReleaseEvent(event);
  GuardedCall([this] {
    uint16_t key = kLockEnterKey;
    FormKeyUp(key);
  });
}

void RegisterLockScreen() {
  RegisterScreen(TScreenSlot::LockScreen, [] { return new TLockScreenForm; });
}
