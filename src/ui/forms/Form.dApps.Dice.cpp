/*
 * Runs the dice game: the player picks faces and a stake, the throw goes to the core, and a die
 * spins until the outcome is known. Timer_spin is both the animation and the mark of a bet under
 * way: results, balances and refusals are treated differently depending on whether it is enabled.
 * DoResult only stores the result, and the timer's handler shows it at one of its stops. A result,
 * a refusal by the network and a wait that is too long all end in EndSpin, which gives the
 * controls back. UpdateControls derives the hint, the possible win and the enabled state from the
 * current stake, faces and currency.
 */
#include "Form.dApps.Dice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.FormatString.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

constexpr int kBigDieSide = 120;
constexpr int kFaceButtonSide = 44;

TClickRectangle* QuickStake(QBoxLayout* line, const QString& caption) {
  TClickRectangle* button = MakeTextButton(caption, kLightButton, kAccent);
  line->addWidget(button, 1);
  return button;
}

}  // namespace

TGameDiceForm::TGameDiceForm() {
  setAutoFillBackground(true);
  QVBoxLayout* column = MakeFormPage(this, kGameTable);
  Header = AddGameHeader(column, UIText(TUIText::Dice), [] { UI().Backward(); });
  QVBoxLayout* rows = nullptr;
  AddControlledScrollBox(this, column, rows, TPageScroll::Clear,
                         {kScreenMargin, 16, kScreenMargin, kScreenMargin});
  rows->setSpacing(10);
  ControlledScrollBox->OnPulledPaint = [this](QPainter& painter, const QRect& strip) {
    Rectangle_mainPainting(painter, strip);
  };

  CubeRectangle = new TDiceFace;
  CubeRectangle->setFixedSize(kBigDieSide, kBigDieSide);
  // The big die is the same kind of widget as the face buttons but only displays, so it takes
  // neither clicks nor the keyboard focus.
  CubeRectangle->setAttribute(Qt::WA_TransparentForMouseEvents);
  CubeRectangle->setFocusPolicy(Qt::NoFocus);
  CubeRectangle->SetColors(kWhite, 1, kBlack);
  CubeRectangle->SetFace(6);
  rows->addWidget(CubeRectangle, 0, Qt::AlignHCenter);

  Rectangle_bet_cube = new QWidget;
  auto* faces = new QHBoxLayout(Rectangle_bet_cube);
  faces->setContentsMargins(0, 0, 0, 0);
  for (uint8_t face = 1; face <= 6; ++face) {
    auto* button = new TDiceFace;
    button->setFixedSize(kFaceButtonSide, kFaceButtonSide);
    button->SetFace(face);
    button->setAccessibleName(QString::number(face));
    button->OnClick = [this, face] { GuardedCall([this, face] { CubeClick(face); }); };
    faces->addWidget(button);
    // Face 1 is stored at index 0 and face 6 at index 5.
    Cubes[face - 1u] = button;
  }
  rows->addWidget(Rectangle_bet_cube);
  Label_win_x = AddWrappedLabel(rows, {}, kTypeButton, kGameGold);
  Label_win_x->setAlignment(Qt::AlignHCenter);
  auto* balance = new QHBoxLayout;
  balance->addWidget(MakeLabel(nullptr, UIText(TUIText::Balance), kTypeBody, kWhite));
  Label2 = MakeLabel(nullptr, {}, kTypeBody, kGameGold);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  balance->addWidget(Label2, 1);
  rows->addLayout(balance);

  Rectangle_bet = new QWidget;
  auto* bet = new QVBoxLayout(Rectangle_bet);
  bet->setContentsMargins(0, 0, 0, 0);
  bet->setSpacing(8);
  bet->addWidget(MakeLabel(nullptr, UIText(TUIText::YourBet), kTypeBody, kWhite));
  Stake = AddGameStake(bet, kHeadline);
  auto* quick = new QHBoxLayout;
  Rectangle4 = QuickStake(quick, "1");
  Rectangle1 = QuickStake(quick, "10");
  Rectangle2 = QuickStake(quick, "x2");
  bet->addLayout(quick);
  rows->addWidget(Rectangle_bet);
  rows->addStretch();
  Rectangle_throw = MakeTextButton(UIText(TUIText::ButtonThrow), kAccent, kWhite);
  Rectangle_throw->OnClick = [this] { GuardedCall([this] { Rectangle_throwClick(); }); };
  rows->addWidget(Rectangle_throw);
  BetHint = AddGameBetHint(rows);
  KeyboardRectangle = AddGameKeyboardSpace(this, rows);
  ShowKeyboardAnimation = &KeyboardRectangle->Animation;

  // The captions 1 and 10 are multiples of the currency's minimum bet, not amounts: with a minimum
  // of 5 the buttons enter 5 and 50.
  Rectangle4->OnClick = [this] { GuardedCall([this] { SetStake(AppCore().GetGameMinBet(FSymbol)); }); };
  Rectangle1->OnClick = [this] { GuardedCall([this] { SetStake(10 * AppCore().GetGameMinBet(FSymbol)); }); };
  // A stake that is no number raises the conversion error and stays.
  Rectangle2->OnClick = [this] {
    GuardedCall([this] { SetStake(2 * ParseFloat(Stake.Edit->text().toStdString())); });
  };
  // Passing true cannot release the controls during a spin by typing, as the field lies in
  // Rectangle_bet, which is disabled for that time.
  QObject::connect(Stake.Edit, &QLineEdit::textChanged, this, [this] { UpdateControls(true); });
  Stake.Currency->OnChange = [this] { BetCurrencyChange(); };
  Timer_spin.Interval = kSpinInterval;
  Timer_spin.OnTimer = [this] { Timer_spinTimer(); };
  // Availability is checked again on every show, but a spin under way keeps its controls off until
  // EndSpin.
  OnShow = [this] {
    FAvailable = GameAvailable(kDiceGameURI);
    if (!Timer_spin.Enabled()) UpdateControls(true);
  };

  RecolorCubes();
  // Set before the subscription, since SetWallet drops balances of other currencies. The second
  // callback passes FSymbol itself, so its zero gets through that check.
  FSymbol = Stake.Currency->currentText().toStdString();
  ShowBalance();
  FBalances = AccountState().FollowBalances(
      [this](const std::string& symbol, const TWalletBalance& balance) {
        SetWallet(symbol, balance.Address, balance.Amount);
      },
      [this] { SetWallet(FSymbol, {}, 0); });
  AppCore().UpdateWallets();
  FAvailable = GameAvailable(kDiceGameURI);
  UpdateControls(true);
}

void TGameDiceForm::FormVirtualKeyboardShown(bool, const QRectF& bounds) {
  FKeyboardHeight = static_cast<int>(bounds.height());
  // The throw and its gap stay above the keyboard.
  KeyboardRectangle->AnimateTo(std::max(0, FKeyboardHeight - Rectangle_throw->height() - 20));
}

void TGameDiceForm::FormVirtualKeyboardHidden(bool, const QRectF&) {
  // Cleared before the animation starts, so that its end finds 0 and does not scroll to the stake.
  FKeyboardHeight = 0;
  KeyboardRectangle->AnimateTo(0);
}

void TGameDiceForm::ShowKeyboardAnimationFinish() {
  if (FKeyboardHeight > 0)
    ScrollIntoViewLaidOut(Rectangle_bet, ControlledScrollBox, QMarginsF(0, 0, 0, FKeyboardHeight));
}

void TGameDiceForm::Rectangle_mainPainting(QPainter& painter, const QRect& strip) {
  // The colour is read at each painting, so the strip follows the header if its colour changes.
  painter.fillRect(strip, QColor::fromRgba(Header.Header->FillColor));
}

// Text that is no number counts as 0, which lets the hint and the win be worked out while the
// player is still typing.
long double TGameDiceForm::StakeTyped() const { return ParseFloatDef(Stake.Edit->text().toStdString(), 0); }

// Keeps the new amount at once but shows it only when no die is spinning; a changed balance would
// give away the outcome before the die stops. EndSpin shows the amount held back.
void TGameDiceForm::SetWallet(const std::string& symbol, const std::string&, long double amount) {
  if (symbol != FSymbol) return;
  FBalance = amount;
  if (!Timer_spin.Enabled()) ShowBalance();
}

void TGameDiceForm::DoResult(const TDiceResult& result) {
  // A bet given up keeps the result that comes after all from showing.
  if (!Timer_spin.Enabled()) return;
  DiceResult = result;
  ResultReceived = true;
}

// Adds or removes a face. FSides keeps the order of choosing, so its last element is the newest
// choice, and its size stays within kMaxSides.
void TGameDiceForm::CubeClick(uint8_t face) {
  const auto found = std::find(FSides.begin(), FSides.end(), face);
  if (found == FSides.end()) {
    // A sixth face replaces the one chosen last.
    while (FSides.size() >= kMaxSides) FSides.pop_back();
    FSides.push_back(face);
  } else if (FSides.size() > 1) {
    // Reached only while another face remains chosen. A click on the sole chosen face leaves it,
    // so the count that UpdateControls divides by does not fall to 0 here.
    FSides.erase(found);
  }
  RecolorCubes();
  UpdateControls(true);
}

void TGameDiceForm::RecolorCubes() {
  for (TDiceFace* cube : Cubes) {
    const bool chosen = std::find(FSides.begin(), FSides.end(), cube->Face()) != FSides.end();
    if (chosen) {
      cube->SetColors(kDiceChosen, 1, kWhite);
    } else {
      cube->SetColors(kWhite, 0.5, kBlack);
    }
  }
}

// Brings everything that depends on the bet up to date. It must run after a change of the stake,
// the faces, the currency or the availability.
void TGameDiceForm::UpdateControls(bool enabled) {
  const long double stake = StakeTyped();
  // While a throw is under way the spinning die says why nothing takes a tap.
  TGameBet bet;
  bet.Available = FAvailable;
  bet.Stake = stake;
  bet.MinBet = AppCore().GetGameMinBet(FSymbol);
  bet.MinBetText = AppCore().FormatAmount(FSymbol, bet.MinBet, true);
  bet.Balance = FBalance;
  // Uses the caller's value, before availability is added to it, so that an unavailable game can
  // still be explained in the hint although its controls are off.
  ShowGameBetHint(BetHint, enabled ? GameBetHint(bet) : std::string());
  enabled = enabled && FAvailable;
  const auto count = static_cast<int32_t>(FSides.size());
  // The multiplier is six divided by the number of chosen faces: two faces give 3.0 and four give
  // 1.5. The amount beside it is the core's figure for the same count and stake.
  Label_win_x->setText(QString::fromStdString(FormatUIText(
      TUIText::WinMultiplier, {FormatString("%.1f", {6.0 / count}),
                               AppCore().FormatAmount(FSymbol, AppCore().GetDiceWin(count, stake), true)})));
  Rectangle_throw->setEnabled(enabled && stake >= bet.MinBet);
  Rectangle_bet_cube->setEnabled(enabled);
  Rectangle_bet->setEnabled(enabled);
}

// The currency and its balance are set first, because clearing the stake can call UpdateControls
// through textChanged, and that reads both.
void TGameDiceForm::BetCurrencyChange() {
  FSymbol = Stake.Currency->currentText().toStdString();
  FBalance = AccountState().Amount(FSymbol);
  ShowBalance();
  Stake.Edit->clear();
  // Needed although clearing the field may already have done this: an empty field sends no change,
  // and the minimum bet and the win text still belong to the former currency.
  UpdateControls(true);
}

void TGameDiceForm::SetStake(long double stake) {
  Stake.Edit->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, stake, false)));
}

void TGameDiceForm::ShowBalance() {
  Label2->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, FBalance, true)));
}

void TGameDiceForm::Rectangle_throwClick() {
  ResultReceived = false;
  uint8_t sides = 0;
  // Packs the faces into a bit mask with face 1 in the lowest bit. The faces 1, 3 and 6 give 1 + 4
  // + 32 = 37.
  for (uint8_t face : FSides) sides |= static_cast<uint8_t>(1u << (face - 1u));
  // The core checks the bet; a refusal raises and leaves the screen idle. A
  // bet the network refuses gets no result: the spin ends with the refusal.
  const uint64_t thrown = ++FThrow;
  AppCore().SendReported(
      [&] { AppCore().DoDiceGame(sides, StakeTyped(), FSymbol); },
      [form = QPointer(this), thrown](const std::string& refusal) {
        // A refusal may come late, after the form has gone or another throw has begun. If throw 1
        // was given up and throw 2 is spinning, the refusal of 1 finds FThrow at 2 and does not
        // stop the die.
        if (form && !refusal.empty() && form->FThrow == thrown && form->Timer_spin.Enabled()) form->EndSpin();
      });
  // From here on the bet has been handed over. An exception from the call above skips all of this,
  // so the timer does not start and the controls stay on.
  UpdateControls(false);
  // The upper bound of the draw is exclusive, so the faces run from 1 to 6.
  currentPos = 0;
  // The spin's faces decide nothing, so any uniform draw serves.
  for (uint8_t& face : rndSides) face = static_cast<uint8_t>(QRandomGenerator::global()->bounded(1, 7));
  Timer_spin.SetEnabled(true);
}

void TGameDiceForm::Timer_spinTimer() {
  CubeRectangle->SetFace(rndSides[static_cast<size_t>(currentPos)]);
  currentPos = (currentPos + 1) % static_cast<int>(rndSides.size());
  // The die can stop only when the position is a multiple of kStopSteps, which includes 0 after a
  // wrap. A result that came in between waits for the next stop, and so does the check of the time
  // limit.
  if (currentPos % kStopSteps != 0) return;
  // Tested before the time limit, so a result that has arrived by this stop is shown even if the
  // limit has passed.
  if (ResultReceived) {
    // The spin ends before the outcome is announced, so the controls and the balance are already
    // up to date when the message appears.
    EndSpin();
    CubeRectangle->SetFace(DiceResult.WinNumber);
    switch (DiceResult.Status) {
      case TGameStatus::WIN: UI().ShowToastMessage(GetUIText(TUIText::YouWin)); break;
      case TGameStatus::LOSE: UI().ShowToastMessage(GetUIText(TUIText::YouLose)); break;
      case TGameStatus::ERROR: UI().ShowException(DiceResult.StatusText); break;
    }
  } else if (Timer_spin.Elapsed() >= kGameResultBound) {
    EndSpin();
    UI().ShowMessage(GetUIText(TUIText::NoGameResult));
  }
}

void TGameDiceForm::EndSpin() {
  // From this point DoResult ignores results and SetWallet shows balances directly again.
  Timer_spin.SetEnabled(false);
  UpdateControls(true);
  ShowBalance();
}

void RegisterGameDiceScreen() {
  RegisterScreen(TScreenSlot::GameDice, [] { return new TGameDiceForm; });
}
