#pragma once
// A walk through the node's own exchange: the real core on the one-machine
// network in this process and a scripted DEX server on the walk's address.
// The server logs the user in (answering the DEX account while LogIns holds)
// and hands every other request line to the walk's Answer; the walk's script
// runs on the UI loop, between the events it answers.
#include <QTimer>
#include <algorithm>

#include "DEX.Client.h"
#include "DEX.Server.Types.h"
#include "DexScriptedServer.h"
#include "Form.DEX.Market.h"
#include "Form.Products.h"
#include "ScreensWalk.h"
#include "UI.Helpers.h"

// A dropped link is tried again this soon, so the walks do not wait out the
// program's 30 s.
inline constexpr uint32_t kDexWalkReconnectMs = 200;

class TDEXWalkTest : public TScreensWalkTest {
 protected:
  TDEXWalkTest(int host, std::string walk)
      : TScreensWalkTest(host, std::move(walk)), Server(Loopback(29, host)) {}
  TAppServiceFactories Factories() override {
    TAppServiceFactories factories = TScreensWalkTest::Factories();
    factories.DEXClient = [this](TDEXClientAppReports reports) {
      // The one-machine network's DEX server is the walk's.
      const TDexClientSettings settings{{{"local", Server.Address()}}, Server.Port(), kDexWalkReconnectMs};
      return std::make_unique<TDEXClient>(std::move(reports), ScreensDEXReports, settings);
    };
    return factories;
  }
  void SetUp() override {
    TScreensWalkTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Serve(); });
    FTimer.start(10);
  }
  void TearDown() override {
    FTimer.stop();
    TScreensWalkTest::TearDown();
  }

  // The walk's answer to a request line other than the log-in.
  virtual void Answer(const TDEXRequest& request) = 0;
  // One message of the server.
  static std::string Message(const std::string& method, const std::string& data) {
    return DexToJSON(TDEXResponse{method, "", data}) + "\r";
  }
  // The requests of `method` so far.
  std::vector<TDEXRequest> Sent(const std::string& method) const {
    std::vector<TDEXRequest> sent;
    std::ranges::copy_if(Requests, std::back_inserter(sent),
                         [&](const TDEXRequest& r) { return r.Method == method; });
    return sent;
  }
  // The products row "Decentralized Exchange" from the bottom bar of `menu`:
  // the market list, once the DEX has logged the user in and it shows `pairs`
  // (as the rows' texts, top to bottom).
  TDEXMarketForm* OpenMarketList(TNewMainMenuForm* menu, const std::vector<std::string>& pairs) {
    Click(menu->NavigationFrame->TabLayouts[3]);
    auto* products = Active<TProducts>();
    EXPECT_NE(products, nullptr) << Asked();
    if (products == nullptr || HasFatalFailure()) return nullptr;
    SettleAnimations();
    EXPECT_EQ(products->DexItem->lblTitleAsset->text(), UIText(TUIText::DecentralizedExchange));
    Click(products->DexItem);
    auto* market = Active<TDEXMarketForm>();
    EXPECT_NE(market, nullptr) << Asked();
    if (market == nullptr || HasFatalFailure()) return nullptr;
    EXPECT_TRUE(RunUntil([&] { return Shown(market) == pairs; }, 30s))
        << testing::PrintToString(Shown(market)) << "; " << Server.Lines().size() << " lines; " << Asked();
    EXPECT_TRUE(Core().IsDEXReady());
    SettleAnimations();
    return HasFailure() ? nullptr : market;
  }
  // The pairs the market list shows, top to bottom.
  static std::vector<std::string> Shown(const TDEXMarketForm* market) {
    std::vector<std::string> pairs;
    for (const TDEXMarketItem* row : market->Rows()) pairs.push_back(row->toolTip().toStdString());
    return pairs;
  }

  TDexScriptedServer Server;
  std::vector<TDEXRequest> Requests;
  bool LogIns = true;
  // What the log-in answers: the DEX's account, which orders are paid to.
  std::string DexAccount = "55";

 private:
  // Answers the lines of the current connection that arrived since the last
  // look; a log-in waits while LogIns is false.
  void Serve() {
    if (Server.Accepted() != FConnection) {
      FConnection = Server.Accepted();
      FServed = 0;
    }
    const std::vector<std::string> lines = Server.Lines();
    for (; FServed < lines.size(); ++FServed) {
      const TDEXRequest request = DexFromJSON<TDEXRequest>(lines[FServed]);
      if (request.Method == "u.l" && !LogIns) return;
      Requests.push_back(request);
      if (request.Method == "u.l") {
        Server.Send(Message("u.l", DexAccount));
      } else {
        Answer(request);
      }
    }
  }

  QTimer FTimer;
  int FConnection = 0;
  size_t FServed = 0;
};
