// An offer placed through the program's own screens: the real core on the
// one-machine network in this process (127.0.29.6) and a scripted stand-in of
// the cloud exchange on loopback, which greets, logs the user in and answers
// every request line. From the first start: the welcome pages, the network
// "local", an account and its log-in; the placement screen for JXT/BTC, opened
// as the pair chart's Buy button opens it, takes a price and an amount typed
// and one tap of its button. The picture of the placement screen is kept.
#include <nlohmann/json.hpp>

#include <fstream>

#include "CloudLineServer.h"
#include "Form.DEXMarkets.h"
#include "ScreensWalk.h"

namespace {

class DEXPlacementWalk : public TScreensWalkTest {
 protected:
  DEXPlacementWalk() : TScreensWalkTest(6, "dex-placement") {}
  void SetUp() override {
    TScreensWalkTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The network names the exchange's stand-in; read when the core starts.
    const std::string config = NetworksFolder() + "/local/config";
    std::ifstream in(config, std::ios::binary);
    nlohmann::json json = nlohmann::json::parse(in);
    in.close();
    json["cloud"] = {{"host", "127.0.0.1"}, {"port", Server.Port()}};
    std::ofstream(config, std::ios::binary | std::ios::trunc) << json.dump();
  }
  // Answers the request lines that arrived since the last look, as the
  // exchange does; a new connection is greeted first.
  void Serve() {
    if (Server.Accepted != FConnection) {
      FConnection = Server.Accepted;
      FServed = 0;
      Server.Send("c2 C1\r\n");
    }
    const std::vector<std::string> lines = Server.Lines();
    for (; FServed < lines.size(); ++FServed) {
      const std::string& line = lines[FServed];
      const std::string word = line.substr(0, line.find(' '));
      Requests.push_back(word);
      if (word == "CheckPW") Reply("_StartClient x TOK9 1 " + std::to_string(Core().GetAccountID()));
      if (word == "GetCrRatio") Reply("_GetCrRatio x 40000 100 2000 0.1");
      // The balance of the coin the line ends with.
      if (word == "GetWaletFullInfo") Reply("GetWaletFullInfo x y addrB=2,5 " + line.substr(line.rfind(' ') + 1));
      if (word == "GetOfferAccount") Reply("_GetOfferAccount x 1");
      if (word == "CreateOffer") Reply("_CreateOffer x y 71");
    }
  }
  void Reply(const std::string& line) { Server.Send(line + "\r\n"); }
  bool ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return RunUntil(
        [&] {
          Serve();
          return done();
        },
        timeout);
  }
  size_t Count(const std::string& word) const { return std::ranges::count(Requests, word); }

  TLineServer Server;
  std::vector<std::string> Requests;

 private:
  int FConnection = 0;
  size_t FServed = 0;
};

TEST_F(DEXPlacementWalk, BuyingTenJXTAtHalfABitcoinSendsOneOffer) {
  ASSERT_FALSE(FCode.empty());
  ASSERT_NO_FATAL_FAILURE(WelcomeAndNetwork());
  ASSERT_NO_FATAL_FAILURE(Click(Active<TStartForm>()->Rectangle2));
  ASSERT_NO_FATAL_FAILURE(Register("carol@example.com"));
  TNewMainMenuForm* menu = LogIn("carol@example.com");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(menu, nullptr);

  // The pair chart's Buy button: the pair chosen, then the placement shown.
  FUI->SelectCloudPair("JXT", "BTC");
  FUI->ShowDEXMarkets(1);
  auto* placement = Active<TDEXMarketsForm>();
  ASSERT_NE(placement, nullptr) << Asked();
  SettleAnimations();
  EXPECT_EQ(placement->lblSell->text().toStdString(), "Buy JXT");
  // The BTC balance comes from the exchange, through its log-in.
  ASSERT_TRUE(ServeUntil([&] { return placement->lblBalanceNumberB->text() == "2.5"; }, 30s))
      << testing::PrintToString(Requests) << "; " << Asked();

  ASSERT_NO_FATAL_FAILURE(Type(placement->edtPrice, "0.5"));
  ASSERT_NO_FATAL_FAILURE(Type(placement->edtAmount, "10"));
  EXPECT_EQ(placement->edtTotal->text().toStdString(), Core().FormatAmount("BTC", 5, false));
  KeepPicture(placement, "placement");
  ASSERT_NO_FATAL_FAILURE(Click(placement->rctnglBackSell));
  ASSERT_TRUE(ServeUntil([&] { return Count("CreateOffer") > 0; }, 30s))
      << testing::PrintToString(Requests) << "; " << Asked();
  // The answer handled and the loop left to run: still one offer, the screen left.
  ServeUntil([] { return false; }, 1s);
  EXPECT_EQ(Count("CreateOffer"), 1u) << testing::PrintToString(Requests);
  EXPECT_NE(Active<TDEXMarketsForm>(), placement) << Asked();
  EXPECT_TRUE(placement->lblBalanceNumberB->text().isEmpty());
}

}  // namespace
