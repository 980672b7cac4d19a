/*
 * Sends signed requests to the payment contract and compares the results chain and token balances
 * with what each request should leave behind. Bill has account 5 send DoNew, which appends a pay
 * block and then an unpaid invoice; Pay sends DoPayment, which appends a status block linked to
 * that invoice and may move tokens. Invoices stay as written, so a test reads the outcome from the
 * last block, right after the payment. Refused requests come back as error text and must leave the
 * data files as they were, while failed payments are accepted and recorded with a status.
 */
#include "Smartcontract.System.Payment.h"

#include <gtest/gtest.h>

#include "Smartcontract.Contracts.h"
#include "Smartcontract.System.Types.h"
#include "TokenFixture.h"

namespace {

constexpr char kProbeMarketURI[] = "system://probe.market";

// A shop's purchase in one request, as the marketplace makes one: it appends
// its own invoice for the sender, then pays it in the same request.
class TProbeMarket : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  void DoTransaction() override {
    // The price of 1000 NUBX is ten times what the fixture gives the payer, so the payment below
    // fails after the invoice has been appended.
    TContractSystemPayment payments = PaymentContractOf(Request, Blockchain);
    const auto invoice = payments.AddPayment("buy", Request.SenderID, 1, "NUBX", 1000, 0, ContractBlock.ID,
                                             {}, PAYMENT_UNPAID);
    // The sender stays the same in the copied request, so the payment comes from the account that
    // was just invoiced.
    TRequest pay = Request;
    pay.Method = "DoPayment";
    // The identity leads the parameters here because the contract is called directly; Send passes
    // it as an argument of its own.
    pay.Params = JoinParams({"buy", std::to_string(invoice.ID), "1"});
    // Running on the payment contract's own block, not the market's, files the status under the
    // contract that holds the invoice.
    TContractSystemPayment(payments.ContractBlock, pay, Blockchain).DoTransaction();
  }
};

// Account 1 runs the payment contract, account 5 a shop ("system://payments/shop")
// whose invoices account 6 receives; account 4 pays. "NUBX" has 8 decimals.
class PaymentContract : public TTokenFixture {
 protected:
  static constexpr int64_t kShopOwner = 5, kPayer = 4, kReceiver = 6;
  // One whole NUBX at 8 decimals, the scale of balances. Amounts in result blocks use 10 decimals
  // instead.
  static constexpr TAmount kUnit = 100'000'000;

  PaymentContract() {
    // GoogleTest builds a new fixture for each test, so the function-local static keeps the
    // registration to one per process.
    static const bool registered = [] {
      RegisterSystemContract(kProbeMarketURI, NewSystemContract<TProbeMarket>);
      return true;
    }();
    (void)registered;
    Nubx = CreateToken(kAdministrator, "NUBX", "nubx", 0, 8, 0);
    // 100 NUBX covers the small bills of 5 to 12.5 but neither the 150 nor the 1000 one, which the
    // tests use to provoke a failed transfer.
    Fund(kPayer, Nubx, 100 * kUnit);
    Fund(kShopOwner, Nubx, 0);
    Payments = AddContract(kAdministrator, "system://payments");
    Shop = AddContract(kShopOwner, "system://payments/shop");
  }

  // A signed "#<payments>" request of `sender`; its failure, "" when it passed.
  std::string Send(int64_t sender, const std::string& method, const std::string& identity,
                   const std::string& params) {
    return ErrorOf(
        As(sender, Key(0)).GetRequestDoContract(int32_t(sender), identity, Payments, method, params));
  }
  // Account 5 bills `payer` `amount` NUBX for `contract`; the invoice's ID.
  int64_t Bill(long double amount, int64_t contract = 0, int64_t payer = kPayer) {
    TDataPayment data;
    // Zero stands for Shop, because a default argument cannot name a non-static member.
    data.ContractID = int32_t(contract == 0 ? Shop : contract);
    data.Payment = 77 + Bills++;  // each bill a request of its own
    data.FromClientID = int32_t(payer);
    data.ToClientID = int32_t(kReceiver);
    data.TokenSymbol = "NUBX";
    data.Amount = amount;
    data.Commission = 1.5;
    EXPECT_EQ(Send(kShopOwner, "DoNew", "invoice-1", data.Format()), "");
    // The invoice is the last block DoNew appends, with its pay block directly before it at the
    // returned ID minus 1.
    return Db.ContractsResultChain()->Count() - 1;
  }
  // An empty return only means the request was accepted. Whether tokens moved is told by
  // LastStatus and the balances.
  std::string Pay(int64_t payer, int64_t invoice, const std::string& status) {
    // The counter gives repeated attempts on one invoice different identities, so they are not the
    // same request sent twice.
    return Send(payer, "DoPayment", "payment-" + std::to_string(++Payings),
                JoinParams({std::to_string(invoice), status}));
  }
  TContractsResultChain::TBlock Result(int64_t id) { return Db.ContractsResultChain()->Get(id); }
  // Call this only after an accepted Pay. An invoice has the same record type, so after Bill it
  // would return the invoice without an error.
  TPaymentData LastStatus() {
    return ReadResult<TPaymentData>(Result(Db.ContractsResultChain()->Count() - 1).Data.ResultData,
                                    RESULT_TYPE_PAYMENT);
  }
  // An account without a holding of the token counts as 0; BalanceOf is asked only when a holding
  // exists.
  TAmount Held(int64_t account) { return HoldingOf(account, Nubx) == 0 ? 0 : BalanceOf(account, Nubx); }

  int64_t Nubx = 0, Payments = 0, Shop = 0;
  int Bills = 0, Payings = 0;
};

TEST_F(PaymentContract, DoNewBillsThePayerWithAPayBlockAndAnUnpaidInvoice) {
  const int64_t invoice = Bill(12.5);
  // The two blocks belong to different contracts: the pay block to the billed shop, the invoice to
  // the payment contract. The invoice's Link ties them together.
  const auto pay = Result(invoice - 1);
  EXPECT_EQ(pay.Data.ContractID, Shop);
  EXPECT_EQ(pay.Data.AccountID, kPayer);
  EXPECT_EQ(pay.Data.Identity.ToString(), "invoice-1");
  const auto payData = ReadResult<TPayData>(pay.Data.ResultData, RESULT_TYPE_PAY);
  EXPECT_EQ(payData.DataType, RESULT_TYPE_PAY);
  EXPECT_EQ(payData.ToClientID, kReceiver);
  EXPECT_EQ(payData.GetCommission(), 1.5L);
  // On x86-64 a long double has 10 value bytes and 6 bytes of padding. The padding must be stored
  // as zeros, or equal commissions could give different blocks.
  for (int i = 10; i < 16; ++i) EXPECT_EQ(payData.Commission[i], 0);

  const auto block = Result(invoice);
  EXPECT_EQ(block.Data.ContractID, Payments);
  EXPECT_EQ(block.Data.AccountID, kPayer);
  EXPECT_EQ(block.Data.Identity.ToString(), "invoice-1");
  const auto data = ReadResult<TPaymentData>(block.Data.ResultData, RESULT_TYPE_PAYMENT);
  EXPECT_EQ(data.DataType, RESULT_TYPE_PAYMENT);
  EXPECT_EQ(data.Status, PAYMENT_UNPAID);
  EXPECT_EQ(data.Link, invoice - 1);
  // The number the shop sent in Payment, 77 for the fixture's first bill, not a block ID.
  EXPECT_EQ(data.Invoice, 77);
  EXPECT_EQ(data.Amount, TAmount(125'000'000'000));  // 10 decimals whatever the token's
  EXPECT_EQ(data.Currency.ToString(), "NUBX");
  EXPECT_EQ(data.ContractID, Shop);

  const auto files = DataFiles();
  const std::string call = "#" + std::to_string(Payments);
  // Built by hand because Send would supply an identity. With a single parameter, the request
  // fails before the method's own parameter check.
  EXPECT_EQ(ErrorOf(Sign(NewRequest(kShopOwner, call, "DoNew", "no identity"), kShopOwner, Key(0))),
            "invalid data");
  EXPECT_EQ(Send(kShopOwner, "DoNew", "x", ""), "wrong params count");
  EXPECT_EQ(Send(kShopOwner, "DoPay", "x", "1"), "unknown call DoPay");
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(PaymentContract, EveryStatusPath) {
  const auto contractOf = [&](const std::string& uri) { return AddContract(kShopOwner, uri); };
  // The lottery serves two cases: an amount of 0 is recorded as paid without involving it, while 5
  // NUBX is refused because it is closed. The plain URI shows tokens going to the contract's owner
  // instead of the invoice's receiver.
  const int64_t lottery = contractOf("system://epic.lotto649"),
                plain = contractOf("https://example.com/shop");
  // Status is the text sent and Recorded the byte expected in the block. "9" is stored as it is,
  // but "256" does not fit a byte and must become 3 rather than wrap to 0, which would read as
  // unpaid.
  const struct {
    const char* Name;
    long double Amount;
    int64_t Contract;
    std::string Status;
    uint8_t Recorded;
    long double Payer, Receiver, Owner;  // balance changes in NUBX
  } cases[] = {
      {"paid to the shop's receiver", 12.5, 0, "1", 1, -12.5, 12.5, 0},
      {"declined", 12.5, 0, "2", 2, 0, 0, 0},
      {"paid, amount 0: no contract asked", 0, lottery, "1", 1, 0, 0, 0},
      {"unknown status code", 12.5, 0, "9", 9, 0, 0, 0},
      {"status no byte", 12.5, 0, "256", 3, 0, 0, 0},
      {"insufficient funds", 1000, 0, "1", 5, 0, 0, 0},
      {"the paid contract is closed", 5, lottery, "1", 6, 0, 0, 0},
      {"paid to a contract's owner", 5, plain, "1", 1, -5, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int64_t invoice = Bill(c.Amount, c.Contract);
    // The cases share one ledger, so balances are taken anew before each payment and only their
    // changes are compared.
    const TAmount payer = Held(kPayer), receiver = Held(kReceiver), owner = Held(kShopOwner);
    ASSERT_EQ(Pay(kPayer, invoice, c.Status), "");
    const auto block = Result(Db.ContractsResultChain()->Count() - 1);
    EXPECT_EQ(block.Data.ContractID, Payments);
    EXPECT_EQ(block.Data.AccountID, kPayer);
    EXPECT_EQ(block.Data.Identity.ToString(), "invoice-1");
    const auto status = LastStatus();
    EXPECT_EQ(status.Status, c.Recorded);
    EXPECT_EQ(status.Link, invoice);
    EXPECT_EQ(status.Amount, ResultAmount(c.Amount));
    EXPECT_EQ(status.ContractID, c.Contract == 0 ? Shop : c.Contract);
    // For 12.5 NUBX the balance falls by 1,250,000,000 units, while the status block records
    // 125,000,000,000.
    EXPECT_EQ(Held(kPayer), payer + TAmount(c.Payer * kUnit));
    EXPECT_EQ(Held(kReceiver), receiver + TAmount(c.Receiver * kUnit));
    EXPECT_EQ(Held(kShopOwner), owner + TAmount(c.Owner * kUnit));
    // The invoice itself never changes.
    EXPECT_EQ(ReadResult<TPaymentData>(Result(invoice).Data.ResultData, RESULT_TYPE_PAYMENT).Status,
              PAYMENT_UNPAID);
  }
}

TEST_F(PaymentContract, AnInvoiceIsPaidAtMostOnce) {
  // Declining settles an invoice as finally as paying it, so a later "1" must move nothing in
  // either case.
  for (const std::string settled : {"1", "2"}) {
    SCOPED_TRACE(settled);
    const int64_t invoice = Bill(10);
    ASSERT_EQ(Pay(kPayer, invoice, settled), "");
    const TAmount payer = Held(kPayer), receiver = Held(kReceiver);
    ASSERT_EQ(Pay(kPayer, invoice, "1"), "");
    EXPECT_EQ(LastStatus().Status, PAYMENT_INCORRECT_DATA);
    EXPECT_EQ(Held(kPayer), payer);
    EXPECT_EQ(Held(kReceiver), receiver);
  }

  // A failed attempt leaves the invoice payable, once.
  const int64_t invoice = Bill(150);
  // The loop spent 10 of the payer's 100 NUBX, so 90 is left against a bill of 150.
  ASSERT_EQ(Pay(kPayer, invoice, "1"), "");
  EXPECT_EQ(LastStatus().Status, PAYMENT_TRANSFER_ERROR);
  // The top-up brings the payer to 190, so the same invoice can now be paid, leaving 40.
  Transfer(0, HoldingOf(kPayer, Nubx), 100 * kUnit);
  const TAmount payer = Held(kPayer);
  ASSERT_EQ(Pay(kPayer, invoice, "1"), "");
  EXPECT_EQ(LastStatus().Status, PAYMENT_PAID);
  EXPECT_EQ(Held(kPayer), payer - 150 * kUnit);
  ASSERT_EQ(Pay(kPayer, invoice, "1"), "");
  EXPECT_EQ(LastStatus().Status, PAYMENT_INCORRECT_DATA);
  EXPECT_EQ(Held(kPayer), payer - 150 * kUnit);
  // A status block is no invoice of its own, not even one that records status 0.
  ASSERT_EQ(Pay(kPayer, Db.ContractsResultChain()->Count() - 2, "1"), "");
  EXPECT_EQ(LastStatus().Status, PAYMENT_INCORRECT_DATA);
  const int64_t second = Bill(10);
  // Status "0" yields a status block with the same Status as an unpaid invoice, so that field
  // alone cannot tell the two apart.
  ASSERT_EQ(Pay(kPayer, second, "0"), "");
  // Taken before the next payment, which appends another block and would shift the last ID.
  const int64_t unpaidStatus = Db.ContractsResultChain()->Count() - 1;
  ASSERT_EQ(Pay(kPayer, second, "1"), "");
  const TAmount paid = Held(kPayer);
  ASSERT_EQ(Pay(kPayer, unpaidStatus, "1"), "");
  EXPECT_EQ(LastStatus().Status, PAYMENT_INCORRECT_DATA);
  EXPECT_EQ(Held(kPayer), paid);
}

TEST_F(PaymentContract, RequestsThatNameNoInvoiceOfTheirPayerWriteNothing) {
  const int64_t invoice = Bill(10);
  const auto files = DataFiles();
  EXPECT_EQ(Pay(kShopOwner, invoice, "1"), "wrong sender");
  // The pay block exists but belongs to the shop, so it gets the same error as ID 999, which does
  // not exist.
  EXPECT_EQ(Pay(kPayer, invoice - 1, "1"), "wrong contract");  // the pay block
  EXPECT_EQ(Pay(kPayer, 999, "1"), "wrong contract");
  // The literal is split because a hex escape takes every hex digit that follows: "\x011" would be
  // one escape, not the separator and a "1".
  EXPECT_EQ(Send(kPayer, "DoPayment", "x",
                 "abc"
                 "\x01"
                 "1"),
            "incorrect data");
  EXPECT_EQ(Send(kPayer, "DoPayment", "x", std::to_string(invoice)), "wrong params count");
  EXPECT_EQ(DataFiles(), files);
}

TEST_F(PaymentContract, AFailedPaymentKeepsWhatItsRequestWroteBefore) {
  const int64_t market = AddContract(kShopOwner, kProbeMarketURI);
  // The count is also the ID of the next block, so the invoice lands at `before` and its status at
  // `before` + 1. Unlike DoNew, the market's AddPayment writes no pay block.
  const int64_t before = Db.ContractsResultChain()->Count();
  const TAmount payer = Held(kPayer);
  ASSERT_EQ(ErrorOf(As(kPayer, Key(0)).GetRequestDoContract(int32_t(kPayer), "buy", market, "Buy", "")), "");
  ASSERT_EQ(Db.ContractsResultChain()->Count(), before + 2);
  const auto invoice = ReadResult<TPaymentData>(Result(before).Data.ResultData, RESULT_TYPE_PAYMENT);
  EXPECT_EQ(invoice.Status, PAYMENT_UNPAID);
  EXPECT_EQ(invoice.ContractID, market);
  EXPECT_EQ(LastStatus().Status, PAYMENT_TRANSFER_ERROR);
  EXPECT_EQ(LastStatus().Link, before);
  EXPECT_EQ(Held(kPayer), payer);
}

}  // namespace
