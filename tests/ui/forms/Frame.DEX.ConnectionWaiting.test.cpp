/*
 * Checks the two DEX overlays, the connection cover and the alert message: how they are shown over
 * a form, how they close, and which UI calls that makes. ConnectWaiting or StartMessage puts an
 * overlay on a form, and Form() tells where it stands, or null once it is gone. Time is moved on
 * after a show or a close before the result is read.
 */
#include "Frame.DEX.ConnectionWaiting.h"

#include "DEXTestSupport.h"
#include "Frame.DEX.AlertMessage.h"

namespace {

using DEXOverlays = DEXFormsTest;

TEST_F(DEXOverlays, ReadyStaysOnTheScreenWhileADismissalLeavesIt) {
  const struct {
    const char* Where;
    // How this case closes the overlay. Ready() records no call, while each way of dismissing it
    // records UI.Cancel.
    std::function<void(TConnectionWaitingFrame&)> Close;
    std::vector<std::string> Calls;
  } cases[] = {
      {"ready", [](TConnectionWaitingFrame& f) { f.Ready(); }, {}},
      {"go back",
       [](TConnectionWaitingFrame& f) { ClickThroughWindow(f.ReturnBackRectangle); },
       {"UI.Cancel"}},
      {"a tap on the cover",
       [](TConnectionWaitingFrame& f) { ClickThroughWindow(&f, QPoint(5, 5)); },
       {"UI.Cancel"}},
      {"the back key",
       [](TConnectionWaitingFrame& f) {
         uint16_t key = kHardwareBackKey;
         static_cast<TForm*>(f.Form())->OnKeyUp(key);
         // The key is passed by reference, and 0 afterwards means the overlay used it up.
         EXPECT_EQ(key, 0);
       },
       {"UI.Cancel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    TForm form;
    ShowForm(&form);
    TConnectionWaitingFrame frame;
    frame.ConnectWaiting(&form);
    Advance(1);
    ASSERT_EQ(frame.Form(), &form);
    EXPECT_TRUE(frame.ArcFrame->Rotating());
    c.Close(frame);
    Advance(1);
    EXPECT_EQ(frame.Form(), nullptr);
    EXPECT_EQ(TakeDexCalls(), c.Calls);
  }
}

TEST_F(DEXOverlays, ASecondShowMovesTheOverlayAndANilFormShowsNothing) {
  // The forms are declared before the overlays, so they are destroyed after them. A form frees the
  // overlay it still carries, which must not happen to an object on the stack.
  TForm first, second;
  ShowForm(&first);
  ShowForm(&second);
  TConnectionWaitingFrame waiting;
  waiting.ConnectWaiting(nullptr);
  EXPECT_EQ(waiting.Form(), nullptr);
  waiting.ConnectWaiting(&first);
  waiting.ConnectWaiting(&second);
  Advance(1);
  EXPECT_EQ(waiting.Form(), &second);
  TAlertMessageFrame alert;
  alert.StartMessage(nullptr, "nothing");
  EXPECT_EQ(alert.Form(), nullptr);
  alert.StartMessage(&first, "one");
  // The second message comes before any time has passed, and replaces the first on the same
  // overlay.
  alert.StartMessage(&first, "two");
  Advance(1);
  EXPECT_EQ(alert.MessageText->text(), "two");
  ClickThroughWindow(alert.ReturnBackRectangle);
  Advance(1);
  EXPECT_EQ(alert.Form(), nullptr);
  EXPECT_TRUE(TakeDexCalls().empty());
}

// "Too many orders!", two carriage returns and the limit: the limit stands
// two lines under the first part, not beside it after two blanks.
TEST_F(DEXOverlays, AMessageShowsItsParagraphsOnLinesOfTheirOwn) {
  TForm form;
  form.resize(346, 614);
  ShowForm(&form);
  TAlertMessageFrame alert;
  const auto height = [this, &alert, &form](const std::string& message) {
    alert.StartMessage(&form, message);
    Advance(1);
    return alert.MessageText->heightForWidth(alert.MessageText->width());
  };
  // The joined text has to fit on one line for the comparison to hold: three lines against one
  // differ by two line spacings, against two only by one.
  const int joined = height("Too many orders! At most 50");
  const int parted = height("Too many orders!\r\rAt most 50");
  EXPECT_GE(parted - joined, 2 * alert.MessageText->fontMetrics().lineSpacing());
}

TEST_F(DEXOverlays, AFormFreedUnderAnOverlayTakesItAlong) {
  for (const bool waiting : {true, false}) {
    SCOPED_TRACE(waiting);
    // Form and overlay are both on the heap, because deleting the form is what deletes the
    // overlay. The QPointer turns null by itself when that happens, so it can be tested
    // afterwards.
    auto* form = new TForm;
    ShowForm(form);
    QPointer<TDEXOverlayFrame> overlay;
    if (waiting) {
      auto* frame = new TConnectionWaitingFrame;
      frame->ConnectWaiting(form);
      overlay = frame;
    } else {
      auto* frame = new TAlertMessageFrame;
      frame->StartMessage(form, "one");
      overlay = frame;
    }
    Advance(1);
    ASSERT_EQ(overlay->Form(), form);
    // The overlay gives the form's Back key handler back while the form is whole.
    delete form;
    EXPECT_TRUE(overlay.isNull());
  }
}

}  // namespace
