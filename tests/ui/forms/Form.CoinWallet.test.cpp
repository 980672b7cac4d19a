#include "Form.CoinWallet.h"

#include <cstring>

#include "Frame.PageState.h"
#include "Lib.UIText.h"
#include "SendingButtonTestSupport.h"
#include "UI.KitIcons.h"
#include "WalletTestSupport.h"

namespace {

// A BTC deposit address of 34 characters.
constexpr char kDepositAddress[] = "1BoatSLRHtKNngkdXEeobR76b53LETtpyT";

class CoinWalletTest : public WalletScreensTest {
 protected:
  void SetUp() override {
    WalletScreensTest::SetUp();
    RegisterCoinWalletScreen();
    UI->SetNetwork("local", nlohmann::json());
    Form = ShowCoin("BTC");
    ASSERT_NE(Form, nullptr);
    Form->show();
    QCoreApplication::processEvents();
  }
  TCoinWalletForm* ShowCoin(const std::string& symbol) {
    Core->Journal.clear();
    UI->TUICore::ShowCloudWallet(symbol);
    return dynamic_cast<TCoinWalletForm*>(UI->ScreenForm(TScreenSlot::CoinWallet));
  }
  bool OverlayShown() const { return QuestionShown(Form); }
  void TypeTransfer(const char* receiver, const char* amount) {
    WalletScreensTest::TypeTransfer(Form, receiver, amount);
  }
  std::vector<TLastTransactionItem*> Rows() const {
    std::vector<TLastTransactionItem*> rows;
    for (QObject* child : Form->LastTransaction->Content->children())
      if (auto* row = dynamic_cast<TLastTransactionItem*>(child)) rows.push_back(row);
    return rows;
  }

  TCoinWalletForm* Form = nullptr;
};

// Each coin's fee: its ticker, where its value comes from, the balances asked
// for, the history asked for, and what MAX leaves of the balance (2 unless
// said), never less than nothing.
TEST_F(CoinWalletTest, EachCoinTakesItsFeeTickerBalancesHistoryAndMax) {
  struct TCase {
    const char* Symbol;
    const char* FeeSymbol;  // "" hides the fee part
    const char* Requests;   // after showing the coin
    const char* Fee;        // in the fee edit once the fees arrive (hidden "0": none)
    bool History;
    const char* Max;
    long double Balance = 2;
  };
  const TCase cases[] = {
      {"BTC", "BTC", "CloudRequestBalance BTC|CloudRequestCommission", "0.0001", true, "1.9999"},
      // A fee above the balance leaves nothing to send.
      {"BTC", "BTC", "CloudRequestBalance BTC|CloudRequestCommission", "0.0001", true, "0", 0.00006L},
      {"LTC", "LTC", "CloudRequestBalance LTC|CloudRequestCommission", "0.002", true, "1.998"},
      {"ETH", "ETH", "CloudRequestBalance ETH|CloudRequestCommission", "0.003", true, "1.997"},
      // Paid in ETH: MAX is the whole balance.
      {"USDT", "ETH", "CloudRequestBalance USDT|CloudRequestBalance ETH|CloudRequestCommission", "0.003",
       true, "2"},
      {"rEDO", "ETH", "CloudRequestBalance rEDO|CloudRequestBalance ETH|CloudRequestCommission", "0.003",
       false, "2"},
      {"TRX", "", "CloudRequestBalance TRX|CloudRequestCommission", "0", true, "2"},
      {"TRON_USDT", "", "CloudRequestBalance TRON_USDT|CloudRequestCommission", "0", true, "2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Symbol);
    ASSERT_EQ(ShowCoin(c.Symbol), Form);
    std::string requests;
    for (const std::string& line : Core->Journal)
      if (line.rfind("CloudRequest", 0) == 0) requests += (requests.empty() ? "" : "|") + line;
    EXPECT_EQ(requests, c.Requests);
    // The balance is loading: a loading state in the figure's place, never
    // "Loading..." as if it were the figure.
    EXPECT_TRUE(Form->BalanceLoading->isVisible());
    EXPECT_FALSE(Form->AccountBalanceValueLabel->isVisible());
    EXPECT_EQ(Form->Transfer->FCommissionSymbol, c.FeeSymbol);

    // Until the exchange names the fee, the last coin's is not taken.
    EXPECT_EQ(Form->Transfer->FCommissionValue, std::string(c.FeeSymbol).empty() ? 0 : -1);
    UI->SetCloudDynamicCommission(0.0001L, 0.002L, 0.003L);
    if (std::string(c.Symbol) != "ETH") UI->SetCloudBalance("ETH", "0xE7", 5);
    UI->SetCloudBalance(c.Symbol, kDepositAddress, c.Balance);
    EXPECT_FALSE(Form->BalanceLoading->isVisible());
    EXPECT_TRUE(Form->AccountBalanceValueLabel->isVisible());
    if (c.Balance == 2) {
      EXPECT_EQ(Form->AccountBalanceValueLabel->text().toStdString(), std::string("2 ") + c.Symbol);
    }
    EXPECT_EQ(Core->CallCount("GetWalletTransactions"), c.History ? 1u : 0u);
    EXPECT_FALSE(Form->Deposit->QRcodeImageLayout->isHidden());
    EXPECT_EQ(Form->Deposit->AddressValueLabel->text(), kDepositAddress);
    Tap(Form->TransferLayout);
    EXPECT_EQ(Form->Transfer->FeeLayout->isHidden(), std::string(c.FeeSymbol).empty());
    EXPECT_EQ(Form->Transfer->FeeEdit->text().toStdString(), c.Fee);
    if (std::string(c.FeeSymbol) == "ETH" && std::string(c.Symbol) != "ETH") {
      EXPECT_EQ(Form->Transfer->Label3->text().toStdString(), GetUIText(TUIText::Balance) + " 5 ETH");
    }
    Tap(Form->Transfer->MaxLabel);
    EXPECT_EQ(Form->Transfer->AmountEdit->text().toStdString(), c.Max);
    Tap(Form->Transfer->ClosedBar->BackButton);
  }
}

TEST_F(CoinWalletTest, WithoutAnAddressNoQRCodeNoCopyAndNoHistoryRequest) {
  UI->SetCloudBalance("BTC", "", 1);
  Tap(Form->DepositLayout);
  EXPECT_EQ(Form->Deposit->AddressValueLabel->text().toStdString(), GetUIText(TUIText::AddressNotReceived));
  EXPECT_TRUE(Form->Deposit->QRcodeImageLayout->isHidden());
  EXPECT_FALSE(Form->Deposit->EmblemImage->isHidden());
  EXPECT_FALSE(Form->Deposit->CopyAddressRectangle->isEnabled());
  EXPECT_EQ(Core->CallCount("GetWalletTransactions"), 0u);

  UI->SetCloudBalance("BTC", kDepositAddress, 1);
  EXPECT_TRUE(Form->Deposit->EmblemImage->isHidden());
  EXPECT_EQ(Form->Deposit->QRcodeImageRectangle->Bitmap.size(), QSize(160, 160));
  EXPECT_EQ(Core->Journal.back(), std::string("GetWalletTransactions ") + kDepositAddress + " BTC");
  // The end of a waited-for operation paints the open panel again.
  Form->Deposit->QRcodeImageLayout->hide();
  UI->WaitCancel();
  EXPECT_FALSE(Form->Deposit->QRcodeImageLayout->isHidden());
  // The panel laid out again, as the user sees it.
  QCoreApplication::processEvents();
  Tap(Form->Deposit->CopyAddressRectangle);
  ASSERT_FALSE(UI->Calls.empty());
  EXPECT_EQ(UI->Calls.back(), std::string("Copy ") + kDepositAddress);
}

// Deposit shows the address and Transfer sends from the balance: both wait
// for the exchange's answer, while the exchange screen is open at once.
TEST_F(CoinWalletTest, DepositAndTransferWaitForTheBalanceExchangeDoesNot) {
  EXPECT_FALSE(Form->DepositLayout->isEnabled());
  EXPECT_FALSE(Form->TransferLayout->isEnabled());
  EXPECT_TRUE(Form->ExchangeLayout->isEnabled());
  // Another coin's balance is not this card's.
  UI->SetCloudBalance("ETH", kDepositAddress, 1);
  EXPECT_FALSE(Form->TransferLayout->isEnabled());
  UI->SetCloudBalance("BTC", kDepositAddress, 1);
  EXPECT_TRUE(Form->DepositLayout->isEnabled());
  EXPECT_TRUE(Form->TransferLayout->isEnabled());
  ShowCoin("LTC");
  EXPECT_FALSE(Form->DepositLayout->isEnabled());
  EXPECT_FALSE(Form->TransferLayout->isEnabled());
}

TEST_F(CoinWalletTest, ConfirmWithdrawsOnceThroughTheExchangeAndAsksForTheNewBalance) {
  UI->SetCloudDynamicCommission(0.0001L, 0.002L, 0.003L);
  UI->SetCloudBalance("BTC", kDepositAddress, 1);
  TypeTransfer("bc1qoutside", "0,01");
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  TConfirmTransferFrame* confirm = Form->FConfirmTransferFrame;
  EXPECT_EQ(confirm->QuestionText->text().remove(QChar(0x200B)).toStdString(),
            FormatUIText(TUIText::ConfirmTransferQuestion, {"0.01", "BTC", "bc1qoutside"}));
  Core->Journal.clear();
  Tap(confirm->ConfirmRectangle);
  Tap(confirm->ConfirmRectangle);
  Advance(0.2);
  EXPECT_EQ(Core->Journal, (std::vector<std::string>{"CloudTransfer BTC bc1qoutside 0.01 0.0001 6",
                                                     "CloudRequestBalance BTC"}));
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(Form->DrawerShown());
}

TEST_F(CoinWalletTest, AConfirmedWithdrawalSaysItWentAndWhenTheExchangeTookIt) {
  UI->SetCloudDynamicCommission(0.0001L, 0.002L, 0.003L);
  UI->SetCloudBalance("BTC", kDepositAddress, 1);
  ExpectAnnouncedUntilTheRequestEnds(
      *Core, UI->Calls,
      [this] {
        TypeTransfer("bc1qoutside", "0,01");
        Tap(Form->Transfer->TransferRectangle);
        ASSERT_TRUE(OverlayShown());
        Tap(Form->FConfirmTransferFrame->ConfirmRectangle);
        Advance(0.2);
      },
      "CloudTransfer");
}

// An empty fee is sent as -1, which the core refuses: the question stays with
// Confirm disabled.
TEST_F(CoinWalletTest, AnEmptyFeeIsSentAsMinusOneAndTheRefusalKeepsTheQuestion) {
  TCaughtExceptions caught;
  Core->RaiseOn["CloudTransfer"] = [] { throw std::runtime_error("wrong commission"); };
  UI->SetCloudBalance("BTC", kDepositAddress, 1);
  TypeTransfer("bc1qoutside", "0,5");
  Form->Transfer->FeeEdit->clear();
  Tap(Form->Transfer->TransferRectangle);
  ASSERT_TRUE(OverlayShown());
  Tap(Form->FConfirmTransferFrame->ConfirmRectangle);
  EXPECT_EQ(caught.Messages(), (std::vector<std::string>{"wrong commission"}));
  EXPECT_EQ(Core->Journal.back(), "CloudTransfer BTC bc1qoutside 0.5 -1 6");
  Advance(0.2);
  EXPECT_TRUE(OverlayShown());
  EXPECT_FALSE(Form->FConfirmTransferFrame->ConfirmRectangle->isEnabled());
  EXPECT_EQ(Core->CallCount("CloudTransfer"), 1u);
}

TEST_F(CoinWalletTest, EveryRowOfTheCoinIsShownAndATapOpensItsDetails) {
  Balances::TTransactions transactions;
  for (int i = 0; i < 20; ++i) transactions.push_back({i, 0.5L, "BTC", 45000, "A", "H" + std::to_string(i)});
  transactions.push_back({99, 1, "LTC", 45000, "B", "G"});
  UI->SetTxs("LTC", transactions);  // the symbol passed is not used
  const std::vector<TLastTransactionItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_TRUE(rows.back()->ln1->isHidden());
  EXPECT_FALSE(rows.front()->ln1->isHidden());
  Form->resize(346, 614);
  QCoreApplication::processEvents();
  Tap(rows[0]);
  EXPECT_EQ(UI->Calls.back(), "ShowTransactionDetails In BTC 0.5 BTC A H0");
}

// The card shown again, for another coin or for the next account's same
// coin, starts without the history rows shown before.
TEST_F(CoinWalletTest, ShowingACoinAgainStartsWithoutTheRowsShownBefore) {
  for (const char* next : {"LTC", "BTC"}) {
    SCOPED_TRACE(next);
    Form = ShowCoin("BTC");
    ASSERT_NE(Form, nullptr);
    UI->SetTxs("BTC", {{1, 0.5L, "BTC", 45000, "A", "H1"}, {2, 1, "LTC", 45000, "B", "G"}});
    ASSERT_EQ(Rows().size(), 1u);
    Form = ShowCoin(next);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Rows().empty());
  }
}

// The history panel says "nothing yet" only once the coin's chain has
// answered (or when nothing is asked for); while it is asked, it is loading;
// a failed request ends the wait with a line and an icon saying so.
TEST_F(CoinWalletTest, TheHistoryLoadsUntilItsAnswerThenShowsTheRowsOrTheEmptyLine) {
  enum class TShown { Loading, Empty, Failed, Rows };
  const auto shown = [this] {
    TLastTransaction* panel = Form->LastTransaction;
    bool loading = false;
    for (QWidget* child : panel->findChildren<QWidget*>())
      if (dynamic_cast<TLoadingStateFrame*>(child) != nullptr) loading = loading || child->isVisibleTo(Form);
    const bool empty = panel->EmptyState->isVisibleTo(Form);
    EXPECT_FALSE(loading && empty);
    // A failure is not drawn as an empty list: it has an icon of its own.
    const bool clock = panel->EmptyState->Icon->Data == KitIcon("clock");
    const bool failed =
        empty && !clock &&
        panel->EmptyState->Line->text().toStdString() == GetUIText(TUIText::TransactionsFailed);
    const bool nothing =
        empty && clock &&
        panel->EmptyState->Line->text().toStdString() == GetUIText(TUIText::NoTransactionsYet);
    return loading ? TShown::Loading : failed ? TShown::Failed : nothing ? TShown::Empty : TShown::Rows;
  };
  const struct {
    const char* Symbol;
    const char* Address;
    TShown BeforeAnswer;
  } cases[] = {
      {"BTC", kDepositAddress, TShown::Loading},
      {"TRX", kDepositAddress, TShown::Loading},
      {"BTC", "", TShown::Empty},                // no address: nothing is asked
      {"rEDO", kDepositAddress, TShown::Empty},  // no explorer for this coin
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Symbol) + " " + c.Address);
    Form = ShowCoin(c.Symbol);
    ASSERT_NE(Form, nullptr);
    // The balance, and with it the address, is still being read.
    EXPECT_EQ(shown(), TShown::Loading);
    UI->SetCloudBalance(c.Symbol, c.Address, 1);
    EXPECT_EQ(shown(), c.BeforeAnswer);
    if (c.BeforeAnswer != TShown::Loading) continue;
    // Another coin's failure is not this card's; its own ends the wait.
    UI->SetTxsFailed("LTC", "500 Internal Server Error");
    EXPECT_EQ(shown(), TShown::Loading);
    UI->SetTxsFailed(c.Symbol, "500 Internal Server Error");
    EXPECT_EQ(shown(), TShown::Failed);
    UI->SetTxs(c.Symbol, {});
    EXPECT_EQ(shown(), TShown::Empty);
    // Asked again for the same address: the answer shown stays until the next.
    UI->SetCloudBalance(c.Symbol, c.Address, 1);
    EXPECT_EQ(shown(), TShown::Empty);
    UI->SetTxs(c.Symbol, {{1, 0.5L, c.Symbol, 45000, "A", "H1"}});
    EXPECT_EQ(shown(), TShown::Rows);
    EXPECT_EQ(Rows().size(), 1u);
    // A later failure says so below the rows it keeps.
    UI->SetTxsFailed(c.Symbol, "timeout");
    EXPECT_EQ(shown(), TShown::Failed);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_GE(Form->LastTransaction->EmptyState->y(),
              Rows()[0]->mapTo(Form->LastTransaction->MainRectangle, QPoint(0, Rows()[0]->height())).y());
  }
  // An imitation asks for nothing: its list is empty at once.
  UI->TUICore::ShowCloudWalletImmitation("ETH", "Ethereum");
  EXPECT_EQ(shown(), TShown::Empty);
}

TEST_F(CoinWalletTest, AnImitationShowsAZeroBalanceAndAsksForNothing) {
  Core->Journal.clear();
  UI->TUICore::ShowCloudWalletImmitation("ETH", "Ethereum");
  EXPECT_EQ(Core->CallCount("CloudRequestBalance"), 0u);
  EXPECT_EQ(Form->AccountBalanceValueLabel->text(), "0 ETH");
  EXPECT_EQ(Form->AccountDollarsBalanceValueLabel->text(), "$ 0.00");
  EXPECT_EQ(Form->NavigationBar->Caption->text(), "Ethereum");
  ShowCoin("LTC");
  EXPECT_EQ(Form->NavigationBar->Caption->text(), "LTC coin");
  UI->TUICore::ShowCloudWalletImmitation("ETH", "Ethereum");
  EXPECT_FALSE(Form->TransferLayout->isEnabled());
  UI->SetCloudBalance("ETH", kDepositAddress, 3);
  UI->SetTxs("ETH", {{1, 1, "ETH", 45000, "A", "H"}});
  EXPECT_EQ(Form->AccountBalanceValueLabel->text(), "0 ETH");
  EXPECT_TRUE(Rows().empty());
}

// Off in an imitation, the round buttons fade: the header shows through
// around their circles (no pale square tile on a light header such as TON's).
TEST_F(CoinWalletTest, TheImitationsButtonsFadeWithoutATileAroundThem) {
  UI->TUICore::ShowCloudWalletImmitation("TON", "Telegram");
  Form->resize(346, 614);
  QCoreApplication::processEvents();
  const QImage shot = Form->grab().toImage();
  for (TClickRectangle* button : {Form->DepositLayout, Form->TransferLayout, Form->ExchangeLayout}) {
    ASSERT_FALSE(button->isEnabled());
    const QPoint corner = button->mapTo(Form, QPoint(2, 2));
    const QPoint beside = button->mapTo(Form, QPoint(-4, 2));
    EXPECT_EQ(shot.pixelColor(corner), shot.pixelColor(beside)) << KitCaption(button).toStdString();
  }
}

TEST_F(CoinWalletTest, TheBackKeyClosesTheKeyboardOfTheFeeBeforeTheDrawer) {
  UI->SetCloudBalance("BTC", kDepositAddress, 1);
  Tap(Form->TransferLayout);
  Form->Transfer->FeeEdit->setFocus();
  ASSERT_EQ(Form->focusWidget(), Form->Transfer->FeeEdit);
  uint16_t key = kHardwareBackKey;
  Form->OnKeyUp(key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(Form->DrawerShown());
  EXPECT_EQ(Form->focusWidget(), nullptr);
}

// The deposit QR code as the display shows it decodes to the address.
class CoinPaintedOnDisplay : public CoinWalletTest {};

TEST_F(CoinPaintedOnDisplay, TheCoinDepositQRCodeDecodesToTheAddressExactly) {
  ASSERT_EQ(std::strlen(kDepositAddress), 34u);
  UI->SetCloudBalance("BTC", kDepositAddress, 1);
  Tap(Form->DepositLayout);
  ASSERT_TRUE(WaitForWindowShown(Form));
  EXPECT_EQ(DecodeShownQRCode(*Form, Form->Deposit->QRcodeImageRectangle), kDepositAddress);
}

}  // namespace
