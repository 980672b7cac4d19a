/*
 * Tests the web API through which a shop lists its settled invoices, bills customers and sets its
 * webhook. SetUp fills the ledger by running the payment contract itself, so the listing test
 * reads genuine results. Commands sent through the API stop at Core, which keeps the contract
 * calls and webhooks for the tests to inspect. FailureOf yields the message of a refused request,
 * and most tests pair it with a check that Core received nothing.
 */
#include "WebApi.Payments.h"

#include <gtest/gtest.h>

#include "ContractApiFixture.h"
#include "ContractCallDouble.h"
#include "Transaction.Types.Storage.h"

namespace {

using J = nlohmann::json;

// Account 2 runs the shop "system://payments/shop" and billed accounts 4, 5
// and 6 for account 2: 4 paid (invoice 31), 5 declined (32), 6 has not paid
// (33). The shop "other" had account 4 pay an invoice of its own (34).
class PaymentsApi : public TContractApiFixture {
 protected:
  PaymentsApi() : Api(Db, Queries, Core) {}

  void SetUp() override {
    Shop = AddContract(kOwner, "system://payments/shop");
    Other = AddContract(kOwner, "system://payments/other");
    // Only accounts 2, 4 and 5 get an address; account 6 is reached by its number alone.
    for (int64_t account : {kOwner, kPlayer, kSecond}) ChangeAddress(account, Address(account));
    ASSERT_EQ(Bill(Shop, kPlayer, 31), "");
    // LastInvoice means the invoice just billed, so each payment must come before the next Bill.
    ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
    Paid = LastID();
    ASSERT_EQ(Bill(Shop, kSecond, 32), "");
    // The code "2" in place of a normal payment makes this a refusal, which the listing shows as
    // "declain".
    ASSERT_EQ(Call(Payments, "DoPayment", {"pay", std::to_string(LastInvoice()), "2"}, kSecond), "");
    Declined = LastID();
    ASSERT_EQ(Bill(Shop, kThird, 33), "");
    ASSERT_EQ(Bill(Other, kPlayer, 34), "");
    // This stays the newest result, which is why the listing test can expect LastID() for the shop
    // "other".
    ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
  }

  // Bills by calling the contract directly, past the web API. Returns "" or the contract's
  // failure; the receiver is always account 2.
  std::string Bill(int64_t shop, int64_t payer, int32_t payment) {
    TDataPayment invoice;
    invoice.ContractID = int32_t(shop);
    invoice.Payment = payment;
    invoice.FromClientID = int32_t(payer);
    invoice.ToClientID = int32_t(kOwner);
    invoice.TokenSymbol = "NUBX";
    invoice.Amount = 1.5;
    return Call(Payments, "DoNew", {"bill", invoice.Format()});
  }
  static std::string Address(int64_t account) { return "address-of-" + std::to_string(account); }
  // The data of a "new" command: account 4 bills 12.5 "nubx" to account 2, with `change` applied.
  static J Invoice(const J& change = J::object()) {
    J data = {{"accountfrom", kPlayer},
              {"addressto", Address(kOwner)},
              {"amount", 12.5},
              {"token", "nubx"},
              {"payment", 41}};
    // The update adds or replaces members but cannot remove one; a test that needs a member gone
    // erases it afterwards.
    data.update(change);
    return data;
  }

  TContractCallDouble Core;
  TWebApiPayments Api;
  int64_t Shop = 0, Other = 0, Paid = 0, Declined = 0;
};

TEST_F(PaymentsApi, PayListsTheShopsSettledInvoicesByCursor) {
  const std::string reply = Api.DoGet("shop", "pay");
  // The exact text is compared, so member order and number format count. Invoice 33 is missing
  // because it is unpaid, and 34 because it belongs to the other shop.
  EXPECT_EQ(reply,
            "{\"payments\":[{\"index\":" + std::to_string(Paid) +
                ",\"payment\":31,\"account\":4,\"status\":\"paid\",\"amount\":1.5,\"currency\":\"NUBX\","
                "\"time\":\"" +
                TimeOf(Paid) + "\"},{\"index\":" + std::to_string(Declined) +
                ",\"payment\":32,\"account\":5,\"status\":\"declain\",\"amount\":1.5,\"currency\":"
                "\"NUBX\",\"time\":\"" +
                TimeOf(Declined) + "\"}],\"index\":" + std::to_string(ResultCount()) + "}");

  // The cursor includes its own entry: starting at Declined lists Declined, starting at the result
  // count lists nothing, and -1 lists from the beginning. "payments" is another name for "pay".
  const struct {
    std::string Name, Rest;
    std::vector<int64_t> Listed;
  } cases[] = {
      {"shop", "payments", {Paid, Declined}},
      {"shop", "pay?index=" + std::to_string(Declined), {Declined}},
      {"shop", "pay?index=" + std::to_string(ResultCount()), {}},
      {"shop", "pay?index=-1", {Paid, Declined}},
      {"other", "pay", {LastID()}},
  };
  for (const auto& c : cases) {
    const std::string page = Api.DoGet(c.Name, c.Rest);
    EXPECT_EQ(Indexes(page, "payments"), c.Listed) << c.Name << ' ' << c.Rest;
    // The returned index is the count of all results even when the page is empty or filtered, so
    // it can serve as the next cursor.
    EXPECT_EQ(Member(page, "index"), ResultCount());
  }
  EXPECT_EQ(FailureOf([&] { Api.DoGet("none", "pay"); }), "unknown contract 'system://payments/none'");
  EXPECT_EQ(FailureOf([&] { Api.DoGet("shop", "list?index=1"); }), "unknown contract request 'list?index=1'");
}

TEST_F(PaymentsApi, NewBillsThroughThePaymentContract) {
  Api.DoMethod("shop", "new", Invoice());
  Api.DoMethod("other", "new", Invoice({{"accountto", kSecond}, {"payment", 42}}));
  ASSERT_EQ(Core.ContractCalls.size(), 2u);
  const auto& call = Core.ContractCalls[0];
  EXPECT_EQ(call.Identity.size(), 32u);
  // The call goes to the payment contract, not to the shop's own; the shop appears only as
  // ContractID in the invoice.
  EXPECT_EQ(call.URI, "system://payments");
  EXPECT_EQ(call.Method, "DoNew");
  const TDataPayment invoice = TDataPayment::Parse(call.Params);
  EXPECT_EQ(invoice.ContractID, Shop);
  EXPECT_EQ(invoice.Payment, 41);
  EXPECT_EQ(invoice.FromClientID, kPlayer);
  // The command gave only an address for the receiver, so this shows that it was resolved to
  // account 2.
  EXPECT_EQ(invoice.ToClientID, kOwner);
  // The command said "nubx"; the invoice carries the symbol in capitals.
  EXPECT_EQ(invoice.TokenSymbol, "NUBX");
  EXPECT_EQ(invoice.Amount, 12.5L);
  EXPECT_EQ(invoice.Commission, 0);
  EXPECT_NE(invoice.ClientAddress, TAddress{});

  // An account key is read before the address key of its side.
  const TDataPayment other = TDataPayment::Parse(Core.ContractCalls[1].Params);
  EXPECT_EQ(other.ContractID, Other);
  EXPECT_EQ(other.ToClientID, kSecond);
  EXPECT_EQ(other.Payment, 42);
}

TEST_F(PaymentsApi, PayerAndReceiverResolveByAccountOrAddress) {
  // Some rows show which rule comes first: an "accountfrom" of 0 fails even beside a valid
  // address, and an unknown token is reported before a bad payer. The address of account 4 makes
  // payer and receiver the same, and 2^40 does not fit the account number.
  const struct {
    J Change;
    std::vector<std::string> Drop;
    std::string Failure;  // "" when the command passes
  } cases[] = {
      {{{"accountfrom", 0}, {"addressfrom", Address(kSecond)}}, {}, "unknown account from"},
      {{{"addressfrom", "nobody"}}, {"accountfrom"}, "unknown account from"},
      {{{"addressfrom", ""}}, {"accountfrom"}, "unknown account from"},
      {J::object(), {"accountfrom"}, "accountfrom or addressfrom not found"},
      {J::object(), {"addressto"}, "accountto or addressto not found"},
      {{{"addressto", "nobody"}}, {}, "unknown account to"},
      {{{"addressto", Address(kPlayer)}}, {}, "yourself"},
      {{{"token", "XYZ"}, {"accountfrom", 0}}, {}, "unknown symbol"},
      {{{"amount", 0}}, {}, "invalid amount"},
      {{{"amount", -2}}, {}, "invalid amount"},
      {{{"accountfrom", 1LL << 40}}, {}, "invalid value \"accountfrom\""},
  };
  for (const auto& c : cases) {
    J data = Invoice(c.Change);
    for (const auto& key : c.Drop) data.erase(key);
    Core.ContractCalls.clear();
    EXPECT_EQ(FailureOf([&] { Api.DoMethod("shop", "new", data); }), c.Failure) << data;
    // A refused command must not reach the contract.
    EXPECT_EQ(Core.ContractCalls.size(), c.Failure.empty() ? 1u : 0u) << data;
  }
  J byAddress = Invoice({{"addressfrom", Address(kSecond)}});
  // The account key has to go, since it would be read first and the address ignored.
  byAddress.erase("accountfrom");
  Api.DoMethod("shop", "new", byAddress);
  EXPECT_EQ(TDataPayment::Parse(Core.ContractCalls.at(0).Params).FromClientID, kSecond);
}

TEST_F(PaymentsApi, SetwebhookAndUnknownMethods) {
  Api.DoMethod("shop", "setwebhook", {{"url", "https://shop.example/paid"}});
  ASSERT_EQ(Core.PaymentsWebhooks.size(), 1u);
  EXPECT_EQ(Core.PaymentsWebhooks[0].URL, "https://shop.example/paid");
  // The webhook is stored under the short name from the request, not the full contract address.
  EXPECT_EQ(Core.PaymentsWebhooks[0].URI, "shop");

  // Only the name of the missing member is checked, not the whole message.
  EXPECT_NE(FailureOf([&] { Api.DoMethod("shop", "setwebhook", J::object()); }).find("'url'"),
            std::string::npos);
  Core.LoggedIn = false;
  EXPECT_EQ(FailureOf([&] {
              Api.DoMethod("shop", "setwebhook", {{"url", "https://x.example"}});
            }),
            "must logged in");
  // The merchant's contract is looked up before the method.
  EXPECT_EQ(FailureOf([&] { Api.DoMethod("none", "bogus", Invoice()); }),
            "unknown contract 'system://payments/none'");
  // With a shop that exists, the request gets as far as the method name.
  EXPECT_EQ(FailureOf([&] { Api.DoMethod("shop", "bogus", Invoice()); }), "unknown contract method 'bogus'");
  // The count is still one, so none of the refused requests set a webhook.
  EXPECT_EQ(Core.PaymentsWebhooks.size(), 1u);
  EXPECT_TRUE(Core.ContractCalls.empty());
}

}  // namespace
