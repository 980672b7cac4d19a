// The native-coin import through the program's own screens, as a new user
// walks it: the real core on the one-machine network in this process
// (127.0.29.5) and a stand-in of the web account (HTTPS on 127.0.0.1 with an
// authority of the test) that holds every answer until the walk has seen the
// asking button spin, and asks for a second factor. From the first start to the main menu, then the import
// tile, the log-in, the code, the balances (their picture kept), the rules,
// the import and "Continue" back to the main menu.
#include <condition_variable>
#include <mutex>

#include "Form.ImportQVX.h"
#include "Form.ImportQVX2.h"
#include "Form.ImportQVX2fa.h"
#include "Form.ImportQVX3.h"
#include "Form.ImportQVX4.h"
#include "Form.ImportQVX5.h"
#include "HttpsTestServer.h"
#include "ScreensWalk.h"
#include "TempFolder.h"

namespace {

constexpr char kCode[] = "123456";

// Where the stand-in's answers wait while the walk looks at the screen that
// asked: closed, an answer waits until it opens (at most a minute, against a
// hang).
class TAnswerGate {
 public:
  void Open(bool open) {
    {
      std::lock_guard lock(FMutex);
      FOpen = open;
    }
    FChanged.notify_all();
  }
  void Pass() {
    std::unique_lock lock(FMutex);
    FChanged.wait_for(lock, 60s, [this] { return FOpen; });
  }

 private:
  std::mutex FMutex;
  std::condition_variable FChanged;
  bool FOpen = false;
};

class ImportQVXWalk : public TScreensWalkTest {
 protected:
  ImportQVXWalk() : TScreensWalkTest(5, "import-qvx"), FWebAccount(FCAFile) {
    using TRequest = THttpsTestServer::TRequest;
    using TAnswer = THttpsTestServer::TAnswer;
    const auto later = [this](std::function<TAnswer(const TRequest&)> answer) {
      return [this, answer = std::move(answer)](const TRequest& request) {
        FGate.Pass();
        return answer(request);
      };
    };
    FWebAccount.SetHandler("/login", later([](const TRequest& request) {
                             return request.Body.find(std::string("code=") + kCode) != std::string::npos
                                        ? TAnswer{200, "OK", R"({"success":true,"token":"t0k"})"}
                                        : TAnswer{200, "OK", R"({"success":false,"error":"is_2fa"})"};
                           }));
    FWebAccount.SetHandler(
        "/balance", later([](const TRequest&) {
          return TAnswer{200, "OK", R"({"balance_personal":12.5,"balance_partner":7.5,"balance_total":20})"};
        }));
    FWebAccount.SetHandler("/import", later([](const TRequest&) {
                             return TAnswer{200, "OK", R"({"success":true})"};
                           }));
  }
  // Nothing waits for the walk once it ended, the core's shutdown least.
  void TearDown() override {
    FGate.Open(true);
    TScreensWalkTest::TearDown();
  }
  TAppServiceFactories Factories() override {
    // The local network's configuration names the stand-in's addresses.
    const std::string site = FWebAccount.BaseURL();
    SetLocalService("import", {{"authpath", site + "/login"},
                               {"balancepath", site + "/balance"},
                               {"importpath", site + "/import"}});
    TProgramSettings settings;
    settings.Import.CAFile = FCAFile;
    return ProgramFactories(settings, {});
  }
  // The button that asked spins while the stand-in holds its answers; once
  // they go, waits for the screen the core opens after them.
  template <class T>
  T* AnswerShows(TWaitButton* asked) {
    EXPECT_TRUE(asked->Waiting()) << "the button does not wait: " << Asked();
    FGate.Open(true);
    EXPECT_TRUE(RunUntil([&] { return Active<T>() != nullptr; }, 30s)) << Asked();
    FGate.Open(false);
    SettleAnimations();
    return Active<T>();
  }

  TTempFolder FFolder{"import_walk"};
  std::string FCAFile = FFolder.Path() + "/ca.pem";
  TAnswerGate FGate;
  THttpsTestServer FWebAccount;
};

TEST_F(ImportQVXWalk, FromTheImportTileThroughTheSecondFactorBackToTheMainMenu) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);

  // The row of tiles swiped, a tile at a time, until the import tile is
  // whole in view; no swipe opens a tile on its way.
  SettleAnimations();
  TSliderFrame* tiles = menu->dAppsSlider;
  QWidget* tile = menu->FourthLayout;
  for (int swipe = 0; swipe < std::ssize(tiles->Pages()); ++swipe) {
    const QRect place(tile->mapTo(tiles, QPoint(0, 0)), tile->size());
    if (tiles->rect().contains(place)) break;
    ASSERT_NO_FATAL_FAILURE(DragThroughWindow(tiles, -tile->width()));
    ASSERT_EQ(Active<TNewMainMenuForm>(), menu) << "a swipe opened a tile: " << Asked();
  }
  ASSERT_TRUE(tiles->rect().contains(QRect(tile->mapTo(tiles, QPoint(0, 0)), tile->size())))
      << "the import tile never came whole into view";
  ASSERT_NO_FATAL_FAILURE(Click(tile));
  auto* intro = Active<TImportQVXForm>();
  ASSERT_NE(intro, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(intro->CreateAccRectangle));
  auto* logIn = Active<TImportQVX2Form>();
  ASSERT_NE(logIn, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Type(logIn->AccNameEdit, "alice@example.com"));
  ASSERT_NO_FATAL_FAILURE(Type(logIn->PasswordEdit, "web secret"));
  ASSERT_NO_FATAL_FAILURE(Click(logIn->CreateAccRectangle));
  auto* code = AnswerShows<TImportQVX2faForm>(logIn->CreateAccRectangle);
  ASSERT_NE(code, nullptr);

  ASSERT_NO_FATAL_FAILURE(Type(code->TwoFactorCodeEdit, kCode));
  ASSERT_NO_FATAL_FAILURE(Click(code->CreateAccRectangle));
  auto* balances = AnswerShows<TImportQVX3Form>(code->CreateAccRectangle);
  ASSERT_NE(balances, nullptr);
  EXPECT_EQ(balances->Label4->text().toStdString(), Core().FormatAmount("QVX", 12.5L, true));
  EXPECT_EQ(balances->Label9->text().toStdString(), Core().FormatAmount("QVX", 7.5L, true));
  EXPECT_EQ(balances->Label7->text().toStdString(), Core().FormatAmount("QVX", 20, true));
  KeepPicture(balances, "balances");

  ASSERT_NO_FATAL_FAILURE(Click(balances->CreateAccRectangle));
  auto* rules = Active<TImportQVX4Form>();
  ASSERT_NE(rules, nullptr) << Asked();
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Tick(rules->IAgreeBox1));
  ASSERT_NO_FATAL_FAILURE(Tick(rules->IAgreeBox2));
  ASSERT_NO_FATAL_FAILURE(Click(rules->StartWorkRectangle));
  auto* done = AnswerShows<TImportQVX5Form>(rules->StartWorkRectangle);
  ASSERT_NE(done, nullptr);

  ASSERT_NO_FATAL_FAILURE(Click(done->CreateAccRectangle));
  EXPECT_NE(Active<TNewMainMenuForm>(), nullptr) << Asked();
  // The web account saw one request of each kind but the log-in, asked twice.
  int logIns = 0, imports = 0;
  for (const auto& request : FWebAccount.Seen()) {
    logIns += request.Path == "/login";
    imports += request.Path == "/import";
  }
  EXPECT_EQ(logIns, 2);
  EXPECT_EQ(imports, 1);
  EXPECT_FALSE(FUI->WasAsked("ShowUnderConstruction"));
}

}  // namespace
