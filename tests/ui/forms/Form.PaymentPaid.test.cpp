#include "Form.PaymentPaid.h"

#include <QTextLayout>

#include "Frame.PageState.h"
#include "Lib.UIText.h"
#include "PaymentsTestSupport.h"
#include "SendingButtonTestSupport.h"
#include "UI.DateTimeText.h"
#include "UI.Helpers.h"

namespace {

QColor TextColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Each request's receipt, opened from its row in All.
TEST_F(PaymentScreensTest, TheReceiptShowsTheRequestsState) {
  const std::string changed = DateTimeToStr(SamplePayments()[0].ChangeDate);
  const struct {
    int64_t ID;
    bool Status;
    std::string StatusText;
    uint32_t Color;
    bool Date;
    bool Buttons;
  } cases[] = {
      {10, false, "", 0, false, true},
      {11, true, GetUIText(TUIText::Paid), TFormPaymentPaid::kStatusColor, true, false},
      {12, true, "TRANSFER ERROR", TFormPaymentPaid::kErrorColor, false, true},
      {13, true, GetUIText(TUIText::Decline), TFormPaymentPaid::kStatusColor, true, false},
  };
  TFormZTransactions* list = ShowList(SamplePayments());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ID);
    UI->TUICore::ShowZTransactions();
    ClickThroughWindow(RowOf(list, list->lstAll, c.ID));
    TFormPaymentPaid* receipt = Receipt();
    ASSERT_NE(receipt, nullptr);
    ASSERT_TRUE(receipt->isVisible());
    EXPECT_EQ(receipt->PaymentID(), c.ID);
    EXPECT_EQ(receipt->lblPaymentPaid->text().toStdString(), GetUIText(TUIText::Payment));
    EXPECT_EQ(receipt->lblTitleDeFi->text(), "Shop order No.\u2060" + QString::number(c.ID % 1000));
    EXPECT_EQ(receipt->lblAmountValue->text(), "2.5 NUBX");
    EXPECT_EQ(receipt->PayRectangleLayout->isVisibleTo(receipt), c.Status);
    EXPECT_EQ(receipt->Layout1->isVisibleTo(receipt), c.Buttons);
    EXPECT_TRUE(receipt->Layout1->isEnabled());
    EXPECT_EQ(receipt->Label2->isVisibleTo(receipt), c.Date);
    if (c.Status) {
      EXPECT_EQ(receipt->lblStatus->text().toStdString(), c.StatusText);
      EXPECT_EQ(TextColor(receipt->lblStatus), ArgbColor(c.Color));
    }
    if (c.Date) {
      EXPECT_EQ(receipt->Label2->text().toStdString(), changed);
    }
    EXPECT_EQ(receipt->ContractImage->StyleLookup, "logo_pay");
  }
}

// The lines `label` shows its text in, at its width.
QStringList ShownLines(const QLabel* label) {
  QTextLayout layout(label->text(), label->font());
  QTextOption option(label->alignment());
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(label->contentsRect().width());
    lines << label->text().mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

// Whom a request pays: one space between its parts, none left by an empty
// detail, and "No." never parted from its number by a wrap.
TEST_F(PaymentScreensTest, ThePayeeLineKeepsTheInvoiceNumberWithItsNo) {
  const struct {
    const char* Contract;
    const char* Detail;
    int32_t Invoice;
    const char* Shown;
  } cases[] = {
      {"Shop", "order", 7, "Shop order No.\u20607"},
      {"Zentalor marketplace", "", 0, "Zentalor marketplace No.\u20600"},
      {"Zentalor marketplace", "#4294967295", 2147483647,
       "Zentalor marketplace #4294967295 No.\u20602147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    TPayment payment = SamplePayments()[0];
    payment.PaymentContractName = c.Contract;
    payment.Detail = c.Detail;
    payment.Invoice = c.Invoice;
    UI->TUICore::ShowPaymentPaid(payment);
    TFormPaymentPaid* receipt = Receipt();
    ASSERT_NE(receipt, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(receipt->lblTitleDeFi->text(), QString::fromUtf8(c.Shown));
    for (const QString& line : ShownLines(receipt->lblTitleDeFi))
      EXPECT_FALSE(line.endsWith("No.")) << line.toStdString();
  }
}

// Before a request is set the page shows that it is loading, never the
// bare buttons without their captions.
TEST_F(PaymentScreensTest, TheReceiptWithoutItsRequestShowsALoadingState) {
  ASSERT_TRUE(UI->RequireScreen(TScreenSlot::FormPaymentPaid, 0, false));
  UI->ActivateScreen(TScreenSlot::FormPaymentPaid, false);
  TFormPaymentPaid* receipt = Receipt();
  ASSERT_NE(receipt, nullptr);
  receipt->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(receipt->Loading->isVisible());
  EXPECT_FALSE(receipt->rctnglBackPay->isVisible());
  EXPECT_FALSE(receipt->Rectangle1->isVisible());
  UI->TUICore::ShowPaymentPaid(SamplePayments()[0]);
  QCoreApplication::processEvents();
  EXPECT_FALSE(receipt->Loading->isVisible());
  ASSERT_TRUE(receipt->rctnglBackPay->isVisible());
  EXPECT_EQ(receipt->txtPay->text().toStdString(), GetUIText(TUIText::Pay));
  EXPECT_EQ(receipt->Text1->text().toStdString(), GetUIText(TUIText::Refuse));
}

// A request that carries no dates shows a dash for them, not day zero.
TEST_F(PaymentScreensTest, TheReceiptOfARequestWithoutDatesShowsADash) {
  TPayment payment = SamplePayments()[1];
  payment.PaymentDate = payment.ChangeDate = 0;
  UI->TUICore::ShowPaymentPaid(payment);
  TFormPaymentPaid* receipt = Receipt();
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->Label1->text(), kNoValue);
  ASSERT_TRUE(receipt->Label2->isVisibleTo(receipt));
  EXPECT_EQ(receipt->Label2->text(), kNoValue);
}

// Pay and Refuse answer the request shown, its whole 64-bit ID, once per tap
// until the core answers; the core's wait mark holds them until the update.
TEST_F(PaymentScreensTest, TheReceiptAnswersItsOwnRequestOnce) {
  ShowList(SamplePayments());
  const TPayment large = SamplePayments()[4];
  UI->TUICore::ShowPaymentPaid(large);
  TFormPaymentPaid* receipt = Receipt();
  ASSERT_NE(receipt, nullptr);
  const std::string id = std::to_string(kLargePaymentID);
  const struct {
    const char* Name;
    TClickRectangle* Button;
    std::string Answer;
  } buttons[] = {{"Pay", receipt->rctnglBackPay, "DoPayment " + id + " 1"},
                 {"Refuse", receipt->Rectangle1, "DoPayment " + id + " 2"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.Name);
    Core->Journal.clear();
    ClickThroughWindow(b.Button);
    EXPECT_FALSE(receipt->Layout1->isEnabled());
    ClickThroughWindow(b.Button);
    ClickThroughWindow(b.Button == receipt->rctnglBackPay ? receipt->Rectangle1 : receipt->rctnglBackPay);
    EXPECT_EQ(Answers(), std::vector<std::string>{b.Answer});
    UI->WaitCancel();
    Core->EndReports(GetUIText(TUIText::RequestNotSent));
    EXPECT_TRUE(receipt->Layout1->isEnabled());
  }

  TPayment waiting = large;
  waiting.Waiting = true;
  UI->ShowPaymentWait(waiting);
  UI->WaitCancel();
  EXPECT_FALSE(receipt->Layout1->isEnabled());
  // Another request's wait leaves this one alone.
  TPayment other = SamplePayments()[0];
  other.Waiting = true;
  UI->ShowPaymentUpdate(other);
  EXPECT_EQ(receipt->PaymentID(), kLargePaymentID);
  EXPECT_FALSE(receipt->Layout1->isEnabled());
  TPayment paid = large;
  paid.Status = TPaymentStatus::PAID;
  paid.CanPay = false;
  UI->ShowPaymentUpdate(paid);
  EXPECT_EQ(receipt->lblStatus->text().toStdString(), GetUIText(TUIText::Paid));
  EXPECT_FALSE(receipt->Layout1->isVisibleTo(receipt));
}

// Pay and Refuse are busy until the answer's request ends, and the line under
// them says how it ended; another request's receipt starts without it.
TEST_F(PaymentScreensTest, TheReceiptSaysHowItsAnswerWentAndEnded) {
  ShowList(SamplePayments());
  const TPayment payment = SamplePayments()[0];
  UI->TUICore::ShowPaymentPaid(payment);
  TFormPaymentPaid* receipt = Receipt();
  ASSERT_NE(receipt, nullptr);
  EXPECT_FALSE(receipt->AnswerStatus->isVisible()) << "nothing sent yet";
  // Beside the end the core ends the screens' wait (nothing sent), or marks
  // the request waiting until its update (an answer that went).
  const auto told = [&](const std::string& refusal) {
    if (!refusal.empty()) return UI->WaitCancel();
    TPayment waiting = payment;
    waiting.Waiting = true;
    UI->ShowPaymentWait(waiting);
    UI->ShowPaymentUpdate(payment);
    // Laid out anew before the next tap, as the window is between a user's taps.
    QCoreApplication::processEvents();
  };
  for (TClickRectangle* button : {receipt->rctnglBackPay, receipt->Rectangle1}) {
    ExpectBusyUntilTheRequestEnds(
        *Core, [button] { ClickThroughWindow(button); }, button, receipt->AnswerStatus, "DoPayment", told);
  }
  UI->TUICore::ShowPaymentPaid(SamplePayments()[2]);
  EXPECT_FALSE(receipt->AnswerStatus->isVisible());
}

TEST_F(PaymentScreensTest, TheMarketplacesRequestsShowTheNftLogo) {
  TPayment payment = SamplePayments()[0];
  for (const auto& [name, logo] : {std::pair{"Zentalor NFT", "logo_nft2"},
                                   {"ZENTALOR nft", "logo_nft2"},
                                   {"Zentalor NFTs", "logo_pay"}}) {
    payment.PaymentContractName = name;
    UI->TUICore::ShowPaymentPaid(payment);
    EXPECT_EQ(Receipt()->ContractImage->StyleLookup, logo) << name;
  }
}

}  // namespace
