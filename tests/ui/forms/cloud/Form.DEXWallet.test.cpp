/*
 * Checks the exchange wallet screen and the currency screen that its coin rows open. SetUp shows
 * the wallet, which reads the platform token's balance at once and asks the exchange for BTC and
 * LTC. The tests deliver those answers through SetCloudBalance and compare the rows, the headline
 * figure and what a tapped row hands on. Calls are read back with Sent, which starts afresh after
 * each reading. The bottom bar is compared with a TCloudBottomBar built for the purpose, so that
 * both change together.
 */
#include "Form.DEXWallet.h"

#include "DEXTradeTestSupport.h"
#include "Lib.UIText.h"
#include "SendingButtonTestSupport.h"
#include "UI.CloudBottomBar.h"

namespace {

// A coin row whose balance is still asked for.
std::string Asked(const char* symbol) { return std::string(symbol) + " " + GetUIText(TUIText::Loading); }
// The coin whose balance is never asked for: not loading, without data.
std::string UnknownETH() { return "ETH " + GetUIText(TUIText::NoDataYet); }

class DEXWalletTest : public DEXTradeTest {
 protected:
  // The base class has to run first, since UI is used right after it. If the form is missing, the
  // fatal check here keeps the test bodies from running with a null Form.
  void SetUp() override {
    DEXTradeTest::SetUp();
    // The qualified name runs TUICore's own method, past any override in the class of UI.
    UI->TUICore::ShowDEXWallet();
    Form = dynamic_cast<TDEXWalletForm*>(UI->ScreenForm(TScreenSlot::DEXWallet));
    ASSERT_NE(Form, nullptr);
    Form->resize(TBaseForm::kWidth, TBaseForm::kHeight);
    QCoreApplication::processEvents();
  }
  // One text per coin row in a fixed order, symbol and amount joined by a space, such as "BTC
  // 0.5". A single comparison then shows which row moved.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const TDEXWalletItem* item : {Form->lstJXT, Form->lstBTC, Form->lstLTC, Form->lstETH})
      rows.push_back(item->Text->text().toStdString() + " " + item->TextAmountCrypto->text().toStdString());
    return rows;
  }
  // The currency screen is handed its amount with the decimal separator of the locale, while the
  // rows are compared with a point. Only the expected calls need this.
  static std::string Decimal(const char* whole, const char* fraction) {
    return std::string(whole) + LocaleDecimalSeparator() + fraction;
  }

  TDEXWalletForm* Form = nullptr;
};

TEST_F(DEXWalletTest, TheChainBalanceShowsAtOnceAndTheCloudOnesWhenAnswered) {
  // There is no request for ETH, which is why its row says that it has no data rather than that it
  // is loading.
  EXPECT_EQ(
      Sent({"GetBalance", "CloudRequestBalance"}),
      (std::vector<std::string>{"GetBalance JXT 0", "CloudRequestBalance BTC", "CloudRequestBalance LTC"}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"JXT 12.5", Asked("BTC"), Asked("LTC"), UnknownETH()}));
  // The answers build on each other, so each case lists the rows as all answers so far have left
  // them. QVX has no row and changes nothing. The headline figure follows BTC alone and stays at
  // 0.5 BTC whatever else arrives.
  const struct {
    const char* Symbol;
    long double Amount;
    std::vector<std::string> Rows;
    const char* FullBalance;
  } answers[] = {
      {"BTC", 0.5, {"JXT 12.5", "BTC 0.5", Asked("LTC"), UnknownETH()}, "0.5 BTC"},
      {"LTC", 3, {"JXT 12.5", "BTC 0.5", "LTC 3", UnknownETH()}, "0.5 BTC"},
      {"QVX", 9, {"JXT 12.5", "BTC 0.5", "LTC 3", UnknownETH()}, "0.5 BTC"},
      // Asked for by another screen, the answer still lands on its row.
      {"ETH", 2, {"JXT 12.5", "BTC 0.5", "LTC 3", "ETH 2"}, "0.5 BTC"},
  };
  for (const auto& a : answers) {
    SCOPED_TRACE(a.Symbol);
    UI->TUICore::SetCloudBalance(a.Symbol, std::string("addr-") + a.Symbol, a.Amount);
    EXPECT_EQ(Rows(), a.Rows);
    EXPECT_EQ(Form->lblAmountCrypt->text().toStdString(), a.FullBalance);
  }
  // Showing again asks afresh: the cloud rows wait once more.
  UI->TUICore::ShowDEXWallet();
  // ETH goes back as well: its 2 came from an answer this screen never asked for, and it is not
  // kept.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"JXT 12.5", Asked("BTC"), Asked("LTC"), UnknownETH()}));
}

TEST_F(DEXWalletTest, ACoinRowOpensItsCurrencyScreen) {
  UI->TUICore::SetCloudBalance("BTC", "addr-BTC", 0.5);
  // The call carries symbol, amount and address. JXT has no address, so its line ends in a space.
  // ETH was never answered and passes a dash for the amount.
  const struct {
    TDEXWalletItem* Row;
    std::string Call;
  } cases[] = {
      {Form->lstBTC, "UI.ShowDEXCurrency BTC " + Decimal("0", "5") + " addr-BTC"},
      {Form->lstJXT, "UI.ShowDEXCurrency JXT " + Decimal("12", "5") + " "},
      {Form->lstETH, "UI.ShowDEXCurrency ETH - "},
  };
  // Drops the calls made while the wallet was opened, so that each tap is compared with exactly
  // one call.
  Sent({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Call);
    ClickThroughWindow(c.Row);
    EXPECT_EQ(Sent({}), (std::vector<std::string>{c.Call}));
  }
}

// Shown again (the next account's wallet after a log-out): the balance and
// address answered before are neither shown nor handed to the currency screen.
TEST_F(DEXWalletTest, ShowingAgainForgetsTheBalancesAnsweredBefore) {
  UI->TUICore::SetCloudBalance("BTC", "addr-BTC", 0.5);
  ASSERT_EQ(Form->lblAmountCrypt->text().toStdString(), "0.5 BTC");
  UI->TUICore::ShowDEXWallet();
  EXPECT_EQ(Form->lblAmountCrypt->text().toStdString(), GetUIText(TUIText::Loading))
      << "asked for again, not a dash";
  Sent({});
  // Without the earlier answer the row passes the dash and an empty address, as a coin never
  // answered does.
  ClickThroughWindow(Form->lstBTC);
  EXPECT_EQ(Sent({}), (std::vector<std::string>{"UI.ShowDEXCurrency BTC - "}));
}

TEST_F(DEXWalletTest, TheBottomBarLeadsToTheMarketsAndTheOrdersAndStaysForWallets) {
  // 614 / 9.275 gives squares of 66; the four gaps around and between the
  // three, (346 - 198) / 4, are even, so that the bar stands in the middle.
  const struct {
    TClickRectangle* Item;
    // Each step is a square and a gap: 37, then 37 + 66 + 37 = 140, then 140 + 66 + 37 = 243.
    int X;
    std::vector<std::string> Calls;
  } cases[] = {
      {Form->MarketItem, 37, {"UI.ShowDEXExchanges"}},
      {Form->OrdersItem, 140, {"UI.ShowDEXOrders"}},
      {Form->WalletsItem, 243, {}},
  };
  Sent({});
  EXPECT_EQ(Form->BottomBar->height(), 66);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X);
    EXPECT_EQ(c.Item->geometry(), QRect(c.X, 0, 66, 66));
    ClickThroughWindow(c.Item);
    // Balance requests are named so that they would show up here. The empty list for the wallets
    // item thus means that the tap neither leaves the screen nor asks for the balances again.
    EXPECT_EQ(Sent({"CloudRequestBalance"}), c.Calls);
  }
}

// The bar reads as the markets' and the orders' bars do: the same captions,
// with this screen's item in the accent colour.
TEST_F(DEXWalletTest, TheBottomBarCaptionsLookAsTheOtherExchangeBars) {
  // Built with the wallet as the chosen item, so its accent colour falls on the same caption as
  // here.
  const TCloudBottomBar sibling(TCloudBottomBar::Wallet);
  const TClickRectangle* items[] = {Form->MarketItem, Form->OrdersItem, Form->WalletsItem};
  // The two bars are matched by position, so items must keep the order of the sibling's Texts.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto* caption = items[i]->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    const QLabel* expected = sibling.Texts[i];
    EXPECT_EQ(caption->text(), expected->text());
    EXPECT_EQ(caption->palette().color(QPalette::WindowText),
              expected->palette().color(QPalette::WindowText));
    EXPECT_EQ(caption->font().pixelSize(), expected->font().pixelSize());
    EXPECT_EQ(caption->font().weight(), expected->font().weight());
  }
}

// The bar stands on the page as the other exchange bars do: on their fill,
// parted from the list above by their hair line.
TEST_F(DEXWalletTest, TheBottomBarIsDrawnAsTheOtherExchangeBars) {
  TCloudBottomBar sibling(TCloudBottomBar::Wallet);
  // A widget that was never shown has no useful size of its own. Without the width and height of
  // the real bar the sampled points would not correspond.
  sibling.resize(TBaseForm::kWidth, TTabBarFrame::kHeight);
  const QImage expected = sibling.grab().toImage();
  const QImage shown = Form->BottomBar->grab().toImage();
  const struct {
    const char* Where;
    QPoint Point;
  } cases[] = {{"top edge", {4, 0}}, {"inside, left of the items", {4, 20}}};
  // Both points lie at x = 4, left of the first item at 37, so no glyph or caption gets in the
  // way. Row 0 holds the hair line and row 20 the plain fill.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    EXPECT_EQ(shown.pixel(c.Point), expected.pixel(c.Point));
  }
}

TEST_F(DEXWalletTest, TheWithdrawDrawerSendsOneTransferPerTap) {
  UI->TUICore::SetCloudBalance("LTC", "addr-LTC", 2);
  // Opens the drawer directly for the LTC row, whose balance of 2 is what MAX then writes.
  Form->ShowWithdraw(Form->lstLTC);
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->Transfer->TransferLabel->text().toStdString(), "Transfer LTC");
  ClickThroughWindow(Form->Transfer->MaxLabel);
  EXPECT_EQ(Form->Transfer->AmountEdit->text().toStdString(), "2");
  Form->Transfer->EnterAddressEdit->setText("Ltc1Receiver");
  // Emptied just before the tap, so the list below must hold one transfer and its toast and
  // nothing more.
  Sent({});
  ClickThroughWindow(Form->Transfer->TransferRectangle);
  EXPECT_EQ(Sent({"Transfer"}),
            (std::vector<std::string>{"Transfer LTC Ltc1Receiver 2",
                                      "UI.ShowToastMessage " + GetUIText(TUIText::RequestSending)}));
  EXPECT_FALSE(Form->mltvwDepositWithdraw->isVisible());
}

TEST_F(DEXWalletTest, AWithdrawalSaysItWentAndWhenItIsDone) {
  UI->TUICore::SetCloudBalance("LTC", "addr-LTC", 2);
  ExpectAnnouncedUntilTheRequestEnds(
      *Trade, UI->Calls,
      [this] {
        // The whole way to the tap is part of the action. The amount is typed in this time, 1 of
        // the 2 available, instead of coming from MAX.
        Form->ShowWithdraw(Form->lstLTC);
        QCoreApplication::processEvents();
        Form->Transfer->EnterAddressEdit->setText("Ltc1Receiver");
        Form->Transfer->AmountEdit->setText("1");
        ClickThroughWindow(Form->Transfer->TransferRectangle);
      },
      "Transfer");
}

// Before it is told its coin the screen shows an empty state, not a Total
// without its figure.
TEST_F(DEXWalletTest, TheCurrencyScreenWaitsForItsCoinWithAnEmptyState) {
  // This screen is never shown. isVisible would therefore be false for each of its parts, so
  // isVisibleTo is used, which asks whether a part would show along with its parent.
  TDEXCurrency bare;
  EXPECT_TRUE(bare.NoInfoState->isVisibleTo(&bare));
  EXPECT_FALSE(bare.lblSumm->isVisibleTo(&bare));
  EXPECT_FALSE(bare.AddButton->isVisibleTo(&bare));
  bare.SetInfo("BTC", "0.5", "addr");
  EXPECT_FALSE(bare.NoInfoState->isVisibleTo(&bare));
  EXPECT_TRUE(bare.lblSumm->isVisibleTo(&bare));
  EXPECT_TRUE(bare.lblSummAmount->isVisibleTo(&bare));
  EXPECT_TRUE(bare.AddButton->isVisibleTo(&bare));
}

// On both wallet screens the balance figure stands clear of the Deposit and
// Withdraw buttons under it.
TEST_F(DEXWalletTest, TheBalanceKeepsItsRoomAboveTheButtons) {
  // A long amount on purpose, since a short one might leave room enough even in a layout that is
  // too tight.
  UI->TUICore::ShowDEXCurrency("BTC", "98765.4321098765", "addr");
  auto* currency = dynamic_cast<TDEXCurrency*>(UI->ScreenForm(TScreenSlot::DEXCurrency));
  ASSERT_NE(currency, nullptr);
  currency->resize(TBaseForm::kWidth, TBaseForm::kHeight);
  QCoreApplication::processEvents();
  const struct {
    const char* Screen;
    const QWidget* Figure;
    const QWidget* Button;
  } cases[] = {
      {"wallet", Form->lblAmountCrypt, Form->AddButton},
      {"currency", currency->lblSummAmount, currency->AddButton},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Screen);
    // Both edges are measured in the window the figure belongs to, because the two cases live on
    // different screens.
    const QWidget* screen = c.Figure->window();
    const int figureBottom = c.Figure->mapTo(screen, QPoint(0, c.Figure->height())).y();
    // The distance from the bottom of the figure to the top of the button. A negative value would
    // mean that they overlap.
    EXPECT_GE(c.Button->mapTo(screen, QPoint(0, 0)).y() - figureBottom, kSpaceLarge);
  }
}

TEST_F(DEXWalletTest, TheCurrencyScreenShowsTheCoinAndHidesWithdrawForJXT) {
  // The coins follow one another, with JXT in the middle. LTC after it shows that the Withdraw
  // button comes back once it has been hidden.
  const struct {
    const char* Symbol;
    int Image;
    bool Withdraw;
  } cases[] = {{"BTC", 2, true}, {"JXT", 1, false}, {"LTC", 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    UI->TUICore::ShowDEXCurrency(c.Symbol, "0.5", "addr");
    auto* currency = dynamic_cast<TDEXCurrency*>(UI->ScreenForm(TScreenSlot::DEXCurrency));
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->lblName->text().toStdString(), c.Symbol);
    EXPECT_EQ(currency->GlyphImageIndex, c.Image);
    EXPECT_EQ(currency->lblSummAmount->text().toStdString(), "0.5");
    EXPECT_EQ(currency->AddressCrypto, "addr");
    EXPECT_EQ(currency->ExtrButton->isVisibleTo(currency), c.Withdraw);
    currency->resize(TBaseForm::kWidth, TBaseForm::kHeight);
    // Showing the coin and resizing come before this reading, so the tap on Layout24 has to
    // account for the single step back by itself.
    Sent({});
    ClickThroughWindow(currency->Layout24);
    EXPECT_EQ(Sent({}), (std::vector<std::string>{"UI.Backward"}));
  }
}

}  // namespace
