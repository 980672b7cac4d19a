#include "Form.dApps.Coin.h"

#include <QHBoxLayout>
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

namespace {

constexpr int kCoinSide = 150;

TClickRectangle* SideButton(QBoxLayout* line, int textNumber) {
  TClickRectangle* button = MakeTextButton(UIText(textNumber), kHeadline, kWhite);
  button->StrokeColor = kInactive;
  line->addWidget(button, 1);
  return button;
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
  resize(kWidth, kHeight);
  SetWindowColor(this, kHeadline);
  setAutoFillBackground(true);
  QVBoxLayout* column = MakePageColumn(this);
  Header = AddGameHeader(column, UIText(496), [this] {
    WinOrLose->Remove();
    UI().Backward();
  });
  QVBoxLayout* rows = nullptr;
  TScrollBox* box = MakeClearScrollBox(rows, kScreenMargin, 16, kScreenMargin, kScreenMargin);
  rows->setSpacing(10);
  UnavailableLabel = AddGameUnavailableNotice(rows);
  ControlledScrollBox = box;
  column->addWidget(box, 1);

  Coin = new TCoinFrame;
  Coin->setFixedSize(kCoinSide, kCoinSide);
  rows->addWidget(Coin, 0, Qt::AlignHCenter);
  auto* sides = new QHBoxLayout;
  imgHeadsGray = SideButton(sides, 494);
  imgHeadsGray->OnClick = [this] { GuardedCall([this] { ChooseSide(TCoinSide::Head); }); };
  imgTailsGray = SideButton(sides, 495);
  imgTailsGray->OnClick = [this] { GuardedCall([this] { ChooseSide(TCoinSide::Tail); }); };
  rows->addLayout(sides);
  rows->addWidget(MakeLabel(nullptr, UIText(497), 16, kWhite));
  Stake = AddGameStake(rows, kHeadline);
  Rectangle1 = MakeTextButton(UIText(491) + " X2", kLightButton, kAccent);
  // A stake that is no number counts as 0.
  Rectangle1->OnClick = [this] {
    const long double stake = ParseFloatDef(Stake.Edit->text().toStdString(), 0);
    Stake.Edit->setText(QString::fromStdString(FormatAmount(2 * stake, 10)));
  };
  rows->addWidget(Rectangle1);
  auto* balance = new QHBoxLayout;
  balance->addWidget(MakeLabel(nullptr, UIText(381), 16, kWhite));
  BalanceLabel = MakeLabel(nullptr, {}, 16, kGameGold);
  BalanceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  balance->addWidget(BalanceLabel, 1);
  rows->addLayout(balance);
  rows->addStretch();
  RectangleRoll = MakeTextButton(UIText(498), kAccent, kWhite);
  RectangleRoll->OnClick = [this] { GuardedCall([this] { RectangleRollClick(); }); };
  rows->addWidget(RectangleRoll);

  FloatAnimation1.Setter = [this](double t) {
    // "Out" easing: quadratic, slowing to its end.
    const double eased = FEased ? 1 - (1 - t) * (1 - t) : t;
    Coin->SetXAngle(FFrom + FTurn * eased);
  };
  FloatAnimation1.OnFinish = [this] { FloatAnimation1Finish(); };
  FWaited.Interval = kGameResultBound;
  QObject::connect(Stake.Edit, &QLineEdit::textChanged, this, [this] { UpdateControls(!Spinning()); });
  Stake.Currency->OnChange = [this] { BetCurrencyChange(); };

  FSymbol = Stake.Currency->CurrentText().toStdString();
  FBalance = AppCore().GetBalance(FSymbol, false);
  ShowBalance();
  AppCore().UpdateWallets();
  FAvailable = GameAvailable(kCoinGameURI, UnavailableLabel);
  OnShow = [this] {
    FAvailable = GameAvailable(kCoinGameURI, UnavailableLabel);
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
  imgHeadsGray->FillColor = side == TCoinSide::Head ? kGameAccent : kHeadline;
  imgTailsGray->FillColor = side == TCoinSide::Tail ? kGameAccent : kHeadline;
  imgHeadsGray->update();
  imgTailsGray->update();
  UpdateControls(true);
}

void TGameCoinForm::UpdateControls(bool enabled) {
  enabled = enabled && FAvailable;
  const long double stake = ParseFloatDef(Stake.Edit->text().toStdString(), 0);
  for (QWidget* control : {static_cast<QWidget*>(imgHeadsGray), static_cast<QWidget*>(imgTailsGray),
                           static_cast<QWidget*>(Rectangle1), static_cast<QWidget*>(Stake.Edit),
                           static_cast<QWidget*>(Stake.Currency)})
    control->setEnabled(enabled);
  // The minimum stake is the core's to check.
  RectangleRoll->setEnabled(enabled && stake > 0 && SideChosen);
}

void TGameCoinForm::BetCurrencyChange() {
  FSymbol = Stake.Currency->CurrentText().toStdString();
  FBalance = AppCore().GetBalance(FSymbol, false);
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
  // The core checks the bet; a refusal raises and leaves the screen idle.
  AppCore().DoCoinGame(BetSide, ParseFloatDef(Stake.Edit->text().toStdString(), 0), FSymbol);
  ContinueAnimation = true;
  FWaited.SetEnabled(false);
  FWaited.SetEnabled(true);
  StartTurn(360, false);
  UpdateControls(false);
}

void TGameCoinForm::StartTurn(double turn, bool eased) {
  FFrom = Coin->XAngle();
  FTurn = turn;
  FEased = eased;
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
    ContinueAnimation = false;
    FWaited.SetEnabled(false);
    ShowBalance();
    UpdateControls(true);
    return UI().ShowMessage(GetUIText(kTextNoGameResult));
  }
  StartTurn(360, false);
}

void TGameCoinForm::Rest() {
  ShowBalance();
  UpdateControls(true);
  switch (CoinResult.Status) {
    case TGameStatus::WIN:
      WinOrLose->setWin(CoinResult.BetAmount, CoinResult.WinAmount);
      WinOrLose->ShowOver(this);
      break;
    case TGameStatus::LOSE:
      WinOrLose->setLose(CoinResult.BetAmount);
      WinOrLose->ShowOver(this);
      break;
    case TGameStatus::ERROR: UI().ShowException(CoinResult.StatusText); break;
  }
}

void RegisterGameCoinScreen() {
  RegisterScreen(TScreenSlot::GameCoin, [] { return new TGameCoinForm; });
}
