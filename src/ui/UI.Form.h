#pragma once
// The framework's form: a page of the program's one window (TFormHost), or a
// top-level widget of its own, owned by the application object
// (TApplication::CreateForm), with a tag, a show handler and a captured
// control. Forms are shown through Show, which announces them first
// (the form-before-shown message) so that the UI core can close the one before.

#include <QPointer>
#include <QWidget>

class QPainter;
#include <cstdint>
#include <functional>

enum class TFormStyle { Normal, Popup };

// The hardware back key: Qt's Back key and the mouse's back button.
inline constexpr uint16_t kHardwareBackKey = 137;

// A control that may take a pointer event meant for a widget inside it (a
// frame whose scroll box is gliding); nullptr lets the event go on.
class IPointDiverter {
 public:
  virtual ~IPointDiverter() = default;
  virtual QWidget* DivertAt(QPoint screenPoint) = 0;
};

// A picker, drawer or overlay of a screen that the screen lock closes at once,
// as Back would: nothing opened before the lock stays to be answered under it.
class ILockClosable {
 public:
  virtual ~ILockClosable() = default;
  virtual void CloseForLock() = 0;
};

class TForm : public QWidget {
 public:
  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  // A number of the form resource; -1 keeps the form off the navigation stack.
  int32_t Tag = 0;
  TFormStyle FormStyle = TFormStyle::Normal;
  // The form's show handler: runs each time the form becomes visible, and
  // again when an open form is activated once more.
  std::function<void()> OnShow;
  // A key that the form handles as a whole (kHardwareBackKey); a handler that
  // consumes it sets the key to 0.
  std::function<void(uint16_t& key)> OnKeyUp;
  // Paints over the form after its own painting (the network banner).
  std::function<void(QPainter& painter)> OnPaint;

  // A form that may never appear answers false; Show then does nothing.
  virtual bool CanShow() { return true; }
  // Announces the form (when it is not yet visible) and shows it.
  void Show();
  // Runs the show handler.
  void DoShow();
  bool IsModal() const { return isModal(); }
  bool IsPopup() const { return FormStyle == TFormStyle::Popup; }

  // The widget that got the last press and has not yet had its release.
  QWidget* CapturedControl() const { return FCaptured.data(); }
  void SetCapturedControl(QWidget* control) { FCaptured = control; }
  // Sends the captured control a left-button release at (-1, -1), outside
  // itself, so that it ends its press without a click; then clears it.
  void ReleaseCapturedControl();

  // The target of a pointer event at a screen point: the widget there, unless
  // a diverter around it (innermost first) takes it; nullptr outside the form.
  virtual QWidget* ObjectAtPoint(QPoint screenPoint);

 protected:
  // Tab and Backtab move the focus in reading order (top to bottom, then
  // left to right) through the enabled controls that take it and that no
  // overlay covers; a control below the fold of a scroll box is scrolled
  // into view.
  bool focusNextPrevChild(bool next) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QWidget> FCaptured;
};

// The interface through which a form draws the network banner in its own
// header. The UI core calls SetHeaderOffset(0, 30) and then SetNetworkColors
// each time it activates such a form.
class IShowFormHandler {
 public:
  virtual ~IShowFormHandler() = default;
  virtual void SetHeaderOffset(float offset, float bandHeight) = 0;
  virtual void SetNetworkColors(uint32_t fillColor, uint32_t textColor) = 0;
};
