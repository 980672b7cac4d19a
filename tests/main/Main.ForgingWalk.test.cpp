// Forging through the program's own screens: the real core on the one-machine
// network in this process (127.0.29.25) and the cloud exchange's scripted line
// server on 127.0.0.1, which answers each request line by its first word.
// From the first start: the welcome pages, the network "local", one account
// (the network's administrator, who puts the wrapped token ZBTC on the chain);
// then the bottom bar's Swap opens the drawer, 0.5 BTC is typed and Swap is
// tapped twice: exactly one forging line reaches the service, and its answer
// shows the result. The drawer's picture is kept in the build folder.
#include <QDate>
#include <algorithm>
#include <optional>

#include "CloudScript.h"
#include "Frame.Forging.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "ScreensWalk.h"

namespace {

class ForgingWalk : public TScreensWalkTest {
 protected:
  ForgingWalk() : TScreensWalkTest(25, "forging") {}
  void SetUp() override {
    TScreensWalkTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FCloud = std::make_unique<TScriptedCloud>("C1", [this](const std::string& line) { return Answer(line); });
    // The network's cloud service is the scripted one (read when the network opens).
    SetLocalService("cloud", {{"host", "127.0.0.1"}, {"port", FCloud->Port()}});
  }
  void TearDown() override {
    // The service goes while the UI loop it reports on still exists.
    SetAppCore(nullptr);
    FCloud.reset();
    TScreensWalkTest::TearDown();
  }

  std::optional<std::string> Answer(const std::string& line) {
    const std::string word = TScriptedCloud::Word(line);
    if (word == "CheckPW") return "_StartClient x TOK9 1 " + std::to_string(Core().GetAccountID());
    if (word == "GetCrRatio") return "_GetCrRatio x 40000 100 2000 0.1";
    if (word == "GetCommission") return "ResponseCommission x 0.001 0.01 0.002";
    // 1.5 BTC at one address, on the port the request names.
    if (word == "GetWaletFullInfo")
      return "GetWaletFullInfo x y addr1=1,5 " + line.substr(line.rfind(' ') + 1);
    // Forging is answered by the case itself, once it has seen the request.
    return std::nullopt;
  }

  std::unique_ptr<TScriptedCloud> FCloud;
};

TEST_F(ForgingWalk, HalfABitcoinIsForgedIntoZBTCOnceFromTheBottomBar) {
  TNewMainMenuForm* menu = FirstStart({"alice@example.com"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);

  // The operator's part: the wrapped token on the chain, in a block.
  const auto today = static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
  Core().DoCrowdsale("Zentalor BTC", "Zentalor BTC", "ZBTC", 8, 0, 0, today, today, 1, 1, 0);
  ASSERT_TRUE(RunUntil(
      [&] {
        const std::vector<std::string> tokens = Core().GetWrappedCoinSymbols();
        return std::find(tokens.begin(), tokens.end(), "ZBTC") != tokens.end();
      },
      90s))
      << Asked();
  ASSERT_NO_FATAL_FAILURE(LeaveTokenCongratulation());
  menu = Active<TNewMainMenuForm>();

  // The bottom bar's Swap: the drawer over the main menu, its rate, fee and balance from the cloud.
  SettleAnimations();
  ASSERT_NO_FATAL_FAILURE(Click(menu->NavigationFrame->TabLayouts[2]));
  auto* frame = dynamic_cast<TForgingFrame*>(FUI->Frame<IForgingFrame>());
  ASSERT_NE(frame, nullptr) << Asked();
  ASSERT_TRUE(frame->DrawerShown());
  TForging* drawer = frame->Forging;
  ASSERT_TRUE(RunUntil(
      [&] {
        return drawer->cbbFrom->currentText() == "ZBTC" && drawer->Converter.Commission > 0 &&
               !drawer->lblCurrentBalanceR->text().isEmpty();
      },
      30s))
      << Asked();
  EXPECT_EQ(drawer->cbbTo->currentText(), "BTC");
  EXPECT_EQ(ParseFloatDef(drawer->lblCurrentBalanceR->text().toStdString(), 0), 1.5L);
  SettleAnimations();

  // The field shows 0: selected whole and typed over.
  ASSERT_NO_FATAL_FAILURE(Click(drawer->edtTo));
  QTest::keyClick(drawer->edtTo, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(drawer->edtTo, "0.5");
  ASSERT_EQ(drawer->edtTo->text(), "0.5");
  EXPECT_EQ(ParseFloatDef(drawer->edtAmountToGet->text().toStdString(), 0), 0.5L);
  ASSERT_TRUE(drawer->rctnglBackExchange->isEnabled());
  ASSERT_NO_FATAL_FAILURE(Click(drawer->rctnglBackExchange));
  ASSERT_TRUE(RunUntil([&] { return FCloud->Count("UForging") == 1; }, 30s)) << Asked();
  // A second tap while the service works sends nothing.
  ASSERT_NO_FATAL_FAILURE(Click(drawer->rctnglBackExchange));
  RunUntil([] { return false; }, 500ms);
  EXPECT_EQ(FCloud->Count("UForging"), 1);
  const std::vector<std::string>& lines = FCloud->Requests();
  const auto forging = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.rfind("UForging ", 0) == 0; });
  ASSERT_NE(forging, lines.end());
  EXPECT_NE(forging->find(" ZBTC BTC "), std::string::npos) << *forging;

  // The service's answer: the result message; the drawer takes taps again.
  FCloud->Reply("_UForging x y 1 tx1");
  ASSERT_TRUE(RunUntil([&] { return OpenMessage() != nullptr; }, 30s)) << Asked();
  EXPECT_EQ(DialogText(OpenMessage()), GetUIText(TUIText::SuccessfulForging));
  EXPECT_FALSE(drawer->Waiting());
  EXPECT_EQ(FCloud->Count("UForging"), 1);
  KeepPicture(menu, "drawer");
}

}  // namespace
