#include "Form.ZPayments.h"

#include "PaymentsTestSupport.h"

namespace {

// The payments tile opens the introduction until the list exists; from then
// on the list itself. The introduction stays off the way back.
TEST_F(PaymentScreensTest, TheIntroductionLeadsToTheListOnce) {
  UI->TUICore::ShowZPayments();
  auto* intro = dynamic_cast<TZPaymentsForm*>(UI->ScreenForm(TScreenSlot::ZPayments));
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(intro->isVisible());
  EXPECT_EQ(static_cast<TForm*>(intro)->Tag, -1);
  ClickThroughWindow(intro->CancelRectangle);
  EXPECT_EQ(UI->Calls, std::vector<std::string>{"Backward"});
  ClickThroughWindow(intro->StartZPayRectangle);
  TForm* list = UI->ScreenForm(TScreenSlot::FormZTransactions);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(intro->isVisible());

  UI->TUICore::ShowZPayments();
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(intro->isVisible());
}

}  // namespace
