#include "Form.CloudExchange.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.ControlNames.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"

namespace {

constexpr char kCounterpart[] = "rEDO";
constexpr char kCommissionSymbol[] = "ETH";
constexpr int kSwapEditHeight = 50;

QLineEdit* MakeSwapEdit(const QString& prompt, int maxLength) {
  auto* edit = new QLineEdit;
  edit->setFixedHeight(kSwapEditHeight);
  edit->setMaxLength(maxLength);
  SetPrompt(edit, prompt);
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  SetWidgetFontSize(edit, kTypeButton);
  ApplyAppStyle(edit, "UEditStyle");
  QPalette palette = edit->palette();
  palette.setColor(QPalette::PlaceholderText, ArgbColor(kSecondary));
  edit->setPalette(palette);
  return edit;
}

QLabel* AddSwapLabel(QVBoxLayout* rows, const QString& text, TTypeStep size, uint32_t color, int above,
                     Qt::Alignment alignment = Qt::AlignLeft) {
  if (above > 0) rows->addSpacing(above);
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setAlignment(alignment | Qt::AlignVCenter);
  rows->addWidget(label);
  return label;
}

}  // namespace

TCloudExchangeForm::TCloudExchangeForm() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = new TNavigationBarFrame;
  NavigationBar->setFixedHeight(TNavigationBarFrame::kHeight);
  column->addWidget(NavigationBar);
  QVBoxLayout* rows = nullptr;
  ScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Both, {20, 0, 20, 0});
  rows->setSpacing(0);

  TitleLabel = AddSwapLabel(rows, UIText(TUIText::ExchangeToken), kTypeHeadline, kHeadline, 0);
  AmountLabel = AddSwapLabel(rows, UIText(TUIText::Amount), kTypeBody, kSecondary, 24);
  rows->addSpacing(6);
  AmountEdit = MakeSwapEdit(UIText(TUIText::EnterAmount), kMaxAmountLength);
  QObject::connect(AmountEdit, &QLineEdit::returnPressed, AmountEdit, [this] { AmountEdit->clearFocus(); });
  AmountEdit->installEventFilter(this);
  rows->addWidget(AmountEdit);
  SymbolButton = new TClickRectangle(AmountEdit);
  SymbolButton->FillColor = 0;
  auto* symbol = new QHBoxLayout(SymbolButton);
  symbol->setContentsMargins(6, 0, 6, 0);
  SymbolLabel = MakeLabel(nullptr, {}, kTypeBody, kAccent);
  SymbolLabel->setAlignment(Qt::AlignCenter);
  SymbolLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  symbol->addWidget(SymbolLabel);
  SymbolButton->OnClick = [this] { SymbolButtonClick(); };
  BalanceLabel = AddSwapLabel(rows, {}, kTypeCaption, kSecondary, 4, Qt::AlignRight);
  CommissionLabel = AddSwapLabel(rows, UIText(TUIText::Commission), kTypeBody, kSecondary, 16);
  rows->addSpacing(6);
  CommissionEdit = MakeSwapEdit(UIText(TUIText::EnterCommission), kMaxCommissionLength);
  CommissionEdit->installEventFilter(this);
  rows->addWidget(CommissionEdit);
  CryptoLabel = MakeLabel(CommissionEdit, kCommissionSymbol, kTypeBody, kSecondary);
  CryptoLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  BalanceETHLabel = AddSwapLabel(rows, {}, kTypeCaption, kSecondary, 4, Qt::AlignRight);
  // The button rests at the bottom of the visible area above the keyboard's
  // room, or right under the content when that is taller.
  rows->addStretch(1);
  BottomLayout = new QWidget;
  auto* bottom = new QVBoxLayout(BottomLayout);
  bottom->setContentsMargins(0, 30, 0, 20);
  ExchangeButton = new TWaitButton(UIText(TUIText::ExchangeAction));
  ExchangeButton->OnClick = [this] { GuardedCall([this] { ExchangeButtonClick(); }); };
  bottom->addWidget(ExchangeButton);
  rows->addWidget(BottomLayout);
  KeyboardLayout = new TKeyboardSpacer(kKeyboardGap);
  KeyboardLayout->Animation.OnFinish = [this] { ShowKeyboardAnimationFinish(); };
  rows->addWidget(KeyboardLayout);
  SetTextWeightMediumAll({TitleLabel, ExchangeButton->Label});

  OnVirtualKeyboard(this, [this](bool shown, int height) {
    KeyboardLayout->AnimateTo(shown ? height + kKeyboardGap : kKeyboardGap);
  });
  FBalances = AccountState().FollowBalances(
      [this](const std::string& symbol, const TWalletBalance& balance) {
        SetWallet(symbol, balance.Address, balance.AmountS, balance.Amount);
      },
      [this] {
        FSymbolBalance.clear();
        RefreshLabels();
      });
  GuardedCall([] {
    AppCore().CloudRequestCommission();
    AppCore().CloudRequestBalance(kCommissionSymbol);
  });
}

void TCloudExchangeForm::SetSymbol(const std::string& symbol) {
  FSymbol = symbol;
  FSymbolBack = kCounterpart;
  FReverse = false;
  FSymbolBalance.clear();
  FSymbolBackBalance.clear();
  ShowWait(false);
  RefreshLabels();
  if (const TWalletBalance* balance = AccountState().Balance(symbol))
    SetWallet(symbol, balance->Address, balance->AmountS, balance->Amount);
  GuardedCall([this] {
    AppCore().UpdateWallets();
    AppCore().CloudRequestBalance(FSymbolBack);
  });
}

void TCloudExchangeForm::SetWallet(const std::string& symbol, const std::string&, const std::string& amountS,
                                   long double) {
  if (symbol.empty() || symbol != FSymbol) return;
  FSymbolBalance = amountS + " " + symbol;
  RefreshLabels();
}

void TCloudExchangeForm::SetCloudBalance(const std::string&, long double amount, const std::string& symbol) {
  if (symbol == kCommissionSymbol)
    BalanceETHLabel->setText(QString::fromStdString(AppCore().FormatCloudAmount(symbol, amount, true)));
  if (!symbol.empty() && symbol == FSymbolBack) {
    FSymbolBackBalance = AppCore().FormatCloudAmount(symbol, amount, true);
    RefreshLabels();
  }
}

void TCloudExchangeForm::SetCloudCommission(long double, long double, long double commissionETH) {
  if (FSymbolBack != kCounterpart) return;
  // An ETH amount: written with ETH's decimals.
  CommissionEdit->setText(
      QString::fromStdString(AppCore().FormatCloudAmount(kCommissionSymbol, commissionETH, false)));
}

void TCloudExchangeForm::RefreshLabels() {
  SymbolLabel->setText(QString::fromStdString(FReverse ? FSymbolBack : FSymbol));
  BalanceLabel->setText(QString::fromStdString(FReverse ? FSymbolBackBalance : FSymbolBalance));
  PlaceSymbolButton();
}

void TCloudExchangeForm::PlaceSymbolButton() {
  const int width = SymbolLabel->sizeHint().width() + 12;
  SymbolButton->setGeometry(AmountEdit->width() - width - 6, 5, width, AmountEdit->height() - 10);
  AmountEdit->setTextMargins(0, 0, width + 6, 0);
  const int unit = CryptoLabel->sizeHint().width();
  CryptoLabel->setGeometry(CommissionEdit->width() - unit - 12, 0, unit, CommissionEdit->height());
  CommissionEdit->setTextMargins(0, 0, unit + 12, 0);
}

bool TCloudExchangeForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == AmountEdit || watched == CommissionEdit) && event->type() == QEvent::Resize)
    PlaceSymbolButton();
  return TBaseForm::eventFilter(watched, event);
}

void TCloudExchangeForm::SymbolButtonClick() {
  FReverse = !FReverse;
  RefreshLabels();
}

void TCloudExchangeForm::ExchangeButtonClick() {
  ClearFormFocus(this);
  const long double amount = ParseFloatOrDefault(AmountEdit->text().toStdString(), 0);
  const long double commission = ParseFloatOrDefault(CommissionEdit->text().toStdString(), 0);
  FCommission = commission;
  // A refusal raises here, before the wait starts.
  AppCore().DoCloudExchange(FSymbol, FReverse, amount, commission);
  ShowWait(true);
}

void TCloudExchangeForm::ShowConfirmation(const std::string& symbol, bool reverse, long double amount,
                                          int32_t targetID) {
  FConfirmationTargetID = targetID;
  const std::string from = reverse ? FSymbolBack : symbol;
  const std::string to = reverse ? symbol : FSymbolBack;
  // The wallet token is a chain token, its counterpart a cloud coin.
  const std::string shown =
      reverse ? AppCore().FormatCloudAmount(from, amount, true) : AppCore().FormatAmount(from, amount, true);
  const std::string question =
      FormatUIText(TUIText::ConfirmExchangeQuestion,
                   {shown, to, AppCore().FormatCloudAmount(kCommissionSymbol, FCommission, true)});
  const QPointer<TCloudExchangeForm> form = this;
  UI().ShowMessageOKCancel(
      question,
      [form, targetID](bool ok) {
        if (!ok && form != nullptr) form->ShowWait(false);
        AppCore().ConfirmResult(ok, targetID);
      },
      false);
}

void TCloudExchangeForm::ShowResult(const std::string& error) {
  ShowWait(false);
  if (!error.empty()) return UI().ShowException(error);
  UI().ShowMessage(GetUIText(TUIText::SuccessfulForging));
}

void TCloudExchangeForm::ShowWait(bool wait) { ExchangeButton->ShowWait(wait); }

void TCloudExchangeForm::ShowKeyboardAnimationFinish() {
  ScrollIntoView(focusWidget(), ScrollBox, QMarginsF(0, 40, 0, KeyboardLayout->height() + 80), true);
}

void RegisterCloudExchangeScreen() {
  RegisterScreen(TScreenSlot::CloudExchange, [] { return new TCloudExchangeForm; });
}
