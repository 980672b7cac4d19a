// The UI core on the real application core (recording services and screens
// behind it): the core is started by the forms-created message, and every
// exception of the message loop ends in the core's own handling.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <memory>

#include "App.Core.h"
#include "AppDoubles.h"
#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Timer.h"
#include "Lib.Types.h"
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "UI.BaseForm.h"
#include "UI.Core.h"
#include "UI.Intf.h"
#include "WindowWait.h"

namespace {

class TPayScreen : public TBaseForm {};
TPayScreen* PayScreen = nullptr;

class UICoreOnAppCoreTest : public testing::Test {
 protected:
  void SetUp() override {
    SetUI(&FUI);
    FCore = std::make_shared<TAppCore>(MakeRecordingFactories(FDoubles));
    SetAppCore(FCore);
    FUICore = std::make_unique<TUICore>();
  }
  void TearDown() override {
    FUICore.reset();
    PayScreen = nullptr;
    SetAppCore(nullptr);
    FCore.reset();
    SetUI(nullptr);
    SetLogFolder("");
  }
  std::vector<std::string> Shown() const { return FLog.Starting("UI.ShowException"); }

  TTempFolder FTemp{"zt_ui_appcore"};
  TScopedEnv FDataHome{"XDG_DATA_HOME", FTemp.Path()};
  TScopedEnv FHome{"HOME", FTemp.File("home")};
  TScopedEnv FConfigHome{"XDG_CONFIG_HOME", FTemp.File("home/.config")};
  TCallLog FLog;
  TRecordingUI FUI{FLog};
  TAppDoubles FDoubles{FLog};
  std::shared_ptr<TAppCore> FCore;
  std::unique_ptr<TUICore> FUICore;
};

TEST_F(UICoreOnAppCoreTest, ExceptionsOfTheLoopEndInTheCoresHandling) {
  // The loop's start forms: the core starts and shows its first screen.
  Application().CreateStartForms();
  EXPECT_FALSE(FLog.Starting("UI.Show").empty());
  FLog.Clear();

  FUICore->ShowFormOf(PayScreen, true);
  ASSERT_NE(PayScreen, nullptr);
  EXPECT_TRUE(PayScreen->isVisible());
  auto* button = new QPushButton("Pay", PayScreen);
  button->setGeometry(10, 40, 100, 30);
  button->show();
  int clicks = 0;
  GuardedConnect(button, &QPushButton::clicked, button, [&] {
    ++clicks;
    Require(false, "amount too large");
  });
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"UI.ShowException amount too large",
                                               "UI.ShowException amount too large"}));

  // A queued call and a timer that raise, inside the running loop; a silent
  // abort shows nothing.
  FLog.Clear();
  ForceQueue([] { RaiseError("late"); });
  ForceQueue([] { throw EAbort("abort"); });
  TTimer timer;
  timer.SetInterval(1);
  timer.OnTimer = [&] {
    timer.SetEnabled(false);
    RaiseError("tick");
  };
  timer.SetEnabled(true);
  WaitForWindowEvent([&] { return Shown().size() >= 2; });
  EXPECT_EQ(Shown(), (std::vector<std::string>{"UI.ShowException late", "UI.ShowException tick"}));
  EXPECT_TRUE(PayScreen->isVisible());
}

}  // namespace
