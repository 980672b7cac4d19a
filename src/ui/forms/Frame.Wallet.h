#pragma once
// The card of one wallet in the wallets list: the coin's emblem, its name over
// its ticker, the amount over its dollar value (never cut: the name gives
// way, elided), and a check column (ticked: a favourite) that opens in the
// list's edit mode. A kit button; the owner fills it and decides what a
// press, a release and a click do.

#include <QCheckBox>
#include <QLabel>
#include <functional>
#include <string>

#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TWalletFrame : public TClickRectangle {
 public:
  static constexpr int kWidth = 420;
  static constexpr int kHeight = 60;
  static constexpr int kCheckWidth = 33;
  explicit TWalletFrame(QWidget* parent = nullptr);

  TRectangle* RectMain;
  QWidget* RectCheck;
  QCheckBox* cbVisible;
  QWidget* RectImage;
  TImagePanel* EmblemImage;
  QLabel* CurrencyNameLabel;
  QLabel* CurrencySymbolLabel;
  QLabel* CurrencyBalanceLabel;
  QLabel* CurrencyBalanceUSDLabel;

  bool FIsCloud = false;
  bool FIsImitation = false;
  std::string FSymbol;
  std::string FCurrencyName;
  std::string FName;
  long double FAmount = 0;
  long double FAmountUSD = 0;

  // `point` is in the card's coordinates.
  std::function<void(QPointF point)> OnMouseDown;
  std::function<void()> OnMouseUp;

  // `amountS` is the amount already formatted; a cloud card shows the coin's
  // display symbol, the imitation card its ticker at half opacity.
  void SetAmount(const std::string& symbol, const std::string& amountS, long double amount,
                 long double amountUSD);
  void SetCurrencyName(const std::string& name);
  // Rewrites the dollar line only, for this card's ticker; a rate of 0 or
  // less shows that no rate is available.
  void SetUSDRate(const std::string& symbol, long double exchangeRate);
  // Opens the check column by `t` (0 closed, 1 open).
  void DoAnimationCheck(float t);
  bool Checked() const { return cbVisible->isChecked(); }
  void SetChecked(bool value) { cbVisible->setChecked(value); }
  double Opacity() const { return FOpacity; }
  void SetOpacity(double value);

 private:
  // The name, elided to its label's width.
  void ElideName();
  double FOpacity = 1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
