#pragma once
// One row of a last-transactions list: "In" or "Out" with its icon, the
// amount without sign, the date and a separator line under it. The row keeps
// the transfer's hash, counterparty address, token and kind for its owner.
// Its list routes taps; a list whose rows are no buttons of their own makes
// them kit buttons, and Click (Enter or Space) runs OnClick.

#include <QLabel>
#include <string>

#include <functional>

#include "Balances.Types.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.ImagePanel.h"
#include "UI.Rectangle.h"

class TLastTransactionItem : public QWidget, public IClickable {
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
  std::function<void()> OnClick;
  void Click() override {
    FClicked = true;
    if (OnClick) OnClick();
  }
  // A press begins; Clicked tells whether the row was clicked since, so that
  // a tap clicks it once, whoever delivers the click.
  void BeginPress() { FClicked = false; }
  bool Clicked() const { return FClicked; }

  // Fills the row: a negative amount is "Out", any other "In".
  void recivedData(const Balances::TTransaction& tranData);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool FClicked = false;
};
