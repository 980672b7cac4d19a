#pragma once
// What the dice and the coin game share: the currencies a bet is made in,
// the black header with the title and the exit, the stake field with its
// currency box, and how long a bet waits for its result. Main thread only.

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "UI.KitButton.h"
#include "UI.KitChoice.h"
#include "UI.Rectangle.h"

// The currencies offered, in this order; the first is chosen at creation.
inline constexpr const char* kGameCurrencies[] = {"ZBTC", "ZLTC", "ZETH", "NUBX", "QVX"};
// A bet whose result has not come within this many seconds of the UI clock
// is given up: the spin stops, kTextNoGameResult says so and the controls
// return; a result that comes later is dropped.
inline constexpr double kGameResultBound = 300;
inline constexpr int kTextNoGameResult = 1088;
inline constexpr int kTextNotOnThisNetwork = 1091;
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
// A game whose contract the network's chain does not hold cannot take a
// stake: the notice that says so, added to `rows` and hidden while the
// contract is there. GameAvailable asks the core and shows the notice.
QLabel* AddGameUnavailableNotice(QBoxLayout* rows);
bool GameAvailable(const char* uri, QLabel* notice);
