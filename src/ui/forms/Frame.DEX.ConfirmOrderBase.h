#pragma once
// The order confirmation drawer: it slides up 256 high from the bottom of the
// form it is shown over and holds one order until it is confirmed. Confirm
// hands the order back unchanged (IUI.SetDexNewestOrder), at most once in 3
// seconds, and slides the drawer out; Cancel slides it out and passes
// nothing. While it slides out it still takes taps, so that a quick second
// tap on Confirm meets the guard, not the form under the drawer. The screen
// lock, a log-out and leaving its form close it at once and forget its order.

#include <QPointer>

#include "DEX.Client.Types.h"
#include "Frame.DEX.ConfirmOrder.h"
#include "UI.Form.h"
#include "UI.Rectangle.h"
#include "UI.ValueAnimation.h"

class TConfirmOrderBaseFrame : public QWidget, public ILockClosable {
 public:
  // Whole seconds during which a second confirm is ignored.
  static constexpr int kConfirmGuardSeconds = 3;
  static constexpr double kSlideDuration = 0.2;
  explicit TConfirmOrderBaseFrame(QWidget* parent = nullptr);

  TRectangle* Cover;
  QWidget* MultiView1;
  TConfirmOrderFrame* ConfirmOrderDialog;
  // 0 down, 1 up.
  TValueAnimation SlideAnimation;

  // Keeps the order, symbol and amount and shows the drawer over `form`
  // (moving it from another form); a nil form shows nothing.
  void ConfirmOrder(TForm* form, const TDexOrder& order, const std::string& symbol, long double amount);
  // Up or sliding up: not closing.
  bool Shown() const { return isVisible() && MultiView1->isVisible() && !FClosing; }
  const TDexOrder& Order() const { return FDexOrder; }
  void ConfirmRectangleClick();
  void CancelRectangleClick();
  // The drawer has closed: it leaves its form's view.
  void MultiView1Hidden();
  // Closes without sliding and forgets the order: nothing is left to confirm.
  void CloseForLock() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Close();
  void PlaceDrawer();
  double FSlide = 0;
  bool FClosing = false;
  QPointer<TForm> FForm;
  TDexOrder FDexOrder;
  std::string FSymbol;
  long double FAmount = 0;
  // UI clock seconds of the last accepted confirm; negative before the first.
  double TimePressed = -1;
};
