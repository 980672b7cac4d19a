/*
 * Shows one payment request as a row of four columns with the time below the title. Setting a
 * payment fills the texts and chooses between the status caption and the pay button, which share
 * the last column. A resize or a new aligned control places the columns again and then fits the
 * button, since its room depends on the width of that column. Until an aligned control is set, the
 * columns get only their vertical place.
 */
#include "Frame.ZPayments.h"

#include <QPainter>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.DateTimeText.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

constexpr uint32_t kLineColor = kStroke;
constexpr int kPayHeight = 33;

// A white panel with a line along its top and its bottom side.
class TTopBottomRectangle final : public QWidget {
 public:
  explicit TTopBottomRectangle(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kWhite));
    painter.fillRect(QRect(0, 0, width(), 1), ArgbColor(kLineColor));
    painter.fillRect(QRect(0, height() - 1, width(), 1), ArgbColor(kLineColor));
  }
};

QString StatusText(TPaymentStatus status) {
  switch (status) {
    case TPaymentStatus::PAID: return QString::fromStdString(GetUIText(TUIText::Paid));
    case TPaymentStatus::DECLAIN: return QString::fromStdString(GetUIText(TUIText::Decline));
    case TPaymentStatus::ERROR: return QString::fromStdString(GetUIText(TUIText::DialogError));
    // An unpaid request has no caption, because the pay button stands in its place; it yields an
    // empty string.
    case TPaymentStatus::UNPAID: break;
  }
  return {};
}

}  // namespace

TFrameZPayments::TFrameZPayments(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  MainRectangle = new TTopBottomRectangle(this);
  imgIconDeFi = new TImagePanel(MainRectangle);
  imgIconDeFi->hide();
  // The number and the amount are figures: they shrink, then wrap whole,
  // never cut.
  lblID = new TFigureLabel({}, kTypeSmall, kTypeFloor, MainRectangle);
  SetLabelColor(lblID, kHeadline);
  lblTitleDefi = MakeLabel(MainRectangle, {}, kTypeBody, kHeadline);
  // One line, ended by "…" when longer: the row is 69 high.
  lblTitleDefi->setWordWrap(false);
  lblAmount = new TFigureLabel({}, kTypeBody, kTypeFloor, MainRectangle);
  SetLabelColor(lblAmount, kHeadline);
  StatusLayout = new QWidget(MainRectangle);
  lblStatus = MakeLabel(StatusLayout, {}, kTypeSmall, kStatusColor);
  lblStatus->setAlignment(Qt::AlignCenter);
  rctnglBackPay = new TClickRectangle(StatusLayout);
  rctnglBackPay->FillColor = kStatusColor;
  rctnglBackPay->XRadius = rctnglBackPay->YRadius = 15;
  rctnglBackPay->resize(51, kPayHeight);
  rctnglBackPay->hide();
  txtPay = MakeLabel(rctnglBackPay, {}, kTypeSmall, kWhite);
  txtPay->setAttribute(Qt::WA_TransparentForMouseEvents);
  TimeLabel = MakeLabel(MainRectangle, {}, kTypeFloor, kTimeText);
  MenuLayout = new QWidget(MainRectangle);
  MenuLayout->hide();
  for (QLabel* label : {lblID, lblTitleDefi, lblAmount, lblStatus, TimeLabel}) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

void TFrameZPayments::SetUpHead(QWidget* head, const std::vector<QLabel*>& captions) {
  // The rows' columns follow the head's, padding included.
  head->setContentsMargins(kTablePadding, 0, kTablePadding, 0);
  if (!captions.empty()) captions.back()->setAlignment(Qt::AlignCenter);
}

void TFrameZPayments::SetAlignedControl(QWidget* control) {
  // The pointer is guarded: if the control is destroyed it becomes null, and later layouts leave
  // the columns' horizontal places as they were.
  FAlignedControl = control;
  MainRectangleResize();
}

void TFrameZPayments::resizeEvent(QResizeEvent*) {
  MainRectangle->setGeometry(rect());
  MainRectangleResize();
}

void TFrameZPayments::MainRectangleResize() {
  // The texts share the row's middle; the time sits under the title.
  const int h = MainRectangle->height();
  // In a row 69 high the columns span 8 to 47 and the time starts at 69 - 22 = 47, directly below
  // them.
  for (QWidget* column : {static_cast<QWidget*>(lblID), static_cast<QWidget*>(lblTitleDefi),
                          static_cast<QWidget*>(lblAmount), StatusLayout}) {
    column->setGeometry(column->x(), 8, column->width(), h - 30);
  }
  if (FAlignedControl) {
    // The widths must be set afresh before the gap is taken off below, or the columns would shrink
    // by 8 on each layout. The status column is last and keeps its full width.
    ArrangeColumns({lblID, lblTitleDefi, lblAmount, StatusLayout}, kColumns, FAlignedControl);
    // A long number or name ends a gap before the next column starts, never
    // against its first letter.
    for (QWidget* column : {static_cast<QWidget*>(lblID), static_cast<QWidget*>(lblTitleDefi),
                            static_cast<QWidget*>(lblAmount)})
      column->resize(std::max(0, column->width() - kColumnGap), column->height());
  }
  // The time may run past a narrow title column, as it gets at least 120.
  TimeLabel->setGeometry(lblTitleDefi->x(), h - 22, std::max(lblTitleDefi->width(), 120), 16);
  lblStatus->setGeometry(StatusLayout->rect());
  txtPayResize();
}

// Fits the button around its caption with 10 on either side and centres it. In a status column 90
// wide a caption of 40 gives a button of 60 at x = 15, while one of 100 is cut to 70 and the
// button fills the column.
void TFrameZPayments::txtPayResize() {
  // Going back to the natural size first lets a caption shortened earlier grow again when there is
  // room.
  txtPay->adjustSize();
  // A caption longer than the column ends in "…" rather than leaving it.
  txtPay->resize(std::min(txtPay->width(), std::max(0, StatusLayout->width() - 20)), txtPay->height());
  rctnglBackPay->resize(txtPay->width() + 20, kPayHeight);
  rctnglBackPay->move((StatusLayout->width() - rctnglBackPay->width()) / 2,
                      (StatusLayout->height() - kPayHeight) / 2);
  txtPay->move(10, (kPayHeight - txtPay->height()) / 2);
}

// The button stays disabled until SetPayment is called with a payment that is not waiting.
void TFrameZPayments::ShowWait() { rctnglBackPay->setEnabled(false); }

void TFrameZPayments::SetPayment(const TPayment& payment) {
  lblID->setText(QString::number(payment.ID));
  lblTitleDefi->setText(QString::fromStdString(payment.PaymentContractName + " " + payment.Detail));
  lblAmount->setText(
      QString::fromStdString(AppCore().FormatAmount(payment.CurrencySymbol, payment.Amount, true)));
  TimeLabel->setText(QString::fromStdString(DateTimeToStr(payment.PaymentDate)));
  // A row can be given another payment, so the colour is reset before an error status changes it.
  SetLabelColor(lblStatus, kStatusColor);
  const bool unpaid = payment.Status == TPaymentStatus::UNPAID;
  lblStatus->setVisible(!unpaid);
  rctnglBackPay->setVisible(unpaid);
  if (unpaid) {
    txtPay->setText(QString::fromStdString(GetUIText(TUIText::Pay)));
    // The new caption may have another width, and no resize event of the row follows to refit the
    // button.
    txtPayResize();
  } else {
    lblStatus->setText(StatusText(payment.Status));
    if (payment.Status == TPaymentStatus::ERROR) SetLabelColor(lblStatus, kErrorColor);
  }
  rctnglBackPay->setEnabled(!payment.Waiting);
}
