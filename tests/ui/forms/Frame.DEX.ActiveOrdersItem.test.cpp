/*
 * Checks the row of an active order: the figures worked out from amount and balance, the button's
 * text and colour for a status, and the creation time. Each case fills a new row through
 * SetPairAndOrder and reads its labels back. The one exception is the status test, which fills the
 * same row repeatedly to see what the button keeps.
 */
#include "Frame.DEX.ActiveOrdersItem.h"

#include <QLocale>

#include "DEXTestSupport.h"
#include "Lib.UIText.h"

namespace {

using DEXActiveOrdersItem = DEXFormsTest;

TEST_F(DEXActiveOrdersItem, ShowsTheExecutedShareInPerCent) {
  // The share is (Amount - Balance) / Amount: for 2 and 1.5 it is 0.5 / 2, or 25%. An amount of 0
  // gives 0.00% instead of a division by zero, and only a share above zero has a plus sign.
  const struct {
    long double Amount, Balance;
    const char* Percent;
  } cases[] = {{2, 1.5, "+25.00%"}, {2, 0, "+100.00%"}, {2, 2, "0.00%"}, {0, 0, "0.00%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Percent);
    TDEXActiveOrdersItem row;
    row.SetPairAndOrder({"ABC", "NUBX"}, DexInfoOrder(7, "b", 1, c.Amount, c.Balance, 3));
    EXPECT_EQ(row.PercentLabel->text().toStdString(), c.Percent);
  }
  TDEXActiveOrdersItem row;
  row.SetPairAndOrder({"ABC", "NUBX"}, DexInfoOrder(7, "b", 1, 2, 1.5, 3));
  EXPECT_EQ(row.VolumeLabel->text(), "2.000 ABC");
  EXPECT_EQ(row.OrderAmountLabel->text(), "0.500 ABC");
  EXPECT_EQ(row.RateLabel->text(), "3.000");
  EXPECT_EQ(row.PriceHeaderLabel->text(), UIText(TUIText::Price) + " (NUBX)");
  EXPECT_EQ(row.GetOffer().ID, 7);
  EXPECT_EQ(row.GetPair().SymbolCounter, "NUBX");
}

TEST_F(DEXActiveOrdersItem, AnUnknownStatusKeepsThePreviousButton) {
  // The statuses go into one row in turn. In {1, 5} the 5 has no text of its own here, so the 282
  // set by 1 stays.
  const struct {
    std::vector<int32_t> Statuses;
    int Text;
  } cases[] = {{{1}, 282}, {{0}, 922}, {{10}, 957}, {{1, 5}, 282}, {{10, 2}, 957}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TDEXActiveOrdersItem row;
    for (int32_t status : c.Statuses)
      row.SetPairAndOrder({"ABC", "NUBX"}, DexInfoOrder(7, "b", status, 2, 1, 3));
    EXPECT_EQ(row.ButtonOrderLabel->text(), UIText(c.Text));
  }
}

// An order waiting to be taken is pending, not failed: it is not in the
// sell side's red, which also marks errors.
TEST_F(DEXActiveOrdersItem, AWaitingOrderReadsAsPendingNotAsAnError) {
  TDEXActiveOrdersItem row;
  row.SetPairAndOrder({"ABC", "NUBX"}, DexInfoOrder(7, "b", 0, 2, 1, 3));
  EXPECT_EQ(row.ButtonOrderLabel->palette().color(QPalette::WindowText), ArgbColor(kDexWaiting));
  EXPECT_NE(ArgbColor(kDexWaiting), ArgbColor(kDexSell));
}

TEST_F(DEXActiveOrdersItem, TheCreationTimeReadsSlashesWhateverTheLocale) {
  // Keeps the default locale, which belongs to the whole process; without setting it back, later
  // tests would run under the last one tried.
  const QLocale before;
  for (const QLocale& locale :
       {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    TDEXActiveOrdersItem row;
    // 15 March 2023, 12:00.
    row.SetPairAndOrder({"ABC", "NUBX"}, DexInfoOrder(7, "b", 1, 2, 1, 3));
    EXPECT_EQ(row.DateTimeOrderLabel->text(), "12:00  03/23");
  }
  QLocale::setDefault(before);
}

}  // namespace
