#pragma once
// The drawer of the DEX history filter: it comes up 542 high from the bottom
// of the form it is shown over, with the filter dialog in it. Confirm sends
// the edited filter (IUI.SetDEXHistoryFilter) and closes the drawer; the
// dialog's back button, a tap on the dimmed area and the hardware Back key
// close it without sending anything.

#include <QPointer>

#include "Frame.DEX.HistoryFilter.h"
#include "UI.FrameHelpers.h"
#include "UI.Rectangle.h"

class THistoryFilterBaseFrame : public QWidget {
 public:
  static constexpr int kDrawerHeight = 542;
  explicit THistoryFilterBaseFrame(QWidget* parent = nullptr);

  TRectangle* Cover;
  QWidget* MultiView1;
  THistoryFilterFrame* HistoryFilterDialog;

  // Nothing shows for a nil `form`.
  void HistoryFilter(TForm* form, const TDexFilterOrder& filter, const TDexPairs& pairs);
  bool Shown() const { return MultiView1->isVisible(); }
  void ConfirmRectangleClick();
  void Close();
  // The drawer is hidden: it leaves its form.
  void MultiView1Hidden();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPointer<TForm> FForm;
  TKeyUpHook FKeyUp;
};
