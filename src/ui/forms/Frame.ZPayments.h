#pragma once
// One row of a payment-request list: number, seller and detail, amount, and
// either the status or the "Pay" button (disabled while a payment waits).
// Its columns follow the width of an aligned control (the list's header), at
// the header's fractions.

#include <QLabel>
#include <QPointer>
#include <vector>

#include "ContractsResult.Payments.Types.h"
#include "Frame.UpdateVersion.h"
#include "UI.DesignTokens.h"
#include "UI.ImagePanel.h"

class TFrameZPayments : public QWidget {
 public:
  static constexpr int kHeight = 69;
  static constexpr uint32_t kStatusColor = kAccent;
  static constexpr uint32_t kErrorColor = kError;
  // The columns of number, title, amount and status.
  static inline const std::vector<qreal> kColumns{0.25, 0.22, 0.27, 0.26};
  // The room between a column's text and the next column.
  static constexpr int kColumnGap = 8;
  // The room at either end of a table of requests: its first and last
  // columns keep off the window's edges.
  static constexpr int kTablePadding = 10;
  // Sets `head` out as the head of a table of requests: its padding, and the
  // status caption (the last) centred over the centred statuses.
  static void SetUpHead(QWidget* head, const std::vector<QLabel*>& captions);

  explicit TFrameZPayments(QWidget* parent = nullptr);

  QWidget* MainRectangle;
  TImagePanel* imgIconDeFi;
  QLabel* lblID;
  QLabel* lblTitleDefi;
  QLabel* lblAmount;
  QWidget* StatusLayout;
  QLabel* lblStatus;
  // The pay button, hidden until an unpaid payment is set.
  TClickRectangle* rctnglBackPay;
  QLabel* txtPay;
  QLabel* TimeLabel;
  QWidget* MenuLayout;

  QWidget* AlignedControl() const { return FAlignedControl; }
  void SetAlignedControl(QWidget* control);
  void MainRectangleResize();
  void txtPayResize();
  void ShowWait();
  void SetPayment(const TPayment& payment);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPointer<QWidget> FAlignedControl;
};
