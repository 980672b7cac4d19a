#pragma once
// The coin game's result laid over the whole screen on a translucent veil:
// the win page (the win, the bet, the total gained) or the loss page (the
// bet lost twice over, "TRY AGAIN" and "Exit from the app"). Continue and
// "TRY AGAIN" take the frame away; the exit also opens the main menu.

#include <QLabel>

#include "UI.KitButton.h"

class TWinOrLose : public QWidget {
 public:
  // The share of a stake kept by the house on a win without its amount.
  static constexpr long double kHouseShare = 0.04L;
  explicit TWinOrLose(QWidget* parent = nullptr);

  QWidget* WinLayout;
  QLabel* lblWinCongrats;
  QLabel* lblWin;
  QLabel* lblWinValue;
  QLabel* lblBet;
  QLabel* lblBetValue;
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

  // The win page. `winAmount` is what the game paid beyond the stake; 0
  // when the result names none, and the stake less the house's share is shown.
  void setWin(long double bet, long double winAmount = 0);
  void setLose(long double bet);
  // Lays the frame over `form`, filling it.
  void ShowOver(QWidget* form);
  // Takes the frame away.
  void Remove();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
