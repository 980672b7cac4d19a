#pragma once
// A panel with any content that comes up from the bottom of a form (a
// drawer). While shown it owns the form's key-up handler: the hardware Back
// key closes it, unless the virtual keyboard is shown (the key then belongs
// to the keyboard); so does Escape. It is put on the form while shown and
// hidden after; while shown, the form beside the drawer lies under the
// dialogs' veil, the keyboard's focus is inside the drawer and Tab goes round
// its own controls; closed, it gives the focus back to the control of the
// form that had it. Main thread only.

#include <QPointer>

#include "UI.FrameHelpers.h"

class TForm;

class TPickerViewFrame : public QWidget, public ILockClosable {
 public:
  explicit TPickerViewFrame(QWidget* parent = nullptr);

  // The drawer at the bottom of the frame.
  QWidget* MultiView1;
  QPointer<QWidget> ViewControl;

  // Nothing when `form` is nullptr. The drawer is the form's client height
  // less 40 high when `fullScreen` (and never over the form's top bar, whose
  // icons would show cut in half), else the control's height.
  void ShowFrame(TForm* form, QWidget* control, bool fullScreen);
  bool IsShowFrame(const QWidget* control) const;
  void Close();
  void CloseForLock() override { Close(); }
  void FrameKeyUp(uint16_t& key);
  // The virtual-keyboard state message (never sent on the desktop).
  void VirtualKeyboardStateChanged(bool visible) { FKeyboardVisible = visible; }
  // The drawer finished hiding.
  void MultiView1Hidden();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QPointer<TForm> FForm;
  QPointer<QWidget> FReturnFocus;
  TKeyUpHook FKeyUp;
  bool FKeyboardVisible = false;
};
