#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "Frame.ActionsNavigationBar.h"
#include "Frame.EditNavigationBar.h"
#include "Frame.Navigation.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.ToolButton.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.UIText.h"
#include "UI.BaseForm.h"
#include "UI.KitLabel.h"
#include "UI.KitMarkers.h"

namespace {

uint32_t CaptionColor(const QLabel* label) { return label->palette().color(QPalette::WindowText).rgba(); }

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

// A filled button has the kit's rounded corners: no square of its colour
// shows at them.
TEST_F(BarsTest, AFilledButtonIsDrawnWithTheKitsRoundedCorners) {
  TFilledButton button(QStringLiteral("Next"), kAccent);
  button.resize(306, 50);
  button.show();
  const QImage shot = button.grab().toImage();
  EXPECT_EQ(shot.pixel(153, 4) | 0xFF000000u, kAccent);
  for (const QPoint corner : {QPoint(0, 0), QPoint(305, 0), QPoint(0, 49), QPoint(305, 49)})
    EXPECT_NE(shot.pixel(corner) | 0xFF000000u, kAccent) << corner.x() << ", " << corner.y();
}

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

// Back keeps to the bar's left edge and the menu to its right edge, with or
// without a caption, however wide the other column is.
TEST_F(BarsTest, TheTextBarsSideButtonsKeepToTheBarsEdges) {
  for (const char* caption : {"", "Replenish"}) {
    SCOPED_TRACE(caption);
    TBaseForm form;
    form.resize(346, 614);
    auto* bar = new TNavigationTextBarFrame;
    bar->setFixedHeight(TNavigationTextBarFrame::kHeight);
    bar->SetCaption(caption);
    ShowBarOnScreen(form, bar, true);
    const QRect inBar = RectInWindow(bar);
    EXPECT_EQ(RectInWindow(bar->BackButton).left(), inBar.left() + kSpaceSmall);
    EXPECT_EQ(RectInWindow(bar->ActionButton).right(), inBar.right() - kSpaceSmall);
  }
}

// "Back" follows its arrow; a back button whose icon was taken away ("Cancel")
// shows its text alone.
TEST_F(BarsTest, TheTextBarsBackShowsItsArrowBeforeItsText) {
  for (const bool arrow : {true, false}) {
    SCOPED_TRACE(arrow ? "arrow" : "no arrow");
    TBaseForm form;
    form.resize(346, 614);
    auto* bar = new TNavigationTextBarFrame;
    bar->setFixedHeight(TNavigationTextBarFrame::kHeight);
    if (!arrow) bar->BackButton->Image->StyleLookup.clear();
    ShowBarOnScreen(form, bar, true);
    TToolButton* back = bar->BackButton;
    EXPECT_EQ(back->Image->isVisible(), arrow);
    if (!arrow) continue;
    const QRect icon = RectInWindow(back->Image);
    const QRect text = RectInWindow(back->Text);
    const int textLeft = text.left() + back->Text->contentsMargins().left();
    EXPECT_LE(icon.right(), textLeft);
    EXPECT_GE(icon.width(), 16);
    EXPECT_LE(textLeft + back->Text->sizeHint().width(), RectInWindow(back).right() + 1);
  }
}

// A caption wraps between its words; a word wider than the middle column
// ("Инициализация" beside "Назад", in a caption too long to move off the
// middle) takes a smaller size instead of being cut.
TEST_F(BarsTest, ACaptionWordWiderThanItsColumnTakesASmallerSize) {
  const struct {
    const char* Caption;
    bool Smaller;
  } cases[] = {{"QVX token", false},
               {"\u0418\u043d\u0438\u0446\u0438\u0430\u043b\u0438\u0437\u0430\u0446\u0438\u044f "
                "\u0441\u0435\u0442\u0438 \u0438 \u0443\u0437\u043b\u0430 "
                "\u0445\u0440\u0430\u043d\u0435\u043d\u0438\u044f",
                true}};
  // Beside the Russian "Назад", as the network's initialisation shows it.
  SetUILanguage(kUILanguageRussian);
  for (const auto& c : cases) {
    TBaseForm form;
    // The window's width, whatever the caption's words ask for.
    form.setFixedSize(346, 614);
    auto* column = new QVBoxLayout(&form);
    TNavigationTextBarFrame* bar = AddCaptionBar(column, QString::fromUtf8(c.Caption));
    column->addStretch();
    form.show();
    QCoreApplication::processEvents();
    QLabel* caption = bar->Caption;
    SCOPED_TRACE(caption->text().toStdString());
    EXPECT_EQ(caption->font().pixelSize() < kTypeButton, c.Smaller);
    EXPECT_LE(WidestUnbreakable(caption->text(), caption->fontMetrics()).Width,
              caption->contentsRect().width());
  }
  SetUILanguage(kUILanguageEnglish);
}

TEST_F(BarsTest, SwapOpensOnlyOnAFullClickTheOtherTabsOnThePress) {
  TBaseForm form;
  auto* bar = new TNavigationFrame;
  ShowBarOnScreen(form, bar, false);
  EXPECT_TRUE(IsKitPiece(bar, TKitPiece::TabBar));
  EXPECT_EQ(RectInWindow(bar).bottom(), form.rect().bottom());
  for (QLabel* label : bar->TabLabels)
    EXPECT_EQ(CaptionColor(label), TNavigationFrame::kInactiveColor) << "none chosen";
  QWindow* window = form.windowHandle();
  auto at = [&](QWidget* tab, QPoint offset = {}) { return RectInWindow(tab).center() + offset; };
  const char* expected[] = {"ShowMenu", "ShowListWallet", "ShowForging", "ShowProducts", "ShowNode"};
  for (int tab = 0; tab < TNavigationFrame::kTabCount; ++tab) {
    SCOPED_TRACE(tab);
    Calls.clear();
    QWidget* layout = bar->TabLayouts[static_cast<size_t>(tab)];
    QTest::mousePress(window, Qt::LeftButton, {}, at(layout));
    EXPECT_EQ(Calls.size(), tab == 2 ? 0u : 1u);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(layout));
    ASSERT_EQ(Calls.size(), 1u) << "once, whether on the press or the click";
    EXPECT_EQ(Calls[0], expected[tab]);
    // The tab opens another screen: this screen's bar lights none still.
    for (size_t other = 0; other < TNavigationFrame::kTabCount; ++other) {
      EXPECT_EQ(bar->TabPaths[other]->FillColor, TNavigationFrame::kInactiveColor) << other;
      EXPECT_EQ(CaptionColor(bar->TabLabels[other]), TNavigationFrame::kInactiveColor) << other;
    }
  }
  // Swap pressed but released elsewhere: no click.
  Calls.clear();
  QTest::mousePress(window, Qt::LeftButton, {}, at(bar->TabLayouts[2]));
  QTest::mouseRelease(window, Qt::LeftButton, {}, at(bar->TabLayouts[2], {0, -TNavigationFrame::kHeight}));
  EXPECT_TRUE(Calls.empty());
  bar->SetActiveTab(1);
  EXPECT_EQ(bar->TabPaths[1]->FillColor, TNavigationFrame::kActiveColor);
  EXPECT_EQ(CaptionColor(bar->TabLabels[1]), TNavigationFrame::kActiveColor);
  EXPECT_EQ(bar->TabLabels[1]->text(), "Crypto");
  // A screen's own tab stays lit after another was tapped.
  QTest::mouseClick(window, Qt::LeftButton, {}, at(bar->TabLayouts[3]));
  EXPECT_EQ(bar->TabPaths[1]->FillColor, TNavigationFrame::kActiveColor);
  EXPECT_EQ(bar->TabPaths[3]->FillColor, TNavigationFrame::kInactiveColor);
  EXPECT_EQ(CaptionColor(bar->TabLabels[3]), TNavigationFrame::kInactiveColor);
  for (QLabel* caption : bar->TabLabels)
    EXPECT_GE(caption->height(), caption->heightForWidth(caption->width())) << caption->text().toStdString();
}

TEST_F(BarsTest, TheTopBarsNavigateThroughTheUI) {
  TBaseForm form;
  auto* bar = new TActionsNavigationBarFrame;
  ShowBarOnScreen(form, bar, true);
  bar->DoBack();
  ClickThroughWindow(bar->ToolButton1);
  ClickThroughWindow(bar->ToolButton2);
  EXPECT_EQ(Calls, (std::vector<std::string>{"Backward", "ShowQuickAccess", "Cancel"}));
  EXPECT_EQ(bar->ActionButton, bar->MenuArea) << "the pill sits in the bar's right column";
}

}  // namespace
