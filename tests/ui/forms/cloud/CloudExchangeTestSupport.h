/*
 * Lets tests drive the markets list and the orders screen through a real UI core on top of the
 * wallet fixture. The fixture swaps its own core and UI core into the base, then opens a screen,
 * drains the event loop and hands back the typed form. Pairs and offers from the two builders are
 * input for the UI core.
 */
#pragma once
// The bench of the cloud-exchange screens: the wallet bench with the markets
// list and the orders screen registered, a core that keeps the cancels it
// is asked for, and the chart's opening recorded.

#include <QTabBar>
#include <stdexcept>
#include <string>
#include <vector>

#include "Form.DEXExchanges.h"
#include "Form.DEXOrders.h"
#include "WalletTestSupport.h"

class TCloudCore : public TWalletCore {
 public:
  std::vector<std::vector<int64_t>> Kills;
  void CloudKillOffers(const std::vector<int64_t>& offers) override {
    TWalletCore::CloudKillOffers(offers);
    // Kept before the refusal is thrown, so a refused cancel still shows up in Kills.
    Kills.push_back(offers);
    if (!KillRefusal.empty()) throw std::runtime_error(KillRefusal);
  }
  // When set, CloudKillOffers refuses with this message.
  std::string KillRefusal;
};

class TCloudUICore : public TWalletUICore {
 public:
  void ShowDEXMarketsShedule() override { Calls.push_back("ShowDEXMarketsShedule"); }
  void SelectCloudPair(const std::string& symbol1, const std::string& symbol2) override {
    Calls.push_back("SelectCloudPair " + symbol1 + " " + symbol2);
  }
};

inline TPair MakePair(const std::string& symbol1, const std::string& symbol2, long double ratio,
                      long double volume, long double percent) {
  TPair pair;
  pair.Symbol1 = symbol1;
  pair.Symbol2 = symbol2;
  pair.Ratio = ratio;
  pair.Volume = volume;
  pair.Percent = percent;
  return pair;
}

inline TOffer MakeOffer(int32_t id, int32_t direction, TDateTime startDate, long double start = 10,
                        long double current = 10) {
  TOffer offer;
  offer.Status = 1;
  offer.ID = id;
  offer.Direction = direction;
  offer.Symbol1 = "JXT";
  offer.Symbol2 = "BTC";
  offer.Ratio = 0.5L;
  offer.StrtAmount = start;
  offer.CrrntAmount = current;
  offer.StartDate = offer.LastDate = startDate;
  return offer;
}

class CloudScreensTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which passes Core to SetAppCore. From here Core and Cloud
    // are one object, and Cloud gives access to Kills and KillRefusal.
    Core = Cloud;
    WalletScreensTest::SetUp();
    RegisterDEXExchangesScreen();
    RegisterDEXOrdersScreen();
  }
  std::unique_ptr<TWalletUICore> MakeUI() override { return std::make_unique<TCloudUICore>(); }
  TDEXExchangesForm* ShowMarkets() {
    // The qualified call runs TUICore's own navigation even if a recording subclass overrides it.
    UI->TUICore::ShowDEXExchanges();
    QCoreApplication::processEvents();
    return dynamic_cast<TDEXExchangesForm*>(UI->ScreenForm(TScreenSlot::DEXExchanges));
  }
  TDEXOrdersForm* ShowOrders() {
    UI->TUICore::ShowDEXOrders();
    QCoreApplication::processEvents();
    return dynamic_cast<TDEXOrdersForm*>(UI->ScreenForm(TScreenSlot::DEXOrders));
  }
  static void OpenTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    // tabRect is in the bar's own coordinates, so the bar is the widget clicked.
    ClickThroughWindow(bar, bar->tabRect(index).center());
  }

  std::shared_ptr<TCloudCore> Cloud = std::make_shared<TCloudCore>();
};
