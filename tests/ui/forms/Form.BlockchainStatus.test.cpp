/*
 * Drives the blockchain status screen as a real shown widget and checks both what it draws and
 * what it asks of the application. Tests push state in through calls such as SetNetwork, ShowWait,
 * DoProcess, ShowChainDamaged and HideWait, move the test's time on, then read the widgets.
 * Requests going out land in the recording core and UI doubles held by Scope, whose lists keep
 * growing within a test, so several tests clear them before the step they check. SetNetwork
 * doubles as the reset: it returns the card from a damaged or finished state to waiting.
 */
#include "Form.BlockchainStatus.h"

#include <QScopeGuard>
#include <nlohmann/json.hpp>

#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.Path.h"
#include "WindowClick.h"

namespace {

// A core that knows two networks. The UI core's lock timer, armed by the
// window's first activation, asks it to lock a tenth of a second later on the
// real clock, whenever a slow run gets there: no action of this screen, so
// not noted.
class TNetworksCore final : public TAppCoreDouble {
 public:
  // The order matters: the picker's indexes follow it, so "mainnet" is item 0 and "local" is item
  // 1 in the tests below.
  std::vector<std::string> GetNetworks() override {
    Record("GetNetworks");
    return {"mainnet", "local"};
  }
  void LockScreen() override {}
};

// Gives a test one shown screen wired to the recording doubles. No network is named at this point,
// and some tests rely on that, such as the one where "Next" opens the network list.
class BlockchainStatusTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    // The core is replaced before the form is built, so that the form finds this one, with its two
    // networks, from its constructor on.
    Scope.Core = std::make_shared<TNetworksCore>();
    SetAppCore(Scope.Core);
    Form = std::make_unique<TBlockchainStatus>();
    Form->show();
  }
  void TearDown() override {
    // The form goes before the base fixture is torn down, so its destructor still runs in a
    // working environment.
    Form.reset();
    FramesTest::TearDown();
  }

  // A drawn sign (a kit icon) in the card above its main line.
  bool SignAboveTheText() const {
    // Both positions are mapped into Layout1, so the search works at whatever depth the icon is
    // nested. The icon's bottom edge must not pass the label's top: an icon at y 20 with height 40
    // ends at 60, which passes for a label at 60 but not at 59. Hidden icons and those without
    // path data are not counted as drawn.
    for (const QWidget* child : Form->Layout1->findChildren<QWidget*>())
      if (const auto* path = dynamic_cast<const TPath*>(child);
          path != nullptr && path->isVisible() && !path->Data.isEmpty() &&
          path->mapTo(Form->Layout1, QPoint(0, path->height())).y() <=
              Form->Label1->mapTo(Form->Layout1, QPoint()).y())
        return true;
    return false;
  }

  // Declared before Form, so it is destroyed after it even if TearDown does not get to reset the
  // form.
  TRecordingUIScope Scope;
  std::unique_ptr<TBlockchainStatus> Form;
};

TEST_F(BlockchainStatusTest, TheArcNeverShowsLessThanAQuarterTurn) {
  struct TCase {
    int64_t Done;
    int64_t Total;
    double Sweep;
  };
  // 1 of 100 would be 3.6 degrees and is raised to 90; 50 of 100 is a plain 180; 150 of 100 would
  // be 540 and is held at 360. A total of 0 has no ratio at all and must give the 90 minimum.
  const TCase cases[] = {{1, 100, 90}, {50, 100, 180}, {100, 100, 360}, {150, 100, 360}, {5, 0, 90}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Done);
    Form->DoProcess(c.Done, c.Total);
    Advance(0.3);
    EXPECT_DOUBLE_EQ(Form->Circle->EndAngle(), c.Sweep);
    EXPECT_TRUE(Form->Circle->Rotating());
  }
}

// Before the network is named the strip says so with a dash, not a bare
// "Current network:".
TEST_F(BlockchainStatusTest, AnUnnamedNetworkShowsADash) {
  Form->SetNetwork({});
  EXPECT_EQ(Form->txtNetwork->text().toStdString(), GetUIText(TUIText::CurrentNetwork) + " \u2014");
}

TEST_F(BlockchainStatusTest, SettingTheNetworkSpinsAndProgressStopsTheSpin) {
  // A status line is set first so that the empty Label2 below proves SetNetwork removed it, rather
  // than that it was never there.
  Form->ShowStatus("3 min");
  Form->SetNetwork("local");
  Advance(0.3);
  EXPECT_TRUE(Form->Circle->LoopAnimation.Running());
  EXPECT_EQ(Form->Network(), "local");
  EXPECT_EQ(Form->txtNetwork->text().toStdString(), GetUIText(TUIText::CurrentNetwork) + " local");
  EXPECT_EQ(Form->Label1->text().toStdString(), GetUIText(TUIText::WaitingForBlockchainData));
  EXPECT_TRUE(Form->Label2->text().isEmpty());
  EXPECT_FALSE(Form->StartWorkRectangle->isEnabled());
  // Known progress replaces the endless spin: the loop animation stops and the arc settles at half
  // a turn.
  Form->DoProcess(50, 100);
  Advance(1);
  EXPECT_FALSE(Form->Circle->LoopAnimation.Running());
  EXPECT_DOUBLE_EQ(Form->Circle->EndAngle(), 180);
}

TEST_F(BlockchainStatusTest, TheStatusLineGrowsAndShrinksTheCard) {
  Form->ShowWait("Waiting", nullptr);
  Advance(0.3);
  const int card = Form->Layout1->height();
  Form->ShowStatus("3 min");
  Advance(0.3);
  EXPECT_TRUE(Form->Label2->isVisible());
  // The card grows by exactly the height of the status line, and an empty status must give back
  // the same amount, or repeated updates would make the card drift in size.
  EXPECT_EQ(Form->Layout1->height(), card + TBlockchainStatus::kLabel2Height);
  Form->ShowStatus("");
  Advance(0.3);
  EXPECT_FALSE(Form->Label2->isVisible());
  EXPECT_EQ(Form->Layout1->height(), card);
}

TEST_F(BlockchainStatusTest, ADamagedChainIsSaidWithItsWayOutUntilTheNetworkIsSetAgain) {
  // Both ways out are tried in both languages because the caption's width differs with each, and
  // the layout checks below depend on it.
  const struct {
    TChainWayOut WayOut;
    TUIText Button;
    int32_t Language;
  } cases[] = {
      {TChainWayOut::Rebuild, TUIText::RebuildChainState, kUILanguageEnglish},
      {TChainWayOut::Download, TUIText::DownloadChainAgain, kUILanguageEnglish},
      {TChainWayOut::Rebuild, TUIText::RebuildChainState, kUILanguageRussian},
      {TChainWayOut::Download, TUIText::DownloadChainAgain, kUILanguageRussian},
  };
  // Restores English on every way out of the test, including the early return of a failed ASSERT,
  // so that later tests do not inherit Russian.
  const auto english = qScopeGuard([] { SetUILanguage(kUILanguageEnglish); });
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.WayOut) << " " << c.Language);
    SetUILanguage(c.Language);
    Form->SetNetwork("local");
    Form->ShowChainDamaged("tokens-state", c.WayOut);
    Advance(0.3);
    EXPECT_EQ(Form->Label1->text().toStdString(), GetUIText(TUIText::ChainDamaged));
    EXPECT_EQ(Form->Label2->text().toStdString(), FormatUIText(TUIText::ChainDamagedPart, {"tokens-state"}));
    EXPECT_FALSE(Form->Circle->isVisible()) << "nothing is waited for";
    EXPECT_TRUE(SignAboveTheText());
    // Fatal on purpose: the geometry and the click below mean nothing for a hidden button.
    ASSERT_TRUE(Form->RepairButton->isVisible());
    // A button inside the card, clear of its sides and its bottom edge.
    const QRect button(Form->RepairButton->mapTo(Form->Layout1, QPoint()), Form->RepairButton->size());
    EXPECT_GE(button.left(), 8);
    // QRect's right() and bottom() name the last pixel inside, hence the extra 1. In a card 300
    // wide the last column is 299, so the button may reach 291 at most.
    EXPECT_LE(button.right(), Form->Layout1->width() - 1 - 8);
    EXPECT_LE(button.bottom(), Form->Layout1->height() - 1 - 8);
    EXPECT_EQ(Form->RepairButton->Text->text().toStdString(), GetUIText(c.Button));
    // Its caption on one line, clear of the button's sides.
    const QLabel* caption = Form->RepairButton->Text;
    // This is the free width of both sides together, which is why it is compared with twice the
    // spacing.
    const int room = button.width() - QFontMetrics(caption->font()).horizontalAdvance(caption->text());
    EXPECT_GE(room, 2 * kSpaceLarge) << "the caption crowds the button's sides";
    EXPECT_GE(caption->font().pixelSize(), kTypeBody);
    ClickThroughWindow(Form->RepairButton);
    EXPECT_EQ(Scope.Core->CallCount("RepairBlockchain"), 1u);
    // Without this the next round would count this round's click as well and see more than one
    // call.
    Scope.Core->Calls.clear();
    // The repair switches to the network again.
    Form->SetNetwork("local");
    Advance(0.3);
    EXPECT_FALSE(Form->RepairButton->isVisible());
    EXPECT_TRUE(Form->Circle->isVisible());
    EXPECT_FALSE(SignAboveTheText());
    EXPECT_EQ(Form->Label1->text().toStdString(), GetUIText(TUIText::WaitingForBlockchainData));
  }
}

// Where no other server holds the chain the card offers nothing it cannot
// give: no button, and in its place, whole and inside the card, why and what
// the user can do, in the screen's language; until the network is set again.
TEST_F(BlockchainStatusTest, ADamagedChainNothingHereCanMendOffersNoButtonAndSaysWhatToDo) {
  const auto english = qScopeGuard([] { SetUILanguage(kUILanguageEnglish); });
  for (const int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
    SCOPED_TRACE(language);
    SetUILanguage(language);
    Form->SetNetwork("local");
    // A way out is offered first and then withdrawn, so the second call has to remove a button
    // already on the card, not merely leave it out.
    Form->ShowChainDamaged("tokens-transfer", TChainWayOut::Download);
    Form->ShowChainDamaged("tokens-transfer", TChainWayOut::None);
    Advance(0.3);
    EXPECT_EQ(Form->Label1->text().toStdString(), GetUIText(TUIText::ChainDamaged));
    EXPECT_FALSE(Form->RepairButton->isVisible()) << "no download is offered";
    EXPECT_TRUE(SignAboveTheText());
    ASSERT_TRUE(Form->NoWayOut->isVisible());
    EXPECT_EQ(Form->NoWayOut->text().toStdString(), GetUIText(TUIText::ChainHeldNowhereElse));
    const QRect text(Form->NoWayOut->mapTo(Form->Layout1, QPoint()), Form->NoWayOut->size());
    EXPECT_TRUE(QRect(QPoint(), Form->Layout1->size()).contains(text)) << "the advice leaves the card";
    // heightForWidth gives the height the wrapped text needs at the width it really got; a lower
    // label would lose its last lines.
    EXPECT_GE(text.height(), Form->NoWayOut->heightForWidth(text.width())) << "the advice is cut";
    ClickThroughWindow(Form->Layout1);
    EXPECT_EQ(Scope.Core->CallCount("RepairBlockchain"), 0u);
    Form->SetNetwork("local");
    Advance(0.3);
    EXPECT_FALSE(Form->NoWayOut->isVisible());
    EXPECT_TRUE(Form->Circle->isVisible());
  }
}

TEST_F(BlockchainStatusTest, ReadyHandsOverToTheStartScreenUnlessANoticeShowed) {
  Form->SetNetwork("local");
  // HideWait reports that the chain is ready. With the screen visible and no update notice, it
  // goes straight on to the start screen.
  Form->HideWait();
  EXPECT_EQ(Scope.UI->Calls, (std::vector<std::string>{"ShowStart"}));
  EXPECT_TRUE(Form->StartWorkRectangle->isEnabled());

  Scope.UI->Calls.clear();
  Form->SetAvailableUpdate("2.0", "", 0);
  Form->SetAvailableUpdate("3.0", "", 0);
  // The first version announced stays in the message after "3.0" arrives.
  EXPECT_NE(Form->UpdateMessage().indexOf("2.0"), -1);
  // With a notice pending, being ready must not leave the screen: ShowStart waits until the user
  // has gone Back from the notice and pressed "Next".
  Form->HideWait();
  EXPECT_TRUE(Scope.UI->Calls.empty());
  EXPECT_TRUE(Form->StartWorkRectangle->isHidden());
  // The notice shows once, over this screen; its Back reveals "Next".
  EXPECT_EQ(Form->UpdateVersion->parentWidget(), Form.get());
  EXPECT_FALSE(Form->UpdateVersion->isHidden());
  EXPECT_NE(Form->UpdateVersion->MessageText->text().indexOf("2.0"), -1);
  Form->UpdateVersion->BackRectangle->Click();
  EXPECT_FALSE(Form->StartWorkRectangle->isHidden());
  Form->StartWorkRectangle->Click();
  EXPECT_EQ(Scope.UI->Calls, (std::vector<std::string>{"ShowStart"}));
}

TEST_F(BlockchainStatusTest, ReadyBehindAnotherScreenLeavesTheUserWhereTheyAre) {
  Form->SetNetwork("local");
  Form->hide();
  // The hidden screen still finishes its wait, enabling "Next" and stopping the spin, but does not
  // call ShowStart, which would pull the user away from the screen they are on.
  Form->HideWait();
  EXPECT_TRUE(Scope.UI->Calls.empty());
  EXPECT_TRUE(Form->StartWorkRectangle->isEnabled());
  EXPECT_FALSE(Form->Circle->LoopAnimation.Running());
}

TEST_F(BlockchainStatusTest, TheNoticesUpdateButtonOpensTheUpdate) {
  Form->SetAvailableUpdate("2.0", "", 0);
  Form->UpdateVersion->UpdateButtonRectangle->Click();
  EXPECT_EQ(Scope.Core->CallCount("ShowUpdate"), 1u);
}

TEST_F(BlockchainStatusTest, NextWithoutANetworkOpensTheNetworkList) {
  Form->StartWorkRectangle->Click();
  EXPECT_TRUE(Scope.UI->Calls.empty());
  EXPECT_TRUE(Form->Picker->isVisible());
  EXPECT_TRUE(Form->NetworkPicker->isVisible());
  // An index of -1 means no item is marked, as no network has been set.
  EXPECT_EQ(Form->NetworkPicker->GetItemIndex(), -1);
}

TEST_F(BlockchainStatusTest, AShortPressOpensTheNetworksAndALongHoldTheActions) {
  struct TCase {
    double Held;
    bool Networks;
  };
  // The limit itself still counts as a short press: exactly 3.0 opens the networks, and 3.001 is
  // already a hold.
  for (const TCase c : {TCase{3.0, true}, TCase{3.001, false}}) {
    SCOPED_TRACE(c.Held);
    // Pickers left open by the previous round would satisfy the visibility checks, so each round
    // starts with them hidden.
    Form->Picker->hide();
    Form->NetworkPicker->hide();
    Form->ActionsPicker->hide();
    Form->Image15MouseDown();
    // The clock moves between press and click, so the hold is measured without the test really
    // waiting.
    Clock.Advance(c.Held);
    Form->Image15Click();
    EXPECT_EQ(Form->NetworkPicker->isVisible(), c.Networks);
    EXPECT_EQ(Form->ActionsPicker->isVisible(), !c.Networks);
  }
}

// The network caption is a button: held by the mouse or by Space, it is
// timed from its press to its release; Return is a press let go at once.
TEST_F(BlockchainStatusTest, TheNetworkCaptionTimesAHoldByMouseOrSpaceAndReturnOpensTheNetworks) {
  enum class TWay { Mouse, Space, Return };
  struct TCase {
    const char* What;
    TWay Way;
    double Held;
    bool Networks;
  };
  const TCase cases[] = {
      {"a tap", TWay::Mouse, 0, true},
      {"a long press", TWay::Mouse, 3.001, false},
      {"Space let go at once", TWay::Space, 0, true},
      {"Space held", TWay::Space, 3.001, false},
      {"Return", TWay::Return, 0, true},
  };
  QWidget* network = Form->lytNetwork;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Form->Picker->hide();
    Form->NetworkPicker->hide();
    Form->ActionsPicker->hide();
    switch (c.Way) {
      case TWay::Mouse:
        // A fatal failure inside a helper only returns from that helper; the macro also ends this
        // test, so no release follows a press that did not happen.
        ASSERT_NO_FATAL_FAILURE(PressThroughWindow(network));
        Clock.Advance(c.Held);
        ReleaseThroughWindow(network);
        break;
      case TWay::Space:
        network->setFocus(Qt::TabFocusReason);
        QTest::keyPress(network, Qt::Key_Space);
        Clock.Advance(c.Held);
        QTest::keyRelease(network, Qt::Key_Space);
        break;
      case TWay::Return:
        network->setFocus(Qt::TabFocusReason);
        // keyClick sends the press and the release together, so Held plays no part in this case.
        QTest::keyClick(network, Qt::Key_Return);
        break;
    }
    EXPECT_EQ(Form->NetworkPicker->isVisible(), c.Networks);
    EXPECT_EQ(Form->ActionsPicker->isVisible(), !c.Networks);
  }
}

TEST_F(BlockchainStatusTest, TheNetworkListMarksTheCurrentNetworkAndSwitches) {
  struct TCase {
    const char* Network;
    int Selected;
  };
  // "local" is the second network the core lists, so index 1. An empty name and one the core does
  // not list both leave nothing marked.
  for (const TCase c : {TCase{"local", 1}, TCase{"", -1}, TCase{"other", -1}}) {
    SCOPED_TRACE(c.Network);
    Form->SetNetwork(c.Network);
    Form->ShowNetworkSelect();
    EXPECT_EQ(Form->NetworkPicker->GetItemIndex(), c.Selected);
  }
  // Drops what setting up the lists recorded, so the journal holds just the switch. The last case
  // left the network as "other", so choosing "mainnet" is a real change.
  Scope.Core->Journal.clear();
  Form->NetworkPicker->SetItemIndex(0);
  Form->NetworkPicker->ItemClick();
  EXPECT_EQ(Scope.Core->Journal, (std::vector<std::string>{"DoSwitchNetwork mainnet"}));
}

TEST_F(BlockchainStatusTest, AnActionRunsAfterTheListClosed) {
  TCaughtExceptions errors;
  // Expected journal for each action by index. The first leaves none because it raises an
  // exception, checked after the loop; the second switches to the current network, whose name is
  // empty here, hence the trailing space.
  const std::vector<std::string> journals[] = {{}, {"DoSwitchNetwork "}, {"SelectOtherNetwork"}};
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    Scope.Core->Journal.clear();
    Form->ActionButtonClick();
    Form->ActionsPicker->SetItemIndex(index);
    Form->ActionsPicker->ItemClick();
    // Choosing an item only queues its action; it runs when processEvents turns the event loop. An
    // action run inside ItemClick would already show here.
    EXPECT_TRUE(Scope.Core->Journal.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(Scope.Core->Journal, journals[index]);
    // "Configure network" offers the networks to choose from.
    EXPECT_EQ(!Form->Picker->isHidden() && !Form->NetworkPicker->isHidden(), index == 2);
    // Closes the network list that the last action opens, so that each round leaves no picker
    // behind.
    Form->Picker->Hide();
  }
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"USER ACTION"}));
  // Stays -1 if the exception is not an EPanicException with a code, so the comparison below
  // cannot pass by accident.
  int32_t code = -1;
  try {
    // at() throws when nothing was caught, where plain indexing would be undefined behaviour.
    std::rethrow_exception(errors.Caught.at(0));
  } catch (const EPanicException& x) {
    code = x.Code();
  }
  EXPECT_EQ(code, kPanicCorruptedChain);
}

// Built on the base fixture because here the screen must come from the registry, through the
// application, instead of being constructed by the test.
TEST_F(FramesTest, TheCoreShowsTheRegisteredStatusScreenOnItsNetwork) {
  TRecordingUIScope scope;
  // Registration has to precede CreateStartForms and ShowBlockchainStatus, which then find the
  // screen by its registration.
  RegisterBlockchainStatusScreen();
  Application().CreateStartForms();
  scope.UI->ShowBlockchainStatus();
  auto* form = dynamic_cast<TBlockchainStatus*>(Application().ActiveForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(scope.Core->CallCount("GetUpdates"), 1u);
  scope.UI->SetNetwork("local", nlohmann::json::object());
  EXPECT_EQ(form->Network(), "local");
  scope.UI->HideWaitingBlockchain();
  EXPECT_EQ(scope.UI->Calls, (std::vector<std::string>{"ShowStart"}));
  ClearScreenRegistry();
  // The form was made by the application, not held in a unique_ptr, so the test deletes it itself
  // once the registry is cleared.
  delete form;
}

}  // namespace

namespace {

// While the node cannot execute, the card shows a warning, not the turning
// arc of a wait, and says why under its lines, wholly inside it; the arc
// comes back as the fault clears.
TEST_F(BlockchainStatusTest, TheExecutionFaultShowsInTheCardUntilItClears) {
  Form->SetNetwork("local");
  Form->ShowWait(GetUIText(TUIText::WaitingForBlockchainData), nullptr);
  Advance(0.3);
  // The height without a fault, kept to prove that the card shrinks back to it once the fault
  // clears.
  const int card = Form->Layout1->height();
  EXPECT_FALSE(Form->ExecutionFault->isVisible());
  const std::string fault = GetUIText(TUIText::NodeRecordUnreadable);
  Form->ShowExecutionFault(fault);
  Advance(0.3);
  EXPECT_TRUE(Form->ExecutionFault->isVisible());
  EXPECT_EQ(Form->ExecutionFault->text().toStdString(), fault);
  // The fault text, the card and the label are all mapped to the form, so their rectangles can be
  // compared directly.
  const auto onForm = [this](const QWidget* widget) {
    return QRect(widget->mapTo(Form.get(), QPoint()), widget->size());
  };
  const QRect text = onForm(Form->ExecutionFault);
  // The card is narrowed by 8 at the left, right and bottom: one spanning columns 20 to 319 leaves
  // 28 to 311 for the text. The top needs no margin, as the next check puts the text below the
  // main line.
  EXPECT_TRUE(onForm(Form->Layout1).adjusted(8, 0, -8, -8).contains(text));
  EXPECT_GT(text.top(), onForm(Form->Label1).bottom());
  EXPECT_GE(text.height(), Form->ExecutionFault->heightForWidth(text.width())) << "the reason is cut";
  EXPECT_FALSE(Form->Circle->isVisible());
  EXPECT_TRUE(SignAboveTheText());
  // An empty reason is how the fault is cleared; text, warning sign and extra height must go
  // together, and the arc must return.
  Form->ShowExecutionFault("");
  Advance(0.3);
  EXPECT_FALSE(Form->ExecutionFault->isVisible());
  EXPECT_EQ(Form->Layout1->height(), card);
  EXPECT_TRUE(Form->Circle->isVisible());
  EXPECT_FALSE(SignAboveTheText());
}

}  // namespace
