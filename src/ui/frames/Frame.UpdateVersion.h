#pragma once
// The notice of a newer program version over a whole form: a veil, a white
// card with the logo, the text, "Update" and "Back". It fades in on DoUpdate
// and out on Hide (also on the hardware Back key and Escape; Return presses
// "Update"), gives the focus back to the form's control that had it, and
// leaves the form when the fade out ends (its owner keeps it and may show
// it again).

#include <QLabel>
#include <QPointer>

#include "UI.FrameHelpers.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.Rectangle.h"
#include "UI.ValueAnimation.h"

class TUpdateVersionFrame : public TFadeWidget, public ILockClosable {
 public:
  static constexpr double kFadeDuration = 0.1;
  explicit TUpdateVersionFrame(QWidget* owner = nullptr);

  TRectangle* Rectangle2;  // the veil
  TRectangle* Rectangle1;  // the card
  TImagePanel* LogoPanel;
  QLabel* MessageText;
  TClickRectangle* UpdateButtonRectangle;
  QLabel* UpdateButtonTextLabel;
  TClickRectangle* BackRectangle;
  QLabel* BackLabel;
  TValueAnimation ShowAnimation;
  // The form it was last shown on (not owned).
  QPointer<QWidget> Form;

  // Shows the notice with `text` on `form`; nothing more for nullptr.
  void DoUpdate(QWidget* form, const QString& text);
  void Hide();
  void ShowAnimationFinish();
  // Hidden at once, without the fade, when shown on a form.
  void CloseForLock() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FitToForm();
  QPointer<QWidget> FOwner;
  QPointer<QWidget> FReturnFocus;
  TKeyUpHook FKeyUp;
};
