// Questions inside the screen's window and the program's activity: what an
// answer starts finds the screen still active.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "AppCoreDouble.h"
#include "UI.Clock.h"
#include "UI.Core.h"
#include "UI.MessageForms.h"
#include "UI.PlatformServices.h"
#include "UiStubScreens.h"
#include "UiTestSupport.h"
#include "WindowClick.h"

namespace {

class TPostingCenter final : public INotificationCenter {
 public:
  explicit TPostingCenter(std::vector<std::string>& posts) : Posts(posts) {}
  void Present(const std::string&, const std::string& body) override { Posts.push_back(body); }
  void CancelAll() override {}
  std::vector<std::string>& Posts;
};

class DialogActivation : public testing::Test {
 protected:
  void SetUp() override {
    SetUIClock(&Clock);
    SetAppCore(Core);
    UI = std::make_unique<TUICore>();
    SetUI(UI.get());
    UI->SetNotificationCenter(std::make_unique<TPostingCenter>(Posts));
    RegisterStubScreens(Journal);
    RegisterStubFrames(Journal);
    Application().CreateStartForms();
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UI.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetUI(nullptr);
    ClearScreenRegistry();
    SetAppCore(nullptr);
    SetUIClock(nullptr);
  }

  TManualUIClock Clock;
  std::shared_ptr<TAppCoreDouble> Core = std::make_shared<TAppCoreDouble>();
  std::unique_ptr<TUICore> UI;
  TStubJournal Journal;
  std::vector<std::string> Posts;
};

// A password answered, and the work it starts done at once (a download from
// warm caches): its message is a message on the screen, not a notification.
// The questions are drawn inside the screen's window, so answering one never
// leaves the program inactive for a moment.
TEST_F(DialogActivation, AMessageRightAfterAnAnsweredPasswordIsShownOnTheScreen) {
  UI->ShowMenu();
  TForm* screen = Application().ActiveForm();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  UI->ShowQueryPassword("File", [](const std::string&) {
    QTimer::singleShot(0, [] { ::UI().ShowMessage("Downloaded successfully"); });
  });
  ASSERT_EQ(OpenKitDialogs().size(), 1u);
  TKitDialog* query = OpenKitDialogs().back();
  ASSERT_TRUE(ProcessEventsUntil([&] { return query->isVisible(); }));
  EXPECT_TRUE(UI->AppActive()) << "the screen under the question stays active";
  QTest::keyClicks(query->Frame()->Field(), "secret");
  ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(query->Frame()->OkButton()));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !OpenKitDialogs().empty() || !Posts.empty(); }));
  EXPECT_TRUE(Posts.empty()) << "posted: " << Posts.front();
  ASSERT_EQ(OpenKitDialogs().size(), 1u);
  TKitDialog* box = OpenKitDialogs().back();
  EXPECT_EQ(box->Frame()->MessageLabel()->text(), "Downloaded successfully");
  // Answered, the message leaves the screen active.
  ASSERT_TRUE(ProcessEventsUntil([&] { return box->isVisible(); }));
  ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(box->Frame()->OkButton()));
  EXPECT_TRUE(OpenKitDialogs().empty());
  EXPECT_TRUE(screen->isActiveWindow());
  EXPECT_TRUE(UI->AppActive());
}

}  // namespace
