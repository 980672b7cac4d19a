#include "UI.StyleObjects.h"

#include <QHBoxLayout>

#include "FramesTestSupport.h"
#include "UI.FrameHelpers.h"
#include "UI.Rectangle.h"

namespace {

class StyleObjectsTest : public FramesTest {};

// A list item as the order lists fill it: a caption, a bar and an edit.
struct TItem {
  QWidget Item;
  QLabel* Amount = MakeLabel(nullptr, "x", 14, 0xFF000000);
  TRectangle* Bar = new TRectangle;
  QLineEdit* Edit = new QLineEdit;
  TItem() {
    auto* line = new QHBoxLayout(&Item);
    line->addWidget(Amount);
    line->addWidget(Bar);
    line->addWidget(Edit);
    Amount->setObjectName("TextAmount");
    Bar->setObjectName("BlueRectangle");
    Bar->setFixedWidth(40);
  }
};

TEST_F(StyleObjectsTest, TheTextSettersActOnALabelOfThatNameOnly) {
  TItem item;
  SetStyleText(&item.Item, "TextAmount", "Amount of the order");
  EXPECT_EQ(item.Amount->text(), "Amount of the order");
  // Sized to its text at once, so that the width can be read next.
  EXPECT_EQ(GetStyleObjectWidth(&item.Item, "TextAmount"), item.Amount->sizeHint().width());
  SetStyleTextColor(&item.Item, "TextAmount", 0xFF1167E7);
  EXPECT_EQ(item.Amount->palette().color(QPalette::WindowText), ArgbColor(0xFF1167E7));
  // A rectangle is no text object; a missing name finds nothing.
  for (const char* name : {"BlueRectangle", "Missing"}) {
    SCOPED_TRACE(name);
    SetStyleText(&item.Item, name, "changed");
    SetStyleTextColor(&item.Item, name, 0xFFFF0000);
    EXPECT_EQ(item.Amount->text(), "Amount of the order");
    EXPECT_EQ(FindStyleLabel(&item.Item, name), nullptr);
  }
  EXPECT_EQ(FindStyleLabel(&item.Item, "TextAmount"), item.Amount);
}

TEST_F(StyleObjectsTest, AWidthOfNoneHidesTheObjectAndAnyOtherShowsIt) {
  TItem item;
  item.Item.show();
  EXPECT_EQ(GetStyleObjectWidth(&item.Item, "BlueRectangle"), 40);
  EXPECT_EQ(GetStyleObjectWidth(&item.Item, "Missing"), 0);
  const struct {
    qreal Width;
    int Shown;
    bool Visible;
  } cases[] = {{0, 0, false}, {12.4, 12, true}, {0, 0, false}, {25, 25, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    SetStyleObjectWidth(&item.Item, "BlueRectangle", c.Width);
    EXPECT_EQ(item.Bar->isVisible(), c.Visible);
    EXPECT_EQ(GetStyleObjectWidth(&item.Item, "BlueRectangle"), c.Shown);
  }
  // Only exactly 0 hides: a width below it shows the object too.
  SetStyleObjectWidth(&item.Item, "BlueRectangle", 0);
  SetStyleObjectWidth(&item.Item, "BlueRectangle", -3);
  EXPECT_TRUE(item.Bar->isVisible());
  SetStyleObjectWidth(&item.Item, "Missing", 0);
  EXPECT_TRUE(item.Amount->isVisible());
}

TEST_F(StyleObjectsTest, ThePromptTakesTheColourGiven) {
  TItem item;
  for (const uint32_t color : {0xFF6B7F9Du, 0xFFE33D32u}) {
    SetPromptColor(item.Edit, color);
    EXPECT_EQ(item.Edit->palette().color(QPalette::PlaceholderText), ArgbColor(color));
  }
}

}  // namespace
