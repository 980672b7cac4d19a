/*
 * Drives TContractsResultCore against a test ledger: results are written to the chain,
 * DoContractsResult or a log-in reads them, and the calls that reach the screens are checked in
 * Log. What the core sends goes to a TBalanceCore registered as the application core, whose
 * Journal keeps it. An answer to a request starts in DoPayment, passes the question held in
 * UI.OKCancelProc if it is a payment, and ends in the Answer step, which does the sending. Later
 * blocks with the same identity carry the outcome back to the request.
 */
#include "ContractsResult.Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "AppCoreDouble.h"
#include "LedgerFixture.h"
#include "Lib.Config.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Dice.Types.h"
#include "Smartcontract.System.Payment.Types.h"
#include "Transaction.Utils.h"
#include "ViewsFixture.h"

namespace {

// An application core whose balance a test sets directly. FormatAmount appends the symbol whatever
// withSymbol says, so the messages about bets can be compared word for word.
class TBalanceCore : public TAppCoreDouble {
 public:
  long double Balance = 0;
  long double GetBalance(const std::string& symbol, bool available) override {
    TAppCoreDouble::GetBalance(symbol, available);
    return Balance;
  }
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return FloatToStrGeneral(amount) + " " + symbol;
  }
};

// The games, the marketplace and the unrelated contract belong to GameOwner, while payments,
// treasury and lotto belong to account 1; Player owns none and is the one who is billed and bets.
class ContractsResultCoreTest : public testing::Test, public TLedgerFixture {
 protected:
  ContractsResultCoreTest() {
    Player = Register("player@example.com", "pw", "", "key");
    GameOwner = Register("house@example.com", "pw", "", "key");
    PaymentsContract = AddContract(1, "system://payments");
    Treasury = AddContract(1, "system://treasury");
    Marketplace = AddContract(GameOwner, "system://marketplace/art");
    Lotto = AddContract(1, "system://epic.lotto649");
    Dice = AddContract(GameOwner, "system://dice.games");
    Coin = AddContract(GameOwner, "system://coin.games");
    Other = AddContract(GameOwner, "system://other");
    // GameOwner also owns the dice contract, and the table of bets expects the limit of 19 NUBX
    // with this holding of 799 in place.
    const int64_t nubx = CreateToken(1, "NUBX", "nubx", 0, 0, 0);
    Transfer(0, NewHolding(GameOwner, nubx, ""), 799);
    SetAppCore(Core);
  }
  // Core is a member, so the global registration has to end before the members are destroyed.
  ~ContractsResultCoreTest() override { SetAppCore(nullptr); }

  // Writes one result block for Player under the given identity and returns its id. The clock
  // moves by one before the block is made, so two results in a row do not share a moment.
  int64_t AddResultAs(int64_t contractID, const std::string& identity, const TResultData& data) {
    ++Time.Data;
    auto block = Db.ContractsResultChain()->NewBlock();
    block.Data.ContractID = contractID;
    block.Data.AccountID = Player;
    block.Data.Identity = TIdentity::Create(identity);
    block.Data.ResultData = data;
    return AddWithMaster(*Db.ContractsResultChain(), 19, block);
  }
  static TResultData Invoice(uint8_t status, int64_t contractID,
                             const std::vector<uint8_t>& contractData = {}) {
    // Zeroed first, so what is not filled in below stays 0: the amount, which is why the question
    // reads "0 NUBX", and the contract data beyond the bytes passed.
    TPaymentData data{};
    data.DataType = RESULT_TYPE_PAYMENT;
    data.Status = status;
    data.Invoice = 77;
    data.Currency = TContractCurrency::Create("NUBX");
    data.ContractID = contractID;
    // Longer data is cut to the field's size; an empty vector skips the copy, since its data() may
    // be null.
    if (!contractData.empty())
      std::memcpy(data.ContractData, contractData.data(),
                  std::min(contractData.size(), sizeof data.ContractData));
    return ToResultData(data);
  }
  std::string LastCall() const { return Core->Journal.empty() ? "" : Core->Journal.back(); }

  // Each answer's step, run as the application core runs it: whether it sent.
  std::vector<bool> Answers;
  // Runs the step at once, so Journal already shows the outcome when DoPayment or the OK procedure
  // returns.
  const IContractsResultCore::TPaymentAnswer Answer = [this](const std::function<bool()>& send) {
    Answers.push_back(send());
  };

  // UI is initialised from Log, so Log has to stay declared before it.
  TCallLog Log;
  TViewsUI UI{Log};
  TQueriesCore Queries{Db};
  TValuesStorage Values;
  std::shared_ptr<TBalanceCore> Core = std::make_shared<TBalanceCore>();
  int64_t Player = 0, GameOwner = 0;
  int64_t PaymentsContract = 0, Treasury = 0, Marketplace = 0, Lotto = 0, Dice = 0, Coin = 0, Other = 0;
};

TEST_F(ContractsResultCoreTest, PaymentRequestsAreListedWithTheirDetailAndFollowTheirStatus) {
  const int64_t burn = AddResultAs(PaymentsContract, "invoice-burn", Invoice(PAYMENT_UNPAID, Treasury, {1}));
  const int64_t lot = AddResultAs(PaymentsContract, "invoice-lot",
                                  Invoice(PAYMENT_UNPAID, Marketplace, {255, 255, 255, 255}));
  const int64_t ticket =
      AddResultAs(PaymentsContract, "invoice-ticket", Invoice(PAYMENT_UNPAID, Lotto, {255, 255, 255, 255}));
  AddResultAs(PaymentsContract, "stray", Invoice(PAYMENT_PAID, Treasury));
  TContractsResultCore core(Db, Queries, Values, ContractsResultReportsTo(UI));
  core.SetAccount(Player);
  ASSERT_EQ(core.Payments().size(), 3u);
  EXPECT_EQ(Log.Starting("UI.DoContractPayments"),
            (std::vector<std::string>{"UI.DoContractPayments " + std::to_string(ticket) + " " +
                                      std::to_string(lot) + " " + std::to_string(burn)}))
      << "newest first; a status without its request is no request";
  EXPECT_EQ(UI.Payments[2].Detail, "burn");
  // The same four bytes of 255 are read as unsigned for the marketplace, 2^32 - 1 = 4294967295,
  // and as signed for the lotto, -1.
  EXPECT_EQ(UI.Payments[1].Detail, "#4294967295");
  EXPECT_EQ(UI.Payments[0].Detail, "#-1");
  EXPECT_EQ(UI.Payments[1].PaymentContractName, Queries.Contracts().GetContract(Marketplace, true).Name);
  EXPECT_EQ(UI.Payments[1].SellerID, GameOwner);
  EXPECT_TRUE(UI.Payments[2].CanPay);

  Log.Clear();
  // The identity ties this block to the request. The update names the request's id, burn, not the
  // id of the new block, and no new list is sent.
  AddResultAs(PaymentsContract, "invoice-burn", Invoice(PAYMENT_PAID, Treasury));
  core.DoContractsResult();
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"UI.ShowPaymentUpdate " + std::to_string(burn) + " PAID"}));
  EXPECT_FALSE(UI.Updated.CanPay);
  AddResultAs(PaymentsContract, "invoice-burn", Invoice(PAYMENT_TRANSFER_ERROR, Treasury));
  core.DoContractsResult();
  EXPECT_TRUE(UI.Updated.CanPay) << "a failed transfer may be paid again";
  EXPECT_EQ(UI.Updated.StatusText, "TRANSFER ERROR");
}

// Another account's log-in, a log-out and a switch each hand the screens the
// new account's list, empty when it has none.
TEST_F(ContractsResultCoreTest, NoScreenKeepsThePreviousAccountsRequests) {
  AddResultAs(PaymentsContract, "invoice-1", Invoice(PAYMENT_UNPAID, Treasury, {0}));
  TContractsResultCore core(Db, Queries, Values, ContractsResultReportsTo(UI));
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"another account", [&] { core.SetAccount(GameOwner); }},
      {"log-out", [&] { core.SetAccount(0); }},
      {"switch", [&] { core.DoSwitchNetwork("mainnet"); }},
  };
  for (const auto& [change, run] : changes) {
    SCOPED_TRACE(change);
    // Each pass logs Player in again to fill the list with one request; otherwise an empty list
    // after run() would prove nothing.
    core.SetAccount(Player);
    ASSERT_EQ(UI.Payments.size(), 1u);
    Log.Clear();
    run();
    // The call without ids is the empty list; it has to come exactly once.
    EXPECT_EQ(Log.Starting("UI.DoContractPayments"), std::vector<std::string>{"UI.DoContractPayments"});
    EXPECT_TRUE(UI.Payments.empty());
  }
}

TEST_F(ContractsResultCoreTest, DecliningSendsAtOncePayingWaitsForTheUsersOK) {
  const int64_t invoice = AddResultAs(PaymentsContract, "invoice-1", Invoice(PAYMENT_UNPAID, Treasury, {0}));
  const int64_t declined = AddResultAs(PaymentsContract, "invoice-2", Invoice(PAYMENT_UNPAID, Treasury, {0}));
  TContractsResultCore core(Db, Queries, Values, ContractsResultReportsTo(UI));
  core.SetAccount(Player);
  const std::string id = std::to_string(invoice);

  // DECLAIN goes out without a question, as "2"; a payment goes out as "1", and after the OK.
  core.DoPayment(declined, TPaymentStatus::DECLAIN, Answer);
  EXPECT_EQ(LastCall(), "DoContract invoice-2 system://payments DoPayment " +
                            JoinParams({std::to_string(declined), "2"}));
  EXPECT_TRUE(Log.Has("UI.ShowPaymentWait " + std::to_string(declined)));

  Core->Journal.clear();
  core.DoPayment(invoice, TPaymentStatus::PAID, Answer);
  EXPECT_TRUE(Core->Journal.empty());
  ASSERT_TRUE(UI.OKCancelProc);
  EXPECT_TRUE(Log.Has("UI.ShowMessageOKCancel Do you confirm to pay the invoice No.77 from " +
                      Queries.Contracts().GetContract(Treasury, true).Name + " in the amount 0 NUBX ?"));
  UI.OKCancelProc(true);
  EXPECT_EQ(LastCall(), "DoContract invoice-1 system://payments DoPayment " + JoinParams({id, "1"}));

  Core->Journal.clear();
  try {
    core.DoPayment(invoice, TPaymentStatus::ERROR, Answer);
    ADD_FAILURE() << "a status the user cannot choose was accepted";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "forbidden payment status");
  }
  EXPECT_TRUE(Core->Journal.empty()) << "nothing is sent for it";
  Log.Clear();
  // An id without a request is not an error: DoPayment returns false and ends the wait.
  EXPECT_FALSE(core.DoPayment(invoice + 1000, TPaymentStatus::PAID, Answer)) << "nothing asked";
  EXPECT_TRUE(Core->Journal.empty()) << "an unknown request is left alone";
  EXPECT_EQ(Log.Calls, std::vector<std::string>{"UI.WaitCancel"}) << "and the tap that asked is given back";
}

// One answer per request: while one waits to be executed nothing more is
// sent for it, not even from a second question opened before the first was
// answered; whenever nothing is sent the screens' wait ends.
TEST_F(ContractsResultCoreTest, ARequestIsAnsweredOnce) {
  const int64_t invoice = AddResultAs(PaymentsContract, "invoice-1", Invoice(PAYMENT_UNPAID, Treasury, {0}));
  const int64_t other = AddResultAs(PaymentsContract, "invoice-2", Invoice(PAYMENT_UNPAID, Treasury, {0}));
  TContractsResultCore core(Db, Queries, Values, ContractsResultReportsTo(UI));
  core.SetAccount(Player);
  const auto sent = [&] {
    return std::count_if(Core->Journal.begin(), Core->Journal.end(),
                         [](const std::string& call) { return call.starts_with("DoContract "); });
  };

  core.DoPayment(invoice, TPaymentStatus::PAID, Answer);
  // Each procedure is moved out of UI before the next question replaces it, so that two questions
  // are open at the same time.
  TMessageOKCancelProc first = std::move(UI.OKCancelProc);
  core.DoPayment(invoice, TPaymentStatus::PAID, Answer);
  TMessageOKCancelProc second = std::move(UI.OKCancelProc);
  ASSERT_TRUE(first && second);
  first(true);
  ASSERT_EQ(sent(), 1);
  // The first answer is now waiting for its result. The second OK still passes through Answer,
  // whose step returns false; the payment and the refusal stop before Answer, so Answers gains one
  // entry here, not three.
  const std::pair<const char*, std::function<void()>> again[] = {
      {"the second question's OK", [&] { second(true); }},
      {"a payment", [&] { core.DoPayment(invoice, TPaymentStatus::PAID, Answer); }},
      {"a refusal", [&] { core.DoPayment(invoice, TPaymentStatus::DECLAIN, Answer); }},
  };
  for (const auto& [answer, run] : again) {
    SCOPED_TRACE(answer);
    Log.Clear();
    run();
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(Log.Calls, std::vector<std::string>{"UI.WaitCancel"}) << "no question, no wait mark";
  }

  core.DoPayment(other, TPaymentStatus::PAID, Answer);
  Log.Clear();
  UI.OKCancelProc(false);
  EXPECT_EQ(sent(), 1);
  EXPECT_EQ(Log.Calls, std::vector<std::string>{"UI.WaitCancel"}) << "Cancel sends nothing and ends the wait";

  // Once executed it may be answered again (a failed transfer is paid anew).
  AddResultAs(PaymentsContract, "invoice-1", Invoice(PAYMENT_TRANSFER_ERROR, Treasury));
  core.DoContractsResult();
  core.DoPayment(invoice, TPaymentStatus::DECLAIN, Answer);
  EXPECT_EQ(sent(), 2);
  // The steps say which answers sent: the first OK, then the second OK and
  // Cancel sent nothing, then the refusal.
  EXPECT_EQ(Answers, (std::vector<bool>{true, false, false, true}));
}

// Each row: the faces chosen (bit f - 1 for face f), the stake, the player's
// balance, and the choice sent or the failure.
TEST_F(ContractsResultCoreTest, DiceBetsAreCheckedBeforeTheyAreSent) {
  // Faces 1 and 3 give 0b101 = 5, faces 2, 4 and 6 give 0b101010 = 42; bits 6 and 7 stand for no
  // face, so 0b11000000 counts as no choice. The rows also pin the order of the checks: the choice
  // comes before the balance (stake 5, balance 0), and the balance before the maximum (stake 50,
  // balance 40, limit 19).
  struct TCase {
    uint8_t Sides;
    long double Amount, Balance;
    std::string Choice, Error;
  } cases[] = {
      {0b101, 5, 100, "5", ""},
      {0b101010, 19, 100, "42", ""},
      {0b11000000, 5, 0, "", "no choice"},
      {0, 5, 0, "", "no choice"},
      {0b1, 50, 40, "", "Insufficient funds"},
      {0b1, 0.5L, 40, "", "Minimum bet is 1 NUBX"},
      {0b1, 20, 40, "", "Maximum bet is 19 NUBX"},
  };
  TContractsResultCore core(Db, Queries, Values, ContractsResultReportsTo(UI));
  core.SetAccount(Player);
  for (const TCase& c : cases) {
    Core->Balance = c.Balance;
    Core->Journal.clear();
    // DiceIdentity is what a result is matched with, so a refused bet must leave it as it was.
    const std::string before = core.DiceIdentity();
    try {
      core.DoDiceGame(c.Sides, c.Amount, "NUBX");
      EXPECT_EQ(c.Error, "");
      ASSERT_EQ(core.DiceIdentity().size(), 32u);
      EXPECT_EQ(LastCall(), "DoContract " + core.DiceIdentity() + " system://dice.games DoGame " +
                                JoinParams({c.Choice, FloatToParam(10, c.Amount), "NUBX"}));
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.Error) << int(c.Sides);
      EXPECT_EQ(core.DiceIdentity(), before);
      EXPECT_EQ(Core->CallCount("DoContract"), 0u);
    }
  }
}

TEST_F(ContractsResultCoreTest, OnlyTheLastBetsResultReachesTheGameScreen) {
  // Enough for the stake of 5; with the default of 0 the bet would be refused for lack of funds.
  Core->Balance = 100;
  TContractsResultCore core(Db, Queries, Values, ContractsResultReportsTo(UI));
  core.SetAccount(Player);
  core.DoDiceGame(0b1, 5, "NUBX");
  TResultDiceData dice{};
  dice.DataType = RESULT_TYPE_GAME;
  dice.WinNumber = 1;
  // Same contract and same data as the result below, so the identity alone tells the two apart.
  AddResultAs(Dice, "an earlier bet", ToResultData(dice));
  const int64_t mine = AddResultAs(Dice, core.DiceIdentity(), ToResultData(dice));
  AddResultAs(Other, "other", {});
  core.DoContractsResult();
  EXPECT_EQ(Log.Starting("UI.DoDiceResult"),
            (std::vector<std::string>{"UI.DoDiceResult " + std::to_string(mine)}));
  EXPECT_EQ(UI.Dice.ContractID, Dice);
  EXPECT_EQ(Log.Count("UI.DoContractResult"), 1);
  EXPECT_EQ(Log.Count("UI.DoCoinResult"), 0);

  // Webhooks are bound to an account: both setters throw after a log-out, and SetWebhook works
  // again after a log-in.
  core.SetAccount(0);
  EXPECT_THROW(core.SetWebhook("https://example.com", "shop"), std::exception);
  EXPECT_THROW(core.SetGamesWebhook("https://example.com", "system://dice.games"), std::exception);
  core.SetAccount(Player);
  EXPECT_NO_THROW(core.SetWebhook("https://example.com", "shop"));
}

}  // namespace
