/*
 * Tests the treasury's web requests from two sides. For reading, SetUp has the contract itself
 * write mints and burns, and the payments reply is compared with those records. For writing,
 * DoMethod turns JSON orders into contract calls, which the tests read back from the core double's
 * ContractCalls. The replay store links the commands: a payment number that has minted is refused
 * for a second mint, so tests that mint twice need distinct numbers. A second fixture covers a
 * chain that lacks the token and the contract.
 */
#include "WebApi.Treasury.h"

#include <gtest/gtest.h>

#include "ChainTestSupport.h"
#include "ContractApiFixture.h"
#include "ContractCallDouble.h"
#include "Smartcontract.System.Treasury.Types.h"
#include "TempFolder.h"
#include "Transaction.Types.h"
#include "Transaction.Utils.h"
#include "WebApi.Core.Replay.h"

namespace {

using J = nlohmann::json;

// Account 1 issues "NUBX" and runs the treasury: it minted 100 to account 4
// (payment 11), billed account 5 a burn that was paid (12) and account 6 one
// that was declined (13), and an unpaid bill to account 4 (14).
class TreasuryApi : public TContractApiFixture {
 protected:
  // Api takes the store while it is still closed; SetUp opens it before a test body runs. Core and
  // Used are declared ahead of Api, so both are built before Api receives them.
  TreasuryApi() : Api(Db, Queries, Core, Used) {}

  // Each LastID() has to be read straight after the call whose record it names, before the next
  // call adds more. kThird gets no address; its burn works without one because Sell passes the
  // account number.
  void SetUp() override {
    Used.Open(UsedFolder.Path());
    Treasury = AddContract(kAdministrator, "system://treasury");
    IssuerNubx = Fund(kAdministrator, Nubx, 1000 * kCoin);
    for (int64_t account : {kAdministrator, kPlatform, kPlayer, kSecond})
      ChangeAddress(account, Address(account));

    TDataTokenBuy buy;
    buy.Payment = 11;
    buy.FromTokenID = int32_t(IssuerNubx);
    buy.ToTokenID = int32_t(HoldingOf(kPlayer, Nubx));
    buy.ToClientID = int32_t(kPlayer);
    buy.Amount = 100;
    ASSERT_EQ(Call(Treasury, "DoMint", {"mint", buy.Format()}, kAdministrator), "");
    Minted = LastID();
    ASSERT_EQ(Call(Treasury, "DoBurn", {"burn", Sell(kSecond, 12)}, kAdministrator), "");
    // The burn leaves an invoice, and paying it adds a further record. Burnt names that later one,
    // which is the one the payments list shows.
    ASSERT_EQ(Pay(kSecond, LastInvoice()), "");
    Burnt = LastID();
    ASSERT_EQ(Call(Treasury, "DoBurn", {"burn", Sell(kThird, 13)}, kAdministrator), "");
    // The "2" is the status with which kThird answers its invoice, and it comes back as status 2
    // in the payments list.
    ASSERT_EQ(Call(Payments, "DoPayment", {"pay", std::to_string(LastInvoice()), "2"}, kThird), "");
    Declined = LastID();
    // No index is saved for this bill: the expected lists go from Declined straight to the records
    // a test adds, so a listed open bill would fail them.
    ASSERT_EQ(Call(Treasury, "DoBurn", {"burn", Sell(kPlayer, 14)}, kAdministrator), "");
  }

  static std::string Address(int64_t account) { return "address-of-" + std::to_string(account); }
  static std::string Sell(int64_t client, int32_t payment) {
    TDataTokenSell sell;
    sell.Payment = payment;
    sell.ToClientID = int32_t(client);
    sell.TokenSymbol = "NUBX";
    sell.Amount = 2;
    return sell.Format();
  }
  // A command's data: a mint or burn of `amount` "nubx" for account 4, with `change` applied.
  static J Order(const J& change = J::object()) {
    // update() replaces or adds members but cannot remove one, so a test of an absent member has
    // to erase it afterwards. The lower-case "nubx" also checks that the symbol is matched
    // whatever its case.
    J data = {{"address", Address(kPlayer)}, {"amount", 100}, {"token", "nubx"}, {"payment", 21}};
    data.update(change);
    return data;
  }

  TContractCallDouble Core;
  TTempFolder UsedFolder;
  TReplayStore Used;
  TWebApiTreasury Api;
  int64_t Treasury = 0, IssuerNubx = 0, Minted = 0, Burnt = 0, Declined = 0;
};

TEST_F(TreasuryApi, PaymentsListTheSettledMintsAndBurnsByCursor) {
  // Records that are not listed: another contract's paid invoice and a failed
  // status; one with a direction of neither kind is listed as "unknown".
  TPaymentData other = Record<TPaymentData>(Burnt);
  // Only the contract differs from the paid burn that is listed, so nothing else can be the cause
  // when this record is left out.
  other.ContractID = Payments;
  AddResult(Payments, kSecond, ToResultData(other));
  TPaymentData failed = Record<TPaymentData>(Burnt);
  failed.Status = PAYMENT_TRANSFER_ERROR;
  AddResult(Payments, kSecond, ToResultData(failed));
  TPaymentData odd = Record<TPaymentData>(Burnt);
  // The first element of ContractData decides the listed type; 7 is neither mint nor burn, yet the
  // record stays in the list.
  odd.ContractData[0] = 7;
  const int64_t unknown = AddResult(Payments, kSecond, ToResultData(odd));

  const std::string reply = Api.DoGet("payments");
  EXPECT_EQ(Indexes(reply, "payments"), (std::vector<int64_t>{Minted, Burnt, Declined, unknown}));
  // The reply's index is the chain's record count, not the last listed entry, so it keeps its
  // value even when a page is empty.
  EXPECT_EQ(Member(reply, "index"), ResultCount());
  const TJSON entries = Member(reply, "payments");
  // Comparing dumped text checks the order of the members as well as their values.
  EXPECT_EQ(entries[0].dump(), TJSON({{"index", Minted},
                                      {"payment", 11},
                                      {"type", "mint"},
                                      {"account", kPlayer},
                                      {"status", 1},
                                      {"amount", 100},
                                      {"currency", "NUBX"},
                                      {"time", TimeOf(Minted)}})
                                   .dump());
  // Entry 0 is the mint checked above. Entry 3 is the altered copy of the paid burn, so it keeps
  // kSecond and status 1.
  const struct {
    size_t Entry;
    const char* Type;
    int64_t Account;
    int Status;
  } rows[] = {{1, "burn", kSecond, 1}, {2, "burn", kThird, 2}, {3, "unknown", kSecond, 1}};
  for (const auto& row : rows) {
    EXPECT_EQ(entries[row.Entry].at("type"), row.Type) << row.Entry;
    EXPECT_EQ(entries[row.Entry].at("account"), row.Account) << row.Entry;
    EXPECT_EQ(entries[row.Entry].at("status"), row.Status) << row.Entry;
    EXPECT_EQ(entries[row.Entry].at("amount"), 2) << row.Entry;
  }

  const struct {
    std::string Tail;
    std::vector<int64_t> Listed;
  } cursors[] = {
      {"payments?index=" + std::to_string(Burnt), {Burnt, Declined, unknown}},
      {"payments?index=" + std::to_string(unknown + 1), {}},
      {"payments?index=" + std::to_string(ResultCount() + 10), {}},
      {"payments?index=0", {Minted, Burnt, Declined, unknown}},
      {"payments?index=-4", {Minted, Burnt, Declined, unknown}},
  };
  // The cursor is inclusive: starting at Burnt lists Burnt again. Zero and negative values start
  // from the beginning, and a value past the end gives an empty list instead of a failure.
  for (const auto& c : cursors) {
    const std::string page = Api.DoGet(c.Tail);
    EXPECT_EQ(Indexes(page, "payments"), c.Listed) << c.Tail;
    EXPECT_EQ(Member(page, "index"), ResultCount()) << c.Tail;
  }
  // The failure quotes the whole request, query included.
  EXPECT_EQ(FailureOf([&] { Api.DoGet("results?index=1"); }), "unknown contract request 'results?index=1'");
}

TEST_F(TreasuryApi, MintAndBurnSendTheTreasuryTheirRecords) {
  Api.DoMethod("mint", Order({{"amount", 100.5}}));
  Api.DoMethod("mint",
               Order({{"address", Address(kPlatform)}, {"token", "NUBX"}, {"amount", 100}, {"payment", 23}}));
  Api.DoMethod("burn", Order({{"address", Address(kAdministrator)}, {"amount", 0.25}, {"payment", 22}}));
  ASSERT_EQ(Core.ContractCalls.size(), 3u);
  for (const auto& call : Core.ContractCalls) {
    EXPECT_EQ(call.Identity.size(), 32u);
    EXPECT_EQ(call.URI, "system://treasury");
  }
  EXPECT_NE(Core.ContractCalls[0].Identity, Core.ContractCalls[1].Identity);

  // The commission is 3% of the amount: 100.5 gives 3.015 and 100 gives 3. A buyer without a
  // holding of the token is sent as ToTokenID 0.
  const struct {
    int32_t Payment;
    int64_t Buyer, ToToken;
    long double Amount, Commission;
  } mints[] = {
      {21, kPlayer, HoldingOf(kPlayer, Nubx), 100.5L, 3.015L},
      {23, kPlatform, 0, 100, 3},  // no holding of the token yet
  };
  for (size_t i = 0; i < std::size(mints); ++i) {
    EXPECT_EQ(Core.ContractCalls[i].Method, "DoMint");
    const TDataTokenBuy buy = TDataTokenBuy::Parse(Core.ContractCalls[i].Params);
    EXPECT_EQ(buy.Payment, mints[i].Payment);
    EXPECT_EQ(buy.FromTokenID, IssuerNubx);
    EXPECT_EQ(buy.ToTokenID, mints[i].ToToken);
    EXPECT_EQ(buy.ToClientID, mints[i].Buyer);
    EXPECT_EQ(buy.Amount, mints[i].Amount);
    EXPECT_NEAR(double(buy.Commission), double(mints[i].Commission), 1e-10);
    EXPECT_NE(buy.ClientAddress, TAddress{});
  }
  EXPECT_EQ(Core.ContractCalls[2].Method, "DoBurn");
  // Payment, account number, symbol in upper case, amount and a final zero: the address has been
  // resolved to account 1 and "nubx" to "NUBX".
  EXPECT_EQ(Core.ContractCalls[2].Params, JoinParams({"22", "1", "NUBX", "0.25", "0"}));
}

TEST_F(TreasuryApi, EachPaymentMintsOnceWhateverTheMethodsSpelling) {
  // All of these start with "mint" and run as a mint, so the replay check must hold for each
  // spelling and not just for the exact word.
  const char* const spellings[] = {"mint", "mint/", "mint?x=1", "mintX", "mint/burn"};
  for (const char* method : spellings) {
    // True for the first spelling only, which spends payment 21. The later ones change the amount
    // to 5 and are still refused, because the payment number alone decides.
    if (Core.ContractCalls.empty()) {
      Api.DoMethod(method, Order());
      continue;
    }
    EXPECT_EQ(FailureOf([&] {
                Api.DoMethod(method, Order({{"amount", 5}}));
              }),
              "payment already used")
        << method;
  }
  // A burn of that payment number is no mint; the mark outlives a reopening.
  Api.DoMethod("burn", Order());
  Used.Open(UsedFolder.Path());
  EXPECT_EQ(FailureOf([&] { Api.DoMethod("mint", Order()); }), "payment already used");
  // One mint and one burn: none of the refused repeats reached the core.
  EXPECT_EQ(Core.ContractCalls.size(), 2u);

  // A mint that the core refuses leaves its payment free.
  Core.Failure = "must logged in";
  // The same payment 30 must pass once the failure is cleared, so a refused call may not leave its
  // mark behind.
  EXPECT_EQ(FailureOf([&] { Api.DoMethod("mint", Order({{"payment", 30}})); }), "must logged in");
  Core.Failure.clear();
  Api.DoMethod("mint", Order({{"payment", 30}}));
  EXPECT_EQ(Core.ContractCalls.back().Method, "DoMint");
}

TEST_F(TreasuryApi, RefusedCommandsSendNothing) {
  // The payment has to fit 32 signed bits. 4294967296 is 2^32, whose low 32 bits are zero, so a
  // plain cast would turn it into payment 0; -2147483649 is one below the smallest allowed value.
  const struct {
    const char* Method;
    J Data;
    std::string Failure;
  } cases[] = {
      // The token is tested before the address.
      {"mint", Order({{"token", "ABC"}, {"address", "nobody"}}), "invalid token"},
      {"mint", Order({{"address", "nobody"}}), "unknown bayer"},
      {"mint", Order({{"address", Address(kAdministrator)}}), "yourself"},
      {"mint", Order({{"amount", 0}}), "invalid amount"},
      {"mint", Order({{"amount", -1}}), "invalid amount"},
      {"mint", Order({{"payment", 4'294'967'296}}), "invalid value \"payment\""},
      {"mint", Order({{"payment", 1.5}}), "invalid value \"payment\""},
      {"burn", Order({{"payment", -2'147'483'649LL}}), "invalid value \"payment\""},
      {"burn", Order({{"payment", UINT64_MAX}}), "invalid value \"payment\""},
      {"burn", Order({{"address", ""}}), "unknown seller"},
      {"burn", Order({{"token", "QVX"}}), "invalid token"},
      {"burn", Order({{"amount", 0}}), "invalid amount"},
      {"send", Order(), "unknown contract method 'send'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FailureOf([&] { Api.DoMethod(c.Method, c.Data); }), c.Failure) << c.Method << ' ' << c.Data;

  J missing = Order();
  // The next two failures are matched by a fragment only, the member's name or the word "type", so
  // the rest of the wording may change.
  missing.erase("payment");
  EXPECT_NE(FailureOf([&] { Api.DoMethod("burn", missing); }).find("'payment'"), std::string::npos);
  EXPECT_NE(FailureOf([&] {
              Api.DoMethod("mint", Order({{"amount", "100"}}));
            }).find("type"),
            std::string::npos);
  EXPECT_TRUE(Core.ContractCalls.empty());
}

// A chain without the treasury's token or contract.
class BareTreasuryApi : public TTokenFixture {
 protected:
  TContractCallDouble Core;
  TReplayStore Used;
};

TEST_F(BareTreasuryApi, NeedsTheTokenAndTheContract) {
  // The buyer's address is registered, so the missing token is what fails here. "NUBX" passes as a
  // name, unlike "ABC" above, and fails only when looked up on the chain.
  TWebApiTreasury api(Db, Queries, Core, Used);
  ChangeAddress(4, "buyer");
  EXPECT_EQ(MessageOf([&] {
              api.DoMethod("mint", {{"address", "buyer"}, {"amount", 1}, {"token", "NUBX"}, {"payment", 1}});
            }),
            "unknown symbol");
  EXPECT_EQ(MessageOf([&] { api.DoGet("payments"); }), "unknown contract 'system://treasury'");
}

}  // namespace
