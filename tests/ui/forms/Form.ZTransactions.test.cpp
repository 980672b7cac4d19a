#include "Form.ZTransactions.h"
#include "Lib.UIText.h"

#include "PaymentsTestSupport.h"
#include "SendingButtonTestSupport.h"

namespace {

using TIDs = std::vector<int64_t>;

TIDs ListedIDs(TFormZTransactions* form, const TScrollBox* list) {
  TIDs ids;
  for (TListBoxItem* row : form->Rows(list)) ids.push_back(form->Payments[static_cast<size_t>(row->Tag)].ID);
  return ids;
}

TEST_F(PaymentScreensTest, EachTabListsItsRequestsInTheOrderHandedOver) {
  TFormZTransactions* form = ShowList(SamplePayments());
  ASSERT_NE(form, nullptr);
  EXPECT_NE(std::find(Core->Journal.begin(), Core->Journal.end(), "UpdatePayments"), Core->Journal.end());
  const struct {
    int Tab;
    TScrollBox* List;
    TIDs IDs;
  } tabs[] = {
      {1, form->lstPaid, {11}},
      {2, form->lstUnpaid, {10, 12, kLargePaymentID}},
      {0, form->lstAll, {10, 11, 12, 13, kLargePaymentID}},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.Tab);
    OpenTab(form, t.Tab);
    EXPECT_EQ(form->tbcTypeTransactions->currentIndex(), t.Tab);
    EXPECT_EQ(form->GetControlledScrollBox(), t.List);
    EXPECT_EQ(ListedIDs(form, t.List), t.IDs);
    // The rows' columns lie under the header's.
    const TFrameZPayments* first = TFormZTransactions::Frame(form->Rows(t.List).front());
    const auto* header = first->AlignedControl();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(first->lblID->x(), header->findChildren<QLabel*>().front()->x());
    // The status caption stands over the centred statuses.
    EXPECT_TRUE(header->findChildren<QLabel*>().back()->alignment() & Qt::AlignHCenter);
  }
  // A new hand-over replaces every tab's rows.
  UI->DoContractPayments({MakePayment(20, TPaymentStatus::PAID, false)});
  EXPECT_EQ(ListedIDs(form, form->lstAll), TIDs{20});
  EXPECT_EQ(ListedIDs(form, form->lstPaid), TIDs{20});
  EXPECT_TRUE(ListedIDs(form, form->lstUnpaid).empty());
}

// Pay on a row disables that request's Pay in every tab at once; it stays
// so while the core has it waiting, and a second tap asks nothing more.
TEST_F(PaymentScreensTest, PayDisablesThatRequestEverywhereUntilItsWaitEnds) {
  TFormZTransactions* form = ShowList(SamplePayments());
  const auto payEnabled = [&](const TScrollBox* list, int64_t id) {
    return TFormZTransactions::Frame(RowOf(form, list, id))->rctnglBackPay->isEnabled();
  };
  const auto enabledEverywhere = [&](int64_t id) {
    return payEnabled(form->lstAll, id) && payEnabled(form->lstUnpaid, id);
  };
  const auto disabledEverywhere = [&](int64_t id) {
    return !payEnabled(form->lstAll, id) && !payEnabled(form->lstUnpaid, id);
  };

  OpenTab(form, 2);
  ClickThroughWindow(TFormZTransactions::Frame(RowOf(form, form->lstUnpaid, 10))->rctnglBackPay);
  EXPECT_EQ(Answers(), std::vector<std::string>{"DoPayment 10 1"});
  EXPECT_TRUE(disabledEverywhere(10));
  EXPECT_TRUE(enabledEverywhere(kLargePaymentID));
  OpenTab(form, 0);
  // A tap on the disabled Pay is one on its row (it opens the receipt) and
  // asks nothing.
  ClickThroughWindow(TFormZTransactions::Frame(RowOf(form, form->lstAll, 10))->rctnglBackPay);
  EXPECT_EQ(Answers().size(), 1u) << "two taps, one question";
  UI->TUICore::ShowZTransactions();

  // The question cancelled: the buttons come back.
  UI->WaitCancel();
  EXPECT_TRUE(enabledEverywhere(10));

  ClickThroughWindow(TFormZTransactions::Frame(RowOf(form, form->lstAll, 10))->rctnglBackPay);
  TPayment waiting = SamplePayments()[0];
  waiting.Waiting = true;
  UI->ShowPaymentWait(waiting);
  // An error elsewhere ends waits; this request still waits for its answer.
  UI->WaitCancel();
  EXPECT_TRUE(disabledEverywhere(10));
  EXPECT_TRUE(enabledEverywhere(kLargePaymentID));
  ClickThroughWindow(form->Rows(form->lstAll).front());
  ASSERT_NE(Receipt(), nullptr);
  EXPECT_FALSE(Receipt()->Layout1->isEnabled());
  UI->TUICore::ShowZTransactions();

  // Executed, it is paid: it leaves Unpaid for Paid; All keeps its place.
  TPayment paid = SamplePayments()[0];
  paid.Status = TPaymentStatus::PAID;
  paid.CanPay = false;
  UI->ShowPaymentUpdate(paid);
  EXPECT_EQ(ListedIDs(form, form->lstUnpaid), (TIDs{12, kLargePaymentID}));
  EXPECT_EQ(ListedIDs(form, form->lstPaid), (TIDs{10, 11}));
  EXPECT_EQ(ListedIDs(form, form->lstAll), (TIDs{10, 11, 12, 13, kLargePaymentID}));
  EXPECT_TRUE(TFormZTransactions::Frame(RowOf(form, form->lstAll, 10))->rctnglBackPay->isHidden());
  EXPECT_EQ(Answers().size(), 2u);
}

// The question closes as the answer goes: toasts say that it went and when
// it is done.
TEST_F(PaymentScreensTest, ARowsPaySaysItWentAndWhenItIsDone) {
  TFormZTransactions* form = ShowList(SamplePayments());
  ExpectAnnouncedUntilTheRequestEnds(
      *Core, UI->Calls,
      [form] { ClickThroughWindow(TFormZTransactions::Frame(RowOf(form, form->lstAll, 10))->rctnglBackPay); },
      "DoPayment", [this](const std::string&) { UI->WaitCancel(); });
}

TEST_F(PaymentScreensTest, ARowOpensItsReceiptUnlessTheListGlides) {
  TPayments many;
  for (int i = 0; i < 20; ++i) many.push_back(MakePayment(100 + i, TPaymentStatus::UNPAID, true));
  many.push_back(MakePayment(kLargePaymentID, TPaymentStatus::PAID, false));
  TFormZTransactions* form = ShowList(many);
  StartGlide(*form->lstAll, Clock);
  ASSERT_TRUE(IsScrollMoving(form->lstAll));
  ClickThroughWindow(form->Rows(form->lstAll)[3]);
  EXPECT_EQ(Receipt(), nullptr);
  EXPECT_TRUE(Answers().empty());

  Advance(10);
  ASSERT_TRUE(WaitForGlideEnd(*form->lstAll));
  TListBoxItem* last = form->Rows(form->lstAll).back();
  ClickThroughWindow(last, QPoint(5, last->height() / 2));
  ASSERT_NE(Receipt(), nullptr);
  EXPECT_TRUE(Receipt()->isVisible());
  EXPECT_EQ(Receipt()->PaymentID(), kLargePaymentID);
}

TEST_F(PaymentScreensTest, TheBarsButtonsGoBackAndOpenTheQuickAccessMenu) {
  TFormZTransactions* form = ShowList({});
  EXPECT_EQ(form->NavigationBar->Caption->text().toStdString(), GetUIText(TUIText::ZentalorPay));
  ClickThroughWindow(form->NavigationBar->ActionButton);
  ClickThroughWindow(form->NavigationBar->BackButton);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowQuickAccess", "Backward"}));
}

}  // namespace
