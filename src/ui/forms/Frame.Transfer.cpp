#include "Frame.Transfer.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Frame.PinnedBar.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.FormHost.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.PromptFit.h"

namespace {

constexpr int kEditHeight = 50;

QLineEdit* MakeEdit(bool number) {
  auto* edit = new QLineEdit;
  ApplyAppStyle(edit, "UEditStyle");
  edit->setFixedHeight(kEditHeight);
  QFont font = edit->font();
  SetFontSize(font, kTypeBody);
  edit->setFont(font);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, ArgbColor(kHeadline));
  edit->setPalette(palette);
  if (number) edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  return edit;
}

// A caption under a field saying why its entry cannot be sent; hidden while empty.
QLabel* AddFaultLabel(QVBoxLayout* rows) {
  QLabel* label = MakeLabel(nullptr, {}, kTypeCaption, kDanger);
  label->setWordWrap(true);
  label->hide();
  rows->addWidget(label);
  return label;
}

void SetFault(QLabel* label, const QString& text) {
  label->setText(text);
  label->setVisible(!text.isEmpty());
}

QLabel* AddSpacedLabel(QVBoxLayout* rows, TTypeStep size, uint32_t color, int above,
                       Qt::Alignment alignment = Qt::AlignLeft) {
  if (above > 0) rows->addSpacing(above);
  QLabel* label = MakeLabel(nullptr, {}, size, color);
  label->setAlignment(alignment | Qt::AlignVCenter);
  rows->addWidget(label);
  return label;
}

// A caption inside an edit's right end (the edit's button).
constexpr Qt::Alignment kEditButtonAlignment = Qt::AlignRight | Qt::AlignVCenter;
QLabel* AddEditButton(QLineEdit* edit, QLabel* label) {
  label->setParent(edit);
  label->setAlignment(kEditButtonAlignment);
  return label;
}

void PlaceEditButton(QLineEdit* edit, QWidget* label) {
  const int width = label->sizeHint().width() + 10;
  label->setGeometry(edit->width() - width - 10, 0, width, edit->height());
  edit->setTextMargins(0, 0, width + 10, 0);
}

void SetTextKeepingValue(QLineEdit* edit, const std::string& text) {
  // The value is already known: the edit's change handler must not read it
  // back from the rounded text.
  const QSignalBlocker blocker(edit);
  edit->setText(QString::fromStdString(text));
  edit->end(false);
}

}  // namespace

namespace {

// A text set inside a sentence: its first word in lower case, unless the
// word is an abbreviation ("ID"), which keeps its capitals.
QString InSentence(TUIText number) {
  QString text = UIText(number);
  if (text.size() >= 2 && text[0].isUpper() && text[1].isLower()) text[0] = text[0].toLower();
  return text;
}

}  // namespace

QString TransferAddressPrompt() {
  return UIText(TUIText::EnterWalletAddress) + " " + InSentence(TUIText::OrLower) + " " +
         InSentence(TUIText::AccountID);
}

TWalletsTransfer::TWalletsTransfer(QWidget* parent) : TDrawerPanel(parent, kCornerTopLeft | kCornerTopRight) {
  QVBoxLayout* rows = Rows;
  rows->addSpacing(25);
  EmblemImage = new TImagePanel;
  // Smaller than a page's emblem: with the send button pinned under the rows,
  // the fee, its field and its balance end above it.
  EmblemImage->setFixedHeight(64);
  rows->addWidget(EmblemImage);
  AddressLabel = AddSpacedLabel(rows, kTypeBody, kSecondary, 32);
  EnterAddressEdit = MakeEdit(false);
  QObject::connect(EnterAddressEdit, &QLineEdit::returnPressed, EnterAddressEdit,
                   [this] { ClearFormFocus(this); });
  // A long prompt in a narrow window is drawn smaller; what is typed reads at
  // the body size of the fields.
  FitPromptToField(EnterAddressEdit, kTypeCaption);
  rows->addWidget(EnterAddressEdit);
  AddressErrorLabel = AddFaultLabel(rows);
  QObject::connect(EnterAddressEdit, &QLineEdit::textEdited, AddressErrorLabel,
                   [this] { SetFault(AddressErrorLabel, {}); });
  AmountLabel = AddSpacedLabel(rows, kTypeBody, kSecondary, 25);
  AmountEdit = MakeEdit(true);
  QObject::connect(AmountEdit, &QLineEdit::textChanged, AmountEdit, [this] { AmountEditChange(); });
  MaxLabel = new TClickLabel(UIText(TUIText::ButtonMax), AmountEdit);
  MaxLabel->Caption->setAlignment(kEditButtonAlignment);
  QFont maxFont = MaxLabel->Caption->font();
  SetFontSize(maxFont, kTypeSmall);
  MaxLabel->Caption->setFont(maxFont);
  SetLabelColor(MaxLabel->Caption, kAccent);
  MaxLabel->setCursor(Qt::PointingHandCursor);
  AmountEdit->installEventFilter(this);
  rows->addWidget(AmountEdit);
  Label2 = AddSpacedLabel(rows, kTypeCaption, kSecondary, 4, Qt::AlignRight);
  AmountErrorLabel = AddFaultLabel(rows);

  FeeLayout = new QWidget;
  FeeLayout->setFixedHeight(120);
  auto* fee = new QVBoxLayout(FeeLayout);
  fee->setContentsMargins(0, 0, 0, 0);
  fee->setSpacing(0);
  FeeLabel = AddSpacedLabel(fee, kTypeBody, kSecondary, 10);
  FeeEdit = MakeEdit(true);
  QObject::connect(FeeEdit, &QLineEdit::textChanged, FeeEdit, [this] { FeeEditChange(); });
  Label1 = AddEditButton(FeeEdit, MakeLabel(nullptr, {}, kTypeSmall, kSecondary));
  FeeEdit->installEventFilter(this);
  fee->addWidget(FeeEdit);
  Label3 = AddSpacedLabel(fee, kTypeCaption, kSecondary, 4, Qt::AlignRight);
  fee->addStretch();
  rows->addWidget(FeeLayout);

  YouWillTransferLabel = AddSpacedLabel(rows, kTypeBody, kHeadline, 20, Qt::AlignHCenter);
  rows->addSpacing(4);
  AmountToTransferLabel = new TFigureLabel({}, kTypeDisplay, kTypeBody);
  SetLabelColor(AmountToTransferLabel, kHeadline);
  AmountToTransferLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  rows->addWidget(AmountToTransferLabel);
  AmountToTransferLabel->installEventFilter(this);
  TransferRectangle = new TClickRectangle;
  TransferRectangle->FillColor = kAccent;
  TransferRectangle->XRadius = TransferRectangle->YRadius = kButtonRadius;
  TransferRectangle->setFixedHeight(50);
  TransferLabel = MakeLabel(nullptr, {}, kTypeButton, kWhite);
  TransferLabel->setAlignment(Qt::AlignCenter);
  TransferLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* button = new QVBoxLayout(TransferRectangle);
  button->setContentsMargins(0, 0, 0, 0);
  button->addWidget(TransferLabel);
  // Pinned under the rows: the amount to send and the button stay in view
  // however many rows (a fee) the coin needs.
  ActionBar = AddPinnedBar(static_cast<QBoxLayout*>(MainRectangle->layout()), TransferRectangle);
  KeyboardLayout = new QWidget;
  KeyboardLayout->setFixedHeight(4);
  rows->addWidget(KeyboardLayout);
  rows->addStretch();
  SetTextWeightMediumAll({AmountToTransferLabel, TransferLabel});

  ShowKeyboardAnimation.Duration = kKeyboardDuration;
  ShowKeyboardAnimation.Delay = kKeyboardDelay;
  ShowKeyboardAnimation.StartFromCurrent = true;
  ShowKeyboardAnimation.Getter = [this] { return static_cast<double>(KeyboardLayout->height()); };
  ShowKeyboardAnimation.Setter = [this](double value) {
    KeyboardLayout->setFixedHeight(static_cast<int>(std::lround(value)));
  };
  ShowKeyboardAnimation.OnFinish = [this] { ShowKeyboardAnimationFinish(); };
  FeeLayout->hide();
}

std::string TWalletsTransfer::Format(const std::string& symbol, long double amount, bool withSymbol) const {
  return FIsCloud ? AppCore().FormatCloudAmount(symbol, amount, withSymbol)
                  : AppCore().FormatAmount(symbol, amount, withSymbol);
}

void TWalletsTransfer::AmountEditChange() {
  UpdateAmounts();
  ShowAmountFault(false);
}

void TWalletsTransfer::ReadAmount() {
  // The exchange reports the coin's balance as text only: it refuses what
  // exceeds it. Its coins have at most 18 decimals; the host checks them.
  constexpr int kCloudDecimals = 18;
  const long double available =
      FIsCloud ? std::numeric_limits<long double>::infinity() : FBalanceAmount - FStakingAmount;
  FAmountEntry =
      ReadAmountEntry(AmountEdit->text().toStdString(), FIsCloud ? kCloudDecimals : FDecimals, available);
  FAmountValue = FAmountEntry.Value;
}

void TWalletsTransfer::ShowAmountFault(bool empty) {
  QString text;
  switch (FAmountEntry.Fault) {
    case TAmountEntryFault::None: break;
    case TAmountEntryFault::Empty:
      if (empty) text = UIText(TUIText::EnterAmount);
      break;
    case TAmountEntryFault::NotANumber: text = UIText(TUIText::AmountNotANumber); break;
    case TAmountEntryFault::TooManyDecimals:
      text = QString::fromStdString(
          FormatUIText(TUIText::AmountTooManyDecimals, {FSymbol, std::to_string(FDecimals)}));
      break;
    case TAmountEntryFault::NotPositive: text = UIText(TUIText::AmountNotPositive); break;
    case TAmountEntryFault::AboveAvailable: text = UIText(TUIText::InsufficientFunds); break;
  }
  SetFault(AmountErrorLabel, text);
}

bool TWalletsTransfer::CheckAmount() {
  ReadAmount();
  ShowAmountFault(true);
  if (FAmountEntry.Fault == TAmountEntryFault::None) return true;
  AmountEdit->setFocus();
  return false;
}

void TWalletsTransfer::ShowAddressFault(const QString& text) {
  SetFault(AddressErrorLabel, text);
  if (!text.isEmpty()) EnterAddressEdit->setFocus();
}

void TWalletsTransfer::FeeEditChange() {
  FCommissionValue = ParseFloatDef(FeeEdit->text().toStdString(), -1);
  UpdateAmounts();
}

void TWalletsTransfer::UpdateAmounts() {
  ReadAmount();
  // Only a figure read exactly is shown: one that cannot be signed as typed
  // (too many decimals, no number) is not rounded into another.
  const bool read = FAmountEntry.Fault == TAmountEntryFault::None ||
                    FAmountEntry.Fault == TAmountEntryFault::Empty ||
                    FAmountEntry.Fault == TAmountEntryFault::AboveAvailable;
  AmountToTransferLabel->setText(QString::fromStdString(Format(FSymbol, FAmountValue, true)));
  YouWillTransferLabel->setVisible(read);
  AmountToTransferLabel->setVisible(read);
  if (FIsCloud) return;
  // What can be sent is the balance less its stake; the wallet's header
  // shows the whole balance, so the stake is named beside it.
  std::string text =
      GetUIText(TUIText::Available) + " " + Format(FSymbol, FBalanceAmount - FStakingAmount, true);
  if (FStakingAmount > 0)
    text += " · " + GetUIText(TUIText::StakingAmount) + " " + Format(FSymbol, FStakingAmount, true);
  Label2->setText(QString::fromStdString(text));
}

void TWalletsTransfer::SetSymbol(const std::string& symbol, const std::string& commissionSymbol,
                                 bool isCloud) {
  FIsCloud = isCloud;
  FBalanceAmount = 0;
  FStakingAmount = 0;
  FSymbol = symbol;
  FDecimals = isCloud ? 0 : AppCore().GetTokenDecimals(symbol);
  FCommissionSymbol = commissionSymbol;
  Label1->setText(QString::fromStdString(commissionSymbol));
  PlaceEditButton(FeeEdit, Label1);
  FeeLayout->setVisible(!commissionSymbol.empty());
  Label3->setVisible(symbol != commissionSymbol);
  UpdateAmounts();
}

void TWalletsTransfer::SetCommissionValue(const std::string& symbol, long double value) {
  if (symbol != FCommissionSymbol) return;
  FCommissionValue = value;
  SetTextKeepingValue(FeeEdit, Format(FCommissionSymbol, value, false));
  Label1->setText(QString::fromStdString(FCommissionSymbol));
  PlaceEditButton(FeeEdit, Label1);
  UpdateAmounts();
}

void TWalletsTransfer::SetBalance(const std::string& symbol, long double amount) {
  const QString balance =
      QString::fromStdString(GetUIText(TUIText::Balance) + " " + Format(symbol, amount, true));
  if (FIsCloud) {
    if (symbol == FSymbol) Label2->setText(balance);
    if (symbol == FCommissionSymbol) Label3->setText(balance);
    return;
  }
  if (symbol == FSymbol) {
    FBalanceAmount = amount;
    UpdateAmounts();
  }
  if (symbol == FCommissionSymbol) Label3->setText(balance);
}

void TWalletsTransfer::SetStakingBalance(const std::string& symbol, long double amount) {
  if (FIsCloud || symbol != FSymbol) return;
  FStakingAmount = amount;
  UpdateAmounts();
}

void TWalletsTransfer::SetAmountValue(long double amount) {
  // Read back from the text: what the field shows is what is sent.
  SetTextKeepingValue(AmountEdit, Format(FSymbol, amount, false));
  UpdateAmounts();
  ShowAmountFault(false);
}

void TWalletsTransfer::DoVirtualKeyboard(bool keyboardVisible, QRect bounds) {
  ShowKeyboardAnimation.StopAtCurrent();
  ShowKeyboardAnimation.StopValue = keyboardVisible ? bounds.height() : kKeyboardRest;
  ShowKeyboardAnimation.Start();
}

void TWalletsTransfer::ShowKeyboardAnimationFinish() {
  QWidget* form = FormOf(this);
  if (form == nullptr || form == this) return;
  QWidget* focused = form->focusWidget();
  if (focused == nullptr) return;
  ScrollIntoView(focused, VertScrollBox, QMarginsF(0, 40, 0, KeyboardLayout->height() + 40), true);
}

void TWalletsTransfer::AmountToTransferLabelResized() {
  EndSheetBelow(KeyboardLayout, kSpaceScreen + ActionBar->sizeHint().height());
}

bool TWalletsTransfer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == AmountEdit) PlaceEditButton(AmountEdit, MaxLabel);
    if (watched == FeeEdit) PlaceEditButton(FeeEdit, Label1);
    if (watched == AmountToTransferLabel) AmountToTransferLabelResized();
  }
  return TDrawerPanel::eventFilter(watched, event);
}
