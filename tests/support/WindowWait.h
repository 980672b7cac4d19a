#pragma once
// What a screen test waits for from the window system: a window shown, made
// active or painted, polled with the events running. One cap for all of them:
// a loaded machine's X server (and its scheduler) can lag seconds behind, a
// passing case never waits for all of it, and only a hung server reaches it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>

inline constexpr int kWindowWaitMs = 30000;
inline constexpr std::chrono::milliseconds kWindowWait{kWindowWaitMs};

// Runs the events until `done` holds, looking again every 20 ms; false when
// it still does not after the cap.
inline bool WaitForWindowEvent(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    QCoreApplication::processEvents();
    if (done()) return true;
    if (timer.elapsed() >= kWindowWaitMs) return false;
    QTest::qWait(20);
  }
}

// The window of `widget` exposed on the display (drawn at least once), and
// `widget` shown in it (a screen is one of the program's window's pages).
[[nodiscard]] inline bool WaitForWindowShown(QWidget* widget) {
  return QTest::qWaitForWindowExposed(widget->window(), kWindowWaitMs) &&
         WaitForWindowEvent([widget] { return widget->isVisible(); });
}

// The window of `widget` the active one.
[[nodiscard]] inline bool WaitForWindowActive(QWidget* widget) {
  return QTest::qWaitForWindowActive(widget->window(), kWindowWaitMs);
}
