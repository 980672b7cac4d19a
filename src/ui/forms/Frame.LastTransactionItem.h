#pragma once
// One row of a last-transactions list: "In" or "Out" with its icon, the
// amount without sign, the date and a separator line under it. The row keeps
// the transfer's hash, counterparty address, token and kind for its owner.
// A kit button: a tap, Tab with Enter or Space, or its list clicks it and
// runs OnClick; inside a list row that is a button itself it takes neither
// the pointer nor the focus.

#include <QLabel>
#include <string>

#include "Balances.Types.h"
#include "UI.DesignTokens.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"

class TLastTransactionItem : public TKitButton {
 public:
  static constexpr int kHeight = 70;
  static constexpr uint32_t kLineColor = kStroke;

  explicit TLastTransactionItem(QWidget* parent = nullptr);

  QWidget* MainLayout;
  // The separator under the row; the owner hides it under the last row.
  TRectangle* ln1;
  TImagePanel* glyph2;
  QWidget* RightInfoLayout;
  QLabel* OperationNameText;
  QLabel* AmountLabel;
  QLabel* TimeLabel;

  std::string FiHASH;
  std::string FiAddress;
  std::string FiToken;
  std::string FiKind;
  // A press begins; ClickedSincePress tells whether the row was clicked
  // since, so that a tap clicks it once, whoever delivers the click.
  void BeginPress() { FClicked = false; }
  bool ClickedSincePress() const { return FClicked; }

  // Fills the row: a negative amount is "Out", any other "In".
  void recivedData(const Balances::TTransaction& tranData);

 protected:
  void Clicked() override {
    FClicked = true;
    TKitButton::Clicked();
  }
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool FClicked = false;
};
