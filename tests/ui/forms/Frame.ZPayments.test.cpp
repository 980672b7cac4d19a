#include "Frame.ZPayments.h"

#include "FramesTestSupport.h"
#include "Lib.UIText.h"
#include "MainMenuDoubles.h"
#include "UI.FigureLabel.h"
#include "UI.Helpers.h"

namespace {

TPayment Payment(TPaymentStatus status, bool waiting) {
  TPayment payment;
  payment.ID = 42;
  payment.Status = status;
  payment.Waiting = waiting;
  payment.PaymentContractName = "Shop";
  payment.Detail = "order 7";
  payment.Amount = 1.5L;
  payment.CurrencySymbol = "NUBX";
  return payment;
}

TEST_F(FramesTest, APaymentRowShowsThePayButtonOnlyWhenUnpaidAndDisablesItWhileWaiting) {
  TMenuScope scope;
  struct TCase {
    TPaymentStatus Status;
    bool Waiting;
    bool Pay;
    bool PayEnabled;
    int Text;
    uint32_t Color;
  } const cases[] = {
      {TPaymentStatus::UNPAID, false, true, true, 0, 0},
      {TPaymentStatus::UNPAID, true, true, false, 0, 0},
      {TPaymentStatus::PAID, false, false, true, 520, TFrameZPayments::kStatusColor},
      {TPaymentStatus::DECLAIN, false, false, true, 586, TFrameZPayments::kStatusColor},
      {TPaymentStatus::ERROR, false, false, true, 587, TFrameZPayments::kErrorColor},
      // A row reused for a later status gets the blue back.
      {TPaymentStatus::PAID, false, false, true, 520, TFrameZPayments::kStatusColor},
  };
  TFrameZPayments frame;
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Status) * 2 + c.Waiting);
    frame.SetPayment(Payment(c.Status, c.Waiting));
    EXPECT_EQ(frame.lblID->text(), "42");
    EXPECT_EQ(frame.lblTitleDefi->text(), "Shop order 7");
    EXPECT_EQ(frame.lblAmount->text(), "1.5 NUBX");
    EXPECT_EQ(!frame.rctnglBackPay->isHidden(), c.Pay);
    EXPECT_EQ(frame.lblStatus->isHidden(), c.Pay);
    EXPECT_EQ(frame.rctnglBackPay->isEnabled(), c.PayEnabled);
    if (c.Pay) {
      EXPECT_EQ(frame.txtPay->text().toStdString(), GetUIText(TUIText::Pay));
      EXPECT_EQ(frame.rctnglBackPay->width(), frame.txtPay->width() + 20);
    } else {
      EXPECT_EQ(frame.lblStatus->text().toStdString(), GetUIText(c.Text));
      EXPECT_EQ(frame.lblStatus->palette().color(QPalette::WindowText), ArgbColor(c.Color));
    }
  }
  frame.SetPayment(Payment(TPaymentStatus::UNPAID, false));
  frame.ShowWait();
  EXPECT_FALSE(frame.rctnglBackPay->isEnabled());
}

TEST_F(FramesTest, APaymentRowsColumnsFollowTheAlignedControl) {
  TMenuScope scope;
  QWidget header;
  header.resize(400, 28);
  TFrameZPayments frame;
  frame.resize(400, TFrameZPayments::kHeight);
  frame.SetAlignedControl(&header);
  const auto columns = ColumnLayout(0, 400, TFrameZPayments::kColumns);
  const QWidget* controls[] = {frame.lblID, frame.lblTitleDefi, frame.lblAmount, frame.StatusLayout};
  for (size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(controls[i]->x(), static_cast<int>(columns[i].first));
    // Each text but the last ends a gap before the next column.
    const int gap = i + 1 < columns.size() ? TFrameZPayments::kColumnGap : 0;
    EXPECT_EQ(controls[i]->width(), static_cast<int>(columns[i].second) - gap) << i;
  }
}

// The longest number of a request, beside a long name, on the narrowest
// window: the number shrinks within its column and a gap parts it from the
// name.
TEST_F(FramesTest, ARequestsLongestNumberKeepsAGapBeforeTheName) {
  TMenuScope scope;
  QWidget header;
  header.resize(306, 28);
  TFrameZPayments frame;
  frame.resize(306, TFrameZPayments::kHeight);
  frame.SetAlignedControl(&header);
  TPayment payment = Payment(TPaymentStatus::PAID, false);
  payment.ID = 2147483648;
  payment.PaymentContractName = "Zentalor marketplace";
  frame.SetPayment(payment);
  frame.show();
  QCoreApplication::processEvents();
  QFont drawn = frame.lblID->font();
  drawn.setPixelSize(static_cast<TFigureLabel*>(frame.lblID)->ShownPixelSize());
  const QFontMetrics metrics(drawn);
  const int textRight = frame.lblID->x() + metrics.horizontalAdvance(frame.lblID->text());
  EXPECT_LE(textRight + TFrameZPayments::kColumnGap, frame.lblTitleDefi->x());
}

}  // namespace
