// The walks' stand-in for the window manager: the screen under a closed
// dialog is active again before anything the dialog's answer started can
// show a message.

#include "DialogActivation.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "AppCoreDouble.h"
#include "UI.Clock.h"
#include "UI.Core.h"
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

QWidget* OpenDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QDialog*>(widget) != nullptr && widget->isVisible()) return widget;
  return nullptr;
}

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
// warm caches): its message is a message box on the screen, not a
// notification. Without the stand-in the program is still inactive then.
TEST_F(DialogActivation, AMessageRightAfterAnAnsweredPasswordIsShownOnTheScreen) {
  TActivateAfterDialogs windowManager([] { return static_cast<QWidget*>(Application().ActiveForm()); });
  UI->ShowMenu();
  TForm* screen = Application().ActiveForm();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  UI->ShowQueryPassword("File", [](const std::string&) {
    QTimer::singleShot(0, [] { ::UI().ShowMessage("Downloaded successfully"); });
  });
  auto* query = qobject_cast<QInputDialog*>(OpenDialog());
  ASSERT_NE(query, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(query));
  ASSERT_FALSE(UI->AppActive()) << "the screen under the question is inactive";
  QTest::keyClicks(query->findChild<QLineEdit*>(), "secret");
  ASSERT_NO_FATAL_FAILURE(ClickThroughWindow(query->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)));
  ASSERT_TRUE(ProcessEventsUntil([&] { return qobject_cast<QMessageBox*>(OpenDialog()) != nullptr || !Posts.empty(); }));
  EXPECT_TRUE(Posts.empty()) << "posted: " << Posts.front();
  auto* box = qobject_cast<QMessageBox*>(OpenDialog());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Downloaded successfully");
  // Closed, the box leaves the screen active.
  box->button(QMessageBox::Ok)->click();
  EXPECT_TRUE(screen->isActiveWindow());
  EXPECT_TRUE(UI->AppActive());
}

}  // namespace
