#pragma once
// A drawer that comes up from the bottom of the form it is shown over, the
// rest of the form dimmed. A tap on the dimmed area and the hardware Back key
// close it; the drawer's content closes it through Close.

#include <QPointer>
#include <functional>

#include "UI.FrameHelpers.h"
#include "UI.Rectangle.h"

class TBottomDrawer : public QWidget {
 public:
  explicit TBottomDrawer(QWidget* parent = nullptr);

  TRectangle* Cover;
  // The drawer; its content fills it.
  QWidget* MultiView1;
  // The drawer's height for a form of `formHeight`.
  std::function<int(int formHeight)> DrawerHeight;
  // Runs once the drawer has closed.
  std::function<void()> OnHidden;

  // Puts the drawer over `form` and shows it; false and nothing shown for nullptr.
  bool ShowOver(TForm* form);
  bool Shown() const { return isVisible(); }
  void Close();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPointer<QWidget> FForm;
  TKeyUpHook FKeyUp;
};
