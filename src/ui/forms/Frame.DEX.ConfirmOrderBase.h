#pragma once
// The order confirmation drawer: it slides up (256 high, more when its
// figures need it) from the bottom of the form it is shown over and holds
// one order with its payment until it is confirmed, showing the figures of
// both. Confirm hands them back unchanged (IUI.SetDexNewestOrder), at most
// once in 3 seconds, and slides the drawer out; Cancel slides it out and
// passes nothing. While it slides out it still takes taps, so that a quick
// second tap on Confirm meets the guard, not the form under the drawer. The
// screen lock, a log-out and leaving its form close it at once and forget
// its order.

#include <QPointer>
#include <functional>

#include "DEX.OrderPayment.h"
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

  // Keeps the order and its payment, shows their figures and the drawer over
  // `form` (moving it from another form); a nil form shows nothing.
  void ConfirmOrder(TForm* form, const TDexOrder& order, const TDexOrderPayment& payment);
  // Up or sliding up: not closing.
  bool Shown() const { return isVisible() && MultiView1->isVisible() && !FClosing; }
  const TDexOrder& Order() const { return FDexOrder; }
  // Runs once the drawer has slid out.
  std::function<void()> OnHidden;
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
  TDexOrderPayment FPayment;
  // UI clock seconds of the last accepted confirm; negative before the first.
  double TimePressed = -1;
};
