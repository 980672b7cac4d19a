#pragma once
// A chip of the DEX market list's token row: a market token (its symbol,
// dark while chosen) or, with an empty symbol, the favourites star. A tap
// chooses it through IUI.SetDEXMarketToken (the star with an empty symbol);
// the chip's rectangle is the button, which the slider clicks for a tap.

#include <QLabel>
#include <string>

#include "UI.KitButton.h"
#include "UI.Path.h"

class TDEXTokenItem : public QWidget {
 public:
  static constexpr int kHeight = 34;
  explicit TDEXTokenItem(QWidget* parent = nullptr);

  // The chip, 5 in from the sides of the item.
  TClickRectangle* TokenRectangle;
  QLabel* TokenLabel;
  TPath* StarIcon;

  void SetToken(const std::string& symbol, bool active);
  const std::string& GetToken() const { return FSymbol; }
  bool Active() const { return FActive; }
  // The chosen look of a token chip, without choosing it.
  void SetLabelActive(bool active);
  void TokenRectangleClick();
  void StarToolButtonClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::string FSymbol;
  bool FActive = false;
};
