#include "Form.ImportPrivateKey.h"

#include <QVBoxLayout>

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"

namespace {

// Three lines of the key: a pasted key scrolls in its box, and the form,
// Skip and its margin under it included, fits the window with nothing to
// scroll.
constexpr int kImportMemoHeight = 56;

}  // namespace

TImportPrivateKeyForm::TImportPrivateKeyForm() {
  QVBoxLayout* column = MakeLogoPage(this, TUIText::EnterPrivateKey, lytTop, lblImport);
  Rectangle8 = lytTop->BackButton;
  Rectangle8->hide();
  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddPageScrollBox(column, rows);
  ControlledScrollBox = VertScrollBox;
  lblDescriptionImport = AddTextLabel(rows, TUIText::EnterPrivateKeyOrLoadFile, kTypeBody, kSecondary);

  Rectangle3 = new TRectangle;
  Rectangle3->XRadius = Rectangle3->YRadius = kCardRadius;
  auto* card = new QVBoxLayout(Rectangle3);
  card->setContentsMargins(kKeyCardPadding, kKeyCardPadding, kKeyCardPadding, kKeyCardPadding);
  card->setSpacing(kKeyCardGap);
  Rectangle4 = new TClickRectangle;
  Label3 = SetUpTextButton(Rectangle4, UIText(TUIText::LoadFromFile), kKeyPanelFill, kAccent);
  card->addWidget(Rectangle4);
  // Captioned as the PIN below it is, the way the export screen names the key.
  lblPrivateKey = AddTextLabel(card, TUIText::YourPrivateKey, kTypeBody, kSecondary);
  Rectangle1 = new TRectangle;
  Rectangle1->FillColor = kKeyPanelFill;
  Rectangle1->XRadius = Rectangle1->YRadius = kButtonRadius;
  auto* memoPanel = new QVBoxLayout(Rectangle1);
  memoPanel->setContentsMargins(kKeyCardPadding, kKeyCardPadding, kKeyCardPadding, kKeyCardPadding);
  MemoKey = new QPlainTextEdit;
  MemoKey->setFrameShape(QFrame::NoFrame);
  MemoKey->setFixedHeight(kImportMemoHeight);
  SetUpKeyMemo(MemoKey);
  // Named inside, so that the empty box says what goes in it.
  SetPrompt(MemoKey, UIText(TUIText::EnterPrivateKey));
  memoPanel->addWidget(MemoKey);
  card->addWidget(Rectangle1);
  lblPin = AddTextLabel(card, TUIText::PinFourToEightDigits, kTypeBody, kSecondary);
  edtPin = MakePinEdit();
  lblPin->setBuddy(edtPin);
  card->addWidget(edtPin);
  rctnglBackExport = new TWaitButton(UIText(TUIText::Import));
  lblBtnExport = rctnglBackExport->Label;
  card->addWidget(rctnglBackExport);
  rows->addWidget(Rectangle3);

  rctnglBackSkip = AddSkipButton(rows, lblSkip);
  BottomLayout = AddKeyboardRoom(rows);
  rows->addStretch();

  QObject::connect(MemoKey, &QPlainTextEdit::textChanged, this, [this] { MemoKeyChangeTracking(); });
  rctnglBackExport->OnClick = UnlessGliding(VertScrollBox, [this] { rctnglBackExportClick(); });
  Rectangle4->OnClick = UnlessGliding(VertScrollBox, [this] { Label3Click(); });
  rctnglBackSkip->OnClick = UnlessGliding(VertScrollBox, [] { UI().Backward(); });
  OnShow = [this] { FormShow(); };
  OnVirtualKeyboard(this, [this](bool shown, int height) {
    // Only a keyboard that becomes visible moves the screen, not one that
    // changes its size.
    if (shown && !BottomLayout->isVisibleTo(this)) {
      FormVirtualKeyboardShown(height);
    } else if (!shown) {
      FormVirtualKeyboardHidden();
    }
  });
  Clear();
}

void TImportPrivateKeyForm::ShowWait(bool wait) {
  rctnglBackExport->ShowWait(wait);
  MemoKey->setReadOnly(wait);
  edtPin->setReadOnly(wait);
}

void TImportPrivateKeyForm::DoSelectFile(const std::string& fileName, int32_t targetID) {
  if (targetID != kKeyFileTag) return;
  // A file that holds no key text is refused and the memo keeps its text.
  GuardedCall(
      [this, &fileName] { MemoKey->setPlainText(QString::fromStdString(AppCore().ReadKeyFile(fileName))); });
}

void TImportPrivateKeyForm::Clear() {
  const QSignalBlocker quiet(MemoKey);
  MemoKey->clear();
  edtPin->clear();
  ShowWait(false);
  rctnglBackExport->setEnabled(false);
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
}

void TImportPrivateKeyForm::MemoKeyChangeTracking() {
  if (MemoKey->toPlainText().isEmpty()) {
    Clear();
  } else {
    rctnglBackExport->setEnabled(true);
  }
}

void TImportPrivateKeyForm::rctnglBackExportClick() {
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  // The core ends the wait: at once through its handler when it refuses.
  ShowWait(true);
  AppCore().ImportPrivateKey(MemoKey->toPlainText().toStdString(), edtPin->text().toStdString());
}

void TImportPrivateKeyForm::Label3Click() {
  if (!rctnglBackExport->Waiting()) UI().ShowOpenFile("*/*", kKeyFileTag);
}

// Emptying the memo empties the screen.
void TImportPrivateKeyForm::FormShow() { Clear(); }

void TImportPrivateKeyForm::hideEvent(QHideEvent* event) {
  Clear();
  TBaseForm::hideEvent(event);
}

void TImportPrivateKeyForm::FormVirtualKeyboardShown(int keyboardHeight) {
  SetKeyboardRoom(BottomLayout, keyboardHeight);
  VertScrollBox->widget()->layout()->activate();
  QWidget* field = MemoKey->hasFocus() ? static_cast<QWidget*>(Rectangle1) : lblPin;
  ScrollBoxScrollTo(VertScrollBox, 0, Rectangle3->y() + field->y(), true);
}

void TImportPrivateKeyForm::FormVirtualKeyboardHidden() { SetKeyboardRoom(BottomLayout, 0); }

void RegisterImportPrivateKeyScreen() {
  RegisterScreen(TScreenSlot::ImportPrivateKey, [] { return new TImportPrivateKeyForm; });
}
