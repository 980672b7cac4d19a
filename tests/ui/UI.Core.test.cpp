#include "UI.Core.h"

#include <gtest/gtest.h>

#include <functional>

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <nlohmann/json.hpp>

#include "AppCoreDouble.h"
#include "Lib.MainLoop.h"
#include "Lib.UIText.h"
#include "UI.BaseForm.h"
#include "UI.Clock.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.PlatformServices.h"
#include "UI.Resources.h"
#include "UiTestSupport.h"
#include "WindowWait.h"

namespace {

class TScreenA : public TBaseForm {
 public:
  TScreenA() {
    OnShow = [this] { ++Shows; };
  }
  int Shows = 0;
};
class TScreenB : public TBaseForm {
 public:
  TScreenB() { resize(400, 500); }
};
class TTallScreen : public TBaseForm {
 public:
  TTallScreen() { resize(346, 5000); }
};
class TPopupScreen : public TBaseForm {
 public:
  TPopupScreen() { FormStyle = TFormStyle::Popup; }
};

class THeaderScreen : public TBaseForm, public IShowFormHandler {
 public:
  void SetHeaderOffset(float offset, float bandHeight) override {
    Calls.push_back("SetHeaderOffset " + std::to_string(int(offset)) + " " + std::to_string(int(bandHeight)));
    setContentsMargins(0, int(offset), 0, 0);
  }
  void SetNetworkColors(uint32_t fill, uint32_t text) override {
    Calls.push_back("SetNetworkColors " + std::to_string(fill) + " " + std::to_string(text));
  }
  std::vector<std::string> Calls;
};

TScreenA* ScreenA = nullptr;
THeaderScreen* HeaderScreen = nullptr;
TScreenB* ScreenB = nullptr;
TTallScreen* TallScreen = nullptr;
TPopupScreen* PopupScreen = nullptr;

// The part of the UI core the tests drive.
class TTestCore : public TUICore {
 public:
  using TUICore::FEnableBackward;
  std::vector<std::string> Steps;

 protected:
  void AppActivated() override { Steps.push_back("activated"); }
  void AppDeactivated() override { Steps.push_back("deactivated"); }
  void ShowPendingNotification() override { Steps.push_back("notification"); }
};

class UICoreTest : public testing::Test {
 protected:
  void SetUp() override {
    SetUIClock(&Clock);
    SetAppCore(Core);
    UI = std::make_unique<TTestCore>();
  }
  void TearDown() override {
    UI.reset();
    ScreenA = nullptr;
    ScreenB = nullptr;
    TallScreen = nullptr;
    PopupScreen = nullptr;
    HeaderScreen = nullptr;
    SetAppCore(nullptr);
    SetUIClock(nullptr);
  }

  TManualUIClock Clock;
  std::shared_ptr<TAppCoreDouble> Core = std::make_shared<TAppCoreDouble>();
  std::unique_ptr<TTestCore> UI;
};

TEST_F(UICoreTest, FormsCreatedMakesTheResourcesFormAndStartsTheCoreOnce) {
  EXPECT_TRUE(Application().Forms().empty());
  EXPECT_EQ(ResourcesForm, nullptr);
  Application().CreateStartForms();
  ASSERT_EQ(Application().Forms().size(), 1u);
  EXPECT_EQ(Application().Forms()[0], ResourcesForm);
  EXPECT_FALSE(ResourcesForm->isVisible());
  EXPECT_EQ(Core->CallCount("Start"), 1u);
  EXPECT_TRUE(UI->NotificationIsGranted());
  Application().CreateStartForms();
  EXPECT_EQ(Core->CallCount("Start"), 1u);
}

TEST_F(UICoreTest, AFailedStartReachesTheCoreAndSkipsThePermission) {
  Core->RaiseOn["Start"] = [] { Require(false, "no chain"); };
  Application().CreateStartForms();
  EXPECT_EQ(Core->Journal, (std::vector<std::string>{"Start", "HandleException no chain"}));
  EXPECT_FALSE(UI->NotificationIsGranted());
}

TEST_F(UICoreTest, RunEndsWhenTheMainFormClosesThenShutsTheCoreDown) {
  const uint64_t subscription = Application().FormsCreatedMessage.Subscribe([this] {
    UI->ShowFormOf(ScreenA, true);
    QTimer::singleShot(0, [this] { UI->Terminate(); });
  });
  UI->Run();
  // The application outlives the case: later cases must not reach this one.
  Application().FormsCreatedMessage.Unsubscribe(subscription);
  EXPECT_EQ(Core->Journal, (std::vector<std::string>{"Start", "Shutdown"}));
  EXPECT_FALSE(ScreenA->isVisible());
}

TEST_F(UICoreTest, EveryScreenIsShownInOneWindowOfTheScreensSizeKeptInsideTheWorkArea) {
  Application().CreateStartForms();
  const QRect work = Application().WorkArea();
  UI->RequireForm(TallScreen, false);
  EXPECT_EQ(TallScreen->height(), work.height());
  EXPECT_EQ(TallScreen->width(), 346);
  UI->ShowFormOf(ScreenA, true);
  QWidget* window = UI->Host();
  const QSize steady(346, std::min(614, work.height()));
  for (TForm* form : std::initializer_list<TForm*>{TallScreen, ScreenA}) EXPECT_EQ(form->window(), window);
  EXPECT_EQ(window->size(), steady);
  EXPECT_EQ(ScreenA->size(), steady);
  window->move(work.left() + 100, work.top() + 50);
  const QPoint place = window->pos();
  UI->ShowFormOf(ScreenB, false);
  EXPECT_EQ(ScreenB->window(), window);
  EXPECT_EQ(ScreenB->size(), steady) << "not its own size";
  EXPECT_EQ(window->pos(), place);
  EXPECT_FALSE(ScreenA->isVisible());
  EXPECT_EQ(Application().MainForm(), ScreenB);
  EXPECT_EQ(UI->BackwardStack(), (std::vector<TForm*>{ScreenA}));
  // A window moved partly off the work area comes back inside it with the
  // next screen: its frame touches the edges it crossed.
  window->move(work.left() - 80, work.top() - 61);
  UI->ShowFormOf(ScreenA, false);
  EXPECT_EQ(window->frameGeometry().topLeft(), work.topLeft());
  window->move(work.right() - 10, work.bottom() - 10);
  UI->ShowFormOf(ScreenB, false);
  EXPECT_EQ(window->frameGeometry().bottomRight(), work.bottomRight());
  EXPECT_EQ(window->size(), steady);
}

// The core's background work waits while the user works the screens.
TEST_F(UICoreTest, KeysButtonsAndTheWheelOnAScreenTellTheCoreTheUserWorks) {
  Application().CreateStartForms();
  UI->ShowFormOf(ScreenA, true);
  ASSERT_NE(ScreenA, nullptr);
  const struct {
    const char* what;
    std::function<void(QWidget*)> act;
    bool input;
  } cases[] = {
      {"a key", [](QWidget* w) { QTest::keyClick(w, Qt::Key_A); }, true},
      {"a click", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }, true},
      {"the wheel",
       [](QWidget* w) {
         QWheelEvent wheel(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(w, &wheel);
       },
       true},
      {"the pointer leaving it",
       [](QWidget* w) {
         QEvent leave(QEvent::Leave);
         QApplication::sendEvent(w, &leave);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Core->UserInput = false;
    c.act(ScreenA);
    EXPECT_EQ(Core->UserInput, c.input);
  }
}

TEST_F(UICoreTest, ShowingAnOpenScreenAgainRefreshesIt) {
  Application().CreateStartForms();
  int created = 0;
  UI->ShowFormOf(ScreenA, false, [&] { ++created; });
  TScreenA* first = ScreenA;
  EXPECT_EQ(ScreenA->windowTitle().toStdString(), "Zentalor");
  EXPECT_EQ(ScreenA->Shows, 1);
  ScreenA->setWindowTitle("other");
  UI->ShowFormOf(ScreenA, false, [&] { ++created; });
  EXPECT_EQ(ScreenA, first);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(ScreenA->Shows, 2);
  EXPECT_EQ(ScreenA->windowTitle().toStdString(), "Zentalor");
  EXPECT_EQ(Application().Forms().size(), 2u);
}

TEST_F(UICoreTest, ModalPopupAndEmbeddedFormsChangeNothing) {
  Application().CreateStartForms();
  UI->ShowFormOf(ScreenA, true);
  UI->RequireForm(PopupScreen, false);
  PopupScreen->Show();
  TScreenB modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.Show();
  TForm embedded(ScreenA);
  embedded.Show();
  EXPECT_TRUE(ScreenA->isVisible());
  EXPECT_EQ(Application().MainForm(), ScreenA);
  EXPECT_TRUE(UI->BackwardStack().empty());
}

TEST_F(UICoreTest, ReleasedFormsAreCutFromTheStackAndFreedLater) {
  Application().CreateStartForms();
  UI->ShowFormOf(ScreenA, true);
  UI->ShowFormOf(ScreenB, false);
  UI->ReleaseFormVar(ScreenA, false);
  EXPECT_EQ(ScreenA, nullptr);
  EXPECT_TRUE(UI->BackwardStack().empty());
  EXPECT_EQ(Application().Forms().size(), 3u);
  UI->ActivateForm(ScreenB, false);
  EXPECT_EQ(Application().Forms().size(), 2u);
  UI->ReleaseFormVar(ScreenB, true);
  EXPECT_EQ(Application().Forms().size(), 1u);
  UI->ActivateForm(nullptr, true);  // nil is accepted
}

TEST_F(UICoreTest, AnExceptionInAClickReachesTheCoreAndTheLoopGoesOn) {
  Application().CreateStartForms();
  UI->ShowFormOf(ScreenA, true);
  auto* button = new QPushButton("Pay", ScreenA);
  button->setGeometry(10, 40, 100, 30);
  button->show();
  int clicks = 0;
  GuardedConnect(button, &QPushButton::clicked, button, [&] {
    ++clicks;
    RaiseError("refused");
  });
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Core->CallCount("HandleException"), 2u);
  EXPECT_EQ(Core->Journal.back(), "HandleException refused");
  // A queued call that raises, inside the running loop.
  bool after = false;
  ForceQueue([] { RaiseError("late"); });
  ForceQueue([&] {
    after = true;
    UI->Terminate();
  });
  UI->Run();
  EXPECT_TRUE(after);
  EXPECT_EQ(Core->CallCount("HandleException"), 3u);
}

TEST_F(UICoreTest, DuringAGlideAPressGoesToTheScrollBoxAndNoClickFires) {
  Application().CreateStartForms();
  UI->ShowFormOf(ScreenA, true);
  auto* box = new TScrollBox(ScreenA);
  box->setGeometry(0, 30, 346, 500);
  auto* content = new QWidget;
  content->setMinimumHeight(3000);
  auto* button = new QPushButton("Row", content);
  button->setGeometry(0, 0, 346, 60);
  box->setWidget(content);
  box->show();
  ScreenA->ControlledScrollBox = box;
  ASSERT_TRUE(WaitForWindowShown(ScreenA));
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

  // The row holds the pointer while the list is flicked.
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(button->isDown());
  StartGlide(*box, Clock);
  ASSERT_TRUE(IsScrollMoving(box));

  QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_FALSE(button->isDown());
  EXPECT_FALSE(IsScrollMoving(box));
  EXPECT_EQ(box->Scroller()->state(), QScroller::Dragging);
  QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_EQ(clicks, 0);
  // Once the glide has stopped, a tap on the row is a click again.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UICoreTest, FormsWithTheirOwnHeaderGetTheBandSettingsOthersKeepItsSpace) {
  Application().CreateStartForms();
  UI->ShowFormOf(HeaderScreen, false);
  EXPECT_EQ(HeaderScreen->Calls,
            (std::vector<std::string>{"SetHeaderOffset 0 30", "SetNetworkColors 4294967295 4278190080"}));
  EXPECT_EQ(HeaderScreen->contentsMargins().top(), 0);
  UI->ShowFormOf(ScreenA, false);
  EXPECT_EQ(ScreenA->contentsMargins().top(), kNetworkBandHeight);
}

TEST_F(UICoreTest, ApplicationAndMainFormEventsRunTheLockSteps) {
  Application().CreateStartForms();
  UI->ShowFormOf(ScreenA, true);
  UI->RequireForm(ScreenB, false);
  Application().ApplicationEventMessage.Send(TApplicationEvent::EnteredBackground);
  Application().ApplicationEventMessage.Send(TApplicationEvent::BecameActive);
  // Only the main form's activation counts.
  Application().FormActivated(ScreenB, true);
  Application().FormActivated(ScreenA, false);
  Application().FormActivated(ScreenA, true);
  EXPECT_EQ(UI->Steps, (std::vector<std::string>{"deactivated", "activated", "notification", "deactivated",
                                                 "activated"}));
}

TEST_F(UICoreTest, TextsWithoutAFamilyAreDrawnInTheApplicationsFont) {
  EXPECT_EQ(QApplication::font().families().value(0).toStdString(), kDefaultFontFamily);
  QLabel plain("Zentalor");
  EXPECT_EQ(QFontInfo(plain.font()).family().toStdString(), "Inter");
  QLabel fixed("Zentalor");
  fixed.setFont(QFont("DejaVu Sans"));
  EXPECT_EQ(QFontInfo(fixed.font()).family().toStdString(), "DejaVu Sans");
}

}  // namespace

namespace {

// While the node cannot execute requests the band says so on the error colour,
// in either language within the band, and its place in the middle is the
// network's name again once it can.
TEST_F(UICoreTest, TheBandTellsWhileTheNodeCannotExecuteRequests) {
  Application().CreateStartForms();
  UI->SetNetwork("mainnet", nlohmann::json());
  UI->ShowFormOf(ScreenA, false);
  ScreenA->resize(346, 614);
  const auto bandColor = [] { return ScreenA->grab().toImage().pixel(3, 3) | 0xFF000000; };
  EXPECT_EQ(bandColor(), 0xFF1167E7u);
  UI->ShowExecutionFault("This node cannot write its chain");
  EXPECT_EQ(UI->ExecutionFault(), "This node cannot write its chain");
  EXPECT_EQ(bandColor(), 0xFFFF0000u);
  QFont font = ScreenA->font();
  SetFontSize(font, kTypeCaption);
  for (int32_t language : {kUILanguageEnglish, kUILanguageRussian}) {
    const QString text = QString::fromStdString(GetUIText(TUIText::NodeCannotExecute, language));
    EXPECT_LT(QFontMetrics(font).horizontalAdvance(text), 346 - 2 * 20) << text.toStdString();
  }
  UI->ShowExecutionFault("");
  EXPECT_EQ(bandColor(), 0xFF1167E7u);
}

}  // namespace
