#pragma once
// The one-line connection indicator under the DEX top bar: a dot and, at the
// right, "Connected" in green or "connecting" in orange. It shows the online
// look until its owner first sets a state.

#include <QLabel>

#include "UI.Rectangle.h"

class TDEXConnectionStatusFrame : public QWidget {
 public:
  static constexpr int kHeight = 15;
  explicit TDEXConnectionStatusFrame(QWidget* parent = nullptr);

  QLabel* ServerStatusLabel;
  TRectangle* ServerStatusCircle;

  void SetStatus(bool online);
  bool Online() const { return FOnline; }

 private:
  bool FOnline = true;
};
