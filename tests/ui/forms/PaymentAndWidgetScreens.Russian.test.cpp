// Under the Russian language every text of the table that the payment
// screens, the wallets widget, the wallet settings and the merchant screen
// show is its Russian entry, and none of them its English one.
#include <QTabBar>
#include <QTest>
#include <set>

#include "Form.NewMerchant.h"
#include "Form.WalletSettings.h"
#include "Form.WalletsWidget.h"
#include "Lib.UIText.h"
#include "PaymentsTestSupport.h"

namespace {

using TTexts = std::set<std::string>;

// The texts of the labels that `root` shows, its tab captions included.
TTexts ShownTexts(const QWidget* root) {
  TTexts texts;
  for (const QLabel* label : root->findChildren<QLabel*>())
    if (label->isVisibleTo(root)) texts.insert(label->text().toStdString());
  for (const QTabBar* tabs : root->findChildren<QTabBar*>())
    for (int i = 0; i < tabs->count(); ++i) texts.insert(tabs->tabText(i).toStdString());
  return texts;
}

class PaymentAndWidgetScreensRussian : public PaymentScreensTest {
 protected:
  void SetUp() override {
    SetUILanguage(kUILanguageRussian);
    PaymentScreensTest::SetUp();
    RegisterWalletsWidgetScreen();
    RegisterWalletSettingsScreen();
    RegisterNewMerchantScreen();
  }
  void TearDown() override {
    PaymentScreensTest::TearDown();
    SetUILanguage(kUILanguageEnglish);
  }
  QWidget* Shown(TScreenSlot slot) const { return UI->ScreenForm(slot); }
};

TEST_F(PaymentAndWidgetScreensRussian, EveryTableTextShowsItsRussianEntry) {
  UI->TUICore::ShowZPayments();
  const TTexts intro = ShownTexts(Shown(TScreenSlot::ZPayments));
  TFormZTransactions* list = ShowList(SamplePayments());
  ASSERT_NE(list, nullptr);
  const TTexts all = ShownTexts(list->tbtmAll);
  const TTexts paid = ShownTexts(list->tbtmPaid);
  const TTexts unpaid = ShownTexts(list->tbtmUnpaid);
  const TTexts bar = ShownTexts(list->NavigationBar);
  const TTexts tabs = ShownTexts(list->tbcTypeTransactions);
  const TTexts heading = {list->lblApplications->text().toStdString()};
  UI->TUICore::ShowPaymentPaid(MakePayment(11, TPaymentStatus::PAID, false));
  const TTexts receiptPaid = ShownTexts(Receipt());
  UI->TUICore::ShowPaymentPaid(MakePayment(13, TPaymentStatus::DECLAIN, true));
  const TTexts receiptDeclined = ShownTexts(Receipt());
  UI->TUICore::ShowWalletsWidget();
  auto* widget = dynamic_cast<TWalletsWidgetForm*>(Shown(TScreenSlot::WalletsWidget));
  ASSERT_NE(widget, nullptr);
  // "Done" shows only in edit mode; its label is there from the start.
  TTexts widgetTexts = ShownTexts(widget);
  widgetTexts.insert(KitCaption(widget->Label10).toStdString());
  UI->TUICore::ShowWalletSettings();
  const TTexts settings = ShownTexts(Shown(TScreenSlot::WalletSettings));
  UI->TUICore::ShowMerchant();
  auto* merchantForm = dynamic_cast<TNewMerchantForm*>(Shown(TScreenSlot::NewMerchant));
  ASSERT_NE(merchantForm, nullptr);
  // No rate is known: the price says so.
  QTest::keyClicks(merchantForm->AmountEdit, "5");
  const TTexts merchant = ShownTexts(merchantForm);

  const struct {
    const char* Where;
    const TTexts& Texts;
    std::vector<int> Numbers;
  } cases[] = {
      {"payments introduction", intro, {713, 516, 517, 518, 282}},
      {"request list: bar", bar, {713}},
      {"request list: heading", heading, {519}},
      {"request list: tabs", tabs, {133, 520, 521}},
      {"request list: All", all, {535, 171, 523, 526, 520, 586, 587}},
      {"request list: Paid", paid, {535, 171, 523, 520}},
      {"request list: Unpaid", unpaid, {535, 171, 522, 526, 587}},
      {"receipt of a paid request", receiptPaid, {524, 525, 171, 520}},
      {"receipt of a declined request", receiptDeclined, {524, 525, 171, 586, 526, 588}},
      {"wallets widget", widgetTexts, {8, 104, 105, 107, 115}},
      {"wallet settings", settings, {107, 116, 117, 118, 119, 120}},
      {"merchant", merchant, {175, 1059}},
  };
  for (const auto& c : cases) {
    for (const int number : c.Numbers) {
      SCOPED_TRACE(std::string(c.Where) + ": text " + std::to_string(number));
      const std::string russian = GetUIText(number, kUILanguageRussian);
      const std::string english = GetUIText(number, kUILanguageEnglish);
      ASSERT_FALSE(russian.empty());
      EXPECT_TRUE(c.Texts.contains(russian));
      // The brand name is one text in both languages.
      if (russian != english) {
        EXPECT_FALSE(c.Texts.contains(english));
      }
    }
  }
}

}  // namespace
