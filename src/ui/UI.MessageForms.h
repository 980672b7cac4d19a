#pragma once
// The panels through which the UI core tells the user something outside the
// flow of the screens: the in-window message box (its text may hold links)
// and its dimmed overlay, and the toast. Main thread only.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UI.Animation.h"
#include "UI.Form.h"
#include "UI.Rectangle.h"
#include "UI.TextLinks.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QGraphicsOpacityEffect;

// The content of the in-window message box: picture, caption, text, an
// optional entry field, OK and an optional Cancel.
class TMessageFrame : public QWidget {
 public:
  static constexpr char kDefaultImage[] = "logo_zentalor2";
  static constexpr int kPictureHeight = 73;
  explicit TMessageFrame(QWidget* parent = nullptr);

  // An empty image means the product logo.
  void SetContent(const std::string& image, const std::string& caption, const std::string& message);
  // Cancel beside OK; none by default.
  void SetCancel(bool shown);
  // An entry field under the text (its characters hidden when `secret`);
  // none by default.
  void SetField(bool shown, bool secret);
  // Shows `source` as the message, its anchors as links that run `proc` with
  // their address when clicked (the box stays open).
  void SetLinkedText(const QString& source, TLinkProc proc);
  std::function<void()> FOnOkClick;
  std::function<void()> FOnCancelClick;

  const std::string& ImageStyle() const { return FImage; }
  QLabel* Picture() const { return FPicture; }
  QLabel* CaptionLabel() const { return FCaption; }
  QLabel* MessageLabel() const { return FMessage; }
  // nullptr until SetLinkedText.
  TLinkText* LinkedText() const { return FLinkedText; }
  QPushButton* OkButton() const { return FOk; }
  // nullptr while the frame has no Cancel or no field.
  QPushButton* CancelButton() const;
  QLineEdit* Field() const;
  void OkButtonClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateHeight();
  void UpdatePicture();

  std::string FImage = kDefaultImage;
  QLabel* FPicture = nullptr;
  QLabel* FCaption = nullptr;
  QLabel* FMessage = nullptr;
  TLinkText* FLinkedText = nullptr;
  TLinkProc FLinkProc;
  QLineEdit* FField = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
};

// The dimmed overlay over a whole form that hosts one content control. A
// click outside the content, the back key or Escape fades it out; Return
// gives a message box its OK. The focus goes back, when it closes, to the
// control of the form that had it.
class TDialogFrame : public QWidget {
 public:
  explicit TDialogFrame(QWidget* parent = nullptr);
  ~TDialogFrame() override;

  // Shows the overlay over `form` with `control` inside, fading in.
  void ShowFrame(QWidget* control, TForm* form);
  // Fades out, then leaves the form (the content stays inside).
  void Hide();
  QWidget* DialogControl() const { return FControl; }
  qreal Opacity() const;

 protected:
  // The user closed the overlay by its veil, the back key or Escape: it
  // fades out.
  virtual void Dismissed() { Hide(); }
  // Return: the content's default action (a message box's OK).
  virtual void Accepted();
  // The fade-out ended and the overlay left its form.
  virtual void Hidden() {}
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceControl();

  QPointer<QWidget> FControl;
  // The form's control that had the focus when the overlay came.
  QPointer<QWidget> FReturnFocus;
  QGraphicsOpacityEffect* FEffect = nullptr;
  TFloatAnimation FShowAnimation;
};

// A question or message inside the program's window: the message box's
// content over the dimmed overlay. It answers once, OK or Cancel (Return
// answers OK; the veil, the back key and Escape answer Cancel), then fades
// out and frees itself.
class TKitDialog : public TDialogFrame {
 public:
  // `done` gets the answer and the field's text (empty without a field).
  using TAnswer = std::function<void(bool ok, const std::string& text)>;
  TKitDialog(const std::string& image, const std::string& caption, const std::string& text, bool withCancel,
             TAnswer done);
  // Adds the entry field (hidden characters when `secret`), focused when shown.
  void AddField(bool secret);
  // Shows it over `form` (again over another form when the screen changes).
  void ShowOver(TForm* form);
  // Answers Cancel, as a dismissal does.
  void Reject() { Answer(false); }
  TMessageFrame* Frame() const { return FFrame; }
  bool Answered() const { return FAnswered; }

 protected:
  void Dismissed() override { Answer(false); }
  // A field answers OK by its own Return.
  void Accepted() override;
  void Hidden() override;

 private:
  void Answer(bool ok);
  TMessageFrame* FFrame;
  TAnswer FDone;
  bool FAnswered = false;
};
// The kit dialogs not answered yet, the newest last.
std::vector<TKitDialog*> OpenKitDialogs();

// The pill near the bottom of the active window, inside the program's one
// window when the screen shown is on it: fades in over 0.5 s, stays
// 4 s, fades out over 0.5 s. A click starts the fade-out. A toast arriving
// during another takes its place and starts over.
class TToastForm : public TForm {
 public:
  static constexpr double kFadeSeconds = 0.5;
  static constexpr double kShowSeconds = 4.0;
  TToastForm();
  ~TToastForm() override;

  void ShowToast(const std::string& text);
  QString Text() const;
  qreal Opacity() const;
  TRectangle* Pill() const { return FRectangle; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void StartHide();

  TRectangle* FRectangle = nullptr;
  QLabel* FText = nullptr;
  QGraphicsOpacityEffect* FEffect = nullptr;
  TFloatAnimation FFade;
  // The 4 s wait on the UI clock.
  TAnimation FTimer;
};
// The process's toast window, created on first use; nullptr before.
TToastForm* ToastForm();
void ShowToast(const std::string& text);
// Frees the toast window (the application's forms go with it too).
void FreeToastForm();
