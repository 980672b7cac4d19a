#pragma once
// The program's one window. The screens the application makes are its pages:
// the page shown last lies over the others at the window's whole size, and the
// window keeps its native window, its place and its size for the program's
// life, whichever screen it shows. Its size is the screens' size: it cannot
// be resized nor maximised into a stretched layout.

#include <QPoint>
#include <QSize>
#include <QWidget>

class TForm;

class TFormHost final : public QWidget {
 public:
  TFormHost();

  // Takes `form` as a page; it stays hidden until it is shown. Showing a page
  // shows the window; the window goes when no page is left shown.
  void Adopt(TForm* form);
  // `form` is one of the pages (a popup laid over them is none).
  bool Holds(const TForm* form) const;
  // Gives the window, and every page, `size`, which nothing else changes.
  void SetScreenSize(QSize size);
  QSize ScreenSize() const { return FScreenSize; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Closing the window (its close button, the application's quit) closes the
  // screen shown, as closing a screen of its own window did.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The page shown on top; nullptr while none is shown.
  TForm* ShownPage() const;
  void HideWhenEmpty();

  QSize FScreenSize;
};

// The root of the screen that `widget` is on: the page of the one window it
// lies on, else its own window; nullptr for nullptr.
QWidget* FormOf(const QWidget* widget);
