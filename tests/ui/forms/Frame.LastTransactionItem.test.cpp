/*
 * Checks a transaction row filled through recivedData and the text DateTimeToStr makes of a day
 * number. The row test feeds one item several amounts in turn, so a kind, icon or label left over
 * from the amount before shows as a mismatch. The date test switches the process-wide LC_ALL and
 * puts it back at its end.
 */
#include "Frame.LastTransactionItem.h"

#include <cstdlib>

#include "FramesTestSupport.h"
#include "MainMenuDoubles.h"
#include "UI.DateTimeText.h"

namespace {

TEST_F(FramesTest, ATransactionRowShowsItsKindIconAndUnsignedAmount) {
  TMenuScope scope;
  // The sign picks the kind and is then dropped from the text: -5 gives Out with "5 QVX", while
  // zero counts as In.
  struct TCase {
    long double Amount;
    const char* Kind;
    const char* Icon;
    const char* AmountText;
  } const cases[] = {
      {0, "In", "image_deposit", "0 QVX"},
      {2.5L, "In", "image_deposit", "2.5 QVX"},
      {-5, "Out", "image_withdraw", "5 QVX"},
  };
  TLastTransactionItem item;
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.Amount));
    item.recivedData({7, c.Amount, "QVX", 45000.5, "ADDR", "HASH"});
    EXPECT_EQ(item.FiKind, c.Kind);
    EXPECT_EQ(item.OperationNameText->text().toStdString(), c.Kind);
    EXPECT_EQ(item.glyph2->StyleLookup, c.Icon);
    EXPECT_EQ(item.AmountLabel->text().toStdString(), c.AmountText);
    EXPECT_EQ(item.FiToken, "QVX");
    EXPECT_EQ(item.FiAddress, "ADDR");
    EXPECT_EQ(item.FiHASH, "HASH");
    EXPECT_EQ(item.TimeLabel->text().toStdString(), DateTimeToStr(45000.5));
  }
  EXPECT_EQ(item.height(), TLastTransactionItem::kHeight);
}

TEST(DateTimeText, TheTimeOfDayComesFromTheFractionAndFarValuesStayNumbers) {
  // Day first with the four-digit year, even where the environment names the
  // C locale, which writes the month first.
  const char* previous = std::getenv("LC_ALL");
  // Copied before setenv, which may invalidate the text getenv returned; afterwards the pointer is
  // compared with null and not read.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("LC_ALL", "C", 1);
  struct TCase {
    TDateTime Value;
    const char* Contains;
  } const cases[] = {
      {45000.5, "12:00:00"},
      {-1.25, "29/12/1899 06:00:00"},        // the fraction's size is the time, also before 1900
      {0.999999999, "31/12/1899 00:00:00"},  // rounds to the next midnight
      {-1.999999999, "28/12/1899 00:00:00"},
      {1e12, "1000000000000"},
      {0, "\u2014"},  // day zero: a date never given
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_NE(DateTimeToStr(c.Value).find(c.Contains), std::string::npos) << DateTimeToStr(c.Value);
  }
  EXPECT_NE(DateTimeToStr(45000.5), DateTimeToStr(45001.5));
  // A variable that was not set is removed again, since an empty value is still a set one.
  if (previous != nullptr) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
