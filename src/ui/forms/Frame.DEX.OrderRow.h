#pragma once
// What the rows of the user's DEX orders share: the order and its pair kept
// as copies, the order's ID as the row's tag, a tap that opens the order's
// detail screen, the cancel action of their state button (only while the DEX
// client is ready) and the hair line under the row, hidden until the owning
// list shows it.

#include <QLabel>

#include "DEX.Client.Types.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.KitButton.h"
#include "UI.Path.h"

class TDEXOrderRow : public TClickRectangle {
 public:
  explicit TDEXOrderRow(QWidget* parent = nullptr);

  // The order's ID once an order is set; the owning lists find rows by it.
  int32_t Tag = 0;
  TRectangle* Line;

  const TDexInfoOrder& GetOffer() const { return FDexInfoOrder; }
  const TDexPair& GetPair() const { return FDexPair; }
  // IUI.ShowDEXTradeInfo with the kept order and pair.
  void FrameClick();
  // IUI.SetDexCanceledOrder with the order's ID while the DEX client is
  // ready; nothing otherwise.
  void CancelClick();

 protected:
  void Keep(const TDexInfoOrder& order, const TDexPair& pair);
  // A state button (a tinted pill with its caption) that cancels the order.
  TClickRectangle* MakeStateButton(QLabel*& label);
  // The button's caption (text `text` of the table) in `font` on `fill`; a
  // disabled button lets taps through to the row.
  static void SetState(TClickRectangle* button, QLabel* label, TUIText text, bool enabled, uint32_t font,
                       uint32_t fill);
  // A label of the row that lets taps through to it.
  static QLabel* RowLabel(const QString& text, TTypeStep size, uint32_t color);
  // A figure of the row (never elided; it shrinks down to the type floor).
  static QLabel* RowFigure(TTypeStep size, uint32_t color);
  // The small clock before a time.
  static TPath* ClockImage();
  // `color` at opacity 0.12: the fill of a state button in a colour of meaning.
  static uint32_t Tint(uint32_t color);
  void resizeEvent(QResizeEvent* event) override;

  TDexInfoOrder FDexInfoOrder;
  TDexPair FDexPair;
};
