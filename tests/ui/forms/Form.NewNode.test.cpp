/*
 * Checks a node screen, its statistics screen and two settings pages in both directions. Reports
 * go in through UI->SetUptime, SetBindAddress and SetNetwork, and the tests read the labels,
 * colours and rings that follow. Taps go out and are found in the core's journal through CoreCalls
 * or in UI->Calls. Animated parts need Advance or SettleRings before their final state can be
 * read.
 */
#include "Form.NewNode.h"

#include "FeatureScreensTestSupport.h"
#include "Form.LastActivity.h"
#include "Form.NewNodeStatistics.h"
#include "Form.NodeMode.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.DEXText.h"
#include "UI.Helpers.h"

namespace {

class NodeScreensTest : public FeatureScreensTest {
 protected:
  void SetUp() override {
    FeatureScreensTest::SetUp();
    RegisterNewNodeScreen();
    RegisterNewNodeStatisticsScreen();
    RegisterNodeModeScreen();
    RegisterLastActivityScreen();
  }
  TNewNodeForm* ShowNode() {
    // The qualified name runs TUICore's own version and bypasses an override in the test's UI
    // core, so the screen is really built.
    UI->TUICore::ShowNode();
    return Shown<TNewNodeForm>(TScreenSlot::NewNode);
  }
  // Lets the rings' animation end.
  void SettleRings() { Advance(TNewNodeForm::kRingsDuration * 2 + 0.1); }
};

TEST_F(NodeScreensTest, TheClockShowsTheMinuteAndTicksAgainAtTheNextFullMinute) {
  TNewNodeForm* form = ShowNode();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->DateTimeTimer.Enabled());
  // The next tick is due after (60 - Second) * 1000 ms: second 45 leaves 15000. At second 0 the
  // wait is a whole minute, never 0, which would make the timer fire again at once or not at all.
  const struct {
    int Hour, Minute, Second;
    const char* Shown;
    uint32_t NextTickMs;
  } cases[] = {{12, 34, 45, "12:34", 15000},
               {0, 0, 0, "00:00", 60000},
               {23, 59, 59, "23:59", 1000},
               {9, 5, 1, "09:05", 59000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shown);
    const TDateTime at = DEXQtToDateTime(QDateTime(QDate(2026, 3, 5), QTime(c.Hour, c.Minute, c.Second)));
    // The fixed time is captured by value because the form keeps the function after this round's
    // local is gone. The handler is then called directly, so the test does not wait for the timer.
    form->Now = [at] { return at; };
    form->DateTimeTimerTimer();
    EXPECT_EQ(form->NavigationBar->Caption->text().toStdString(),
              "5 " + GetUIText(TUIText::MonthMarchOfDate) + " " + c.Shown);
    EXPECT_EQ(form->DateTimeTimer.Interval(), c.NextTickMs);
  }
}

TEST_F(NodeScreensTest, TheRunningFlagShowsOnlineOrOfflineInEachScreensColours) {
  TNewNodeForm* node = ShowNode();
  // Both screens exist before the first report, so a single SetUptime has to reach the two of
  // them.
  UI->TUICore::ShowNodeStatistics();
  auto* statistics = Shown<TNewNodeStatisticsForm>(TScreenSlot::NewNodeStatistics);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(statistics, nullptr);
  const struct {
    bool Running;
    int Text;
    uint32_t NodeColor, StatisticsColor;
  } cases[] = {{true, 146, kNodeOnline, kAccent}, {false, 158, kStroke, kOffline}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Running);
    // 90,061,000 ms is one day, one hour, one minute and one second. FormatTimeSpan gets the same
    // span times 10,000, that is, in units of 100 ns.
    UI->SetUptime(std::chrono::milliseconds(90'061'000), c.Running);
    // Not running, the uptime is no figure: the screens say so in words.
    const std::string uptime = c.Running ? FormatTimeSpan(90'061'000LL * 10'000) : GetUIText(TUIText::NoInfo);
    EXPECT_EQ(node->UpTimeValueLabel->text().toStdString(), uptime);
    EXPECT_EQ(statistics->UpTimeValueLabel->text().toStdString(), uptime);
    EXPECT_EQ(node->NodeStatusLabel->text(), UIText(c.Text));
    EXPECT_EQ(node->NodeStatusLabel->palette().color(QPalette::WindowText), ArgbColor(c.NodeColor));
    for (QLabel* label : {statistics->Label2, statistics->StatusModeLabel}) {
      EXPECT_EQ(label->text(), UIText(c.Text));
      EXPECT_EQ(label->palette().color(QPalette::WindowText), ArgbColor(c.StatisticsColor));
    }
  }
}

// Before the core's first report "Last connection" is not left blank.
TEST_F(NodeScreensTest, TheLastConnectionHasAValueBeforeTheFirstReport) {
  TNewNodeForm* node = ShowNode();
  UI->TUICore::ShowNodeStatistics();
  auto* statistics = Shown<TNewNodeStatisticsForm>(TScreenSlot::NewNodeStatistics);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(statistics, nullptr);
  for (QLabel* label : {node->UpTimeValueLabel, statistics->UpTimeValueLabel})
    EXPECT_EQ(label->text().toStdString(), GetUIText(TUIText::NoInfo));
}

// The white card's figures and the explorer's row are read without
// scrolling: each shows whole, clear of the tab bar, as the screen opens.
TEST_F(NodeScreensTest, TheCardsFiguresAndExplorerRowShowAboveTheTabBarAsTheScreenOpens) {
  // Under the network's banner, as the screen always opens.
  UI->SetNetwork("local", nlohmann::json());
  TNewNodeForm* form = ShowNode();
  ASSERT_NE(form, nullptr);
  form->resize(346, 614);
  // Lets the layouts follow the new size; the positions read below would otherwise belong to the
  // old one.
  QCoreApplication::processEvents();
  // The tab bar's top edge in the form's coordinates. Mapping a widget's point (0, height) the
  // same way gives its bottom edge, which must end at least kSpaceTight higher.
  const int bar = form->NavigationFrame->mapTo(form, QPoint(0, 0)).y();
  for (QWidget* whole :
       std::initializer_list<QWidget*>{form->ValueOfPointsText, form->TransactionsCountValueText,
                                       form->NodeStatusStatusText, form->OpenExplorerRectangle})
    EXPECT_LE(whole->mapTo(form, QPoint(0, whole->height())).y(), bar - kSpaceTight)
        << whole->accessibleName().toStdString();
}

TEST_F(NodeScreensTest, TheNodeIsWhiteOnlyWhenBoundToItsExternalAddress) {
  TNewNodeForm* form = ShowNode();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->NodeStatusStatusText->text(), UIText(TUIText::ColorGray)) << "gray before any address";
  EXPECT_EQ(form->ValueOfPointsText->text().toStdString(), GetUIText(TUIText::NoInfo));
  EXPECT_EQ(form->TransactionsCountValueText->text().toStdString(), GetUIText(TUIText::NoInfo));
  // Equal addresses are not enough: two empty ones are equal too and still give text 836. Text 835
  // needs both addresses known and the same, as in the last row.
  const struct {
    const char* Local;
    const char* External;
    int Text;
  } cases[] = {{"", "", 836},
               {"", "203.0.113.5", 836},
               {"203.0.113.5", "198.51.100.7", 836},
               {"203.0.113.5", "203.0.113.5", 835}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Local) + " / " + c.External);
    UI->SetBindAddress(c.Local, c.External);
    EXPECT_EQ(form->NodeStatusStatusText->text(), UIText(c.Text));
  }
}

TEST_F(NodeScreensTest, ThePowerButtonAsksForTheOtherStateAndTheRingsFollowTheLastReport) {
  TNewNodeForm* form = ShowNode();
  ASSERT_NE(form, nullptr);
  EXPECT_DOUBLE_EQ(form->Rings->ColorsOpacity, 0);
  EXPECT_DOUBLE_EQ(form->Rings->GreyOpacity, 1);
  // Two taps before any report ask for the same state twice.
  ClickThroughWindow(form->PowerLayout);
  ClickThroughWindow(form->PowerLayout);
  // A tap asks for the opposite of the last reported state, not of the last request. With no
  // report in between, the second tap asks for 1 again.
  EXPECT_EQ(CoreCalls("DoSetConnected"), (std::vector<std::string>{"DoSetConnected 1", "DoSetConnected 1"}));
  SettleRings();
  EXPECT_DOUBLE_EQ(form->Rings->ColorsOpacity, 1) << "the taps animate at once";
  // The core never switched: its report turns the rings back.
  UI->SetUptime(std::chrono::milliseconds(0), false);
  SettleRings();
  EXPECT_DOUBLE_EQ(form->Rings->ColorsOpacity, 0);

  // On, and off again while the rings still turn: they finish, then turn back.
  UI->SetUptime(std::chrono::milliseconds(1000), true);
  Advance(0.25);
  // One progress value drives the whole turn. At 0.5 the colours stand at 180 degrees, the grey
  // ring at 360 - 180 = 180, and the black and white path is half faded.
  const double midway = form->Rings->ColorsOpacity;
  EXPECT_GT(midway, 0.3);
  EXPECT_LT(midway, 0.7);
  EXPECT_DOUBLE_EQ(form->Rings->ColorsAngle, midway * 360);
  EXPECT_DOUBLE_EQ(form->Rings->GreyAngle, 360 - midway * 360);
  EXPECT_DOUBLE_EQ(form->Rings->BlackWhitePathOpacity, 1 - midway);
  UI->SetUptime(std::chrono::milliseconds(0), false);
  // 0.49 s after the turn began it is nearly complete, although the opposite report came at 0.25
  // s: a report does not cut a running turn short.
  Advance(0.24);
  EXPECT_GT(form->Rings->ColorsOpacity, 0.95) << "the turn under way goes on to its end first";
  // SettleRings waits two ring durations and a little more, which covers the end of the running
  // turn and the whole turn back.
  SettleRings();
  EXPECT_DOUBLE_EQ(form->Rings->ColorsOpacity, 0);
  EXPECT_DOUBLE_EQ(form->Rings->GreyOpacity, 1);
  EXPECT_FALSE(form->Connected());
}

TEST_F(NodeScreensTest, TheRowsOpenTheirScreensAndTheExplorerOnlyWithAnAddress) {
  std::vector<std::string> opened;
  TNewNodeForm* form = ShowNode();
  ASSERT_NE(form, nullptr);
  // Takes the address in place of whatever would open it, so the test can compare it.
  form->OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
  EXPECT_FALSE(form->OpenExplorerRectangle->isEnabled()) << "no explorer on this network";
  ClickThroughWindow(form->OpenExplorerRectangle);
  EXPECT_TRUE(opened.empty());
  Feature->ExplorerURL = "https://explorer.example.org";
  // The new explorer address is picked up when the screen is shown again. The recorder set above
  // still gets the tap, so this has to be the same form.
  form = ShowNode();
  ASSERT_TRUE(form->OpenExplorerRectangle->isEnabled());
  ClickThroughWindow(form->OpenExplorerRectangle);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://explorer.example.org"}));
  // The casts give the braced list one element type; a range-for over mixed pointer types would
  // not compile.
  for (QWidget* row :
       {static_cast<QWidget*>(form->NodeStatsRectangle), static_cast<QWidget*>(form->ExportPrKeyRectangle),
        static_cast<QWidget*>(form->UpdateNodeRectangle),
        static_cast<QWidget*>(form->NavigationBar->ActionButton),
        static_cast<QWidget*>(form->NavigationBar->BackButton)})
    ClickThroughWindow(row);
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowNodeStatistics", "ShowExportPrivateKey", "ShowUpdate",
                                                 "ShowQuickAccess", "Backward"}));
  EXPECT_EQ(form->NavigationFrame->TabLabels[4]->palette().color(QPalette::WindowText),
            ArgbColor(TNavigationFrame::kActiveColor));
}

TEST_F(NodeScreensTest, TheSettingsPagesSwitchesSayTheyAreNotAvailableAndKeepTheirPlace) {
  UI->TUICore::ShowNodeMode();
  auto* mode = Shown<TNodeModeForm>(TScreenSlot::NodeMode);
  UI->TUICore::ShowLastActivity();
  auto* activity = Shown<TLastActivityForm>(TScreenSlot::LastActivity);
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(activity, nullptr);
  // Design holds the position each switch opens in. The pages differ in its length, 4 and 5, so
  // the trace can name the page by that number.
  const struct {
    TForm* Form;
    std::vector<TShapeSwitchFrame*> Switches;
    std::vector<bool> Design;
    TClickRectangle* Back;
  } pages[] = {{mode, mode->Switches, {true, true, true, false}, mode->Back.Link},
               {activity, activity->Switches, {true, true, true, true, true}, activity->Back.Link}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.Design.size());
    // The last activity page was shown last, so each page is brought up again before its switches
    // are tapped through the window.
    page.Form->Show();
    QCoreApplication::processEvents();
    Advance(1);
    ASSERT_EQ(page.Switches.size(), page.Design.size());
    UI->Calls.clear();
    for (size_t i = 0; i < page.Switches.size(); ++i) {
      EXPECT_EQ(page.Switches[i]->IsChecked(), page.Design[i]) << i;
      ClickThroughWindow(page.Switches[i]);
      Advance(1);
      // The switch stays flipped even though the tap is answered with the notice that the feature
      // is not available.
      EXPECT_EQ(page.Switches[i]->IsChecked(), !page.Design[i]) << i;
    }
    ClickThroughWindow(page.Back);
    // One notice per switch, in order, and then the way back: four and Backward for the first
    // page, five and Backward for the second.
    std::vector<std::string> expected(page.Switches.size(), "ShowUnderConstruction");
    expected.push_back("Backward");
    EXPECT_EQ(UI->Calls, expected);
  }
}

}  // namespace
