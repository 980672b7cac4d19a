#pragma once
// The coin of the heads-and-tails game (UI.CoinArt's face over its rim): it
// turns about its horizontal axis, so its height follows |cos| of the angle,
// and the face turned to the viewer changes at every half-turn: tails from
// -90 to 90 degrees, heads from 90 to 270.

#include <QWidget>

#include "ContractsResult.Games.Types.h"

class TCoinFrame : public QWidget {
 public:
  explicit TCoinFrame(QWidget* parent = nullptr);

  double XAngle() const { return FXAngle; }
  void SetXAngle(double degrees);
  // The face shown at the angle.
  TCoinSide ShownSide() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double FXAngle = 0;
};

// A coin's face at rest, small: the mark that tells heads from tails on the
// side buttons.
class TCoinMark : public QWidget {
 public:
  TCoinMark(bool heads, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FHeads;
};
