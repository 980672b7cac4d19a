/*
 * Drives the treasury contract, which mints and burns a token on behalf of its issuer and its
 * holders. A mint credits the client at once and leaves an invoice already marked as paid. A burn
 * request only leaves an unpaid invoice; the tokens go when the holder settles it through the
 * payment contract, so both contracts are set up. The tests read each outcome from the last result
 * block and from the client's balance.
 */
#include "Smartcontract.System.Treasury.h"

#include <gtest/gtest.h>

#include "Smartcontract.System.Payment.h"
#include "Smartcontract.System.Treasury.Types.h"
#include "TokenFixture.h"

namespace {

// Account 2 issues "GLD" (2 decimals) and holds 1000.00 of it; account 1 runs
// the treasury and the payment contract; account 4 is the client.
class TreasuryContract : public TTokenFixture {
 protected:
  static constexpr int64_t kIssuer = 2, kClient = 4;

  TreasuryContract() {
    Gld = CreateToken(kIssuer, "GLD", "gold", 0, 2, 0);
    // Fund returns the ID of the issuer's holding. DoMint is given this ID, not that of the token.
    IssuerGld = Fund(kIssuer, Gld, 100'000);
    Payments = AddContract(kAdministrator, "system://payments");
    Treasury = AddContract(kAdministrator, "system://treasury");
  }

  // The fixed identity must come back on the invoice the treasury writes.
  std::string Send(int64_t sender, int64_t contract, const std::string& method, const std::string& params) {
    return ErrorOf(
        As(sender, Key(0)).GetRequestDoContract(int32_t(sender), "treasury-1", contract, method, params));
  }
  std::string Mint(int64_t sender, int64_t fromToken, long double amount) {
    TDataTokenBuy data;
    data.Payment = 9;
    data.FromTokenID = int32_t(fromToken);
    data.ToClientID = int32_t(kClient);
    data.Amount = amount;
    return Send(sender, Treasury, "DoMint", data.Format());
  }
  // ToClientID names the account that is billed and whose tokens will burn, whoever sends the
  // request.
  std::string Burn(int64_t sender, const std::string& symbol, long double amount) {
    TDataTokenSell data;
    data.Payment = 10;
    data.ToClientID = int32_t(kClient);
    data.TokenSymbol = symbol;
    data.Amount = amount;
    return Send(sender, Treasury, "DoBurn", data.Format());
  }
  int64_t LastResultID() { return Db.ContractsResultChain()->Count() - 1; }
  TPaymentData Payment(int64_t id) {
    return ReadResult<TPaymentData>(Db.ContractsResultChain()->Get(id).Data.ResultData, RESULT_TYPE_PAYMENT);
  }

  int64_t Gld = 0, IssuerGld = 0, Payments = 0, Treasury = 0;
};

TEST_F(TreasuryContract, OnlyTheIssuerMintsAndEachMintIsAPaidInvoice) {
  const auto files = DataFiles();
  // The client names a valid holding that is not its own, so the refusal concerns the sender; 999
  // below names no valid one.
  EXPECT_EQ(Mint(kClient, IssuerGld, 5), "sender is not ico owner");
  EXPECT_EQ(Mint(kIssuer, 999, 5), "invalid token");
  EXPECT_EQ(Send(kIssuer, Treasury, "DoMint", ""), "wrong params count");
  EXPECT_EQ(DataFiles(), files);

  ASSERT_EQ(Mint(kIssuer, IssuerGld, 5), "");
  // 5 GLD is 500 units at 2 decimals, while the invoice records the same amount at 10 decimals as
  // 50,000,000,000.
  EXPECT_EQ(BalanceOf(kClient, Gld), 500u);
  const auto invoice = Db.ContractsResultChain()->Get(LastResultID());
  EXPECT_EQ(invoice.Data.ContractID, Payments);
  EXPECT_EQ(invoice.Data.AccountID, kClient);
  EXPECT_EQ(invoice.Data.Identity.ToString(), "treasury-1");
  const TPaymentData data = Payment(invoice.ID);
  EXPECT_EQ(data.Status, PAYMENT_PAID);
  EXPECT_EQ(data.Invoice, 9);
  EXPECT_EQ(data.Amount, TAmount(50'000'000'000));
  EXPECT_EQ(data.Currency.ToString(), "GLD");
  EXPECT_EQ(data.ContractID, Treasury);
  // The first data byte tells a mint invoice from a burn invoice.
  EXPECT_EQ(data.ContractData[0], TREASURY_MINT);
}

TEST_F(TreasuryContract, ABurnInvoiceBurnsWhenItsHolderPaysIt) {
  ASSERT_EQ(Mint(kIssuer, IssuerGld, 10), "");
  EXPECT_EQ(Burn(kIssuer, "XAU", 2), "invalid ico symbol");

  // Anyone may bill; nothing moves until the holder pays.
  const TAmount client = BalanceOf(kClient, Gld);
  // The symbol is matched regardless of case, and the invoice stores the token's own spelling,
  // "GLD".
  ASSERT_EQ(Burn(kClient, "gld", 2), "");
  // Saved now because the payment below appends a status block, which then becomes the last
  // result.
  const int64_t declined = LastResultID();
  const TPaymentData data = Payment(declined);
  EXPECT_EQ(data.Status, PAYMENT_UNPAID);
  EXPECT_EQ(data.Currency.ToString(), "GLD");
  EXPECT_EQ(data.ContractData[0], TREASURY_BURN);
  EXPECT_EQ(data.ContractID, Treasury);
  EXPECT_EQ(BalanceOf(kClient, Gld), client);

  const auto pay = [&](int64_t invoice, const char* status) {
    return Send(kClient, Payments, "DoPayment", JoinParams({std::to_string(invoice), status}));
  };
  ASSERT_EQ(pay(declined, "2"), "");
  EXPECT_EQ(Payment(LastResultID()).Status, PAYMENT_DECLINED);
  EXPECT_EQ(BalanceOf(kClient, Gld), client);

  ASSERT_EQ(Burn(kIssuer, "GLD", 2), "");
  // The argument is evaluated before the request is sent, so it names the burn invoice; on the
  // next line the same call names the status block.
  ASSERT_EQ(pay(LastResultID(), "1"), "");
  EXPECT_EQ(Payment(LastResultID()).Status, PAYMENT_PAID);
  EXPECT_EQ(BalanceOf(kClient, Gld), client - 200);
  // The treasury's owner receives nothing.
  EXPECT_EQ(HoldingOf(kAdministrator, Gld), 0);

  // More than the holder has: the burn fails and is recorded as a transfer error.
  ASSERT_EQ(Burn(kIssuer, "GLD", 50), "");
  // The client has 800 of its 1000 units left, and burning 50 GLD would take 5000.
  ASSERT_EQ(pay(LastResultID(), "1"), "");
  EXPECT_EQ(Payment(LastResultID()).Status, PAYMENT_TRANSFER_ERROR);
  EXPECT_EQ(BalanceOf(kClient, Gld), client - 200);
}

}  // namespace
