#pragma once
// What the dice and the coin game share: the currencies a bet is made in,
// the black header with the title and the exit, the stake field with its
// currency box, and how long a bet waits for its result. Main thread only.

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.KitButton.h"
#include "UI.KitChoice.h"
#include "UI.Rectangle.h"

// The currencies offered, in this order; the first is chosen at creation.
inline constexpr const char* kGameCurrencies[] = {"ZBTC", "ZLTC", "ZETH", "NUBX", "QVX"};
// A bet whose result has not come within this many seconds of the UI clock
// is given up: the spin stops, TUIText::NoGameResult says so and the controls
// return; a result that comes later is dropped.
inline constexpr double kGameResultBound = 300;
// The games' contracts.
inline constexpr char kCoinGameURI[] = "system://coin.games";
inline constexpr char kDiceGameURI[] = "system://dice.games";

// The header: the title in white on black and the exit at the right, which
// runs `onExit`; added to `column`.
struct TGameHeader {
  TRectangle* Header;
  QLabel* Title;
  TClickRectangle* Exit;
};
TGameHeader AddGameHeader(QBoxLayout* column, const QString& title, std::function<void()> onExit);
// The stake field (decimal input, its prompt) with the currency box of
// kGameCurrencies (their logos) at its right, in a row added to `rows`.
struct TGameStake {
  QLineEdit* Edit;
  TKitChoice* Currency;
};
TGameStake AddGameStake(QBoxLayout* rows, uint32_t textColor);
// Whether the network's chain holds the game's contract: without it the
// game takes no stake.
bool GameAvailable(const char* uri);

// What stands between the player and a bet, in the order the player meets
// it. The throw is off for every reason but the balance, which the core
// checks (the hint only warns).
struct TGameBet {
  bool Available = true;
  // The coin needs a side picked; the dice always has a face.
  bool SideChosen = true;
  long double Stake = 0;
  // The smallest stake the throw takes (0: any stake above 0) and how it
  // reads with its ticker.
  long double MinBet = 0;
  std::string MinBetText;
  long double Balance = 0;
};
// The line under the throw: why the bet cannot go out as it stands, or ""
// when it can.
std::string GameBetHint(const TGameBet& bet);
// The hint's label (centred, wrapped, two lines high even when empty), added
// to `rows`; ShowGameBetHint sets its text.
QLabel* AddGameBetHint(QBoxLayout* rows);
void ShowGameBetHint(QLabel* hint, const std::string& text);

// The room an on-screen keyboard takes under a game's controls: a spacer of
// height 0 added to `rows`, whose changes `form` handles with its
// FormVirtualKeyboardShown, FormVirtualKeyboardHidden (both given the
// keyboard's rectangle) and ShowKeyboardAnimationFinish.
template <class TGameForm>
TKeyboardSpacer* AddGameKeyboardSpace(TGameForm* form, QBoxLayout* rows) {
  auto* spacer = new TKeyboardSpacer(0);
  rows->addWidget(spacer);
  spacer->Animation.OnFinish = [form] { form->ShowKeyboardAnimationFinish(); };
  OnVirtualKeyboardBounds(form, [form](bool shown, const QRectF& bounds) {
    shown ? form->FormVirtualKeyboardShown(shown, bounds) : form->FormVirtualKeyboardHidden(shown, bounds);
  });
  return spacer;
}
