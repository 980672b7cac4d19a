#include "Form.ExportPrivateKey.h"

#include <QGridLayout>
#include <QSpacerItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.Folders.h"
#include "UI.AccountFields.h"
#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"

namespace {

// The two looks: before a generation (a short empty memo with its hint) and
// after one (the memo as tall as the key text). In both the card is as high
// as what it holds and Skip follows it a gap below: a card of a fixed height
// ends in a blank, or pushes Skip out of view, with other texts.
struct TLook {
  int CardHeight, CardMargin, PinMargin, SkipMargin;
};
constexpr TLook kBefore{0, 0, 35, 0};
constexpr TLook kAfter{0, -7, 45, 0};
constexpr int kEmptyMemoHeight = 63;
constexpr int kEmptyMemoCardHeight = 103;

// The text as the memo's lines, joined by line feeds: the core ends each line
// of the key text with CR LF.
QString MemoText(const std::string& text) {
  QString lines = QString::fromStdString(text);
  lines.replace("\r\n", "\n");
  return lines;
}

TClickRectangle* MakePanelButton(QVBoxLayout* column, TUIText textNumber, QLabel*& caption) {
  auto* button = new TClickRectangle;
  caption = SetUpTextButton(button, UIText(textNumber), kKeyPanelFill, kAccent);
  column->addWidget(button);
  return button;
}

}  // namespace

TExportPrivateKeyForm::TExportPrivateKeyForm() {
  QVBoxLayout* column = MakeLogoPage(this, TUIText::ExportPrivateKey, lytTop, lblExportTitle);
  lytTop->BackButton->hide();
  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddPageScrollBox(column, rows);
  rows->setSpacing(0);
  ControlledScrollBox = VertScrollBox;
  lblPinDescription = AddTextLabel(rows, TUIText::EnterPinForKeyEncryption, kTypeBody, kSecondary);
  FCardGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  rows->addSpacerItem(FCardGap);

  rctnglBackPin = new TRectangle;
  rctnglBackPin->XRadius = rctnglBackPin->YRadius = kCardRadius;
  auto* card = new QVBoxLayout(rctnglBackPin);
  card->setContentsMargins(kKeyCardPadding, 0, kKeyCardPadding, kKeyCardPadding);
  card->setSpacing(kKeyCardGap);
  lblPin = AddTextLabel(card, TUIText::PinFourToEightDigits, kTypeBody, kSecondary);
  edtPin = MakePinEdit();
  lblPin->setBuddy(edtPin);
  card->addWidget(edtPin);
  rctnglBackExport = new TClickRectangle;
  lblBtnExport = SetUpTextButton(rctnglBackExport, UIText(TUIText::ButtonGenerate), kAccent, kWhite);
  card->addWidget(rctnglBackExport);
  lblPrivateKey = AddTextLabel(card, TUIText::YourPrivateKey, kTypeBody, kSecondary);
  Rectangle3 = new TRectangle;
  Rectangle3->FillColor = kKeyPanelFill;
  Rectangle3->XRadius = Rectangle3->YRadius = kButtonRadius;
  MemoKey = new QTextEdit(Rectangle3);
  MemoKey->setReadOnly(true);
  NameAfter(MemoKey, lblPrivateKey);
  MemoKey->setFrameShape(QFrame::NoFrame);
  MemoKey->setLineWrapMode(QTextEdit::NoWrap);
  MemoKey->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MemoKey->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MemoKey->document()->setDocumentMargin(0);
  SetUpKeyMemo(MemoKey);
  Label2 = MakeLabel(nullptr, UIText(TUIText::KeyAppearsAfterGeneration), kTypeSmall, kSecondary);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  Label2->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The hint lies over the empty memo.
  auto* memoCard = new QGridLayout(Rectangle3);
  // Narrow sides: a line of 32 characters fits beside the scroll bar.
  memoCard->setContentsMargins(kKeyCardPadding / 2, kMemoCardPadding / 2, kKeyCardPadding / 2,
                               kMemoCardPadding - kMemoCardPadding / 2);
  memoCard->addWidget(MemoKey, 0, 0);
  memoCard->addWidget(Label2, 0, 0);
  card->addWidget(Rectangle3);
  Rectangle1 = MakePanelButton(card, TUIText::ButtonShare, Label6);
  Rectangle2 = MakePanelButton(card, TUIText::SaveToFile, Label1);
  card->addStretch();
  rows->addWidget(rctnglBackPin);
  FSkipGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  rows->addSpacerItem(FSkipGap);

  rctnglBackSkip = AddSkipButton(rows, lblSkip);
  BottomLayout = AddKeyboardRoom(rows);
  FEndRoom = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  rows->addSpacerItem(FEndRoom);
  rows->addStretch();

  QObject::connect(edtPin, &QLineEdit::textChanged, this, [this] { edtPinChangeTracking(); });
  rctnglBackExport->OnClick = UnlessGliding(VertScrollBox, [this] { rctnglBackExportClick(); });
  Rectangle1->OnClick = UnlessGliding(VertScrollBox, [this] { Label6Click(); });
  Rectangle2->OnClick = UnlessGliding(VertScrollBox, [this] { Label1Click(); });
  rctnglBackSkip->OnClick = UnlessGliding(VertScrollBox, [] { UI().Backward(); });
  OnVirtualKeyboard(this, [this](bool shown, int height) {
    if (shown) {
      FormVirtualKeyboardShown(height);
    } else {
      FormVirtualKeyboardHidden();
    }
  });
  Clear();
}

void TExportPrivateKeyForm::Clear() {
  edtPin->clear();
  MemoKey->clear();
  ScrollBoxScrollTo(VertScrollBox, 0, 0, false);
  lblBtnExport->setText(UIText(TUIText::ButtonGenerate));
  MemoKey->setFixedHeight(kEmptyMemoHeight);
  Rectangle3->setFixedHeight(kEmptyMemoCardHeight);
  Label2->show();
  Rectangle1->hide();
  Rectangle2->hide();
  FEndRoom->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  SetLook(kBefore.CardHeight, kBefore.CardMargin, kBefore.PinMargin, kBefore.SkipMargin);
  edtPinChangeTracking();
}

void TExportPrivateKeyForm::edtPinChangeTracking() {
  rctnglBackExport->setEnabled(edtPin->text().size() > 3);
}

void TExportPrivateKeyForm::rctnglBackExportClick() {
  if (QWidget* focused = focusWidget()) focused->clearFocus();
  lblBtnExport->setText(UIText(TUIText::GenerateAgain));
  Label2->hide();
  Rectangle1->show();
  Rectangle2->show();
  // A refusal leaves here: the memo keeps what it showed.
  MemoKey->setPlainText(MemoText(AppCore().ExportPrivateKey(edtPin->text().toStdString())));
  // Every line exactly as high as the memo allows it.
  QTextCursor cursor(MemoKey->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setLineHeight(kMemoLineHeight, QTextBlockFormat::FixedHeight);
  cursor.mergeBlockFormat(format);
  MemoKey->setFixedHeight(kMemoLineHeight * MemoLineCount());
  Rectangle3->setFixedHeight(MemoKey->height() + kMemoCardPadding);
  SetLook(kAfter.CardHeight, kAfter.CardMargin, kAfter.PinMargin, kAfter.SkipMargin);
  // The key came to be shared or saved: its buttons and Skip come into view
  // whole, never cut by the window's lower edge, once the scroll box has
  // taken the taller content (queued after its layout request).
  QTimer::singleShot(0, this, [this] { ShowKeyActions(); });
}

// The view ends a gap under Skip; where its top would cut "Generate again"
// it starts at the key's caption instead, with room made under Skip for it.
void TExportPrivateKeyForm::ShowKeyActions() {
  QWidget* content = VertScrollBox->widget();
  content->layout()->activate();
  const int view = VertScrollBox->viewport()->height();
  int value = std::max(0, rctnglBackSkip->geometry().bottom() + 1 + kKeyCardGap - view);
  const QRect generate(rctnglBackExport->mapTo(content, QPoint(0, 0)), rctnglBackExport->size());
  if (value > generate.top() && value <= generate.bottom())
    value = lblPrivateKey->mapTo(content, QPoint(0, 0)).y() - kKeyCardGap;
  const int room = std::max(0, value + view - content->height());
  if (room > 0) {
    FEndRoom->changeSize(0, room, QSizePolicy::Minimum, QSizePolicy::Fixed);
    content->layout()->invalidate();
    content->layout()->activate();
    content->resize(content->width(), content->height() + room);
  }
  ScrollBoxScrollTo(VertScrollBox, 0, value, false);
}

int TExportPrivateKeyForm::MemoLineCount() const {
  const QString text = MemoKey->toPlainText();
  if (text.isEmpty()) return 0;
  // A last line break opens no line of its own.
  return static_cast<int>(text.count('\n')) + (text.endsWith('\n') ? 0 : 1);
}

void TExportPrivateKeyForm::Label6Click() { UI().ShowShareText(MemoKey->toPlainText().toStdString()); }

void TExportPrivateKeyForm::Label1Click() {
  UI().ShowSaveFile("*/*", TFolder::GetSharedDocumentsPath(), "export.pk",
                    AppCore().TextToBytes(MemoKey->toPlainText().toStdString()));
}

void TExportPrivateKeyForm::FormVirtualKeyboardShown(int keyboardHeight) {
  SetKeyboardRoom(BottomLayout, keyboardHeight);
  VertScrollBox->widget()->layout()->activate();
  ScrollBoxScrollTo(VertScrollBox, 0, rctnglBackPin->y() + lblPin->y(), true);
}

void TExportPrivateKeyForm::FormVirtualKeyboardHidden() { SetKeyboardRoom(BottomLayout, 0); }

void TExportPrivateKeyForm::closeEvent(QCloseEvent* event) {
  TBaseForm::closeEvent(event);
  Clear();
}

void TExportPrivateKeyForm::SetLook(int cardHeight, int cardGap, int pinGap, int skipGap) {
  // The layouts do not overlap their items: a gap that would pull an item
  // over the one above it is closed to none.
  FCardGap->changeSize(0, std::max(0, kKeyCardGap + cardGap), QSizePolicy::Minimum, QSizePolicy::Fixed);
  FSkipGap->changeSize(0, std::max(0, kKeyCardGap + skipGap), QSizePolicy::Minimum, QSizePolicy::Fixed);
  VertScrollBox->widget()->layout()->invalidate();
  rctnglBackPin->setMinimumHeight(cardHeight);
  lblPin->setContentsMargins(0, pinGap, 0, 0);
}

void RegisterExportPrivateKeyScreen() {
  RegisterScreen(TScreenSlot::ExportPrivateKey, [] { return new TExportPrivateKeyForm; });
}
