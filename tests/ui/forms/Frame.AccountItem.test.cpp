/*
 * Checks an account row: the emblem picked from the name's hash, the short form of the name, the
 * room the name has beside the log-in pill, and the move into edit mode. The tests with a table of
 * names build a fresh row for each one, so no name sees what another left behind.
 */
#include "Frame.AccountItem.h"

#include <gtest/gtest.h>

#include "FramesTestSupport.h"
#include "Lib.UIText.h"
#include "UI.KitLabel.h"

namespace {

TEST(AccountItem, TheEmblemFollowsTheSignedRemainderOfTheNamesHash) {
  // The Cyrillic name is written as two literals because a hex escape takes in every hex digit
  // after it: joined, the "a" would be read as part of \xB2.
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
    EXPECT_EQ(row.accessibleName().toStdString(), c.Name);
    // Only the start is compared, since the label may break or shorten the rest of the name to
    // fit.
    EXPECT_TRUE(row.AccNameLabel->text().startsWith(QString::fromStdString(c.Short)));
    EXPECT_EQ(row.lblMailShort->text().toStdString(), c.Short);
    EXPECT_EQ(row.EmblemImage->StyleLookup, AccountEmblemStyle(c.Name));
    EXPECT_EQ(row.LogInLabel->text().toStdString(), GetUIText(TUIText::ButtonLogIn));
  }
}

// A short e-mail beside the pill is shown whole: on one line, or broken
// before its "@" onto two; only a part wider than the row alone is elided.
TEST(AccountItem, AShortNameIsShownWholeBesideThePill) {
  // A null Shown marks a name too long for the row, where the test asks only that it was
  // shortened, not where.
  const struct {
    const char* Name;
    const char* Shown;
  } cases[] = {
      {"ann@mail.io", "ann@mail.io"},
      {"ivan.petrov@mail.ru", "ivan.petrov\n@mail.ru"},
      {"a.rather.long.account.name.2026@example.com", nullptr},
      {"no.at.sign.but.a.rather.long.account.name", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAccItemFrame row;
    // As wide as in the accounts list.
    row.resize(306, TAccItemFrame::kHeight);
    row.SetAccount(c.Name);
    auto* name = dynamic_cast<TKitLabel*>(row.AccNameLabel);
    ASSERT_NE(name, nullptr);
    if (c.Shown != nullptr) {
      EXPECT_EQ(name->text().toStdString(), c.Shown);
      EXPECT_FALSE(name->Elided());
      for (const QString& line : name->text().split('\n'))
        EXPECT_LE(name->fontMetrics().horizontalAdvance(line), name->contentsRect().width());
    } else {
      // Either sign of shortening will do: the label eliding as it paints, or an ellipsis (U+2026)
      // already put into its text.
      EXPECT_TRUE(name->Elided() || name->text().contains(QChar(0x2026)));
    }
    EXPECT_LE(name->geometry().right(), row.LogInRectangle->geometry().left());
    EXPECT_LE(name->sizeHint().height(), row.height());
  }
}

TEST(AccountItem, EditModeSlidesTheTickInAndPushesThePillOut) {
  TAccItemFrame row;
  row.SetAccount("abc");
  EXPECT_EQ(row.RectCheck->width(), 0);
  EXPECT_DOUBLE_EQ(row.RectCheck->Opacity(), 0);
  // QRect::right() is x + width - 1, so one is added to get the true edge, which stands 20 pixels
  // inside the row.
  EXPECT_EQ(row.LogInRectangle->geometry().right() + 1, row.width() - 20);
  EXPECT_TRUE(row.Checked()) << "ticked by default";

  // Position 1 is the end of the slide, so the final layout can be read at once without moving
  // time on.
  row.DoAnimationCheck(1);
  EXPECT_EQ(row.RectCheck->width(), 33);
  EXPECT_DOUBLE_EQ(row.RectCheck->Opacity(), 1);
  EXPECT_DOUBLE_EQ(row.LogInRectangle->Opacity(), 0);
  EXPECT_GE(row.LogInRectangle->x(), row.width()) << "the pill has left the row";
  EXPECT_GT(row.EmblemImage->x(), 12);
}

}  // namespace
