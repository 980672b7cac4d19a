/*
 * Tests the start screen: entry buttons, network and action lists, update notice, news cards,
 * layout and the band that reports a node fault. StartFormTest builds the form itself on recording
 * cores, taps it through the window, and reads the outcome from the widgets, the core's Journal
 * and CallCount, and UI->Calls. The last two tests start from FramesTest instead and let the
 * application make the registered screen, so that TUICore's own ShowStart runs. Much of the screen
 * works with a delay, so tests act, then advance the clock or handle events, and only then check.
 */
#include "Form.Start.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>
#include <nlohmann/json.hpp>

#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.ExceptionHook.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "WindowClick.h"

namespace {

// The order of the networks matters: tests choose rows by index, with mainnet at 1 and local at 2.
// The version is the one the update notice shows as current.
class TNetworksCore : public TAppCoreDouble {
 public:
  std::vector<std::string> GetNetworks() override { return {"testnet", "mainnet", "local"}; }
  std::string GetAppVersion() override { return "1.0"; }
  // The first activation of a window arms the screen lock once; with nobody
  // logged in the core ignores it, so it is not noted among the screen's calls.
  void LockScreen() override {}
};

// Notes the call instead of opening a status screen, so a network switch can be checked from
// Calls.
class TStartUICore : public TRecordingUICore {
 public:
  void ShowBlockchainStatus() override { Calls.push_back("ShowBlockchainStatus"); }
};

class StartFormTest : public FramesTest {
 protected:
  // Both cores are installed before the form is made and shown, so that the form finds them from
  // its first moment.
  void SetUp() override {
    FramesTest::SetUp();
    SetAppCore(Core);
    UI = std::make_unique<TStartUICore>();
    SetUI(UI.get());
    Form = std::make_unique<TStartForm>();
    Form->show();
  }
  void TearDown() override {
    // The form goes first, while the cores it may call still stand. The global UI pointer is then
    // cleared before its object is freed, so it never points at a dead one.
    Form.reset();
    SetUI(nullptr);
    UI.reset();
    SetAppCore(nullptr);
    FramesTest::TearDown();
  }
  // Both lists live in the one Picker, so a list is on show only if neither it nor the Picker is
  // hidden.
  bool Shows(const QWidget* list) const { return !Form->Picker->isHidden() && !list->isHidden(); }
  static void Choose(TListFrame* list, int index) { ClickThroughWindow(list->ItemAt(index)); }
  // A tap on the dimmer beside the open list closes it.
  void CloseList() {
    // The point is 5 pixels in from the lower left corner, clear of the list. The Picker hides
    // only after its fade, which the advance runs out. A failed ASSERT here leaves this helper,
    // not the test that called it.
    ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(Form->Picker, QPoint(5, Form->Picker->height() - 5)));
    Advance(0.2);
    ASSERT_TRUE(Form->Picker->isHidden());
  }
  // A press on the network caption held `ms` milliseconds (half a tick more,
  // so that the truncated tick counts differ by exactly `ms`).
  void HoldCaption(double ms) {
    ASSERT_NO_FATAL_FAILURE(PressThroughWindow(Form->lytNetwork));
    Clock.Advance((ms + 0.5) / 1000);
    ReleaseThroughWindow(Form->lytNetwork);
  }
  // The notice must be a child of the form as well as not hidden; either one alone does not count
  // as shown.
  bool OverlayShown() const {
    return Form->UpdateVersion->parentWidget() == Form.get() && !Form->UpdateVersion->isHidden();
  }

  // The test keeps its own share of the core to read the Journal and the call counts from it.
  std::shared_ptr<TNetworksCore> Core = std::make_shared<TNetworksCore>();
  std::unique_ptr<TStartUICore> UI;
  std::unique_ptr<TStartForm> Form;
};

TEST_F(StartFormTest, WithoutANetworkBothEntryButtonsOpenTheNetworkListWithNoRowSelected) {
  // The caption offers the list it opens, never a bare "Current network:".
  EXPECT_EQ(Form->txtNetwork->text().toStdString(), GetUIText(TUIText::AvailableNetworks));
  for (TClickRectangle* button : {Form->StartWorkRectangle, Form->Rectangle2}) {
    // The list is hidden by hand so that the second button has to open it anew and cannot pass on
    // what the first one did.
    Form->Picker->hide();
    ClickThroughWindow(button);
    EXPECT_TRUE(Shows(Form->NetworkPicker));
    EXPECT_EQ(Form->NetworkPicker->GetItemIndex(), -1);
  }
  EXPECT_EQ(Core->CallCount("ShowSelectAccount") + Core->CallCount("ShowRegistration"), 0u);
}

// The same two buttons that open the list without a network go straight to the core with one, and
// the list stays closed. The caption follows each change of the network.
TEST_F(StartFormTest, WithANetworkTheEntryButtonsCallTheCore) {
  Form->SetNetwork("mainnet");
  EXPECT_EQ(Form->txtNetwork->text().toStdString(), GetUIText(TUIText::CurrentNetwork) + " mainnet");
  Form->SetNetwork("");
  EXPECT_EQ(Form->txtNetwork->text().toStdString(), GetUIText(TUIText::AvailableNetworks));
  Form->SetNetwork("mainnet");
  ClickThroughWindow(Form->StartWorkRectangle);
  ClickThroughWindow(Form->Rectangle2);
  EXPECT_EQ(Core->CallCount("ShowSelectAccount"), 1u);
  EXPECT_EQ(Core->CallCount("ShowRegistration"), 1u);
  EXPECT_TRUE(Form->Picker->isHidden());
}

TEST_F(StartFormTest, ChoosingTheCurrentNetworkOnlyClosesTheList) {
  Form->SetNetwork("mainnet");
  Form->ShowNetworkSelect();
  // Mainnet is the second of the core's three networks, so row 1 comes up selected.
  EXPECT_EQ(Form->NetworkPicker->GetItemIndex(), 1);
  Choose(Form->NetworkPicker, 1);
  Advance(0.2);
  EXPECT_TRUE(Form->Picker->isHidden());
  EXPECT_EQ(Core->CallCount("DoSwitchNetwork"), 0u);
  EXPECT_TRUE(UI->Calls.empty());

  Form->ShowNetworkSelect();
  // Row 2 is local, a different network, so this time the core is asked to switch and the UI to
  // show the blockchain status.
  Choose(Form->NetworkPicker, 2);
  EXPECT_EQ(Core->Journal.back(), "DoSwitchNetwork local");
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowBlockchainStatus"}));
}

// The limit is strict: a hold of exactly 3000 ms is still a tap and opens the networks, and 3001
// ms opens the actions.
TEST_F(StartFormTest, AHoldOfTheCaptionOver3000MsOpensTheActions) {
  HoldCaption(3000);
  EXPECT_TRUE(Shows(Form->NetworkPicker));
  EXPECT_TRUE(Form->ActionsPicker->isHidden());
  // The open list would lie over the caption and take the second press, so it is closed first.
  CloseList();
  HoldCaption(3001);
  EXPECT_TRUE(Shows(Form->ActionsPicker));
  EXPECT_TRUE(Form->NetworkPicker->isHidden());
  EXPECT_EQ(Form->ActionsPicker->GetItemIndex(), -1);
}

TEST_F(StartFormTest, APressAndReleaseOnTheCaptionIsATap) {
  ClickThroughWindow(Form->lytNetwork, QPoint(5, 5));
  EXPECT_TRUE(Shows(Form->NetworkPicker));
}

TEST_F(StartFormTest, AnActionRunsAfterTheListsEventHasReturned) {
  // Each action is paired with the one entry it must leave in the core's Journal.
  const std::pair<int, const char*> cases[] = {{TStartForm::StartWithWelcome, "DoSwitchNetwork "},
                                               {TStartForm::ConfigureNetwork, "SelectOtherNetwork"}};
  for (const auto& [index, call] : cases) {
    SCOPED_TRACE(call);
    ClickThroughWindow(Form->ActionButton);
    // Cleared after the list is open, so the Journal can hold only what the choice itself causes.
    Core->Journal.clear();
    // The press and the release alone, to what lies at the item's place in
    // the window, with nothing posted handled yet.
    QWidget* item = Form->ActionsPicker->ItemAt(index);
    QPoint point;
    ASSERT_NO_FATAL_FAILURE(PlaceInWindow(item, item->rect().center(), point));
    // childAt gives the topmost widget at that point, so anything lying over the item would get
    // the events, as it would from a real tap.
    QWidget* hit = Form->childAt(point);
    QTest::mousePress(hit, Qt::LeftButton, {}, hit->mapFrom(Form.get(), point));
    QTest::mouseRelease(hit, Qt::LeftButton, {}, hit->mapFrom(Form.get(), point));
    // The action is posted and not run inside the list's own mouse event: nothing has reached the
    // core yet, and the call appears once events are handled.
    EXPECT_TRUE(Core->Journal.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(Core->Journal, (std::vector<std::string>{call}));
    // "Configure network" offers the networks to choose from.
    EXPECT_EQ(Shows(Form->NetworkPicker), index == TStartForm::ConfigureNetwork);
    // Gives the closing fade time to end before the next round opens the list again.
    Advance(0.2);
  }
}

TEST_F(StartFormTest, DeleteBlockchainReachesTheExceptionHandlerAsACorruptedChain) {
  std::string raised;
  int32_t code = 0;
  // The handler set here refers to locals of this test, so the previous one is kept and put back
  // before they go out of scope.
  auto previous = std::exchange(Application().OnException, nullptr);
  Application().OnException = [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const EPanicException& panic) {
      raised = panic.what();
      code = panic.Code();
    }
  };
  ClickThroughWindow(Form->ActionButton);
  Choose(Form->ActionsPicker, TStartForm::DeleteBlockchain);
  // The action is posted, so its exception is thrown only while events are handled, and the
  // handler must still be in place then.
  QCoreApplication::processEvents();
  Application().OnException = std::move(previous);
  EXPECT_EQ(raised, "USER ACTION");
  EXPECT_EQ(code, kPanicCorruptedChain);
}

TEST_F(StartFormTest, TheUpdateNoticeAppearsOnceAndTheCardShowsTheLatestVersion) {
  Form->SetAvailableUpdate("1.1", "", 0);
  ASSERT_TRUE(OverlayShown());
  const QString cr("\n");  // the CR of the text, shown as a line break
  EXPECT_EQ(Form->UpdateVersion->MessageText->text(),
            QString::fromStdString(GetUIText(TUIText::CurrentVersion)) + ":" + cr + "1.0" + cr + cr +
                QString::fromStdString(GetUIText(TUIText::AvailableVersion)) + ":" + cr + "1.1");
  // The user closes the notice; a later version then only changes the card's text and does not
  // bring the notice back. Neither step may open the update by itself.
  ClickThroughWindow(Form->UpdateVersion->BackRectangle);
  Advance(0.2);
  EXPECT_FALSE(OverlayShown());
  Form->SetAvailableUpdate("1.2", "", 0);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Form->ImportAccLabel2->text().toStdString(), GetUIText(TUIText::AvailableVersion) + " 1.2");
  EXPECT_EQ(Form->Rectangle1->FillColor, 0xFF1167E7u);
  EXPECT_EQ(Core->CallCount("ShowUpdate"), 0u);
}

// The notice's button and the card lead to the same ShowUpdate, so the count goes from 1 to 2.
TEST_F(StartFormTest, TheNoticesUpdateButtonHidesItAndOpensTheUpdate) {
  Form->SetAvailableUpdate("1.1", "", 0);
  ClickThroughWindow(Form->UpdateVersion->UpdateButtonRectangle);
  Advance(0.2);
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Core->CallCount("ShowUpdate"), 1u);
  ClickThroughWindow(Form->Rectangle1);
  EXPECT_EQ(Core->CallCount("ShowUpdate"), 2u);
}

TEST_F(StartFormTest, TheBackKeyClosesTheNoticeFirst) {
  Form->SetAvailableUpdate("1.1", "", 0);
  uint16_t key = kHardwareBackKey;
  // The key is passed by reference and set to 0 when the form has used it, so that the key does
  // not also leave the screen.
  Form->OnKeyUp(key);
  EXPECT_EQ(key, 0);
  Advance(0.2);
  EXPECT_FALSE(OverlayShown());
  // Shown again, and left on the form as it goes.
  Form->FShown = false;
  // With FShown cleared the notice may come again; while it is set, a newer version changes the
  // card only.
  Form->SetAvailableUpdate("1.2", "", 0);
  EXPECT_TRUE(OverlayShown());
}

QByteArray Png(QSize size = QSize(4, 4)) {
  QImage picture(size, QImage::Format_ARGB32);
  // A QImage made from a size has undefined pixels, so it is filled before it is saved.
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return png;
}

TEST_F(StartFormTest, NewsReplaceTheCardsAndAnEmptyListDropsTheMemorandum) {
  // One page, the memorandum, stands in the slider until news come.
  ASSERT_EQ(Form->Slider->Pages().size(), 1u);
  Form->SetNewsList({TZentalNews::Create(7, "Seven", "1 May", "", "", "https://zentalor.test/7"),
                     TZentalNews::Create(9, "Nine", "2 May", "", "", "file:///etc/passwd")});
  const auto pages = Form->Slider->Pages();
  ASSERT_EQ(pages.size(), 2u);
  auto* seven = dynamic_cast<TNewsCard*>(pages[0]);
  auto* nine = dynamic_cast<TNewsCard*>(pages[1]);
  ASSERT_TRUE(seven != nullptr && nine != nullptr);
  EXPECT_EQ(seven->Tag, 7);
  EXPECT_EQ(nine->TitleLabel->text(), "Nine");
  EXPECT_EQ(nine->DateLabel->text(), "2 May");

  std::vector<std::string> opened;
  // Replacing OnOpenURL collects the addresses instead of opening them. Both cards are tapped
  // below, but only the https address may arrive; the file address is dropped.
  Form->OnOpenURL = [&](const std::string& url) { opened.push_back(url); };
  ClickThroughWindow(seven);
  // The second card is swiped in first.
  Form->Slider->ScrollToPage(nine, true);
  ClickThroughWindow(nine);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://zentalor.test/7"}));

  // Pictures are decoded on a worker; the screen hears of them as events.
  std::vector<std::string> errors;
  // The hook gathers the errors of the decoding. It refers to `errors`, so it is taken off again
  // before the test ends.
  SetExceptionHook([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& error) {
      errors.push_back(error.what());
    }
  });
  const QByteArray png = Png();
  Form->SetNewsContent(7, TBytes(png.begin(), png.end()));
  // No card has the number 8, so these bytes must pass without an error: the list checked below
  // holds the one for news 7 alone.
  Form->SetNewsContent(8, TBytes{1, 2, 3});
  ASSERT_TRUE(ProcessEventsUntil([&] { return !seven->Bitmap.isNull(); }));
  EXPECT_EQ(seven->Bitmap.width(), 4);
  // Bytes that are no picture are reported, and the card keeps the one it had, still 4 pixels
  // wide.
  Form->SetNewsContent(7, TBytes{1, 2, 3});
  ASSERT_TRUE(ProcessEventsUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<std::string>{"The picture of news 7 is not an image"});
  EXPECT_EQ(seven->Bitmap.width(), 4);
  // A large picture is decoded at the card's width, never whole.
  const QByteArray wide = Png(QSize(3000, 600));
  Form->SetNewsContent(9, TBytes(wide.begin(), wide.end()));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !nine->Bitmap.isNull(); }));
  // At a width of 301 the height is 600 * 301 / 3000 = 60.2, cut to 60. Both are multiplied by the
  // screen's pixel ratio, taken as at least 1.
  EXPECT_EQ(nine->Bitmap.size(), QSize(301, 60) * std::max<qreal>(nine->devicePixelRatioF(), 1));
  SetExceptionHook(nullptr);

  // An empty list removes the news as well and does not bring the first page back.
  Form->SetNewsList({});
  EXPECT_TRUE(Form->Slider->Pages().empty());
}

TEST_F(StartFormTest, TheSpacerKeepsAtLeast40AndPinsTheUpdateCardToATallWindow) {
  // In the low window the spacer stands at its minimum; in the tall one it takes up the spare
  // height and pushes the update card down.
  Form->resize(344, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->Layout3->height(), TStartForm::kMinSpacer);
  Form->resize(344, 1400);
  QCoreApplication::processEvents();
  EXPECT_GT(Form->Layout3->height(), TStartForm::kMinSpacer);
  // QRect::bottom() is the last pixel row, so one is added to get the edge; 20 pixels must remain
  // beneath the card.
  EXPECT_EQ(Form->ScrollBox->viewport()->height() - (Form->Rectangle1->geometry().bottom() + 1), 20);
}

// The news card lines up with the buttons under it, at either side.
TEST_F(StartFormTest, TheNewsCardSpansTheButtonsWidth) {
  for (const int height : {614, 1400}) {
    SCOPED_TRACE(height);
    Form->resize(346, height);
    QCoreApplication::processEvents();
    // Both rectangles are mapped to the form, so their sides compare whatever widgets they lie in.
    const QRect card(Form->NewsBoard->mapTo(Form.get(), QPoint()), Form->NewsBoard->size());
    const QRect button(Form->StartWorkRectangle->mapTo(Form.get(), QPoint()),
                       Form->StartWorkRectangle->size());
    EXPECT_EQ(card.left(), button.left());
    EXPECT_EQ(card.right(), button.right());
  }
}

TEST_F(FramesTest, TheCoreShowsTheRegisteredStartScreen) {
  // Registration has to come before CreateStartForms, and both before ShowStart, for the
  // application to have a start screen to show.
  TRecordingUIScope scope;
  RegisterStartScreen();
  Application().CreateStartForms();
  // The recording core only notes ShowStart; the real one shows the screen.
  scope.UI->TUICore::ShowStart();
  auto* form = dynamic_cast<TStartForm*>(Application().ActiveForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), "Zentalor");
  // The registry outlives a test, so it is emptied for the ones that follow.
  ClearScreenRegistry();
  form->close();
}

// While the node cannot execute requests the start screen's band says so on
// the error colour in the words of every other screen's band, whether the
// fault came before the screen or while it shows, and the network is back on
// its colours once the node can; in either language.
TEST_F(FramesTest, TheStartScreensBandSaysWhileTheNodeCannotExecute) {
  TRecordingUIScope scope;
  RegisterStartScreen();
  Application().CreateStartForms();
  // Restores English even when an ASSERT leaves the test in the Russian round.
  const auto english = qScopeGuard([] { SetUILanguage(kUILanguageEnglish); });
  for (const int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
    SCOPED_TRACE(language);
    SetUILanguage(language);
    scope.UI->SetNetwork("mainnet", nlohmann::json());
    // The fault is reported before ShowStart, so the new screen must pick up a state it was not
    // there to hear of.
    scope.UI->ShowExecutionFault(GetUIText(TUIText::NodeChainUnwritable));
    scope.UI->TUICore::ShowStart();
    auto* form = dynamic_cast<TStartForm*>(Application().ActiveForm());
    ASSERT_NE(form, nullptr);
    const auto band = [form] {
      // The form is drawn to an image and one pixel near its top left corner stands for the band's
      // colour. The alpha bits are forced on so that it compares with an opaque colour.
      const QImage shot = form->grab().toImage();
      return std::pair(shot.pixel(3, 3) | 0xFF000000, form->txtNetwork->text().toStdString());
    };
    // The two faults below carry different texts, yet the band shows these same words for both.
    const std::string cannot = GetUIText(TUIText::NodeCannotExecute);
    EXPECT_EQ(band(), std::pair(QRgb(kError), cannot)) << "a fault from before the screen";
    scope.UI->ShowExecutionFault("");
    EXPECT_EQ(band(), std::pair(QRgb(kAccent), GetUIText(TUIText::CurrentNetwork) + " mainnet"));
    scope.UI->ShowExecutionFault(GetUIText(TUIText::NodeRecordUnreadable));
    EXPECT_EQ(band(), std::pair(QRgb(kError), cannot)) << "a fault while the screen shows";
    scope.UI->ShowExecutionFault("");
    // Closed at the end of each round, so that in the next language the fault again comes before
    // the screen.
    form->close();
  }
  ClearScreenRegistry();
}

}  // namespace
