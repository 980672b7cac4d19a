/*
 * Shows one payment request and sends the user's answer to it. The constructor builds every part
 * once and shows the loading state; setInfo then fills the parts and swaps them in, and may be
 * called again for the same or another request. Two flags guard the buttons: FAnswering from a tap
 * until the core reacts, FWaiting while the request itself waits. Answer sets the first,
 * ShowPaymentWait trades it for the second, and ShowWait(false) clears only the first. The buttons
 * are disabled through their common parent, Layout1.
 */
#include "Form.PaymentPaid.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Frame.PageState.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DateTimeText.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.SendingButton.h"

namespace {

constexpr uint32_t kReceiptAmountColor = kHeadlineDark;
constexpr int kReceiptButtonHeight = 33;
constexpr int kReceiptRowHeight = 33;
constexpr int kReceiptLogoSide = 50;

QLabel* WrappedLabel(qreal size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, {}, size, color);
  label->setWordWrap(true);
  return label;
}

// A blue button as wide as its caption and 10 on each side.
TClickRectangle* SmallButton(QLabel*& caption) {
  auto* button = new TClickRectangle;
  button->FillColor = kAccent;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(kReceiptButtonHeight);
  auto* layout = new QHBoxLayout(button);
  layout->setContentsMargins(10, 0, 10, 0);
  // Handed back through the reference, so the form can set the text later; the button's width then
  // follows it.
  caption = MakeLabel(nullptr, {}, kTypeBody, kWhite);
  caption->setAlignment(Qt::AlignCenter);
  // The tap must land on the button, not on the caption that fills it.
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(caption);
  layout->addWidget(caption);
  // Holds the button to its layout's size hint, so the row's spare width goes to the stretch after
  // the buttons.
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return button;
}

// Whom the request pays and for which invoice: the contract, the detail when
// there is one, and "No." joined to its number so that a wrap never parts them.
QString PayeeLine(const TPayment& payment) {
  // A contract "Shop" with detail "Tea" and invoice 12 reads "Shop Tea No.12"; without a detail it
  // reads "Shop No.12".
  QString line = QString::fromStdString(payment.PaymentContractName);
  if (!payment.Detail.empty()) line += ' ' + QString::fromStdString(payment.Detail);
  return line + QStringLiteral(" No.\u2060") + QString::number(payment.Invoice);
}

}  // namespace

TFormPaymentPaid::TFormPaymentPaid() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = AddCaptionBar(column, {});

  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Vertical,
                                         {kScreenMargin, 0, kScreenMargin, kScreenMargin});

  lblPaymentPaid = WrappedLabel(kTypeDisplay, kHeadline);
  rows->addWidget(lblPaymentPaid);
  Label1 = WrappedLabel(kTypeTitle, kSecondary);
  rows->addWidget(Label1);

  lytForPay = new QWidget;
  auto* forPay = new QHBoxLayout(lytForPay);
  forPay->setContentsMargins(0, 10, 0, 10);
  forPay->setSpacing(12);
  ContractImage = new TImagePanel;
  ContractImage->setFixedSize(kReceiptLogoSide, kReceiptLogoSide);
  forPay->addWidget(ContractImage, 0, Qt::AlignTop);
  auto* forPayContent = new QVBoxLayout;
  forPayContent->setSpacing(4);
  lblForPay = WrappedLabel(kTypeButton, kSecondary);
  lblTitleDeFi = WrappedLabel(kTypeButton, kHeadline);
  lblPrice = WrappedLabel(kTypeButton, kHeadline);
  lblPrice->hide();
  for (QLabel* label : {lblForPay, lblTitleDeFi, lblPrice}) forPayContent->addWidget(label);
  forPay->addLayout(forPayContent, 1);
  rows->addWidget(lytForPay);

  // The status row first, then the buttons, above the line and the amount.
  lytSmartContractID = new QWidget;
  auto* contract = new QVBoxLayout(lytSmartContractID);
  contract->setContentsMargins(0, 0, 0, 0);
  contract->setSpacing(10);
  PayRectangleLayout = new QWidget;
  // A minimum, not a fixed height: an error text can wrap over several lines and the row has to
  // grow with it.
  PayRectangleLayout->setMinimumHeight(kReceiptRowHeight);
  auto* status = new QHBoxLayout(PayRectangleLayout);
  status->setContentsMargins(0, 0, 0, 0);
  lblStatus = WrappedLabel(kTypeBody, kStatusColor);
  Label2 = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The status takes the spare width and wraps within it, while the date beside it keeps to its
  // own width on one line.
  status->addWidget(lblStatus, 1);
  status->addWidget(Label2);
  contract->addWidget(PayRectangleLayout);
  Layout1 = new QWidget;
  Layout1->setFixedHeight(kReceiptRowHeight);
  auto* buttons = new QHBoxLayout(Layout1);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(10);
  rctnglBackPay = SmallButton(txtPay);
  // Pay and Refuse share Answer and differ only in the status they send. The button is passed
  // along for SendFromButton.
  rctnglBackPay->OnClick = [this] { GuardedCall([this] { Answer(rctnglBackPay, TPaymentStatus::PAID); }); };
  Rectangle1 = SmallButton(Text1);
  Rectangle1->OnClick = [this] { GuardedCall([this] { Answer(Rectangle1, TPaymentStatus::DECLAIN); }); };
  buttons->addWidget(rctnglBackPay);
  buttons->addWidget(Rectangle1);
  buttons->addStretch();
  contract->addWidget(Layout1);
  // Under the buttons, and kept once they go with the request paid.
  AnswerStatus = MakeSendingStatus();
  AnswerStatus->setAlignment(Qt::AlignLeft);
  contract->addWidget(AnswerStatus);
  auto* line = new TRectangle;
  line->FillColor = kStroke;
  line->setFixedHeight(1);
  contract->addWidget(line);
  lblAmount = WrappedLabel(kTypeButton, kSecondary);
  contract->addWidget(lblAmount);
  lblAmountValue = WrappedLabel(kTypeHeadline, kReceiptAmountColor);
  contract->addWidget(lblAmountValue);
  rctnglBackGotToExplorer = new TClickRectangle;
  rctnglBackGotToExplorer->hide();
  contract->addWidget(rctnglBackGotToExplorer);
  rows->addWidget(lytSmartContractID);
  // Until a request is set the page has nothing to show of one: a loading
  // state, never the bare buttons.
  Loading = new TLoadingStateFrame;
  rows->addWidget(Loading);
  rows->addStretch();
  SetTextWeightMediumAll({lblPaymentPaid, lblAmountValue});
  txtPay->setText(UIText(TUIText::Pay));
  Text1->setText(UIText(TUIText::Refuse));
  // Needs the request's parts and the loading frame, so it closes the constructor.
  ShowRequest(false);
}

// The loading state and the request's parts are never shown together. The parts' own children keep
// their visibility, so a row hidden by setInfo stays hidden when its parent is shown.
void TFormPaymentPaid::ShowRequest(bool shown) {
  Loading->setVisible(!shown);
  // The casts give the braced list a single element type, without which the range-for could not
  // deduce it from QLabel and QWidget pointers.
  for (QWidget* part :
       {static_cast<QWidget*>(lblPaymentPaid), static_cast<QWidget*>(Label1), lytForPay, lytSmartContractID})
    part->setVisible(shown);
}

// Every varying part is set again on each call, since the same widgets serve one request after
// another. For the same ID a pending tap and the answer's status line survive the refresh; for a
// new ID both are dropped.
void TFormPaymentPaid::setInfo(const TPayment& payment) {
  // A tap unanswered, and how an answer ended, belong to the request they were made on.
  if (payment.ID != FPaymentID) {
    FAnswering = false;
    AnswerStatus->hide();
  }
  // Must come after the comparison above, which still needs the previous request's ID.
  FPaymentID = payment.ID;
  // Dropped on every call and set again at the end if the request still waits; this is how an
  // update lifts the wait.
  FWaiting = false;
  ContractImage->StyleLookup =
      SameTextAscii(payment.PaymentContractName, "zentalor nft") ? "logo_nft2" : "logo_pay";
  ContractImage->update();
  lblForPay->setText(UIText(TUIText::ForPay));
  lblTitleDeFi->setText(PayeeLine(payment));
  lblAmount->setText(UIText(TUIText::Amount));
  lblAmountValue->setText(
      QString::fromStdString(AppCore().FormatAmount(payment.CurrencySymbol, payment.Amount, true)));
  txtPay->setText(UIText(TUIText::Pay));
  Text1->setText(UIText(TUIText::Refuse));
  // Undoes the error colour that an earlier call may have left on the label.
  SetLabelColor(lblStatus, kStatusColor);
  // A refresh in the middle of an answer must not give the buttons back.
  Layout1->setEnabled(!FAnswering);
  Label1->setText(QString::fromStdString(DateTimeToStr(payment.PaymentDate)));
  lblPaymentPaid->setText(UIText(TUIText::Payment));
  PayRectangleLayout->show();
  // Visibility follows CanPay alone, whatever the status; whether the buttons can be tapped is
  // decided apart, by the two flags.
  Layout1->setVisible(payment.CanPay);
  // The date is hidden by default, and only a paid or declined request brings it back.
  Label2->hide();
  switch (payment.Status) {
    // An unpaid request has no state to tell, so the whole status row goes.
    case TPaymentStatus::UNPAID: PayRectangleLayout->hide(); break;
    case TPaymentStatus::PAID:
    case TPaymentStatus::DECLAIN:
      lblStatus->setText(UIText(payment.Status == TPaymentStatus::PAID ? TUIText::Paid : TUIText::Decline));
      Label2->setText(QString::fromStdString(DateTimeToStr(payment.ChangeDate)));
      Label2->show();
      break;
    case TPaymentStatus::ERROR:
      lblStatus->setText(QString::fromStdString(payment.StatusText));
      SetLabelColor(lblStatus, kErrorColor);
      break;
  }
  ShowRequest(true);
  // Comes last because it has to override the enabling of Layout1 above.
  if (payment.Waiting) ShowPaymentWait();
}

// The wait takes over from the tap: FAnswering is cleared, but the buttons stay disabled through
// FWaiting until setInfo brings the request without its wait.
void TFormPaymentPaid::ShowPaymentWait() {
  FWaiting = true;
  FAnswering = false;
  Layout1->setEnabled(false);
}

void TFormPaymentPaid::ShowWait(bool wait) {
  // The start of a wait needs nothing here, as Answer has already disabled the buttons.
  if (wait) return;
  FAnswering = false;
  // If the core marked the request waiting in the meantime, the end of the wait leaves the buttons
  // disabled.
  Layout1->setEnabled(!FWaiting);
}

void TFormPaymentPaid::Answer(TClickRectangle* button, TPaymentStatus status) {
  // Lets one answer through at a time, even if a second tap gets here.
  if (FWaiting || FAnswering) return;
  // Set before sending, so that a ShowWait or ShowPaymentWait called during the send finds the
  // flag up and its clearing is not overwritten.
  FAnswering = true;
  Layout1->setEnabled(false);
  SendFromButton(button, AnswerStatus, [this, status] { AppCore().DoPayment(FPaymentID, status); });
}

void RegisterPaymentPaidScreen() {
  RegisterScreen(TScreenSlot::FormPaymentPaid, [] { return new TFormPaymentPaid; });
}
