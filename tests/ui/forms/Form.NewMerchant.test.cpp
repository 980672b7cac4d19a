/*
 * Drives a merchant screen and a waiting overlay by simulated clicks and typing, then reads their
 * labels and the recorded calls. The merchant tests plant exchange rates in Core->Rates before
 * showing the screen, which turns them into rate labels and a price for the typed amount.
 * MerchantTest puts its own UI core in place of the base fixture's, so calls land in
 * Merchant->Calls. The overlay test lays the overlay over a plain form and watches its arc, its
 * button and the form's key handler.
 */
#include "Form.NewMerchant.h"

#include <algorithm>

#include "Frame.Waiting.h"
#include "KitFieldClicks.h"
#include "Lib.UIText.h"
#include "WalletTestSupport.h"

namespace {

class TMerchantUICore : public TWalletUICore {
 public:
  void ShowUnderConstruction() override { Calls.push_back("ShowUnderConstruction"); }
};

class MerchantTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    WalletScreensTest::SetUp();
    // The screen is registered below only once Merchant has become the current UI core.
    Merchant = std::make_unique<TMerchantUICore>();
    SetUI(Merchant.get());
    RegisterNewMerchantScreen();
    Core->Rates[{"QVX", "BTC"}] = 0.5L;
  }
  void TearDown() override {
    // Delivers pending deleteLater requests while Merchant still exists, so widgets queued for
    // deletion do not outlive it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Merchant.reset();
    SetUI(UI.get());
    WalletScreensTest::TearDown();
  }
  std::unique_ptr<TMerchantUICore> Merchant;
};

TEST_F(MerchantTest, TheAmountGivesThePriceOrTheMessage) {
  Merchant->TUICore::ShowMerchant();
  auto* form = dynamic_cast<TNewMerchantForm*>(Merchant->ScreenForm(TScreenSlot::NewMerchant));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  const QList<QLabel*> labels = form->findChildren<QLabel*>();
  EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* l) { return l->text() == "Currency Rates:"; }));
  // The pairs, and their rates in one column beside them.
  EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* l) { return l->text() == "QVX/BTC"; }));
  EXPECT_EQ(form->RateLabels[0]->text(), "0.5");
  EXPECT_EQ(form->RateLabels[1]->text().toStdString(), GetUIText(TUIText::NoRate));
  for (const QLabel* rate : form->RateLabels) EXPECT_EQ(rate->x(), form->RateLabels[0]->x());
  // At the planted rate of 0.5, 4 gives 2 and 2,5 gives 1.25, so a comma counts as the decimal
  // sign. 1000 is refused although it is a positive number, and an empty field gives an empty
  // price, not the message.
  const struct {
    const char* Typed;
    std::string Shown;
  } cases[] = {
      {"x", TNewMerchantForm::kWrongAmount},
      {"0", TNewMerchantForm::kWrongAmount},
      {"1000", TNewMerchantForm::kWrongAmount},
      {"-3", TNewMerchantForm::kWrongAmount},
      {"4", "2 BTC"},
      {"2,5", "1.25 BTC"},
      {"", ""},
  };
  ClickThroughWindow(form->AmountEdit);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    // keyClicks adds to the text already there: without the clear, 0 typed after x would be read
    // as x0.
    form->AmountEdit->clear();
    QTest::keyClicks(form->AmountEdit, c.Typed);
    EXPECT_EQ(form->PriceLabel->text().toStdString(), c.Shown);
  }
  // The price line's height changed: the screen lays itself out again first.
  QCoreApplication::processEvents();
  // The card fields take no typing: a tap says they are not available.
  for (TClickRectangle* field : form->CardFields) {
    ClickThroughWindow(field);
  }
  ClickThroughWindow(form->ConfirmButton);
  ClickThroughWindow(form->NavigationBar->BackButton);
  EXPECT_EQ(Merchant->Calls,
            (std::vector<std::string>{"ShowUnderConstruction", "ShowUnderConstruction",
                                      "ShowUnderConstruction", "ShowUnderConstruction", "Backward"}));
}

// The coins are chosen through the window: the rate table follows the coin
// sold, the price the pair chosen.
TEST_F(MerchantTest, ChoosingTheCoinsRedoesTheRatesAndThePrice) {
  Core->Rates[{"QVX", "ETH"}] = 2;
  Core->Rates[{"BTC", "ETH"}] = 3;
  Merchant->TUICore::ShowMerchant();
  auto* form = dynamic_cast<TNewMerchantForm*>(Merchant->ScreenForm(TScreenSlot::NewMerchant));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->SellingBox->currentText(), "QVX");
  EXPECT_EQ(form->PaymentBox->currentText(), "BTC");
  ClickThroughWindow(form->AmountEdit);
  QTest::keyClicks(form->AmountEdit, "4");
  EXPECT_EQ(form->PriceLabel->text(), "2 BTC");
  // An ASSERT leaves just this lambda, so the callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well.
  const auto choose = [](TKitChoice* choice, const char* coin) {
    ClickThroughWindow(choice);
    ASSERT_TRUE(ListShown(choice));
    const int index = choice->findText(coin);
    ASSERT_GE(index, 0) << coin;
    ClickOption(choice, index);
  };
  ASSERT_NO_FATAL_FAILURE(choose(form->PaymentBox, "ETH"));
  Advance(1);
  EXPECT_EQ(form->PaymentBox->currentText(), "ETH");
  // 4 at the QVX/ETH rate of 2; once BTC is sold, the BTC/ETH rate of 3 makes it 12.
  EXPECT_EQ(form->PriceLabel->text(), "8 ETH");
  const QList<QLabel*> labels = form->findChildren<QLabel*>();
  EXPECT_TRUE(std::ranges::any_of(labels, [](const QLabel* l) { return l->text() == "Currency Rates:"; }));
  EXPECT_EQ(form->RateLabels[0]->text(), "0.5");
  ASSERT_NO_FATAL_FAILURE(choose(form->SellingBox, "BTC"));
  Advance(1);
  EXPECT_EQ(form->SellingBox->currentText(), "BTC");
  EXPECT_EQ(form->RateLabels[1]->text(), "3");
  EXPECT_EQ(form->PriceLabel->text(), "12 ETH");
}

TEST_F(MerchantTest, TheWaitingOverlaySweepsAtLeast90DegreesAndHoldsTheBackKey) {
  TForm form;
  form.resize(346, 614);
  int backKeys = 0;
  form.OnKeyUp = [&](uint16_t&) { ++backKeys; };
  form.show();
  // Declared after the form and so destroyed before it: a form that went first with the overlay as
  // its child would delete a stack object.
  TWaitingFrame overlay;
  overlay.ShowWait("Loading", &form);
  EXPECT_EQ(overlay.parentWidget(), &form);
  EXPECT_EQ(overlay.TitleLabel->text(), "Loading");
  EXPECT_FALSE(overlay.StatusLabel->isVisibleTo(&form));
  EXPECT_FALSE(overlay.Button->isVisibleTo(&form));
  EXPECT_TRUE(overlay.Arc->Rotating());
  EXPECT_EQ(overlay.Arc->EndAngle(), 90);
  // The sweep is 360 * Current / Total, held between 90 and 360: 1 of 100 would be 3.6 and stays
  // at 90, 50 of 100 is 180, 300 of 100 stops at 360. A total of 0 gives 90 as well.
  const struct {
    int64_t Current, Total;
    double Sweep;
  } cases[] = {{0, 0, 90}, {5, 0, 90}, {1, 100, 90}, {50, 100, 180}, {100, 100, 360}, {300, 100, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Current) + "/" + std::to_string(c.Total));
    overlay.DoProcess(c.Current, c.Total);
    Advance(1);
    EXPECT_DOUBLE_EQ(overlay.Arc->EndAngle(), c.Sweep);
  }
  uint16_t key = kHardwareBackKey;
  // While the overlay is up, the form's handler is no longer the counter: the key comes back as 0
  // and nothing is counted. HideWait restores the counter.
  form.OnKeyUp(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(backKeys, 0);
  overlay.ShowButton("Download as single file");
  ClickThroughWindow(overlay.Button);
  EXPECT_NE(std::find(Core->Journal.begin(), Core->Journal.end(), "DoDownload"), Core->Journal.end());
  overlay.HideWait();
  EXPECT_EQ(overlay.parentWidget(), nullptr);
  EXPECT_FALSE(overlay.Arc->Rotating());
  form.OnKeyUp(key = kHardwareBackKey);
  EXPECT_EQ(backKeys, 1);
}

}  // namespace
