#pragma once
// The overlay of a long operation on a form: a dimmed veil, and a white box
// with a spinning arc, a title, an optional status line and an optional
// "Download as single file" button (the chain snapshot). The back key is
// swallowed while it shows; the box's height follows its lines over 0.2 s.

#include <QLabel>
#include <cstdint>
#include <string>

#include "Frame.Arc.h"
#include "Frame.UpdateVersion.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.ValueAnimation.h"

class TWaitingFrame : public QWidget {
 public:
  static constexpr uint32_t kVeilColor = kDialogVeil;
  static constexpr double kMinSweep = 90;
  static constexpr double kHeightDuration = 0.2;
  TWaitingFrame();

  QWidget* Box;
  TArcFrame* Arc;
  QLabel* TitleLabel;
  QLabel* StatusLabel;
  TClickRectangle* Button;
  QLabel* ButtonLabel;

  // Puts the overlay over `form` with the title `action`, status and button
  // hidden, the arc turning at a 90-degree sweep.
  void ShowWait(const std::string& action, QWidget* form);
  void ShowStatus(const std::string& text);
  void ShowButton(const std::string& text);
  // The sweep: current * 360 / total degrees, at least 90 (90 with no total).
  void DoProcess(int64_t current, int64_t total);
  // Stops the arc and takes the overlay off its form.
  void HideWait();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayoutBox();

  TKeyUpHook FBackKey;
  TValueAnimation FHeight;
  int FBoxHeight = 0;
};
