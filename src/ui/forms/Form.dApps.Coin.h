#pragma once
// The heads-and-tails game: a side, a currency and a stake; ROLL sends the
// bet to the core, which checks and sends it. The coin turns once a second
// until the result has come; the turn under way then ends, and a settling
// turn of 180 or 360 degrees ("Out" easing, u / 100 seconds) lands it on the
// result before the win or the loss is laid over the screen. A bet without a
// result after kGameResultBound is given up. Balances that come while the
// coin turns are shown when it rests. With an on-screen keyboard a spacer
// under ROLL makes room for it and the stake is scrolled into view above it.

#include <QLabel>
#include <memory>
#include <string>

#include "ContractsResult.Games.Types.h"
#include "Frame.Coin.h"
#include "Frame.Game.WinOrLose.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.ClockTimer.h"
#include "UI.GameParts.h"
#include "UI.Path.h"
#include "UI.Screens.h"
#include "UI.ValueAnimation.h"

class TGameCoinForm : public TBaseForm, public IGameCoinForm {
 public:
  static constexpr double kTurnDuration = 1;
  TGameCoinForm();

  TGameHeader Header;
  TCoinFrame* Coin;
  TClickRectangle* imgHeadsGray;
  TClickRectangle* imgTailsGray;
  // The chosen side's tick, on its button.
  TPath* imgHeads;
  TPath* imgTails;
  TGameStake Stake;
  TClickRectangle* Rectangle1;
  TClickRectangle* RectangleRoll;
  QLabel* BalanceLabel;
  // Why ROLL is off, under it.
  QLabel* BetHint;
  TKeyboardSpacer* KeyboardRectangle;
  // KeyboardRectangle's animation of its height.
  TValueAnimation* ShowKeyboardAnimation;
  TValueAnimation FloatAnimation1;
  std::unique_ptr<TWinOrLose> WinOrLose;

  std::string FSymbol;
  long double FBalance = 0;
  TCoinSide BetSide = TCoinSide::Head;
  // A side has been picked (none is shown as chosen before).
  bool SideChosen = false;
  bool ResultReceived = false;
  bool ContinueAnimation = false;
  // The network holds the game's contract (checked on every show).
  bool FAvailable = true;
  TCoinResult CoinResult;

  // The account's balance of `symbol`, fed from the account state.
  void SetWallet(const std::string& symbol, const std::string& address, long double amount);
  // Taken only while the coin turns for a bet.
  void DoResult(const TCoinResult& result) override;

  void ChooseSide(TCoinSide side);
  void UpdateControls(bool enabled);
  void RectangleRollClick();
  bool Spinning() const { return ContinueAnimation || FloatAnimation1.Running(); }
  // The keyboard shown or hidden, with its rectangle.
  void FormVirtualKeyboardShown(bool keyboardVisible, const QRectF& bounds);
  void FormVirtualKeyboardHidden(bool keyboardVisible, const QRectF& bounds);
  void ShowKeyboardAnimationFinish();

 private:
  void BetCurrencyChange();
  void StartTurn(double turn, bool eased);
  void FloatAnimation1Finish();
  void ShowBalance();
  void Rest();
  // The bet ends without a result: the coin stops and the screen takes a new one.
  void GiveUp();

  // UI-clock seconds since the bet was sent.
  TClockTimer FWaited;
  // Which roll the coin turns for: the end of an earlier one is not its own.
  uint64_t FRoll = 0;
  // The height of the keyboard last shown; 0 while none is.
  int FKeyboardHeight = 0;
  // Feeds SetWallet from the account state.
  TAccountSubscription FBalances;
};

void RegisterGameCoinScreen();
