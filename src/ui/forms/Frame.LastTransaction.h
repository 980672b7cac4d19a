#pragma once
// The boxed "Last transactions" panel of the wallet screens: a caption over a
// stack of rows that the embedding screen fills, a line saying there are
// none yet, or the loading state while they are asked for. The panel grows
// and shrinks with its rows.

#include <QLabel>

#include "Frame.StackView.h"
#include "UI.Rectangle.h"

class TEmptyStateFrame;
class TLoadingStateFrame;

class TLastTransaction : public QWidget {
 public:
  explicit TLastTransaction(QWidget* parent = nullptr);

  TRectangle* MainRectangle;
  QLabel* LastTransactionsLabel;
  TStackViewFrame* Content;
  TEmptyStateFrame* EmptyState;
  TLoadingStateFrame* Loading;

  // Shows the empty state in place of the rows while there are none; either
  // way the rows are no longer being asked for.
  void SetEmpty(bool empty);
  // Shows the loading state in place of the rows until SetEmpty or ShowFailed.
  void ShowLoading();
  // Ends the loading state with a line saying the rows could not be had;
  // the rows shown before stay. SetEmpty or ShowLoading takes it away.
  void ShowFailed();

  // The panel's height: the bottom edge of the rows plus 20.
  void ContentResize();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
