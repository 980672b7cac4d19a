#pragma once
// The dice game: one to five faces of a die, a currency and a stake; Throw
// sends the bet to the core, which checks and sends it. The large die spins
// (a face every 250 ms) until the result has come, stopping only at a full
// 2 seconds of spinning, then shows the rolled face and "You WIN", "You
// lose" or the error. A bet without a result after kGameResultBound is
// given up. Balances that come during the spin are shown when it stops.
// With an on-screen keyboard a spacer under the throw makes room for it and
// the bet is scrolled into view above it.

#include <QLabel>
#include <QLineEdit>
#include <array>
#include <string>
#include <vector>

#include "ContractsResult.Games.Types.h"
#include "Frame.DiceFace.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.ClockTimer.h"
#include "UI.GameParts.h"
#include "UI.Screens.h"

class TGameDiceForm : public TBaseForm, public IGameDiceForm {
 public:
  static constexpr double kSpinInterval = 0.25;
  // The spin stops on a multiple of this many steps (2 seconds).
  static constexpr int kStopSteps = 8;
  static constexpr size_t kMaxSides = 5;
  TGameDiceForm();

  TGameHeader Header;
  TDiceFace* CubeRectangle;
  QWidget* Rectangle_bet_cube;
  std::array<TDiceFace*, 6> Cubes{};
  QLabel* Label_win_x;
  QLabel* Label2;
  QWidget* Rectangle_bet;
  TGameStake Stake;
  TClickRectangle* Rectangle4;
  TClickRectangle* Rectangle1;
  TClickRectangle* Rectangle2;
  TClickRectangle* Rectangle_throw;
  TClockTimer Timer_spin;
  TKeyboardSpacer* KeyboardRectangle;
  // KeyboardRectangle's animation of its height.
  TValueAnimation* ShowKeyboardAnimation;

  std::string FSymbol;
  long double FBalance = 0;
  // The chosen faces in the order chosen; never empty.
  std::vector<uint8_t> FSides{1};
  std::array<uint8_t, 256> rndSides{};
  int currentPos = 0;
  bool ResultReceived = false;
  TDiceResult DiceResult;
  // Which throw the die spins for: the end of an earlier one is not its own.
  uint64_t FThrow = 0;

  // The account's balance of `symbol`, fed from the account state.
  void SetWallet(const std::string& symbol, const std::string& address, long double amount);
  // Taken only while the die spins for a bet.
  void DoResult(const TDiceResult& result) override;

  void CubeClick(uint8_t face);
  void UpdateControls(bool enabled);
  // Why the throw is off, under it.
  QLabel* BetHint = nullptr;
  // The network holds the game's contract (checked on every show).
  bool FAvailable = true;
  void Rectangle_throwClick();
  void Timer_spinTimer();
  // The stake typed, 0 when it is no number.
  long double StakeTyped() const;
  // The keyboard shown or hidden, with its rectangle.
  void FormVirtualKeyboardShown(bool keyboardVisible, const QRectF& bounds);
  void FormVirtualKeyboardHidden(bool keyboardVisible, const QRectF& bounds);
  void ShowKeyboardAnimationFinish();
  // The strip that a pull past the top uncovers under the header takes the
  // header's colour, so that the header seems to stretch.
  void Rectangle_mainPainting(QPainter& painter, const QRect& strip);

 private:
  void BetCurrencyChange();
  void SetStake(long double stake);
  void RecolorCubes();
  void ShowBalance();
  void EndSpin();
  // The height of the keyboard last shown; 0 while none is.
  int FKeyboardHeight = 0;
  // Feeds SetWallet from the account state.
  TAccountSubscription FBalances;
};

void RegisterGameDiceScreen();
