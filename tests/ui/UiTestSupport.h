#pragma once
// What the screen tests share: the manual clock moved in 8 ms frames, a flick
// that leaves a scroll box gliding, and the pixels a window has on the display
// (waited for as every window event is, WindowWait.h).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QScroller>
#include <QTest>
#include <QWidget>
#include <functional>

#include "UI.AniTimer.h"
#include "UI.BaseForm.h"
#include "UI.Clock.h"
#include "WindowWait.h"

// Runs the events until `done` holds, as a worker's result arrives; false
// when it still does not after the window wait's cap (a hung worker).
inline bool ProcessEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > kWindowWaitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Moves `clock` in frames of 8 ms, as the animation timer would, and runs
// every tick.
inline void AdvanceInFrames(TManualUIClock& clock, double seconds) {
  const double end = clock.Now() + seconds;
  while (clock.Now() + 0.008 < end) {
    clock.Advance(0.008);
    ProcessAniTicks();
  }
  clock.Advance(end - clock.Now());
  ProcessAniTicks();
}

// A test on the manual UI clock, which it moves like the animation timer would.
class ManualClockTest : public testing::Test {
 protected:
  void SetUp() override { SetUIClock(&Clock); }
  void TearDown() override { SetUIClock(nullptr); }
  // Moves the clock in frames of 8 ms and runs every tick.
  void Advance(double seconds) { AdvanceInFrames(Clock, seconds); }

  TManualUIClock Clock;
};

// Flicks the box's content upwards, so that IsScrollMoving(box) holds: the
// glide runs on Qt's own timer for a second or more.
inline void StartGlide(TScrollBox& box, TManualUIClock& clock) {
  const QPoint from = box.mapToGlobal(box.rect().center());
  box.TrackPointer(QEvent::MouseButtonPress, from);
  for (int i = 1; i <= 4; ++i) {
    clock.Advance(0.01);
    box.TrackPointer(QEvent::MouseMove, from - QPoint(0, 20 * i));
  }
  box.TrackPointer(QEvent::MouseButtonRelease, from - QPoint(0, 80));
}

// Runs the events (once at least) until the box's glide has come to rest;
// false when it still glides after the window wait's cap.
inline bool WaitForGlideEnd(const TScrollBox& box) {
  QCoreApplication::processEvents();
  return ProcessEventsUntil([&box] { return box.Scroller()->state() == QScroller::Inactive; });
}

// The pixels of `screen` (a window, or a screen shown in the program's one
// window) as the display has them.
inline QImage DisplayShot(QWidget& screen) {
  QWidget* window = screen.window();
  const QPoint at = screen.mapTo(window, QPoint(0, 0));
  return window->screen()
      ->grabWindow(window->winId(), at.x(), at.y(), screen.width(), screen.height())
      .toImage();
}

// The screen's pixels where the window is, with what lies under its
// transparent parts.
inline QImage ScreenShotOf(QWidget& window) {
  const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
  return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// Waits until the display shows `color` (alpha ignored) at `point` of the
// window, since painting reaches an X server asynchronously; the colour last
// seen. `shot` takes the pixels.
inline QRgb WaitForDisplayPixel(QWidget& window, QPoint point, QRgb color,
                                QImage (*shot)(QWidget&) = DisplayShot) {
  QRgb seen = 0;
  WaitForWindowEvent([&] {
    seen = shot(window).pixel(point) | 0xFF000000;
    return seen == (color | 0xFF000000);
  });
  return seen;
}
