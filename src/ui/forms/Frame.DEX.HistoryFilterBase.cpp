/*
 * Shows the filter dialog as a drawer over a form and passes the confirmed filter on to UI().
 * HistoryFilter loads the dialog, hooks the form's keys and moves the frame onto the form.
 * Confirm, the header's close button, the Back key and a release outside the drawer all go through
 * Close, which hides the drawer and then undoes the key hook in MultiView1Hidden.
 */
#include "Frame.DEX.HistoryFilterBase.h"

#include <QMouseEvent>
#include <algorithm>

#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Intf.h"

THistoryFilterBaseFrame::THistoryFilterBaseFrame(QWidget* parent) : QWidget(parent) {
  Cover = new TRectangle(this);
  Cover->FillColor = kOverlayCover;
  Cover->setAttribute(Qt::WA_TransparentForMouseEvents);
  MultiView1 = new QWidget(this);
  HistoryFilterDialog = new THistoryFilterFrame(MultiView1);
  HistoryFilterDialog->setObjectName("HistoryFilterDialog");
  HistoryFilterDialog->ConfirmRectangle->OnClick = [this] {
    GuardedCall([this] { ConfirmRectangleClick(); });
  };
  HistoryFilterDialog->Header->OnClose = [this] { Close(); };
  MultiView1->hide();
  hide();
}

void THistoryFilterBaseFrame::HistoryFilter(TForm* form, const TDexFilterOrder& filter,
                                            const TDexPairs& pairs) {
  SetLabelColor(HistoryFilterDialog->ConfirmTextLabel, kWhite);
  SetLabelColor(HistoryFilterDialog->ResetLabel, kAccent);
  // The controls are loaded before the check for a null form, so they hold the new filter even
  // when nothing is shown.
  HistoryFilterDialog->ResetControls(filter, pairs);
  FForm = form;
  if (form == nullptr) return;
  FKeyUp.Install(form, [this](uint16_t& key) {
    if (key != kHardwareBackKey) return;
    // The key comes by reference, so zeroing it means the hook's caller no longer sees Back.
    key = 0;
    Close();
  });
  // Qt hides a widget when its parent changes, so show() has to come after this.
  setParent(form);
  setGeometry(form->rect());
  MultiView1->show();
  show();
  raise();
}

void THistoryFilterBaseFrame::ConfirmRectangleClick() {
  const THistoryFilterFrame& dialog = *HistoryFilterDialog;
  TDexFilterOrder filter;
  filter.Pair = dialog.Pair();
  filter.FromDate = dialog.FromDate();
  filter.ToDate = dialog.ToDate();
  filter.CheckBuy = dialog.CheckBuy();
  filter.CheckSell = dialog.CheckSell();
  // Closed first: the filter's answer lands on the screen, not under the drawer.
  Close();
  UI().SetDEXHistoryFilter(filter);
}

void THistoryFilterBaseFrame::Close() {
  // A repeated call ends here, so the key hook is not restored again for a drawer that is already
  // hidden.
  if (!MultiView1->isVisible()) return;
  MultiView1->hide();
  MultiView1Hidden();
}

void THistoryFilterBaseFrame::MultiView1Hidden() {
  FKeyUp.Restore();
  ClearFormFocus(FForm);
  // Hidden, not unparented: the form that created the drawer keeps it.
  hide();
}

// The dimmed area takes the press, so that its release closes the drawer.
void THistoryFilterBaseFrame::mousePressEvent(QMouseEvent* event) { event->accept(); }

void THistoryFilterBaseFrame::mouseReleaseEvent(QMouseEvent* event) {
  // Mouse events that the dialog's own widgets leave unhandled also arrive here, so the position
  // is tested and a release inside the drawer keeps it open.
  if (!MultiView1->geometry().contains(event->position().toPoint())) Close();
}

void THistoryFilterBaseFrame::resizeEvent(QResizeEvent*) {
  Cover->setGeometry(rect());
  // On a form 800 high the drawer starts at 800 - 542 = 258; on one 480 high it is cut to 480 and
  // starts at 0.
  const int drawer = std::min(kDrawerHeight, height());
  MultiView1->setGeometry(0, height() - drawer, width(), drawer);
  HistoryFilterDialog->setGeometry(MultiView1->rect());
}
