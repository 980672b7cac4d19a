#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Frame.ActionBar.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.KitMarkers.h"
#include "UI.ScrollBox.h"

namespace {

constexpr int kTabBarHeight = 56;

// A screen with a long scrolling list, the pinned bar and a tab bar below.
class ActionBarTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    QVBoxLayout* column = MakeScreenColumn(Form);
    Box = new TScrollBox;
    Box->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    for (int i = 0; i < 30; ++i) {
      auto* row = new QLabel(QStringLiteral("Row %1").arg(i));
      row->setFixedHeight(60);
      rows->addWidget(row);
    }
    Box->setWidget(content);
    column->addWidget(Box, 1);
    Bar = AddActionBar(column, QStringLiteral("Send"), QStringLiteral("Cancel"));
    TabBar = new QWidget;
    TabBar->setFixedHeight(kTabBarHeight);
    column->addWidget(TabBar);
    Bar->Primary->OnClick = [this] { Calls.push_back("primary"); };
    Bar->Secondary->OnClick = [this] { Calls.push_back("secondary"); };
    Form.show();
    column->activate();
  }
  TBaseForm Form;
  TScrollBox* Box = nullptr;
  TActionBarFrame* Bar = nullptr;
  QWidget* TabBar = nullptr;
  std::vector<std::string> Calls;
};

TEST_F(ActionBarTest, TheActionsStayWholeAboveTheTabBarWhileTheContentScrollsAndTakeTheirClicks) {
  EXPECT_TRUE(IsKitPiece(Bar, TKitPiece::ActionBar));
  EXPECT_TRUE(IsKitPiece(Bar->Primary, TKitPiece::PrimaryAction));
  ASSERT_GT(Box->verticalScrollBar()->maximum(), 0) << "the content must scroll";
  const QRect window = Form.rect();
  const QRect tabBar = RectInWindow(TabBar);
  for (const int position :
       {0, Box->verticalScrollBar()->maximum() / 2, Box->verticalScrollBar()->maximum()}) {
    SCOPED_TRACE(position);
    Box->verticalScrollBar()->setValue(position);
    QCoreApplication::processEvents();
    for (TClickRectangle* button : {Bar->Primary, Bar->Secondary}) {
      const QRect rect = RectInWindow(button);
      EXPECT_TRUE(window.contains(rect));
      EXPECT_LE(rect.bottom(), tabBar.top());
      EXPECT_FALSE(Box->isAncestorOf(button)) << "the bar lies outside the scrolling content";
    }
    Calls.clear();
    ClickThroughWindow(Bar->Primary);
    ClickThroughWindow(Bar->Secondary);
    EXPECT_EQ(Calls, (std::vector<std::string>{"primary", "secondary"}));
  }
}

TEST_F(ActionBarTest, TheSecondaryButtonLooksEnabledAndADestructivePrimaryTakesTheDangerColour) {
  // The fill where no caption lies: a little inside the button's left edge.
  const auto fillOf = [&](TClickRectangle* button) {
    const QImage shot = Form.grab().toImage();
    const QRect rect = RectInWindow(button);
    return shot.pixel(rect.left() + 4, rect.center().y()) | 0xFF000000;
  };
  EXPECT_EQ(fillOf(Bar->Primary), kAccent);
  EXPECT_EQ(fillOf(Bar->Secondary), kSecondaryFill);
  EXPECT_TRUE(Bar->Secondary->isEnabled());
  Bar->SetDestructive(true);
  EXPECT_EQ(fillOf(Bar->Primary), kDanger);
  Calls.clear();
  ClickThroughWindow(Bar->Primary);
  EXPECT_EQ(Calls, (std::vector<std::string>{"primary"}));
  // A disabled primary is faded and takes no click.
  Bar->Primary->setEnabled(false);
  EXPECT_NE(fillOf(Bar->Primary), kDanger);
  Calls.clear();
  ClickThroughWindow(Bar->Primary);
  EXPECT_TRUE(Calls.empty());
}

}  // namespace
