/*
 * Builds the swap panel and keeps its widgets in step with Converter, which holds the direction,
 * the two symbols and the amounts. A changed edit or chooser leads to ValuesChange, which reads
 * the widgets into Converter, recalculates and has UpdateView write the outcome back. Those writes
 * must not start another round, so the edits are set with signals blocked and the choosers under
 * FInView. Cloud answers come in through the Set methods, after ShowForging or a coin change has
 * asked for them. The two blocks are placed by hand inside Layout2, which lets the arrow slide
 * them past each other.
 */
#include "Frame.Wallet.Forging.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "App.Intf.h"
#include "Cloud.Coins.h"
#include "Forms.Palette.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.IconNames.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.Resources.h"
#include "UI.WalletImages.h"

namespace {

// The token that is not tied to one coin: while it is chosen, ValuesChange leaves the coin as
// picked. Other tokens are matched to a coin by name, "Z" and the coin's symbol.
constexpr char kExchangeSymbol[] = "JXT";
constexpr uint32_t kRefundArrow = kError;
constexpr int kForgingEditHeight = 50;
constexpr int kChooserWidth = 132;
constexpr int kBalanceWidth = 170;
// The most decimals MaxClick writes into an edit.
constexpr int kMaxDecimals = 10;

QLineEdit* MakeAmountEdit() {
  auto* edit = new QLineEdit;
  edit->setAccessibleName(UIText(TUIText::Amount));
  edit->setFixedHeight(kForgingEditHeight);
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  SetWidgetFontSize(edit, kTypeButton);
  ApplyAppStyle(edit, "RegistrationEditStyle");
  return edit;
}

TKitChoice* MakeChooser() {
  auto* chooser = new TKitChoice;
  chooser->setFixedSize(kChooserWidth, kForgingEditHeight);
  return chooser;
}

// A side of the swap: the balance (a button, on the right) over the amount
// edit with its chooser.
QWidget* MakeBlock(TClickRectangle*& balanceButton, QLabel*& caption, QLabel*& amount, QWidget** spinnerRow,
                   QLineEdit*& edit, TKitChoice*& chooser) {
  auto* block = new QWidget;
  auto* rows = new QVBoxLayout(block);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(10);
  balanceButton = new TClickRectangle;
  balanceButton->FillColor = 0;
  balanceButton->setFixedSize(kBalanceWidth, 56);
  auto* balance = new QVBoxLayout(balanceButton);
  balance->setContentsMargins(0, 2, 0, 2);
  balance->setSpacing(2);
  caption = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  amount = MakeLabel(nullptr, {}, kTypeButton, kHeadline);
  for (QLabel* label : {caption, amount}) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Labels over the button let taps through, so that the whole rectangle answers as one;
    // amountRow below needs the same.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  balance->addWidget(caption);
  auto* amountRow = new QWidget;
  amountRow->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* line = new QHBoxLayout(amountRow);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  line->addWidget(amount, 1);
  balance->addWidget(amountRow);
  if (spinnerRow != nullptr) *spinnerRow = amountRow;
  rows->addWidget(balanceButton, 0, Qt::AlignRight);
  auto* entry = new QHBoxLayout;
  entry->setSpacing(8);
  edit = MakeAmountEdit();
  chooser = MakeChooser();
  entry->addWidget(edit, 1);
  entry->addWidget(chooser);
  rows->addLayout(entry);
  rows->addStretch();
  return block;
}

// A row of a caption on the left and its value on the right.
void AddValueRow(QVBoxLayout* column, QLabel*& caption, QLabel*& value, TUIText textNumber) {
  auto* row = new QHBoxLayout;
  caption = MakeLabel(nullptr, UIText(textNumber), kTypeBody, kSecondary);
  value = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(caption);
  row->addWidget(value, 1);
  column->addLayout(row);
}

// Writes a computed amount without textChanged, which would otherwise treat it as typed input. The
// blocker lifts itself when the function returns.
void SetTextQuietly(QLineEdit* edit, const std::string& text) {
  const QSignalBlocker blocker(edit);
  edit->setText(QString::fromStdString(text));
}

// A read-only edit could still take the focus on a tap, so the focus policy goes with it.
void SetTakesInput(QLineEdit* edit, bool takes) {
  edit->setReadOnly(!takes);
  edit->setFocusPolicy(takes ? Qt::StrongFocus : Qt::NoFocus);
}

// A text that is not in the list leaves the choice as it is, as happens for a token while cbbFrom
// is still empty.
void SelectText(TKitChoice* chooser, const std::string& text) {
  for (int i = 0; i < chooser->count(); ++i)
    if (chooser->itemText(i).toStdString() == text) return chooser->setCurrentIndex(i);
}

}  // namespace

TForging::TForging(QWidget* parent) : TDrawerPanel(parent, kCornerTopLeft | kCornerTopRight) {
  ClosedBar->ActionNameLabel->setText(UIText(TUIText::SwapTitle));
  Rows->addSpacing(15);
  Layout2 = new QWidget;
  Layout2->setFixedHeight(kLowerTop + kBlockHeight);
  Layout2->installEventFilter(this);
  CryptoLayout = MakeBlock(lytToBalance, lblBalanceR, lblCurrentBalanceR, nullptr, edtTo, cbbTo);
  QWidget* spinnerRow = nullptr;
  TokenLayout =
      MakeBlock(lytFromBalance, lblBalanceB, lblCurrentBalanceB, &spinnerRow, edtAmountToGet, cbbFrom);
  cbbTo->setAccessibleName(UIText(TUIText::Currency));
  cbbFrom->setAccessibleName(UIText(TUIText::Token));
  // The coin's balance waits for the exchange: its spinner sits beside it.
  arcfrm1 = new TArcFrame;
  arcfrm1->setFixedSize(16, 16);
  arcfrm1->CircleFillColor = 0;
  arcfrm1->StrokeColor = kAccent;
  arcfrm1->StrokeThickness = 2;
  arcfrm1->setAttribute(Qt::WA_TransparentForMouseEvents);
  arcfrm1->hide();
  // The label's parent is the amount row MakeBlock made, and its layout is the QHBoxLayout given
  // there, which the cast relies on. Index 0 puts the spinner left of the figure.
  static_cast<QHBoxLayout*>(lblCurrentBalanceR->parentWidget()->layout())->insertWidget(0, arcfrm1);
  Layout1 = new TClickRectangle;
  Layout1->FillColor = 0;
  Layout1->setAccessibleName(IconName("exchange"));
  pthArrow = new TPath(Layout1);
  pthArrow->Data = KitIcon("exchange");
  pthArrow->RotationAngle = 90;
  pthArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Layout2 has no layout of its own: PlaceBlocks sets the sizes and the animation the heights.
  // setParent puts a widget at (0, 0), so the token block is moved down only after it.
  for (QWidget* child : {CryptoLayout, static_cast<QWidget*>(Layout1), TokenLayout})
    child->setParent(Layout2);
  TokenLayout->move(0, kLowerTop);
  // The captions stay where they are while the blocks move under them.
  lblFrom = MakeLabel(Layout2, UIText(TUIText::From), kTypeBody, kSecondary);
  lblTo = MakeLabel(Layout2, UIText(TUIText::SwapTo), kTypeBody, kSecondary);
  // Watched only now, because PlaceCaptions uses lblFrom and lblTo and both must exist before an
  // event can call it.
  lblBalanceR->installEventFilter(this);
  Rows->addWidget(Layout2);

  auto* bottom = new QWidget;
  auto* column = new QVBoxLayout(bottom);
  column->setContentsMargins(0, 10, 0, 0);
  column->setSpacing(8);
  AddValueRow(column, lblExchangeRate, lblNumberEchangeRate, TUIText::ExchangeRate);
  AddValueRow(column, lblFee, lblNumberFee, TUIText::Fee);
  Rows->addWidget(bottom);
  Rows->addSpacing(55);
  rctnglBackExchange = new TWaitButton(UIText(TUIText::ButtonSwap));
  rctnglBackExchange->OnClick = [this] { GuardedCall([this] { rctnglBackExchangeClick(); }); };
  Rows->addWidget(rctnglBackExchange);
  MaxLabel = MakeLabel(nullptr, {}, kTypeSmall, kAccent);
  MaxLabel->hide();
  Rows->addWidget(MaxLabel);
  lblAmountToSend = MakeLabel(nullptr, UIText(TUIText::AmountToSend), kTypeBody, kSecondary);
  lblAmountToSend->hide();
  Rows->addWidget(lblAmountToSend);
  Rows->addStretch();
  lytRaisingKeybord = new QWidget;
  lytRaisingKeybord->setFixedHeight(2);
  static_cast<QVBoxLayout*>(MainRectangle->layout())->addWidget(lytRaisingKeybord);
  lblBalanceB->setText(UIText(TUIText::Balance) + " " + kExchangeSymbol);
  lblBalanceR->setText(UIText(TUIText::Balance) + " BTC");

  // The strip at the bottom grows to the keyboard's height and takes that room from the layout
  // above it; the scroll then brings the token side's balance to the top of the view.
  OnVirtualKeyboard(this, [this](bool shown, int height) {
    lytRaisingKeybord->setFixedHeight(shown ? height : 0);
    if (shown)
      ScrollBoxScrollTo(vrtscrlbxForging, 0, lblBalanceB->mapTo(vrtscrlbxForging->widget(), QPoint()).y(),
                        false);
  });

  SwapAnimation.Duration = kSwapDuration;
  SwapAnimation.Easing = QEasingCurve::InOutExpo;
  SwapAnimation.Setter = [this](double progress) { SwapAnimationProcess(progress); };
  Layout1->OnClick = [this] { pthArrowClick(); };
  lytToBalance->OnClick = [this] {
    if (Forging()) MaxClick();
  };
  lytFromBalance->OnClick = [this] {
    if (!Forging()) MaxClick();
  };
  // Each edit counts as input only while its side is the one given; the other edit shows a result.
  QObject::connect(edtTo, &QLineEdit::textChanged, this, [this] {
    if (Forging()) ValuesChange(edtTo);
  });
  QObject::connect(edtAmountToGet, &QLineEdit::textChanged, this, [this] {
    if (!Forging()) ValuesChange(edtAmountToGet);
  });

  // A coin shows the logo its wrapped token shows in the other choice.
  for (const char* coin : kCloudForgingCoins) cbbTo->addItem(TokenLogo(coin), coin);
  // The coin list is filled and the first amount written before OnChange is set, so building the
  // panel does not ask for a cloud balance here. The token chooser gets its handler before
  // FillTokens.
  SetTextQuietly(edtTo, AppCore().FormatAmount(Converter.CryptoSymbol, Converter.CryptoAmount, false));
  DirectionSetUp();
  cbbTo->OnChange = [this] { GuardedCall([this] { cbbToChange(); }); };
  cbbFrom->OnChange = [this] { GuardedCall([this] { cbbFromChange(); }); };
  FillTokens();
  SetTextWeightMediumAll({ClosedBar->ActionNameLabel, lblCurrentBalanceR, lblCurrentBalanceB});
}

// Runs when Layout2 changes its size. Each block keeps its current y, so a resize does not undo a
// swap of places. FitTokenNote goes first because PlaceCaptions reads the balance width it sets.
void TForging::PlaceBlocks() {
  FitTokenNote();
  const int width = Layout2->width();
  for (QWidget* block : {CryptoLayout, TokenLayout}) block->setGeometry(0, block->y(), width, kBlockHeight);
  Layout1->setGeometry(0, kBlockHeight, width, kArrowHeight);
  pthArrow->setGeometry((width - 28) / 2, (kArrowHeight - 28) / 2, 28, 28);
  PlaceCaptions();
}

void TForging::PlaceCaptions() {
  // Beside the balances, which take the right end of each block's top, on
  // the line of their captions. Both blocks are built alike, so either
  // block's caption gives the line of both places.
  const int balanceWidth = std::max(lytToBalance->maximumWidth(), lytFromBalance->maximumWidth());
  const int captionWidth = std::max(0, Layout2->width() - balanceWidth - kSpaceSmall);
  const int captionHeight = lblFrom->sizeHint().height();
  const QFontMetrics balanceMetrics = lblBalanceR->fontMetrics();
  // Baselines are matched, not tops, since the fonts differ. With a balance label at 10, 20 high,
  // font height 16 and ascent 12, the line is 10 + 2 + 12 = 24. A caption 22 high with font height
  // 20 and ascent 15 then goes to 24 - 1 - 15 = 8. Measuring inside CryptoLayout keeps the block's
  // own position out of it.
  const int balanceLine = lblBalanceR->mapTo(CryptoLayout, QPoint(0, 0)).y() +
                          (lblBalanceR->height() - balanceMetrics.height()) / 2 + balanceMetrics.ascent();
  const QFontMetrics captionMetrics = lblFrom->fontMetrics();
  const int captionTop =
      balanceLine - (captionHeight - captionMetrics.height()) / 2 - captionMetrics.ascent();
  lblFrom->setGeometry(0, captionTop, captionWidth, captionHeight);
  lblTo->setGeometry(0, kLowerTop + captionTop, captionWidth, captionHeight);
  // The blocks span the full width and would otherwise cover the captions.
  lblFrom->raise();
  lblTo->raise();
}

// Only places widgets and then hands the event on, so the watched widgets still get it.
// PlaceCaptions does not move lblBalanceR, so it cannot set itself off again.
bool TForging::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Layout2 && event->type() == QEvent::Resize) PlaceBlocks();
  // The balance caption finds its place in its block after the block's.
  if (watched == lblBalanceR && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    PlaceCaptions();
  return TDrawerPanel::eventFilter(watched, event);
}

void TForging::DirectionSetUp() {
  SetTakesInput(edtTo, Forging());
  SetTakesInput(edtAmountToGet, !Forging());
}

// Takes both symbols from the choosers, makes them fit each other, reads the amount of the given
// side and recalculates. The sender matters only for a coin change, where the token has to follow
// the coin.
void TForging::ValuesChange(const QObject* sender) {
  Converter.TokenSymbol = cbbFrom->currentText().toStdString();
  Converter.CryptoSymbol = cbbTo->currentText().toStdString();
  // A reference on purpose: the check further down must see the token as just rewritten. With a
  // copy, picking LTC while ZBTC is chosen would set ZLTC and then turn the coin back to BTC.
  const std::string& token = Converter.TokenSymbol;
  // Choosing a coin chooses its wrapped token, and the other way round.
  if (sender == cbbTo && token != kExchangeSymbol) Converter.TokenSymbol = "Z" + Converter.CryptoSymbol;
  QLineEdit* active = Forging() ? edtTo : edtAmountToGet;
  // Text that is no number, or an empty edit, counts as 0.
  Converter.EnterAmount = ParseFloatDef(active->text().toStdString(), 0);
  // Picking ZETH while the coin is BTC gets here with "ZETH" against "ZBTC", and the coin becomes
  // "ETH". The size check keeps a bare "Z" from giving an empty coin.
  if (token != kExchangeSymbol && token != "Z" + Converter.CryptoSymbol && token.size() > 1 &&
      token[0] == 'Z')
    Converter.CryptoSymbol = token.substr(1);
  Converter.Update();
  UpdateView();
}

// Shows Converter's state without reading the edits or choosers' symbols back. Only the received
// side's amount is rewritten, so the text being typed and its cursor stay untouched.
void TForging::UpdateView() {
  // The coin the chooser is put on below.
  const std::string& coin = Converter.CryptoSymbol;
  // Until the chain has a wrapped token there is nothing to swap the coin to,
  // so neither a rate to state nor a swap to send.
  const bool token = cbbFrom->count() > 0;
  lblNumberEchangeRate->setText(
      token ? QString::fromStdString(AppCore().FormatAmount(coin, Converter.TokenRatio, true)) : kNoValue);
  lblNumberFee->setText(QString::fromStdString(AppCore().FormatAmount(coin, Converter.Commission, true)));
  if (Forging()) {
    SetTextQuietly(edtAmountToGet,
                   AppCore().FormatAmount(Converter.TokenSymbol, Converter.TokenAmount, false));
    MaxLabel->setText(QString::fromStdString(Converter.TokenSymbol));
    pthArrow->SetFillColor(kAccent);
  } else {
    SetTextQuietly(edtTo, AppCore().FormatAmount(Converter.CryptoSymbol, Converter.CryptoAmount, false));
    MaxLabel->setText(QString::fromStdString(Converter.CryptoSymbol));
    pthArrow->SetFillColor(kRefundArrow);
  }
  rctnglBackExchange->setEnabled(token && Converter.TokenAmount > 0);
  const std::string& tokenSymbol = Converter.TokenSymbol;
  // In a refund a "Z" token already decides the coin, so the coin cannot be chosen; with the
  // exchange's own token, or when forging, it can.
  cbbTo->setEnabled(
      !(!Forging() && tokenSymbol != kExchangeSymbol && !tokenSymbol.empty() && tokenSymbol[0] == 'Z'));
  // A change reported while the flag is set skips ValuesChange, which would otherwise call back
  // into this method. The handlers still refresh their balance captions.
  FInView = true;
  SelectText(cbbTo, Converter.CryptoSymbol);
  SelectText(cbbFrom, Converter.TokenSymbol);
  FInView = false;
}

void TForging::cbbToChange() {
  if (!FInView) ValuesChange(cbbTo);
  lblBalanceR->setText(QString::fromStdString(GetUIText(TUIText::Balance) + " " + Converter.CryptoSymbol));
  RequestCloudBalance();
}

void TForging::cbbFromChange() {
  // An empty list has no choice to act on, and FillTokens has put its note where the balance would
  // go.
  if (cbbFrom->currentIndex() < 0) return;
  if (!FInView) ValuesChange(cbbFrom);
  const std::string& token = Converter.TokenSymbol;
  // The token's balance is read from the core right here, while the coin's has to be requested and
  // arrives later.
  lblCurrentBalanceB->setText(
      QString::fromStdString(AppCore().FormatAmount(token, AppCore().GetBalance(token, false), false)));
  lblBalanceB->setText(QString::fromStdString(GetUIText(TUIText::Balance) + " " + token));
}

// The drawer lives as long as the process while the wrapped tokens may be
// made on the chain later, so an empty list is asked again at each show;
// until there are some, the token side says why it has nothing.
void TForging::FillTokens() {
  if (cbbFrom->count() > 0) return;
  for (const std::string& symbol : AppCore().GetWrappedCoinSymbols())
    cbbFrom->addItem(TokenLogo(symbol), QString::fromStdString(symbol));
  if (cbbFrom->count() > 0) {
    // The list has just been filled, so this takes the balance back to its own width and shows the
    // figure's row again before cbbFromChange writes to it.
    FitTokenNote();
    cbbFromChange();
    return;
  }
  lblBalanceB->setText(UIText(TUIText::NotOnThisNetwork));
  lblCurrentBalanceB->clear();
  FitTokenNote();
}

void TForging::FitTokenNote() {
  int width = kBalanceWidth;
  bool oneLine = true;
  if (cbbFrom->count() == 0) {
    // Either caption may stand beside the token's side once the blocks
    // have changed places.
    const int captions = std::max(lblFrom->fontMetrics().horizontalAdvance(lblFrom->text()),
                                  lblTo->fontMetrics().horizontalAdvance(lblTo->text()));
    const int room = Layout2->width() - captions - kSpaceSmall;
    const int note = lblBalanceB->fontMetrics().horizontalAdvance(lblBalanceB->text());
    oneLine = note <= room;
    // With 250 of room, a note of 140 gets 170, one of 220 gets 220, and one of 300 gets 250 and
    // wraps. The inner max keeps the upper bound from falling below the lower one in a narrow
    // panel, which std::clamp does not allow.
    width = std::clamp(note, kBalanceWidth, std::max(kBalanceWidth, room));
  }
  lytFromBalance->setFixedWidth(width);
  // A note too long for one line takes the figure's row too.
  lblBalanceB->setWordWrap(!oneLine);
  lblCurrentBalanceB->parentWidget()->setVisible(oneLine);
}

void TForging::RequestCloudBalance() {
  // The wait starts before the request, so that an answer given within the call would still end
  // it. The old figure is cleared, as it may belong to another coin.
  ShowWaitBalance(true, {});
  // A refused request shows its error; what asked for it goes on.
  GuardedCall([this] { AppCore().CloudRequestBalance(Converter.CryptoSymbol); });
}

void TForging::ShowWaitBalance(bool value, const std::string& text) {
  lblCurrentBalanceR->setText(QString::fromStdString(text));
  arcfrm1->setVisible(value);
  arcfrm1->SetSpinning(value);
}

// Works from the balance as displayed. A cleared label, as during a wait, reads as 0, and a
// balance below the fee gives 0 as well.
void TForging::MaxClick() {
  QLabel* balance = Forging() ? lblCurrentBalanceR : lblCurrentBalanceB;
  // The commission is in coin units; a refund is entered in token units.
  long double fee = Converter.Commission;
  // TokenRatio is coin per token: a fee of 0.001 coin at a ratio of 0.5 is 0.002 token, so a
  // balance of 1 leaves 0.998. Without a ratio yet, no fee is taken off rather than dividing by
  // zero.
  if (!Forging()) fee = Converter.TokenRatio == 0 ? 0 : fee / Converter.TokenRatio;
  const long double value = std::max<long double>(0, ParseFloatDef(balance->text().toStdString(), 0) - fee);
  QLineEdit* active = Forging() ? edtTo : edtAmountToGet;
  // Set with signals on, unlike computed amounts: textChanged runs ValuesChange, which works out
  // the other side.
  active->setText(QString::fromStdString(FormatFixed(value, 0, kMaxDecimals, EnvironmentDecimalSeparator())));
}

// Sends the amounts held in Converter, not the formatted text of the edits, with the same
// arguments in both directions.
void TForging::rctnglBackExchangeClick() {
  const TConverter& c = Converter;
  // A refusal raises before the wait starts: the panel keeps its values.
  if (Forging()) {
    AppCore().CloudForging(c.TokenSymbol, c.CryptoSymbol, c.TokenAmount, c.CryptoAmount, c.CryptoRatio, 0);
  } else {
    AppCore().CloudRefund(c.TokenSymbol, c.CryptoSymbol, c.TokenAmount, c.CryptoAmount, c.CryptoRatio, 0);
  }
  rctnglBackExchange->ShowWait(true);
}

void TForging::pthArrowClick() {
  // A flip during the slide would record half-way positions as its start and stop, and the blocks
  // would never get back to their places.
  if (IsScrollMoving(vrtscrlbxForging) || SwapAnimation.Running()) return;
  ClearFormFocus(this);
  Converter.SwitchDirection();
  // After the switch the other edit is the given one, so the amount it already shows becomes the
  // input. No sender is passed, as neither chooser was touched.
  ValuesChange(nullptr);
  DirectionSetUp();
  // The ends come from where the blocks stand: 0 and 160 for the first flip, 160 and 0 for the
  // next, so the same code slides both ways.
  FSwapStart = CryptoLayout->y();
  FSwapStop = TokenLayout->y();
  SwapAnimation.Start();
}

// The blocks mirror each other: from 0 to 160 at 0.25, the coin block is at 40 and the token block
// at 120. At 1 they have traded places exactly.
void TForging::SwapAnimationProcess(double eased) {
  const int span = FSwapStop - FSwapStart;
  CryptoLayout->move(0, static_cast<int>(std::lround(FSwapStart + span * eased)));
  TokenLayout->move(0, static_cast<int>(std::lround(FSwapStart + span * (1 - eased))));
}

void TForging::SetWallet(const std::string& symbol, const std::string&, long double amount) {
  if (symbol != cbbFrom->currentText().toStdString()) return;
  lblCurrentBalanceB->setText(QString::fromStdString(AppCore().FormatAmount(symbol, amount, false)));
}

void TForging::ForgetWallet() { lblCurrentBalanceB->clear(); }

void TForging::SetCloudBalance(const std::string&, long double amount, const std::string& symbol) {
  // An answer for a coin that is no longer chosen is dropped, and the spinner goes on waiting for
  // the current one.
  if (symbol != Converter.CryptoSymbol) return;
  ShowWaitBalance(false, AppCore().FormatAmount(symbol, amount, false));
}

void TForging::SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) {
  Converter.SetCloudRatio("BTC", ratioBTC);
  Converter.SetCloudRatio("LTC", ratioLTC);
  Converter.SetCloudRatio("ETH", ratioETH);
  // One refresh after the three values are stored, so the view does not show a mix of old and new
  // ratios.
  UpdateView();
  if (!Converter.CryptoSymbol.empty()) RequestCloudBalance();
}

void TForging::SetCloudCommission(long double commissionBTC, long double commissionLTC,
                                  long double commissionETH) {
  Converter.SetCommission("BTC", commissionBTC);
  Converter.SetCommission("LTC", commissionLTC);
  Converter.SetCommission("ETH", commissionETH);
  UpdateView();
}

void TForging::SetCloudForgingResult(const std::string&) {
  rctnglBackExchange->ShowWait(false);
  // The swap makes the shown coin balance out of date, so it is asked for again.
  RequestCloudBalance();
  UI().ShowMessage(GetUIText(TUIText::SuccessfulForging));
}

void TForging::ShowWait(bool value) {
  if (value) return;
  // Stops the spinner directly, since ShowWaitBalance would also replace the balance text.
  arcfrm1->setVisible(false);
  arcfrm1->SetSpinning(false);
  rctnglBackExchange->ShowWait(false);
}

// The tokens come first, so that ValuesChange finds one chosen, and waits left from an earlier
// show are ended before new requests go out. The figures shown meanwhile use the ratios Converter
// already has.
void TForging::ShowForging() {
  FillTokens();
  ShowWait(false);
  ValuesChange(nullptr);
  AppCore().CloudRequestRatio();
  AppCore().CloudRequestCommission();
}
