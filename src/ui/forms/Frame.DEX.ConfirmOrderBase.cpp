/*
 * Runs the confirmation drawer from showing an order to handing it over. ConfirmOrder stores the
 * order and payment, fills the dialog and slides it up; confirming or cancelling goes through
 * Close, and the end of that slide reaches MultiView1Hidden, which hides the frame and calls
 * OnHidden. FSlide is the drawer's position and FClosing tells a closing slide from an opening
 * one. CloseForLock takes the same exit without the slide.
 */
#include "Frame.DEX.ConfirmOrderBase.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "Lib.Format.h"
#include "UI.Application.h"
#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {
constexpr uint8_t kFigureDecimals = 10;
}  // namespace

TConfirmOrderBaseFrame::TConfirmOrderBaseFrame(QWidget* parent) : QWidget(parent) {
  Cover = new TRectangle(this);
  Cover->FillColor = kOverlayCover;
  // Presses pass through the cover to this frame, whose mousePressEvent accepts them.
  Cover->setAttribute(Qt::WA_TransparentForMouseEvents);
  MultiView1 = new QWidget(this);
  ConfirmOrderDialog = new TConfirmOrderFrame(MultiView1);
  ConfirmOrderDialog->setObjectName("ConfirmOrderDialog");
  ConfirmOrderDialog->ConfirmRectangle->OnClick = [this] {
    GuardedCall([this] { ConfirmRectangleClick(); });
  };
  ConfirmOrderDialog->CancelRectangle->OnClick = [this] { GuardedCall([this] { CancelRectangleClick(); }); };
  ConfirmOrderDialog->OrderConfirmationLabel->setText(UIText(TUIText::OrderConfirmation));
  ConfirmOrderDialog->CancelLabel->setText(UIText(TUIText::ButtonCancel));
  SlideAnimation.Duration = kSlideDuration;
  SlideAnimation.Getter = [this] { return FSlide; };
  SlideAnimation.Setter = [this](double value) {
    FSlide = value;
    PlaceDrawer();
  };
  SlideAnimation.OnFinish = [this] {
    // The opening slide finishes here too and must leave the drawer visible.
    if (!FClosing) return;
    MultiView1->hide();
    MultiView1Hidden();
  };
  MultiView1->hide();
  hide();
}

void TConfirmOrderBaseFrame::ConfirmOrder(TForm* form, const TDexOrder& order,
                                          const TDexOrderPayment& payment) {
  FDexOrder = order;
  FPayment = payment;
  TConfirmOrderFrame& dialog = *ConfirmOrderDialog;
  // Every figure whole, to the ten decimals the entry takes, so that what
  // is paid is what is read here.
  const auto figure = [](long double value, const std::string& symbol) {
    return QString::fromStdString(FormatAmount(value, kFigureDecimals) + " " + symbol);
  };
  const auto put = [&](TConfirmOrderFrame::TFigure row, const QString& text) {
    dialog.Figures[static_cast<size_t>(row)]->setText(text);
  };
  put(TConfirmOrderFrame::Pair, QString::fromStdString(order.Pair));
  put(TConfirmOrderFrame::Side, UIText(order.Side ? TUIText::SideBuy : TUIText::SideSell));
  SetLabelColor(dialog.Figures[TConfirmOrderFrame::Side], order.Side ? kDexBuy : kDexSell);
  put(TConfirmOrderFrame::Price, figure(order.Price, payment.Counter));
  put(TConfirmOrderFrame::Amount, figure(order.Amount, payment.Base));
  put(TConfirmOrderFrame::Total, figure(payment.Total, payment.Counter));
  put(TConfirmOrderFrame::Fee, figure(payment.Fee, payment.Counter));
  put(TConfirmOrderFrame::Payment, figure(payment.Amount, payment.Symbol));
  // Needed even though a resize fits the figures as well: a new order shown at an unchanged size
  // brings no resize.
  dialog.FitFigures();
  SetLabelColor(dialog.ConfirmTextLabel, kWhite);
  dialog.ConfirmTextLabel->setText(UIText(order.Side ? TUIText::ConfirmBuying : TUIText::ConfirmSelling));
  SetLabelColor(dialog.CancelLabel, kAccent);
  FForm = form;
  // By now the order and its texts are already replaced, even when nothing is shown.
  if (form == nullptr) return;
  if (parentWidget() != form) setParent(form);
  setGeometry(form->rect());
  // Cleared before the slide starts, so that an order shown while the drawer is closing turns it
  // round from where it is and OnFinish does not hide it.
  FClosing = false;
  MultiView1->show();
  show();
  raise();
  SlideAnimation.StartFromCurrent = true;
  SlideAnimation.StopValue = 1;
  SlideAnimation.Start();
}

void TConfirmOrderBaseFrame::ConfirmRectangleClick() {
  const double now = UIClockNow();
  // A confirm at 10.0 blocks one at 12.9 (floor of 2.9 is 2) and lets one at 13.0 through. Ignored
  // taps do not move TimePressed, so repeated tapping cannot prolong the wait.
  if (TimePressed >= 0 && std::floor(now - TimePressed) < kConfirmGuardSeconds) return;
  TimePressed = now;
  // Closed first, so that what placing the order shows lands on the form.
  const TDexOrder order = FDexOrder;
  Close();
  UI().SetDexNewestOrder(order, FPayment.Symbol, FPayment.Amount);
}

void TConfirmOrderBaseFrame::CancelRectangleClick() { Close(); }

void TConfirmOrderBaseFrame::Close() {
  // A second call during the closing slide must not restart it.
  if (!MultiView1->isVisible() || FClosing) return;
  FClosing = true;
  SlideAnimation.StartFromCurrent = true;
  SlideAnimation.StopValue = 0;
  SlideAnimation.Start();
}

// Also called directly by CloseForLock, so OnHidden runs after either way of closing.
void TConfirmOrderBaseFrame::MultiView1Hidden() {
  FClosing = false;
  ClearFormFocus(FForm);
  // Hidden, not unparented: the form that created the drawer keeps it.
  hide();
  if (OnHidden) OnHidden();
}

void TConfirmOrderBaseFrame::CloseForLock() {
  FClosing = false;
  // The slide stops before FSlide is zeroed, since a running one would write it again. TimePressed
  // is kept, so the guard outlasts this closing.
  SlideAnimation.StopAtCurrent();
  FSlide = 0;
  FDexOrder = TDexOrder();
  FPayment = TDexOrderPayment();
  MultiView1->hide();
  MultiView1Hidden();
}

// The dimmed area takes presses, so that nothing under the drawer is reached.
void TConfirmOrderBaseFrame::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TConfirmOrderBaseFrame::resizeEvent(QResizeEvent*) {
  Cover->setGeometry(rect());
  PlaceDrawer();
}

void TConfirmOrderBaseFrame::PlaceDrawer() {
  // Long figures may ask for more than the form has; the drawer then stops at the form's height.
  const int drawer = std::min(ConfirmOrderDialog->HeightFor(width()), height());
  // With a height of 600, a drawer of 256 and FSlide at 0.25, 64 pixels show and the top is at
  // 536; at 0 the drawer lies wholly below the edge.
  const int top = height() - static_cast<int>(std::lround(drawer * FSlide));
  MultiView1->setGeometry(0, top, width(), drawer);
  ConfirmOrderDialog->setGeometry(MultiView1->rect());
}
