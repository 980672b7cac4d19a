#include <QTest>

#include "Frame.ActionsNavigationBar.h"
#include "Frame.EditNavigationBar.h"
#include "Frame.Navigation.h"
#include "Frame.NavigationTextBar.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"

namespace {

class BarsTest : public FramesTest {
 protected:
  TRecordingUIScope Scope;
  std::vector<std::string>& Calls = Scope.UI->Calls;
};

TEST_F(BarsTest, ThePressDimsAndNarrowsOnlyWithUseScaleAndAReleaseRestoresAtOnce) {
  struct TCase {
    bool UseScale;
    double Time;
    double Opacity, ScaleX, PaddingLeft;
  };
  const TCase cases[] = {
      {true, 0.025, 0.8, 0.98, 0.5 * 69 * 0.06},
      {true, 0.05, 0.6, 0.96, 69 * 0.06},
      {false, 0.05, 0.6, 1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.UseScale ? "scaled" : "opacity only");
    TToolButton button;
    button.UseScale = c.UseScale;
    button.show();
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    Advance(c.Time);
    EXPECT_NEAR(button.Opacity(), c.Opacity, 1e-6);
    EXPECT_NEAR(button.ScaleX(), c.ScaleX, 1e-6);
    EXPECT_NEAR(button.PaddingLeft(), c.PaddingLeft, 1e-6);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.Opacity(), 1);
    EXPECT_EQ(button.ScaleX(), 1);
    EXPECT_EQ(button.PaddingLeft(), 0);
    EXPECT_EQ(clicks, 1);
  }
}

class TRecordingDelegate : public IEditBarNavigationDelegate {
 public:
  std::vector<std::string> Calls;
  void AnimationProcess(float) override {
    if (Calls.empty() || Calls.back() != "AnimationProcess") Calls.push_back("AnimationProcess");
  }
  void AnimationFinish() override { Calls.push_back("AnimationFinish"); }
  void EditClick() override { Calls.push_back("EditClick"); }
  void CancelClick() override { Calls.push_back("CancelClick"); }
  void ReadyClick() override { Calls.push_back("ReadyClick"); }
  void ChangeMode() override { Calls.push_back("ChangeMode"); }
};

TEST_F(BarsTest, TheEditBarTellsItsDelegateInOrderAndOnlyTheFrontBarReacts) {
  TBaseForm form;
  auto* bar = new TEditNavigationBarFrame(&form);
  TRecordingDelegate delegate;
  bar->SetDelegate(&delegate);
  form.show();
  TToolButton* edit = bar->NavigationBar->ActionButton;
  TToolButton* ready = bar->EditNavigationBar->ActionButton;
  TToolButton* cancel = bar->EditNavigationBar->BackButton;
  auto clickAt = [&](TToolButton* button) {
    // Through the window, as a user's click is, so that hit-testing counts.
    const QPoint point = form.mapFromGlobal(button->mapToGlobal(QPoint(5, 5)));
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, point);
  };

  clickAt(cancel);  // behind the normal bar: its back button takes it
  EXPECT_TRUE(delegate.Calls.empty());
  EXPECT_EQ(Calls, (std::vector<std::string>{"Backward"}));
  clickAt(edit);
  EXPECT_TRUE(bar->InEditMode());
  EXPECT_EQ(delegate.Calls, (std::vector<std::string>{"EditClick", "ChangeMode"}));
  Advance(0.3);
  EXPECT_EQ(delegate.Calls,
            (std::vector<std::string>{"EditClick", "ChangeMode", "AnimationProcess", "AnimationFinish"}));
  EXPECT_NEAR(bar->EditNavigationBar->Opacity(), 1, 1e-9);
  EXPECT_NEAR(bar->NavigationBar->Opacity(), 0, 1e-9);

  delegate.Calls.clear();
  clickAt(edit);  // dead in edit mode (lies where Ready is not)
  clickAt(cancel);
  Advance(0.3);
  EXPECT_FALSE(bar->InEditMode());
  EXPECT_EQ(delegate.Calls,
            (std::vector<std::string>{"CancelClick", "ChangeMode", "AnimationProcess", "AnimationFinish"}));
  EXPECT_NEAR(bar->NavigationBar->Opacity(), 1, 1e-9);

  delegate.Calls.clear();
  clickAt(edit);
  Advance(0.3);
  clickAt(ready);
  ASSERT_GE(delegate.Calls.size(), 5u);
  EXPECT_EQ(delegate.Calls[4], "ReadyClick");
  EXPECT_FALSE(bar->InEditMode());
  EXPECT_EQ(Calls, (std::vector<std::string>{"Backward"}));
}

// The caption spans the whole bar, so that it is centred on the form: it lies
// over the buttons and must let a click through to them.
TEST_F(BarsTest, TheTextBarsButtonsTakeAClickThroughItsShownCaption) {
  TBaseForm form;
  form.resize(346, 614);
  auto* bar = new TNavigationTextBarFrame(&form);
  bar->setGeometry(0, 0, 346, TNavigationTextBarFrame::kHeight);
  bar->Caption->setText("QVX token");
  bar->Caption->setVisible(true);
  int actions = 0;
  bar->ActionButton->OnClick = [&] { ++actions; };
  form.show();
  for (TToolButton* button : {bar->BackButton, bar->ActionButton}) {
    const QPoint point = form.mapFromGlobal(button->mapToGlobal(button->rect().center()));
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, point);
  }
  EXPECT_EQ(Calls, (std::vector<std::string>{"Backward"}));
  EXPECT_EQ(actions, 1);
}

TEST_F(BarsTest, SwapOpensOnlyOnAFullClickTheOtherTabsOnThePress) {
  TBaseForm form;
  auto* bar = new TNavigationFrame(&form);
  bar->resize(346, TNavigationFrame::kHeight);
  form.show();
  for (QWidget* tab : bar->TabLayouts) EXPECT_NEAR(tab->width(), 346 * 0.174, 1);
  const char* expected[] = {"ShowMenu", "ShowListWallet", "ShowForging", "ShowProducts", "ShowNode"};
  for (int tab = 0; tab < TNavigationFrame::kTabCount; ++tab) {
    SCOPED_TRACE(tab);
    Calls.clear();
    QWidget* layout = bar->TabLayouts[static_cast<size_t>(tab)];
    QTest::mousePress(layout, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Calls.size(), tab == 2 ? 0u : 1u);
    QTest::mouseRelease(layout, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0], expected[tab]);
  }
  // Swap pressed but released elsewhere: no click.
  Calls.clear();
  QTest::mousePress(bar->TabLayouts[2], Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(bar->TabLayouts[2], Qt::LeftButton, {}, QPoint(-30, 5));
  EXPECT_TRUE(Calls.empty());
  bar->SetActiveTab(1);
  EXPECT_EQ(bar->TabPaths[1]->FillColor, TNavigationFrame::kActiveColor);
  EXPECT_EQ(bar->TabLabels[1]->text(), "Crypto");
}

TEST_F(BarsTest, TheTopBarsNavigateThroughTheUI) {
  TBaseForm form;
  auto* bar = new TActionsNavigationBarFrame(&form);
  form.show();
  bar->DoBack();
  bar->ToolButton1->Click();
  bar->ToolButton2->Click();
  EXPECT_EQ(Calls, (std::vector<std::string>{"Backward", "ShowQuickAccess", "Cancel"}));
}

}  // namespace
