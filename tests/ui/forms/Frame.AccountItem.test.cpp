#include "Frame.AccountItem.h"

#include <gtest/gtest.h>

#include "FramesTestSupport.h"
#include "Lib.UIText.h"

namespace {

TEST(AccountItem, TheEmblemFollowsTheSignedRemainderOfTheNamesHash) {
  const struct {
    const char* Name;
    const char* Style;
  } cases[] = {
      {"abc", "acc_logo_7"},
      {"Abc", "acc_logo_9"},                // a change of case, another emblem
      {"alice@example.com", "acc_logo_1"},  // a negative hash: |-1| (unsigned it would be 5)
      {"root@example.com", "acc_logo_0"},
      {"\xD0\x98\xD0\xB2"
       "a\xD0\xBD@x.ru",
       "acc_logo_7"},  // UTF-16 code units, not bytes
      {"", "acc_logo_0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(AccountEmblemStyle(c.Name), c.Style);
  }
}

TEST(AccountItem, TheRowShowsTheNameItsFirstTwoCharactersAndItsEmblem) {
  const struct {
    const char* Name;
    const char* Short;
  } cases[] = {{"alice@example.com", "al"}, {"z", "z"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAccItemFrame row;
    row.SetAccount(c.Name);
    EXPECT_EQ(row.FEmail, c.Name);
    EXPECT_EQ(row.AccNameLabel->text().toStdString(), c.Name);
    EXPECT_EQ(row.lblMailShort->text().toStdString(), c.Short);
    EXPECT_EQ(row.EmblemImage->StyleLookup, AccountEmblemStyle(c.Name));
    EXPECT_EQ(row.LogInLabel->text().toStdString(), GetUIText(TUIText::ButtonLogIn));
  }
}

TEST(AccountItem, EditModeSlidesTheTickInAndPushesThePillOut) {
  TAccItemFrame row;
  row.SetAccount("abc");
  EXPECT_EQ(row.RectCheck->width(), 0);
  EXPECT_DOUBLE_EQ(row.RectCheck->Opacity(), 0);
  EXPECT_EQ(row.LogInRectangle->geometry().right() + 1, row.width() - 20);
  EXPECT_TRUE(row.Checked()) << "ticked by default";

  row.DoAnimationCheck(1);
  EXPECT_EQ(row.RectCheck->width(), 33);
  EXPECT_DOUBLE_EQ(row.RectCheck->Opacity(), 1);
  EXPECT_DOUBLE_EQ(row.LogInRectangle->Opacity(), 0);
  EXPECT_GE(row.LogInRectangle->x(), row.width()) << "the pill has left the row";
  EXPECT_GT(row.EmblemImage->x(), 12);
}

}  // namespace
