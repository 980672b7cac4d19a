#include "Form.Wallets.h"

#include <QAccessible>
#include <functional>
#include <limits>
#include <random>

#include "Lib.UIText.h"
#include "WalletTestSupport.h"

namespace {

class WalletsFormTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    WalletScreensTest::SetUp();
    Form = ShowWallets("local");
    ASSERT_NE(Form, nullptr);
    Form->resize(346, 2000);
    QCoreApplication::processEvents();
  }
  // The attached cards from the top: the ticker, "*" after a cloud coin's.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (QObject* child : Form->Content->children()) {
      if (auto* card = dynamic_cast<TWalletFrame*>(child))
        shown.push_back(card->FSymbol + (card->FIsCloud ? "*" : ""));
    }
    return shown;
  }
  TWalletFrame* Card(const std::string& symbol, bool cloud) const { return Form->FindWallet(symbol, cloud); }
  // A tap on the card through the list, as a finger gives it.
  void TapCard(TWalletFrame* card) {
    Form->Content->DoRealign();
    QWidget* viewport = Form->VertScrollBox->viewport();
    const QPoint point = card->mapTo(viewport, card->rect().center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, point);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
  }
  void SwitchEditMode(TToolButton* button) {
    Tap(button);
    Advance(0.3);
  }
  // Tokens QVX (5 × $2), ZBTC (20 × $0.5), JXT (no rate), USDT; the cloud
  // coin ETH at 1 × $10.
  void FillBalances() {
    Core->Rates = {{{"QVX", "USD"}, 2}, {{"ZBTC", "USD"}, 0.5}, {{"ETH", "USD"}, 10}};
    UI->SetWalletBalance("QVX", "addr", "5", 5);
    UI->SetWalletBalance("ZBTC", "addr", "20", 20);
    UI->SetWalletBalance("JXT", "addr", "7", 7);
    UI->SetWalletBalance("USDT", "addr", "0", 0);
    UI->SetCloudBalance("ETH", "", 1);
  }

  TWalletsForm* Form = nullptr;
};

TEST_F(WalletsFormTest, TheFirstShowOnANetworkMakesTheSixCloudCardsAndAsksOnce) {
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"TON*", "USDT*", "TRX*", "TRON_USDT*", "LTC*", "ETH*", "BTC*"}));
  for (const char* symbol : TWalletsForm::kCloudSymbols) EXPECT_EQ(Card(symbol, true)->FAmount, 0);
  EXPECT_EQ(Core->CallCount("CloudRequestBalances"), 1u);
  EXPECT_EQ(Core->CallCount("UpdateWallets"), 1u);
  ShowWallets("local");
  EXPECT_EQ(Core->CallCount("CloudRequestBalances"), 1u);
  EXPECT_EQ(Core->CallCount("UpdateWallets"), 1u);
  // Another network asks again; the cards stay.
  ShowWallets("testnet");
  EXPECT_EQ(Core->CallCount("CloudRequestBalances"), 2u);
  EXPECT_EQ(Core->CallCount("UpdateWallets"), 2u);
  EXPECT_EQ(Form->FWallets.size(), 7u);
}

// The screen stays over an account change: the next account sees neither the
// wallets nor the line of the one before; the cloud coins' cards stay.
TEST_F(WalletsFormTest, AnotherAccountSeesNoWalletOrLineOfTheOneBefore) {
  UI->SetAccount("first");
  UI->ShowAccount("first 0x1", true);
  FillBalances();
  EXPECT_EQ(Form->IDLabel->text(), "(first 0x1)");
  ASSERT_NE(Card("QVX", false), nullptr);
  UI->SetAccount("second");
  EXPECT_EQ(Card("QVX", false), nullptr);
  EXPECT_EQ(Card("ETH", true)->FAmount, 1);
  EXPECT_FALSE(Form->IDLabel->isVisibleTo(Form));
  UI->ShowAccount("second 0x2", true);
  EXPECT_EQ(Form->IDLabel->text(), "(second 0x2)");
}

TEST_F(WalletsFormTest, CardsSortByDollarsThenTickerThenKindAndBalanceReversesAllButTheTelegramCard) {
  FillBalances();
  UI->SetWalletBalance("QVX", "addr", "5", 5);  // updated in place
  EXPECT_EQ(Form->FWallets.size(), 11u);
  ASSERT_NE(Card("USDT", false), Card("USDT", true));
  EXPECT_EQ(Card("ETH", true)->FAmountUSD, 10);
  struct TCase {
    bool Tap;
    std::vector<std::string> Order;
  };
  const TCase cases[] = {
      {false, {"TON*", "ZBTC", "QVX", "ETH*", "USDT*", "USDT", "TRX*", "TRON_USDT*", "LTC*", "JXT", "BTC*"}},
      {true, {"TON*", "BTC*", "JXT", "LTC*", "TRON_USDT*", "TRX*", "USDT", "USDT*", "ETH*", "QVX", "ZBTC"}},
      {true, {"TON*", "ZBTC", "QVX", "ETH*", "USDT*", "USDT", "TRX*", "TRON_USDT*", "LTC*", "JXT", "BTC*"}},
  };
  for (const TCase& c : cases) {
    if (c.Tap) Tap(Form->RectBalance);
    EXPECT_EQ(Shown(), c.Order);
  }
  EXPECT_FALSE(Form->cbSortBalance->isChecked());
}

// Each option is announced as the check box it shows, named by its caption
// and checked as the box is; a tap, Space and Return each toggle it.
TEST_F(WalletsFormTest, EachOptionIsACheckBoxThatATapSpaceAndReturnToggle) {
  const struct {
    QWidget* Option;
    QCheckBox* Box;
    QLabel* Caption;
  } options[] = {
      {Form->RectBalance, Form->cbSortBalance, Form->txtBalance},
      {Form->RectShowFavor, Form->cbShowFavorites, Form->txtShowFavor},
  };
  const std::function<void(QWidget*)> ways[] = {
      [](QWidget* option) { Tap(option); },
      [](QWidget* option) { QTest::keyClick(option, Qt::Key_Space); },
      [](QWidget* option) { QTest::keyClick(option, Qt::Key_Return); },
  };
  for (const auto& o : options) {
    SCOPED_TRACE(o.Caption->text().toStdString());
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(o.Option);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::CheckBox);
    EXPECT_EQ(access->text(QAccessible::Name), o.Caption->text());
    for (size_t way = 0; way < std::size(ways); ++way) {
      SCOPED_TRACE(way);
      const bool was = o.Box->isChecked();
      ways[way](o.Option);
      EXPECT_NE(o.Box->isChecked(), was);
      EXPECT_EQ(access->state().checked, o.Box->isChecked());
    }
  }
}

TEST_F(WalletsFormTest, TheCardOrderIsAStrictWeakOrderingOverRandomCards) {
  // Values that differ by less than any tolerance, the same value in other
  // spellings, and one that is no number.
  const long double values[] = {0, 1, 1 + 1e-16L, 1 + 2e-16L, 1e-17L, -0.0L, 2, std::nanl("")};
  const char* tickers[] = {"QVX", "qvx", "BTC", "ZBTC"};
  std::mt19937 random(48);
  std::vector<std::unique_ptr<TWalletFrame>> cards;
  for (int i = 0; i < 40; ++i) {
    auto card = std::make_unique<TWalletFrame>();
    card->FAmountUSD = values[random() % std::size(values)];
    card->FSymbol = tickers[random() % std::size(tickers)];
    card->FIsCloud = random() % 2 == 0;
    cards.push_back(std::move(card));
  }
  for (bool ascending : {false, true}) {
    const auto less = [&](size_t a, size_t b) { return WalletBefore(*cards[a], *cards[b], ascending); };
    const auto equivalent = [&](size_t a, size_t b) { return !less(a, b) && !less(b, a); };
    for (size_t a = 0; a < cards.size(); ++a) {
      ASSERT_FALSE(less(a, a));
      for (size_t b = 0; b < cards.size(); ++b) {
        ASSERT_FALSE(less(a, b) && less(b, a));
        for (size_t c = 0; c < cards.size(); ++c) {
          if (less(a, b) && less(b, c)) {
            ASSERT_TRUE(less(a, c)) << a << ' ' << b << ' ' << c;
          }
          if (equivalent(a, b) && equivalent(b, c)) {
            ASSERT_TRUE(equivalent(a, c)) << a << ' ' << b << ' ' << c;
          }
        }
      }
    }
  }
}

TEST_F(WalletsFormTest, HiddenTickersMatchInAnyCaseAndLeaveTheTotalsWhileFavouritesAreShown) {
  FillBalances();
  Core->Rates[{"USD", "BTC"}] = 0.5;
  EXPECT_EQ(Form->BalanceValueDollarsLabel->text(), "$ 30.00");
  struct TCase {
    const char* Hidden;
    bool ShowFavorites;
    std::vector<std::string> Order;
    const char* Dollars;
    const char* Bitcoin;
  };
  const TCase cases[] = {
      {"ltc,Btc,qvx",
       true,
       {"TON*", "ZBTC", "ETH*", "USDT*", "USDT", "TRX*", "TRON_USDT*", "JXT"},
       "$ 20.00",
       "10 BTC"},
      {"ltc,Btc,qvx",
       false,
       {"TON*", "ZBTC", "QVX", "ETH*", "USDT*", "USDT", "TRX*", "TRON_USDT*", "LTC*", "JXT", "BTC*"},
       "$ 30.00",
       "15 BTC"},
      {"",
       true,
       {"TON*", "ZBTC", "QVX", "ETH*", "USDT*", "USDT", "TRX*", "TRON_USDT*", "LTC*", "JXT", "BTC*"},
       "$ 30.00",
       "15 BTC"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Hidden);
    if (Form->cbShowFavorites->isChecked() != c.ShowFavorites) Tap(Form->RectShowFavor);
    UI->DoChangeHiddenWallets(c.Hidden);
    EXPECT_EQ(Shown(), c.Order);
    EXPECT_EQ(Form->BalanceValueDollarsLabel->text().toStdString(), c.Dollars);
    EXPECT_EQ(Form->BalanceValueLabel->text().toStdString(), c.Bitcoin);
  }
}

// Made before any network's cards, the screen shows the total of none.
TEST_F(WalletsFormTest, ANewScreenShowsAZeroTotalUnderItsCaption) {
  Core->Rates[{"USD", "BTC"}] = 0.5;
  TWalletsForm fresh;
  EXPECT_EQ(fresh.BalanceValueLabel->text(), "0 BTC");
  EXPECT_FALSE(fresh.BalanceValueLabel->isHidden());
  EXPECT_EQ(fresh.BalanceValueDollarsLabel->text().toStdString(), FormatDollars(0));
}

// No bitcoin figure is made up: without a rate (or with a broken one) the
// bitcoin line is left out, and it comes back with the rate.
TEST_F(WalletsFormTest, WithoutAUsdToBitcoinRateTheBitcoinLineIsLeftOut) {
  FillBalances();
  EXPECT_EQ(Form->BalanceValueDollarsLabel->text(), "$ 30.00");
  EXPECT_TRUE(Form->BalanceValueLabel->isHidden());
  Core->Rates[{"USD", "BTC"}] = std::numeric_limits<long double>::quiet_NaN();
  UI->SetWalletBalance("QVX", "addr", "2.5", 2.5);
  EXPECT_TRUE(Form->BalanceValueLabel->isHidden());
  Core->Rates[{"USD", "BTC"}] = 0.5;
  UI->SetWalletBalance("QVX", "addr", "2.5", 2.5);
  EXPECT_FALSE(Form->BalanceValueLabel->isHidden());
  EXPECT_NE(Form->BalanceValueLabel->text().toStdString().find(" BTC"), std::string::npos);
  // JXT has no rate: a zero dollar line, sorted as 0.
  EXPECT_EQ(Card("JXT", false)->CurrencyBalanceUSDLabel->text(), "$ 0.00");
}

TEST_F(WalletsFormTest, CardsShowTheTokenFormOfEveryAmountAndACloudCoinsDisplaySymbol) {
  UI->SetCloudBalance("LTC", "", 1.123456789L);
  UI->SetWalletBalance("QVX", "addr", "2.5", 2.5);
  EXPECT_EQ(Card("LTC", true)->CurrencyBalanceLabel->text(), "1.12345679");
  EXPECT_EQ(Card("LTC", true)->CurrencyNameLabel->text(), "LTC coin");
  EXPECT_EQ(Card("QVX", false)->CurrencyBalanceLabel->text(), "2.5");
  EXPECT_EQ(Card("QVX", false)->CurrencyNameLabel->text(), "QVX token");
  EXPECT_EQ(Card("TRON_USDT", true)->CurrencySymbolLabel->text(), "USDT");
  TWalletFrame* telegram = Card("TON", true);
  ASSERT_TRUE(telegram->FIsImitation);
  EXPECT_EQ(telegram->CurrencySymbolLabel->text(), "TON");
  EXPECT_EQ(telegram->Opacity(), 0.5);
  // The imitation card takes no balance.
  UI->SetCloudBalance("TON", "", 9);
  EXPECT_EQ(telegram->FAmount, 0);
}

TEST_F(WalletsFormTest, ARateChangesTheCardsDollarLineButNeitherTheOrderNorTheTotals) {
  FillBalances();
  const std::vector<std::string> before = Shown();
  Core->Rates[{"JXT", "USD"}] = 100;
  UI->SetUSDRate("JXT", 100);
  EXPECT_EQ(Card("JXT", false)->CurrencyBalanceUSDLabel->text(), "$ 700.00");
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(Form->BalanceValueDollarsLabel->text(), "$ 30.00");
  UI->SetUSDRate("QVX", 0);
  EXPECT_EQ(Card("QVX", false)->CurrencyBalanceUSDLabel->text().toStdString(), GetUIText(TUIText::NoRate));
  // The card's next balance sorts it, and any balance counts the totals,
  // with the rates the core has then.
  UI->SetWalletBalance("JXT", "addr", "7", 7);
  EXPECT_EQ(Shown().at(1), "JXT");
  EXPECT_EQ(Form->BalanceValueDollarsLabel->text(), "$ 730.00");
}

TEST_F(WalletsFormTest, ReadyStoresTheUntickedTickersAndTicksShowFavorites) {
  FillBalances();
  Tap(Form->RectShowFavor);
  ASSERT_FALSE(Form->cbShowFavorites->isChecked());
  SwitchEditMode(Form->NavigationBar->NavigationBar->ActionButton);
  ASSERT_TRUE(Form->NavigationBar->InEditMode());
  TapCard(Card("QVX", false));
  TapCard(Card("LTC", true));
  EXPECT_FALSE(Card("QVX", false)->Checked());
  EXPECT_TRUE(UI->Calls.empty());
  SwitchEditMode(Form->NavigationBar->EditNavigationBar->ActionButton);
  EXPECT_EQ(Core->Journal.back(), "SetHiddenWallets QVX,LTC");
  EXPECT_TRUE(Form->cbShowFavorites->isChecked());
  // The core stores the list and hands it back.
  UI->DoChangeHiddenWallets("QVX,LTC");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"TON*", "ZBTC", "ETH*", "USDT*", "USDT", "TRX*", "TRON_USDT*",
                                               "JXT", "BTC*"}));
}

TEST_F(WalletsFormTest, CancelStoresNothingAndRestoresTheTicks) {
  FillBalances();
  UI->DoChangeHiddenWallets("BTC");
  SwitchEditMode(Form->NavigationBar->NavigationBar->ActionButton);
  EXPECT_EQ(Shown().size(), 11u);
  TapCard(Card("QVX", false));
  TapCard(Card("BTC", true));
  SwitchEditMode(Form->NavigationBar->EditNavigationBar->BackButton);
  EXPECT_EQ(Core->CallCount("SetHiddenWallets"), 0u);
  EXPECT_TRUE(Card("QVX", false)->Checked());
  EXPECT_FALSE(Card("BTC", true)->Checked());
  EXPECT_EQ(Shown().size(), 10u);
}

TEST_F(WalletsFormTest, ATapOpensTheWalletOfTheCardAndTheTelegramCardItsImitation) {
  FillBalances();
  TapCard(Card("QVX", false));
  TapCard(Card("ETH", true));
  TapCard(Card("TON", true));
  SwitchEditMode(Form->NavigationBar->NavigationBar->ActionButton);
  TapCard(Card("TON", true));
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowWallet QVX", "ShowCloudWallet ETH",
                                                 "ShowCloudWalletImmitation TON Telegram",
                                                 "ShowCloudWalletImmitation TON Telegram"}));
}

}  // namespace
