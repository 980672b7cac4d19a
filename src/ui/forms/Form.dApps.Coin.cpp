#include "Form.dApps.Coin.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

// The coin leaves the stake, ROLL and its hint room to stand in the window
// without scrolling.
constexpr int kCoinSide = 140;

constexpr int kSideMarkSide = 26;
constexpr int kSideTickSide = 18;

// A side's button: the coin's mark for that side, its name, and the tick
// shown while it is the side chosen.
TClickRectangle* SideButton(QBoxLayout* line, bool heads, TPath*& tick) {
  auto* button = new TClickRectangle;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(50);
  button->setAccessibleName(UIText(heads ? TUIText::CoinHeads : TUIText::CoinTails));
  auto* inside = new QHBoxLayout(button);
  inside->setContentsMargins(10, 0, 10, 0);
  inside->setSpacing(6);
  auto* mark = new TCoinMark(heads);
  mark->setFixedSize(kSideMarkSide, kSideMarkSide);
  inside->addWidget(mark);
  QLabel* caption =
      MakeLabel(nullptr, UIText(heads ? TUIText::CoinHeads : TUIText::CoinTails), kTypeButton, kWhite);
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(caption);
  inside->addWidget(caption, 1);
  tick = new TPath;
  tick->Data = KitIcon("check");
  tick->SetFillColor(kWhite);
  tick->setFixedSize(kSideTickSide, kSideTickSide);
  tick->setAttribute(Qt::WA_TransparentForMouseEvents);
  tick->hide();
  inside->addWidget(tick);
  line->addWidget(button, 1);
  return button;
}

void ShowSide(TClickRectangle* button, TPath* tick, bool chosen) {
  button->FillColor = chosen ? kGameAccent : kHeadline;
  button->StrokeColor = chosen ? kGameAccent : kInactive;
  tick->setVisible(chosen);
  button->update();
}

// The settling turn: from an angle between 90 and 260 degrees a head needs a
// whole turn and a tail a half one; from any other angle the reverse.
double SettlingTurn(double angle, TCoinSide result) {
  const double a = std::fmod(std::fmod(angle, 360) + 360, 360);
  const bool upper = a >= 90 && a <= 260;
  return (result == TCoinSide::Head) == upper ? 360 : 180;
}

}  // namespace

TGameCoinForm::TGameCoinForm() : WinOrLose(std::make_unique<TWinOrLose>()) {
  setAutoFillBackground(true);
  QVBoxLayout* column = MakeFormPage(this, kHeadline);
  Header = AddGameHeader(column, UIText(TUIText::HeadsAndTails), [this] {
    WinOrLose->Remove();
    UI().Backward();
  });
  QVBoxLayout* rows = nullptr;
  AddControlledScrollBox(this, column, rows, TPageScroll::Clear,
                         {kScreenMargin, 16, kScreenMargin, kScreenMargin});
  rows->setSpacing(10);

  Coin = new TCoinFrame;
  Coin->setFixedSize(kCoinSide, kCoinSide);
  rows->addWidget(Coin, 0, Qt::AlignHCenter);
  auto* sides = new QHBoxLayout;
  sides->setSpacing(10);
  imgHeadsGray = SideButton(sides, true, imgHeads);
  imgHeadsGray->OnClick = [this] { GuardedCall([this] { ChooseSide(TCoinSide::Head); }); };
  imgTailsGray = SideButton(sides, false, imgTails);
  imgTailsGray->OnClick = [this] { GuardedCall([this] { ChooseSide(TCoinSide::Tail); }); };
  // Neither side is chosen before the player picks one.
  ShowSide(imgHeadsGray, imgHeads, false);
  ShowSide(imgTailsGray, imgTails, false);
  rows->addLayout(sides);
  rows->addWidget(MakeLabel(nullptr, UIText(TUIText::YourBet), kTypeBody, kWhite));
  Stake = AddGameStake(rows, kHeadline);
  Rectangle1 = MakeTextButton(UIText(TUIText::Bet) + " X2", kLightButton, kAccent);
  // A stake that is no number counts as 0.
  Rectangle1->OnClick = [this] {
    const long double stake = ParseFloatDef(Stake.Edit->text().toStdString(), 0);
    Stake.Edit->setText(QString::fromStdString(FormatAmount(2 * stake, 10)));
  };
  rows->addWidget(Rectangle1);
  auto* balance = new QHBoxLayout;
  balance->addWidget(MakeLabel(nullptr, UIText(TUIText::Balance), kTypeBody, kWhite));
  BalanceLabel = MakeLabel(nullptr, {}, kTypeBody, kGameGold);
  BalanceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  balance->addWidget(BalanceLabel, 1);
  rows->addLayout(balance);
  rows->addStretch();
  RectangleRoll = MakeTextButton(UIText(TUIText::ButtonRollCaps), kAccent, kWhite);
  RectangleRoll->OnClick = [this] { GuardedCall([this] { RectangleRollClick(); }); };
  rows->addWidget(RectangleRoll);
  BetHint = AddGameBetHint(rows);
  KeyboardRectangle = AddGameKeyboardSpace(this, rows);
  ShowKeyboardAnimation = &KeyboardRectangle->Animation;

  FloatAnimation1.Setter = [this](double angle) { Coin->SetXAngle(angle); };
  FloatAnimation1.OnFinish = [this] { FloatAnimation1Finish(); };
  FWaited.Interval = kGameResultBound;
  QObject::connect(Stake.Edit, &QLineEdit::textChanged, this, [this] { UpdateControls(!Spinning()); });
  Stake.Currency->OnChange = [this] { BetCurrencyChange(); };

  FSymbol = Stake.Currency->currentText().toStdString();
  ShowBalance();
  FBalances = AccountState().FollowBalances(
      [this](const std::string& symbol, const TWalletBalance& balance) {
        SetWallet(symbol, balance.Address, balance.Amount);
      },
      [this] { SetWallet(FSymbol, {}, 0); });
  AppCore().UpdateWallets();
  FAvailable = GameAvailable(kCoinGameURI);
  OnShow = [this] {
    FAvailable = GameAvailable(kCoinGameURI);
    UpdateControls(!Spinning());
  };
  UpdateControls(true);
}

void TGameCoinForm::SetWallet(const std::string& symbol, const std::string&, long double amount) {
  if (symbol != FSymbol) return;
  FBalance = amount;
  if (!FloatAnimation1.Running()) ShowBalance();
}

void TGameCoinForm::DoResult(const TCoinResult& result) {
  // A bet given up keeps the result that comes after all from showing.
  if (!ContinueAnimation) return;
  CoinResult = result;
  ResultReceived = true;
}

void TGameCoinForm::ChooseSide(TCoinSide side) {
  BetSide = side;
  SideChosen = true;
  ShowSide(imgHeadsGray, imgHeads, side == TCoinSide::Head);
  ShowSide(imgTailsGray, imgTails, side == TCoinSide::Tail);
  UpdateControls(true);
}

void TGameCoinForm::FormVirtualKeyboardShown(bool, const QRectF& bounds) {
  FKeyboardHeight = static_cast<int>(bounds.height());
  // ROLL stays above the keyboard.
  KeyboardRectangle->AnimateTo(std::max(0, FKeyboardHeight - RectangleRoll->height()));
}

void TGameCoinForm::FormVirtualKeyboardHidden(bool, const QRectF&) {
  FKeyboardHeight = 0;
  KeyboardRectangle->AnimateTo(0);
}

void TGameCoinForm::ShowKeyboardAnimationFinish() {
  if (FKeyboardHeight > 0)
    ScrollIntoViewLaidOut(Stake.Edit, ControlledScrollBox, QMarginsF(0, 0, 0, FKeyboardHeight));
}

void TGameCoinForm::UpdateControls(bool enabled) {
  const long double stake = ParseFloatDef(Stake.Edit->text().toStdString(), 0);
  // While the coin turns for a bet it says why nothing takes a tap.
  TGameBet bet;
  bet.Available = FAvailable;
  bet.SideChosen = SideChosen;
  bet.Stake = stake;
  bet.Balance = FBalance;
  ShowGameBetHint(BetHint, enabled ? GameBetHint(bet) : std::string());
  enabled = enabled && FAvailable;
  for (QWidget* control : {static_cast<QWidget*>(imgHeadsGray), static_cast<QWidget*>(imgTailsGray),
                           static_cast<QWidget*>(Rectangle1), static_cast<QWidget*>(Stake.Edit),
                           static_cast<QWidget*>(Stake.Currency)})
    control->setEnabled(enabled);
  // The minimum stake is the core's to check.
  RectangleRoll->setEnabled(enabled && stake > 0 && SideChosen);
}

void TGameCoinForm::BetCurrencyChange() {
  FSymbol = Stake.Currency->currentText().toStdString();
  FBalance = AccountState().Amount(FSymbol);
  Stake.Edit->clear();
  ShowBalance();
  UpdateControls(true);
}

void TGameCoinForm::ShowBalance() {
  BalanceLabel->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FBalance, true)));
}

void TGameCoinForm::RectangleRollClick() {
  if (!SideChosen) return;
  ResultReceived = false;
  // The core checks the bet; a refusal raises and leaves the screen idle. A
  // bet the network refuses gets no result: the coin stops with the refusal.
  const uint64_t rolled = ++FRoll;
  AppCore().SendReported(
      [&] { AppCore().DoCoinGame(BetSide, ParseFloatDef(Stake.Edit->text().toStdString(), 0), FSymbol); },
      [form = QPointer(this), rolled](const std::string& refusal) {
        if (form && !refusal.empty() && form->FRoll == rolled && form->ContinueAnimation) form->GiveUp();
      });
  ContinueAnimation = true;
  FWaited.SetEnabled(false);
  FWaited.SetEnabled(true);
  StartTurn(360, false);
  UpdateControls(false);
}

void TGameCoinForm::StartTurn(double turn, bool eased) {
  FloatAnimation1.StartValue = Coin->XAngle();
  FloatAnimation1.StopValue = FloatAnimation1.StartValue + turn;
  // The settling turn slows to its end ("Out" easing: quadratic).
  FloatAnimation1.Easing = eased ? QEasingCurve::OutQuad : QEasingCurve::Linear;
  FloatAnimation1.Duration = eased ? turn / 100 : kTurnDuration;
  FloatAnimation1.Start();
}

void TGameCoinForm::FloatAnimation1Finish() {
  if (!ContinueAnimation) return Rest();
  if (ResultReceived) {
    ContinueAnimation = false;
    FWaited.SetEnabled(false);
    return StartTurn(SettlingTurn(Coin->XAngle(), CoinResult.WinSide), true);
  }
  if (FWaited.Elapsed() >= kGameResultBound) {
    GiveUp();
    return UI().ShowMessage(GetUIText(TUIText::NoGameResult));
  }
  StartTurn(360, false);
}

void TGameCoinForm::GiveUp() {
  ContinueAnimation = false;
  FWaited.SetEnabled(false);
  // Where it is: a finished turn would land it on an earlier bet's result.
  FloatAnimation1.StopAtCurrent();
  ShowBalance();
  UpdateControls(true);
}

void TGameCoinForm::Rest() {
  ShowBalance();
  // The coin the game was played in, as the result names it.
  const std::string& symbol = CoinResult.CurrencySymbol.empty() ? FSymbol : CoinResult.CurrencySymbol;
  UpdateControls(true);
  switch (CoinResult.Status) {
    case TGameStatus::WIN:
      WinOrLose->setWin(symbol, CoinResult.BetAmount, CoinResult.WinAmount);
      WinOrLose->ShowOver(this);
      break;
    case TGameStatus::LOSE:
      WinOrLose->setLose(symbol, CoinResult.BetAmount);
      WinOrLose->ShowOver(this);
      break;
    case TGameStatus::ERROR: UI().ShowException(CoinResult.StatusText); break;
  }
}

void RegisterGameCoinScreen() {
  RegisterScreen(TScreenSlot::GameCoin, [] { return new TGameCoinForm; });
}
