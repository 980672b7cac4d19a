#pragma once
// What the overlays of the DEX screens share: a translucent cover over the
// whole form with a white panel, fading in and out over 0.1 s, closed by a
// tap anywhere, by the Back key (consumed) or by the panel's button; and the
// message overlay built on it.

#include <QLabel>
#include <QVBoxLayout>
#include <cstdint>
#include <string>

#include "Lib.UIText.h"
#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"
#include "UI.ValueAnimation.h"

class TDEXOverlayFrame : public TFadeWidget {
 public:
  static constexpr double kFadeDuration = 0.1;
  explicit TDEXOverlayFrame(TUIText buttonText);

  TRectangle* Rectangle1;
  TClickRectangle* ReturnBackRectangle;
  QLabel* ReturnBackLabel;
  TValueAnimation ShowAnimation;
  // The form it is shown over; nullptr while hidden.
  QWidget* Form() const { return parentWidget(); }
  bool FadingOut() const { return FFadingOut; }
  // Fades out; the overlay then leaves its form (ShowAnimationFinish).
  virtual void Hide();

 protected:
  // Puts the overlay over `form` (moving it from another form) and fades it
  // in; false and nothing shown for nullptr.
  bool ShowOver(QWidget* form);
  virtual void ShowAnimationFinish();
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The panel's content, above its button.
  QVBoxLayout* Content;

 private:
  void Detach();
  void LayoutPanel();
  bool FFadingOut = false;
  TKeyUpHook FBackKey;
};

class TImagePanel;

// A message overlay: the picture `picture` over one message in `textColor`,
// and "Back"; a new message while it shows replaces the text.
class TMessageOverlayFrame : public TDEXOverlayFrame {
 public:
  TMessageOverlayFrame(const char* picture, uint32_t textColor);

  TImagePanel* Picture;
  QLabel* MessageText;

 protected:
  // Shows `message` over `form`; nothing happens without a form.
  void ShowMessage(TForm* form, const std::string& message);
};
