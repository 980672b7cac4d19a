// Under the Russian language the DEX pair screen shows the Russian entries of
// its texts, the time frames in their plural forms included.
#include "DEXTestSupport.h"
#include "Form.DEX.Trends.h"

namespace {

class DEXChartScreensRussian : public DEXFormsTest {
 protected:
  void SetUp() override {
    // The language goes in before the base set-up, so whatever that builds already finds Russian
    // selected; the form itself is built later, in the test body.
    SetUILanguage(kUILanguageRussian);
    DEXFormsTest::SetUp();
  }
  void TearDown() override {
    DEXFormsTest::TearDown();
    // The language is not held by the fixture, so it would outlast this test; English is put back
    // for the tests that follow in the same process.
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(DEXChartScreensRussian, ThePairScreenAndItsTimeFramesAreInRussian) {
  TDEXTrendsForm form;
  // Ties each label to its number in the text table. Entry 324 serves both the price chart and the
  // buy price, and 903 both volumes, so rewording one of them changes two labels.
  const struct {
    const char* Where;
    const QLabel* Label;
    int Number;
  } labels[] = {
      {"last price", form.LastPriceLabel, 1048},       {"change", form.PriceChange24hLabel, 892},
      {"smallest", form.PriceReduction24hLabel, 893}, {"highest", form.PriceIncrease24hLabel, 894},
      {"price chart", form.PriceLabel, 324},           {"depth chart", form.DepthLabel, 895},
      {"orders tab", form.OrdersButtonLabel, 317},     {"trades tab", form.TradesButtonLabel, 896},
      {"overview tab", form.OverviewButtonLabel, 897}, {"buy price", form.BuyPriceLabel, 324},
      {"sell volume", form.SellAmountLabel, 903},      {"trade type", form.TradesTypeLabel, 898},
      {"trade volume", form.TradesQuantityLabel, 903}, {"trade date", form.TradesDateLabel, 213},
      {"rating", form.RatingLabel, 899},               {"release", form.ReleaseTimeLabel, 900},
      {"total", form.TotalAmountLabel, 901},           {"circulation", form.AmountCirculationLabel, 902},
      {"demand", form.DemandLabel, 918},               {"supply", form.SupplyLabel, 919},
  };
  for (const auto& c : labels) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(c.Label->text().toStdString(), GetUIText(c.Number, kUILanguageRussian));
  }
  // Spelled out instead of looked up, so the endings themselves are checked: 1 час, 2 часа, 6
  // часов.
  const char* const frames[] = {"1 минута", "5 минут", "15 минут", "30 минут", "1 час",    "2 часа",
                                "4 часа",   "6 часов", "12 часов", "1 день",   "1 неделя", "1 месяц"};
  // A wrong count ends the test here, before the loop asks for items that are not there.
  ASSERT_EQ(form.TimeFrameComboBox->count(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(form.TimeFrameComboBox->itemText(i).toStdString(), frames[i]) << i;
}

}  // namespace
