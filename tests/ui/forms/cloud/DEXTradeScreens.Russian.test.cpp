// Under the Russian language every text of the table that the placement,
// exchange wallet and currency screens show is its Russian entry.
#include "DEXTradeTestSupport.h"
#include "Lib.FormatString.h"
#include "UI.KitButton.h"

namespace {

class DEXTradeScreensRussian : public DEXTradeTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp creates the start forms, so that captions filled in during
    // construction are already Russian.
    SetUILanguage(kUILanguageRussian);
    DEXTradeTest::SetUp();
  }
  void TearDown() override {
    DEXTradeTest::TearDown();
    // The language is set outside the fixture and would carry over to later tests in the same
    // process, so English is put back once the base has torn down.
    SetUILanguage(kUILanguageEnglish);
  }
};

TEST_F(DEXTradeScreensRussian, EveryTableTextShowsItsRussianEntry) {
  TDEXMarketsForm placement;
  // The pair has to be set before the table below is built, because each row copies its caption's
  // text at that moment.
  placement.SetCloudPairSummary(Pair("JXT", "BTC"));
  TDEXWalletForm wallet;
  TDEXCurrency currency;
  const struct {
    const char* Where;
    QString Text;
    // The entry's number in the UI text table, as GetUIText takes it.
    int Number;
    const char* Symbol;  // formatted into the text or put after it; "" for none
  } cases[] = {
      {"placement: buy tab", placement.BuyTabLabel->Caption->text(), 322, ""},
      {"placement: sell tab", placement.SellTabLabel->Caption->text(), 323, ""},
      {"placement: buy button", placement.lblSell->text(), 320, "JXT"},
      {"placement: sell button", placement.Label14->text(), 321, "JXT"},
      {"placement: buy price", placement.BuyPriceLabel->text(), 324, ""},
      {"placement: sell price", placement.SellPriceLabel->text(), 324, ""},
      {"placement: amount", placement.BuyAmountLabel->text(), 382, "JXT"},
      {"placement: total", placement.SellTotalLabel->text(), 382, "BTC"},
      {"placement: balance", placement.lblBalanceB->text(), 335, "BTC"},
      {"placement: volume", placement.VolLabel->text(), 378, ""},
      {"placement: high", placement.HighLabel->text(), 379, ""},
      {"placement: low", placement.LowLabel->text(), 380, ""},
      {"wallet: title", wallet.lblWallet->text(), 286, ""},
      {"wallet: full balance", wallet.lblFAB->text(), 188, ""},
      {"wallet: deposit", wallet.lblAdd->text(), 1172, ""},
      {"wallet: withdraw", wallet.lblExtr->text(), 194, ""},
      {"wallet: market", KitCaption(wallet.MarketItem), 333, ""},
      {"wallet: orders", KitCaption(wallet.OrdersItem), 317, ""},
      {"wallet: copy address", wallet.Deposit->CopyAddressLabel->text(), 445, ""},
      {"wallet: send panel", wallet.Transfer->ClosedBar->ActionNameLabel->text(), 205, ""},
      {"currency: title", currency.lblWallet->text(), 381, ""},
      {"currency: total", currency.lblSumm->text(), 100, ""},
      {"currency: deposit", currency.lblAdd->text(), 1172, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    // Builds the caption a row should show in the given language. Without a symbol it is the bare
    // entry; an entry holding %s gets the symbol in that place; otherwise the symbol follows after
    // a space. With BTC, both "X %s" and "X" give "X BTC".
    const auto expected = [&](int32_t language) {
      const std::string text = GetUIText(c.Number, language);
      if (*c.Symbol == 0) return text;
      if (text.find("%s") != std::string::npos) return FormatString(text, {std::string(c.Symbol)});
      return text + " " + c.Symbol;
    };
    EXPECT_EQ(c.Text.toStdString(), expected(kUILanguageRussian));
    // Guards against an entry left untranslated: if the Russian text equalled the English one, the
    // check above would still pass. A caption that reads the same in both languages therefore
    // can't be added as a row.
    EXPECT_NE(c.Text.toStdString(), expected(kUILanguageEnglish));
  }
}

// An action button is a verb: the placement's before and after a pair is
// chosen (never the noun of the tab above it), and the wallet's pair.
TEST_F(DEXTradeScreensRussian, TheActionButtonsAreVerbs) {
  TDEXMarketsForm placement;
  // Literal words are compared here, not table entries, so a wrong word in the table itself fails,
  // which the test above can't notice. No pair is set yet, so the buttons carry no symbol.
  EXPECT_EQ(placement.lblSell->text().toStdString(), "Купить");
  EXPECT_EQ(placement.Label14->text().toStdString(), "Продать");
  EXPECT_EQ(placement.BuyTabLabel->Caption->text().toStdString(), "Покупка");
  TDEXCurrency currency;
  EXPECT_EQ(currency.lblAdd->text().toStdString(), "Пополнить");
  EXPECT_EQ(currency.lblExtr->text().toStdString(), "Вывести");
  // Once the pair is known, both buttons name its first symbol, JXT, whether buying or selling.
  placement.SetCloudPairSummary(Pair("JXT", "BTC"));
  EXPECT_EQ(placement.lblSell->text().toStdString(), "Купить JXT");
  EXPECT_EQ(placement.Label14->text().toStdString(), "Продать JXT");
}

}  // namespace
