/*
 * Drives the forging drawer, where a coin is swapped for its wrapped token or refunded, over a
 * wallets form with a recording UI and core. Open() shows the drawer and feeds it ratios and
 * commissions; the tests then type amounts, choose coins and tap as a user would. Answers from the
 * exchange are simulated by calling the UI's Set methods directly, and requests are read from the
 * core's record. The drawer's frame outlives its closing, so several tests open it again to see
 * what it keeps and what it renews.
 */
#include "Frame.Forging.h"

#include <QApplication>

#include "KitFieldClicks.h"
#include "Lib.UIText.h"
#include "WalletTestSupport.h"

namespace {

// The wrapped tokens on the chain and their balances, JXT among them.
class TForgingCore : public TWalletCore {
 public:
  std::map<std::string, long double> Balances;
  // The tests change this list and the balances between shows, to stand for a chain whose state
  // has moved on.
  std::vector<std::string> Wrapped = {"ZBTC", "ZLTC", "ZETH", "JXT"};
  std::vector<std::string> GetWrappedCoinSymbols() override {
    Record("GetWrappedCoinSymbols");
    return Wrapped;
  }
  long double GetBalance(const std::string& symbol, bool available) override {
    Record("GetBalance", symbol, available);
    // A symbol without an entry gets one with a balance of 0, so the tests set only the balances
    // they need.
    return Balances[symbol];
  }
};

class ForgingDrawerTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    // Set before the base class's SetUp, so that whatever it builds on Core gets this one.
    Core = Forging;
    WalletScreensTest::SetUp();
    RegisterForgingFrame();
    Wallets = ShowWallets("local");
    ASSERT_NE(Wallets, nullptr);
    Wallets->show();
    QCoreApplication::processEvents();
  }
  // The drawer as the bottom bar opens it, with the exchange's answers.
  void Open() {
    // Goes through the base class's method, as the recording UI may have its own ShowForging.
    UI->TUICore::ShowForging();
    Frame = dynamic_cast<TForgingFrame*>(UI->Frame<IForgingFrame>());
    ASSERT_NE(Frame, nullptr);
    ASSERT_TRUE(Frame->DrawerShown());
    Drawer = Frame->Forging;
    // The first ratio is the one for BTC, and the first and third commissions are those for BTC
    // and ETH: later tests read them back as 0.001 BTC and 0.002 ETH.
    UI->SetCloudRatio(60000, 300, 3000);
    UI->SetCloudStaticCommission(0.001L, 0.01L, 0.002L);
    QCoreApplication::processEvents();
  }
  void Type(QLineEdit* edit, const char* text) {
    Tap(edit);
    // Selecting everything makes the keys replace the old text. An empty text presses no key, and
    // so leaves the old one in place.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Returns what is left of the key: 0 when the form or the drawer has used it.
  uint16_t BackKey() {
    uint16_t key = kHardwareBackKey;
    Wallets->OnKeyUp(key);
    return key;
  }
  // Accepts line edits and labels only; any other widget would be cast to a label without a check.
  std::string Text(const QWidget* widget) const {
    if (auto* edit = dynamic_cast<const QLineEdit*>(widget)) return edit->text().toStdString();
    return static_cast<const QLabel*>(widget)->text().toStdString();
  }
  // Drops the choice's options down and taps the one with the text.
  void Choose(TKitChoice* choice, const std::string& text) {
    Tap(choice);
    // A failed ASSERT leaves only this helper, not the test, which is why the callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(ListShown(choice));
    const int index = choice->findText(QString::fromStdString(text));
    ASSERT_GE(index, 0) << "no option " << text;
    ClickOption(choice, index);
    EXPECT_FALSE(ListShown(choice));
  }
  void FlipDirection() {
    Tap(Drawer->Layout1);
    // Waits until the blocks have changed places, since the arrow ignores taps while they move.
    Advance(TForging::kSwapDuration + 0.1);
  }

  // The same object as Core, kept under its own type so that the tests can reach Wrapped and
  // Balances.
  std::shared_ptr<TForgingCore> Forging = std::make_shared<TForgingCore>();
  TWalletsForm* Wallets = nullptr;
  TForgingFrame* Frame = nullptr;
  TForging* Drawer = nullptr;
};

// Each side's caption stands on the line of its balance caption, and so
// does the note of a chain without wrapped tokens, in one line clear of the
// caption beside it.
TEST_F(ForgingDrawerTest, TheSideCaptionsStandOnTheLineOfTheBalances) {
  // The height of the text's baseline within Layout2, for a label that centres its text
  // vertically: top, half the spare height, then the ascent. A label at y = 5, 20 high, with a
  // font 16 high and an ascent of 13, gives 5 + 2 + 13 = 20.
  const auto baseline = [this](const QLabel* label) {
    const QFontMetrics metrics = label->fontMetrics();
    return label->mapTo(Drawer->Layout2, QPoint(0, 0)).y() + (label->height() - metrics.height()) / 2 +
           metrics.ascent();
  };
  // The tokens are looked for at each show until there are some.
  const std::vector<std::string> wrapped = Forging->Wrapped;
  // The empty chain has to come first: once tokens have been found, the drawer would no longer
  // show the note.
  for (const bool tokens : {false, true}) {
    SCOPED_TRACE(tokens ? "with wrapped tokens" : "without");
    Forging->Wrapped = tokens ? wrapped : std::vector<std::string>{};
    ASSERT_NO_FATAL_FAILURE(Open());
    const struct {
      const char* Side;
      const QLabel* Caption;
      const QLabel* Balance;
    } cases[] = {{"given", Drawer->lblFrom, Drawer->lblBalanceR},
                 {"received", Drawer->lblTo, Drawer->lblBalanceB}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Side);
      EXPECT_NEAR(baseline(c.Caption), baseline(c.Balance), 1);
      const int text = c.Balance->fontMetrics().horizontalAdvance(c.Balance->text());
      EXPECT_LE(text, c.Balance->width()) << c.Balance->text().toStdString();
      EXPECT_LE(c.Caption->geometry().right(), c.Balance->mapTo(Drawer->Layout2, QPoint(0, 0)).x());
    }
    // Closes the drawer, so that the next Open() is a new show and looks for the tokens again.
    Tap(Drawer->ClosedBar->BackButton);
    Advance(1);
  }
}

// Every coin and every token is chosen with its logo beside its ticker.
TEST_F(ForgingDrawerTest, EachOptionOfBothChoicesShowsItsLogo) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Taking the options from the choices themselves covers whatever they offer, with no second list
  // to keep in step.
  for (TKitChoice* choice : {Drawer->cbbTo, Drawer->cbbFrom}) {
    for (int i = 0; i < choice->count(); ++i) {
      const std::string option = choice->itemText(i).toStdString();
      SCOPED_TRACE(option);
      ASSERT_NO_FATAL_FAILURE(Choose(choice, option));
      EXPECT_FALSE(choice->itemIcon(choice->currentIndex()).isNull());
    }
  }
}

// The drawer outlives the chain's state: wrapped coins made after its first
// show are offered at the next one, and until then the token side says why
// it is empty.
TEST_F(ForgingDrawerTest, WrappedCoinsMadeLaterAreOfferedAtTheNextShow) {
  Forging->Wrapped.clear();
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Drawer->cbbFrom->count(), 0);
  EXPECT_EQ(Text(Drawer->lblBalanceB), GetUIText(TUIText::NotOnThisNetwork));
  EXPECT_EQ(Text(Drawer->lblCurrentBalanceB), "");
  Tap(Drawer->ClosedBar->BackButton);
  Advance(1);
  ASSERT_FALSE(Frame->DrawerShown());
  Forging->Wrapped = {"ZBTC", "ZETH"};
  // Set before the drawer opens, because the balance expected below is read from the core during
  // the show.
  Forging->Balances["ZBTC"] = 2;
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Drawer->cbbFrom->count(), 2);
  EXPECT_EQ(Drawer->cbbFrom->currentText().toStdString(), "ZBTC");
  EXPECT_EQ(Text(Drawer->lblBalanceB), GetUIText(TUIText::Balance) + " ZBTC");
  EXPECT_EQ(Text(Drawer->lblCurrentBalanceB), "2");
}

// Without a wrapped token to receive there is no rate to state and nothing
// to swap, whatever amount is typed or coin chosen.
TEST_F(ForgingDrawerTest, WithoutAWrappedTokenThereIsNoRateAndNoSwap) {
  Forging->Wrapped.clear();
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const char* coin : {"BTC", "LTC"}) {
    SCOPED_TRACE(coin);
    ASSERT_NO_FATAL_FAILURE(Choose(Drawer->cbbTo, coin));
    // The amount is valid, so only the missing token can be what keeps the button disabled.
    ASSERT_NO_FATAL_FAILURE(Type(Drawer->edtTo, "0.5"));
    EXPECT_EQ(Drawer->lblNumberEchangeRate->text().toStdString(), kNoValue.toStdString());
    EXPECT_FALSE(Drawer->rctnglBackExchange->isEnabled());
  }
}

TEST_F(ForgingDrawerTest, ShowingAsksForRatiosCommissionsAndTheCoinsBalance) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // At least one request is asked for, not an exact number, since showing the drawer may ask more
  // than once.
  for (const char* call : {"UpdateWallets", "CloudRequestRatio", "CloudRequestCommission"})
    EXPECT_GE(Core->CallCount(call), 1u) << call;
  EXPECT_GE(Core->CallCount("CloudRequestBalance BTC"), 1u);
  EXPECT_EQ(Drawer->cbbFrom->currentText().toStdString(), "ZBTC");
  // The longest ticker shows whole, beside its logo.
  for (const TKitChoice* chooser : {Drawer->cbbTo, Drawer->cbbFrom})
    EXPECT_LE(chooser->sizeHint().width(), chooser->width());
  EXPECT_EQ(Text(Drawer->lblNumberEchangeRate), "1 BTC");
  EXPECT_EQ(Text(Drawer->lblNumberFee), "0.001 BTC");
}

TEST_F(ForgingDrawerTest, ForgingHalfABitcoinSendsOneRequestPerTapUntilTheWaitEnds) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(Type(Drawer->edtTo, "0.5"));
  EXPECT_EQ(Text(Drawer->edtAmountToGet), "0.5");
  ASSERT_TRUE(Drawer->rctnglBackExchange->isEnabled());
  Tap(Drawer->rctnglBackExchange);
  // The second tap falls into the wait begun by the first and sends nothing.
  Tap(Drawer->rctnglBackExchange);
  EXPECT_EQ(Core->CallCount("CloudForging"), 1u);
  // CallCount takes a bare name or a name with its arguments, so this line also pins what was
  // sent: token, coin and both amounts.
  EXPECT_EQ(Core->CallCount("CloudForging ZBTC BTC 0.5 0.5 1 0"), 1u);
  EXPECT_TRUE(Drawer->Waiting());
  // A late ratio does not end the wait.
  UI->SetCloudRatio(60000, 300, 3000);
  Tap(Drawer->rctnglBackExchange);
  EXPECT_EQ(Core->CallCount("CloudForging"), 1u);
  // Cancelling the wait frees the button, so of the four taps in this test the first and the last
  // send a request.
  UI->WaitCancel();
  Tap(Drawer->rctnglBackExchange);
  EXPECT_EQ(Core->CallCount("CloudForging"), 2u);
  UI->Calls.clear();
  // The exchange's answer ends the wait and tells the user; the record was cleared just before, so
  // the message must be its only call.
  UI->SetCloudForgingResult("tx");
  EXPECT_FALSE(Drawer->Waiting());
  EXPECT_EQ(UI->Calls, (std::vector<std::string>{"ShowMessage " + GetUIText(TUIText::SuccessfulForging)}));
}

TEST_F(ForgingDrawerTest, ARefusedSwapKeepsThePanelAndStartsNoWait) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Makes the core throw in the middle of the request, as it would for a token it does not know.
  Core->RaiseOn["CloudForging"] = [] { Require(false, "unknown token"); };
  ASSERT_NO_FATAL_FAILURE(Type(Drawer->edtTo, "0.5"));
  Tap(Drawer->rctnglBackExchange);
  EXPECT_FALSE(Drawer->Waiting());
  // The typed amount stays, so the user can try again, and the error reaches HandleException just
  // once.
  EXPECT_EQ(Text(Drawer->edtTo), "0.5");
  EXPECT_EQ(Core->CallCount("HandleException unknown token"), 1u);
}

TEST_F(ForgingDrawerTest, RefundingTheWrappedTokenAsksForTheCoin) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(FlipDirection());
  ASSERT_EQ(Drawer->Converter.Direction, TDirection::Refund);
  // In a refund the amount is typed on the token's side, and the coin's field only shows the
  // result.
  EXPECT_TRUE(Drawer->edtTo->isReadOnly());
  EXPECT_FALSE(Drawer->cbbTo->isEnabled());  // the coin follows from the token
  // A smaller y is higher on the screen: the token's block, now the given side, stands above the
  // coin's.
  EXPECT_LT(Drawer->TokenLayout->y(), Drawer->CryptoLayout->y());
  ASSERT_NO_FATAL_FAILURE(Type(Drawer->edtAmountToGet, "0.5"));
  EXPECT_EQ(Text(Drawer->edtTo), "0.5");
  Tap(Drawer->rctnglBackExchange);
  EXPECT_EQ(Core->CallCount("CloudRefund ZBTC BTC 0.5 0.5 1 0"), 1u);
  EXPECT_EQ(Core->CallCount("CloudForging"), 0u);
}

TEST_F(ForgingDrawerTest, UnreadableOrEmptyAmountsCountAsNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const char* typed : {"abc", "", "-1", "0"}) {
    // Each round starts from a valid amount with the button enabled, so what disables it must be
    // the text typed next.
    ASSERT_NO_FATAL_FAILURE(Type(Drawer->edtTo, "0.5"));
    ASSERT_TRUE(Drawer->rctnglBackExchange->isEnabled());
    // Cleared by hand, because Type() with an empty text would leave the 0.5 standing.
    Drawer->edtTo->clear();
    QTest::keyClicks(Drawer->edtTo, typed);
    // Zero or less is enough, so "-1" may be kept as a negative amount or turned into nothing.
    EXPECT_LE(Drawer->Converter.TokenAmount, 0) << typed;
    EXPECT_FALSE(Drawer->rctnglBackExchange->isEnabled()) << typed;
  }
}

TEST_F(ForgingDrawerTest, ChoosingACoinChoosesItsTokenAndTheOtherWayRound) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The link works from either side: LTC brings ZLTC, and ZETH brings ETH along with its
  // commission.
  ASSERT_NO_FATAL_FAILURE(Choose(Drawer->cbbTo, "LTC"));
  EXPECT_EQ(Drawer->cbbTo->currentText(), "LTC");
  EXPECT_EQ(Drawer->cbbFrom->currentText(), "ZLTC");
  EXPECT_EQ(Text(Drawer->lblBalanceR), GetUIText(TUIText::Balance) + " LTC");
  EXPECT_EQ(Text(Drawer->lblBalanceB), GetUIText(TUIText::Balance) + " ZLTC");
  EXPECT_GE(Core->CallCount("CloudRequestBalance LTC"), 1u);
  ASSERT_NO_FATAL_FAILURE(Choose(Drawer->cbbFrom, "ZETH"));
  EXPECT_EQ(Drawer->cbbFrom->currentText(), "ZETH");
  EXPECT_EQ(Drawer->cbbTo->currentText(), "ETH");
  EXPECT_EQ(Text(Drawer->lblNumberFee), "0.002 ETH");
}

TEST_F(ForgingDrawerTest, BalancesShowOnlyForTheChosenCoinAndToken) {
  Forging->Balances["ZBTC"] = 2;
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Text(Drawer->lblCurrentBalanceB), "2");
  // A balance for a coin that is not chosen is passed over, so the waiting sign stays until the
  // one for BTC arrives.
  UI->SetCloudBalance("LTC", "a", 7);
  EXPECT_TRUE(Drawer->arcfrm1->isVisibleTo(Drawer));  // still waiting for BTC
  UI->SetCloudBalance("BTC", "a", 0.25L);
  EXPECT_EQ(Text(Drawer->lblCurrentBalanceR), "0.25");
  EXPECT_FALSE(Drawer->arcfrm1->isVisibleTo(Drawer));
  // The same rule on the token's side: ZLTC's 9 must not replace the 2 shown for ZBTC.
  UI->SetWalletBalance("ZLTC", "", "9", 9);
  EXPECT_EQ(Text(Drawer->lblCurrentBalanceB), "2");
  UI->SetWalletBalance("ZBTC", "", "3", 3);
  EXPECT_EQ(Text(Drawer->lblCurrentBalanceB), "3");
}

// The drawer outlives the session; the next account is shown none of the
// token balance before, nor is it offered by MAX.
TEST_F(ForgingDrawerTest, AnotherAccountSeesNoTokenBalanceOfTheOneBefore) {
  ASSERT_NO_FATAL_FAILURE(Open());
  UI->SetAccount("first");
  UI->SetWalletBalance("ZBTC", "", "3", 3);
  EXPECT_EQ(Text(Drawer->lblCurrentBalanceB), "3");
  // No new balance is sent after the change of account, so the label must be emptied by the change
  // itself.
  UI->SetAccount("second");
  EXPECT_EQ(Text(Drawer->lblCurrentBalanceB), "");
}

// MAX: the given side's balance less the commission in its own units.
TEST_F(ForgingDrawerTest, MaxIsTheBalanceLessTheCommissionInTheGivenSidesUnits) {
  // For JXT the commission is 0.001 / 0.000017 = 58.8235294118, and 100 less that is
  // 41.1764705882. Where the commission is more than the balance, as with 0.0005 against 0.001,
  // the result is 0 and not a negative amount.
  struct TCase {
    const char* Name;
    bool Refund;
    const char* Token;
    long double Balance;
    const char* Expected;
  } cases[] = {
      {"a coin balance", false, "ZBTC", 0.5L, "0.499"},
      {"a coin balance below the commission", false, "ZBTC", 0.0005L, "0"},
      {"a wrapped token, 1 to 1", true, "ZBTC", 0.5L, "0.499"},
      // 1.02 / 60000 coin per JXT: 0.001 BTC is 0.001 / 0.000017 JXT.
      {"another token, the commission in token units", true, "JXT", 100, "41.1764705882"},
      {"a token balance below the commission", true, "ZBTC", 0.0001L, "0"},
  };
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const TCase& c : cases) {
    // Flips only when the case needs the other direction; the cases are sorted by it, so this
    // happens once.
    if ((Drawer->Converter.Direction == TDirection::Refund) != c.Refund) {
      ASSERT_NO_FATAL_FAILURE(FlipDirection());
    }
    ASSERT_NO_FATAL_FAILURE(Choose(Drawer->cbbFrom, c.Token));
    // Both sides get the same balance, and the direction decides which one is tapped and which
    // field is filled.
    UI->SetWalletBalance(c.Token, "", "", c.Balance);
    UI->SetCloudBalance("BTC", "a", c.Balance);
    Tap(c.Refund ? Drawer->lytFromBalance : Drawer->lytToBalance);
    EXPECT_EQ(Text(c.Refund ? Drawer->edtAmountToGet : Drawer->edtTo), c.Expected) << c.Name;
  }
}

TEST_F(ForgingDrawerTest, ASecondArrowTapWhileTheBlocksMoveIsIgnored) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const int top = Drawer->CryptoLayout->y();
  const int bottom = Drawer->TokenLayout->y();
  Tap(Drawer->Layout1);
  Advance(0.1);
  Tap(Drawer->Layout1);
  // The direction turns on the first tap, before the blocks arrive. Had the second tap counted, it
  // would be Forging again.
  EXPECT_EQ(Drawer->Converter.Direction, TDirection::Refund);
  Advance(TForging::kSwapDuration);
  EXPECT_EQ(Drawer->CryptoLayout->y(), bottom);
  EXPECT_EQ(Drawer->TokenLayout->y(), top);
  ASSERT_NO_FATAL_FAILURE(FlipDirection());
  EXPECT_EQ(Drawer->Converter.Direction, TDirection::Forging);
  EXPECT_EQ(Drawer->CryptoLayout->y(), top);
}

TEST_F(ForgingDrawerTest, BackClosesTheKeyboardFirstThenTheDrawer) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Tap(Drawer->edtTo);
  ASSERT_EQ(Wallets->focusWidget(), Drawer->edtTo);
  // Both presses are used up by the drawer: the first only takes the focus from the field, the
  // second closes.
  EXPECT_EQ(BackKey(), 0);
  EXPECT_TRUE(Frame->DrawerShown());
  EXPECT_EQ(Wallets->focusWidget(), nullptr);
  EXPECT_EQ(BackKey(), 0);
  EXPECT_FALSE(Frame->DrawerShown());
  EXPECT_EQ(Frame->parentWidget(), nullptr);
}

TEST_F(ForgingDrawerTest, TheBarsCloseAndTheVeilCloseTheDrawerAndItGoesWithItsScreen) {
  for (int way = 0; way < 3; ++way) {
    // Hiding the screen is the last way tried, because it is not shown again and Open() needs it
    // visible.
    ASSERT_NO_FATAL_FAILURE(Open());
    if (way == 0) Tap(Drawer->ClosedBar->BackButton);
    // Ten pixels from the top the tap lands above the drawer, on the veil.
    if (way == 1) ClickThroughWindow(Frame, QPoint(Frame->width() / 2, 10));
    if (way == 2) Wallets->hide();
    EXPECT_FALSE(Frame->DrawerShown()) << way;
    EXPECT_EQ(Frame->parentWidget(), nullptr) << way;
  }
}

// Under Russian every text of the drawer is the table's Russian one.
TEST(ForgingDrawerRussian, TheDrawersTextsComeFromTheTable) {
  // The language holds for the whole process. The inner block destroys the drawer and its UI
  // before English is set again for the tests that follow.
  SetUILanguage(kUILanguageRussian);
  {
    TRecordingUIScope scope;
    // Its core knows no wrapped coins: the token side says so.
    TForging drawer;
    const struct {
      const QLabel* Label;
      int32_t Number;
      // What the drawer adds to the table's text, such as the ticker after the word for the
      // balance.
      const char* After;
    } rows[] = {
        {drawer.ClosedBar->ActionNameLabel, 358, ""},
        {drawer.lblFrom, 352, ""},
        {drawer.lblTo, 353, ""},
        {drawer.lblBalanceR, 354, " BTC"},
        {drawer.lblBalanceB, 1091, ""},
        {drawer.lblExchangeRate, 356, ""},
        {drawer.lblFee, 357, ""},
        {drawer.rctnglBackExchange->Label, 210, ""},
        {drawer.lblAmountToSend, 449, ""},
    };
    for (const auto& row : rows) {
      EXPECT_EQ(row.Label->text().toStdString(), GetUIText(row.Number, kUILanguageRussian) + row.After)
          << row.Number;
      // Makes sure that the Russian text differs from the English one; otherwise a drawer left in
      // English would pass unnoticed.
      EXPECT_NE(GetUIText(row.Number, kUILanguageRussian), GetUIText(row.Number, kUILanguageEnglish));
    }
  }
  SetUILanguage(kUILanguageEnglish);
}

}  // namespace
