#include "Form.NodeUpdate.h"

#include <QTest>
#include <cmath>

#include "ShellFormsTestSupport.h"

namespace {

class NodeUpdateTest : public ShellFormsTest {
 protected:
  void SetUp() override {
    ShellFormsTest::SetUp();
    RegisterNodeUpdateScreen();
    UI->TUICore::ShowUpdate();
    Form = Active<TNodeUpdateForm>();
    ASSERT_NE(Form, nullptr);
    QCoreApplication::processEvents();
    TakeCalls();
  }
  // A press on "Update" through the window, released `ms` milliseconds later;
  // pressed a quarter into a tick, so that the truncated tick counts differ
  // by exactly `ms`.
  void HoldUpdate(double ms) {
    QPoint point;
    ASSERT_NO_FATAL_FAILURE(PlaceInWindow(Form->Rectangle2, Form->Rectangle2->rect().center(), point));
    Clock.Advance((1.25 - std::fmod(Clock.Now() * 1000, 1.0)) / 1000);
    QTest::mousePress(Form->window()->windowHandle(), Qt::LeftButton, {}, point);
    Clock.Advance(ms / 1000);
    QTest::mouseRelease(Form->window()->windowHandle(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
  }

  TNodeUpdateForm* Form = nullptr;
};

TEST_F(NodeUpdateTest, ShowsTheRunningVersionAndTheBuildWidth) {
  EXPECT_EQ(Form->Label3->text().toStdString(), TShellCore::kVersion);
  EXPECT_EQ(Form->Text2->text().toStdString(), "64bit");
  EXPECT_EQ(Form->TForm::Tag, -1);
}

// Without a version told (a core that has none) the card shows a dash, no
// empty badge and no update to start.
TEST_F(NodeUpdateTest, WithoutAVersionItShowsADashAndNoBadge) {
  EXPECT_TRUE(Form->Rectangle2->isEnabled());
  Form->SetVersionInfo({}, 0);
  EXPECT_EQ(Form->Label3->text(), QString(QChar(0x2014)));
  EXPECT_FALSE(Form->Rectangle4->isVisibleTo(Form));
  EXPECT_FALSE(Form->Rectangle2->isEnabled());
  Form->SetVersionInfo(TShellCore::kVersion, 0);
  EXPECT_TRUE(Form->Rectangle4->isVisibleTo(Form));
  EXPECT_TRUE(Form->Rectangle2->isEnabled());
}

// The network banner is drawn above the update screen, as above the others.
TEST_F(NodeUpdateTest, TheScreenShowsTheNetworkBanner) {
  EXPECT_EQ(Form->contentsMargins().top(), kNetworkBandHeight);
  EXPECT_TRUE(Form->OnPaint);
  EXPECT_GE(Form->NavigationBar->y(), kNetworkBandHeight);
}

TEST_F(NodeUpdateTest, APressHeldMoreThan3000MsForcesTheUpdate) {
  const struct {
    double HeldMs;
    const char* Call;
  } cases[] = {{0, "StartUpdate 0 0"}, {3000, "StartUpdate 0 0"}, {3001, "StartUpdate 1 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.HeldMs);
    HoldUpdate(c.HeldMs);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{c.Call}));
  }
}

TEST_F(NodeUpdateTest, AKeyboardClickAfterAnAbandonedPressIsNotForced) {
  QPoint inside;
  ASSERT_NO_FATAL_FAILURE(PlaceInWindow(Form->Rectangle2, Form->Rectangle2->rect().center(), inside));
  QTest::mousePress(Form->window()->windowHandle(), Qt::LeftButton, {}, inside);
  QTest::mouseRelease(Form->window()->windowHandle(), Qt::LeftButton, {}, QPoint(2, Form->height() - 2));
  Clock.Advance(10);
  Form->Rectangle2->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Form->Rectangle2, Qt::Key_Return);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"StartUpdate 0 0"}));
}

TEST_F(NodeUpdateTest, TheAvailableCardOpensToItsDescriptionPlus60) {
  const struct {
    const char* Case;
    std::string Description;
  } cases[] = {{"no description: the date line + 60", ""},
               {"a description: its bottom + 60", "Faster start.\nFewer crashes.\nA new look."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    TearDown();
    SetUp();
    Form->SetAvailableUpdate("2.5.0", c.Description, 45000.25);
    Advance(0.3);
    const int descriptionTop = Form->Label1->y();
    const int expected = descriptionTop + (c.Description.empty() ? 0 : Form->Label1->height()) + 60;
    EXPECT_EQ(Form->Rectangle1->height(), expected);
    EXPECT_EQ(descriptionTop, Form->Label6->geometry().bottom() + 1 + 6);
    EXPECT_EQ(Form->Label5->text().toStdString(), "2.5.0");
    EXPECT_FALSE(Form->Label6->text().isEmpty());
    // The button slid from 60 above to 30 below the card.
    EXPECT_EQ(Form->UpdateButtonMargin(), 30);
    EXPECT_EQ(Form->Rectangle2->y(),
              Form->Rectangle1->mapTo(Form->VertScrollBox->widget(), QPoint(0, 0)).y() +
                  Form->Rectangle1->height() + 30);
  }
}

TEST_F(NodeUpdateTest, NoVersionLeavesTheCardClosed) {
  Form->SetAvailableUpdate("", "notes", 45000);
  Advance(0.3);
  EXPECT_EQ(Form->Rectangle1->height(), 120);
  EXPECT_EQ(Form->UpdateButtonMargin(), -60);
}

TEST_F(NodeUpdateTest, TheOverlayCoversTheUpdateAndItsCancelMarkCancels) {
  UI->TUICore::DoBeginUpdate();
  EXPECT_TRUE(Form->FExecuteFrame->isVisible());
  bool abort = false;
  UI->TUICore::DoReceiveUpdate(100, 50, abort);
  ClickThroughWindow(Form->FExecuteFrame->Circle);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"CancelUpdate"}));
  UI->TUICore::DoCancelUpdate();
  EXPECT_FALSE(Form->FExecuteFrame->isVisible());
  UI->TUICore::DoBeginUpdate();
  UI->TUICore::DoEndUpdate();
  EXPECT_FALSE(Form->FExecuteFrame->isVisible());
}

}  // namespace
