#pragma once
// The coin game's result laid over the whole screen on a translucent veil:
// the win page (the win, the bet, the fee paid on the win, and the total the
// balance gains) or the loss page (the bet lost twice over, "TRY AGAIN" and
// "Exit from the app"). Continue and
// "TRY AGAIN" take the frame away; the exit also opens the main menu.

#include <QLabel>
#include <string>

#include "UI.KitButton.h"

class TWinOrLose : public QWidget {
 public:
  // The game's fee rate: a win pays the stake less this share of it, and
  // the player pays this share of twice the stake on it.
  static constexpr long double kFeeRate = 0.02L;
  explicit TWinOrLose(QWidget* parent = nullptr);

  QWidget* WinLayout;
  QLabel* lblWinCongrats;
  QLabel* lblWin;
  QLabel* lblWinValue;
  QLabel* lblBet;
  QLabel* lblBetValue;
  QLabel* lblFee;
  QLabel* lblFeeValue;
  QLabel* lblTotal;
  QLabel* lblTotalValue;
  TClickRectangle* imgContinue;
  QWidget* LoseLayout;
  QLabel* lbllose;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  TClickRectangle* Image1;
  TClickRectangle* lblExit;

  // The pages name their amounts in `symbol`, the coin played.
  // The win page. `winAmount` is what the game paid beyond the stake (0 when
  // the result names none: the game's win of `bet` is shown); the total is
  // what the balance gains, the win less the fee the player paid on it.
  void setWin(const std::string& symbol, long double bet, long double winAmount = 0);
  void setLose(const std::string& symbol, long double bet);
  // Lays the frame over `form`, filling it.
  void ShowOver(QWidget* form);
  // Takes the frame away.
  void Remove();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
