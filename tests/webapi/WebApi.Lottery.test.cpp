#include "WebApi.Lottery.h"

#include <gtest/gtest.h>

#include "ContractApiFixture.h"
#include "Smartcontract.System.DadorUzid.Types.h"
#include "Smartcontract.System.DuziVidudEver.Types.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.ZorizOdur.Types.h"
#include "Transaction.Utils.h"
#include "WebApi.DadorUzid.h"
#include "WebApi.DuziVidudEver.h"
#include "WebApi.Lotto.h"
#include "WebApi.ZorizOdur.h"

namespace {

using J = nlohmann::json;

// The DadorUzid lottery through its contract: edition 1 with a prize table,
// account 4's two tickets paid, account 5's declined and account 6's left
// unpaid, then drawn; edition 2 started without a table and still open.
class DadorUzidApi : public TContractApiFixture {
 protected:
  DadorUzidApi() : Api(Db, Queries, AppCore) {}

  void SetUp() override {
    Game = AddContract(kOwner, "system://epic.dadoruzid");
    ASSERT_EQ(Call(Game, "DoStart",
                   {"s1", Json({{"edition", 1},
                                {"jackpot", {1000, 100, 10, 5, 4, 3, 2}},
                                {"currency", "NUBX"},
                                {"win_numbers", "1234567"}})}),
              "");
    Start1 = LastID();
    ASSERT_EQ(BuyTickets(Game, Start1, 1, kPlayer, 2, {"1234567", "0000000"}, {{"winmul", 1.5}}), "");
    ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
    PlayerPaid = LastID();
    ASSERT_EQ(BuyTickets(Game, Start1, 1, kSecond, 1, {"1234560"}), "");
    ASSERT_EQ(Call(Payments, "DoPayment", {"pay", std::to_string(LastInvoice()), "2"}, kSecond), "");
    SecondDeclined = LastID();
    ASSERT_EQ(BuyTickets(Game, Start1, 1, kThird, 1, {"9999999"}), "");
    ASSERT_EQ(Call(Game, "DoDraw", {"draw", std::to_string(Start1), ""}), "");
    Stop1 = LastID();
    for (const auto& ticket : Results(Game, RESULT_TYPE_TICKET)) Tickets.push_back(ticket.ID);
    Wins = Results(Game, RESULT_TYPE_WIN);
    // A ticket of the edition after its stop is never listed.
    AddResult(Game, kPlayer, PackResult(Ticket(1, "1111111")));

    TDadorUzidStartData start{};
    start.DataType = RESULT_TYPE_START;
    start.Edition = 2;
    start.Currency = TContractCurrency::Create("NUBX");
    Start2 = AddResult(Game, kOwner, PackResult(start));
    TDadorUzidTicketData win = Ticket(2, "7654321");
    win.DataType = RESULT_TYPE_WIN;
    AddResult(Game, kPlayer, PackResult(win));
  }

  static TDadorUzidTicketData Ticket(int32_t edition, const std::string& numbers) {
    TDadorUzidTicketData ticket{};
    ticket.DataType = RESULT_TYPE_TICKET;
    ticket.Edition = edition;
    ticket.Numbers = TDadorUzidNumbers::FromString(numbers);
    return ticket;
  }

  TWebApiDadorUzid Api;
  int64_t Game = 0, Start1 = 0, Start2 = 0, Stop1 = 0, PlayerPaid = 0, SecondDeclined = 0;
  std::vector<int64_t> Tickets;  // account 4's two, 5's, 6's
  std::vector<TContractsResultChain::TBlock> Wins;
};

TEST_F(DadorUzidApi, EditionsListStartsWithTheirPrizeTables) {
  const struct {
    const char* Tail;
    std::vector<int64_t> Starts;
  } cases[] = {
      {"editions", {Start1, Start2}},
      {"editions/0", {Start1, Start2}},
      {"editions/two", {Start1, Start2}},
      {"editions/1?x=1", {Start1, Start2}},  // the query makes it no number
      {"editions/1", {Start1}},
      {"editions/2", {Start2}},
  };
  for (const auto& c : cases) EXPECT_EQ(Indexes(Api.DoGet(c.Tail), "editions"), c.Starts) << c.Tail;
  EXPECT_EQ(FailureOf([&] { Api.DoGet("editions/9"); }), "unknown edition '9'");

  EXPECT_EQ(Api.DoGet("editions"),
            "{\"editions\":[{\"index\":" + std::to_string(Start1) +
                ",\"edition\":1,\"jackpot\":[1000,100,10,5,4,3,2],\"currency\":\"NUBX\",\"time\":\"" +
                TimeOf(Start1) + "\"},{\"index\":" + std::to_string(Start2) +
                ",\"edition\":2,\"jackpot\":[],\"currency\":\"NUBX\",\"time\":\"" + TimeOf(Start2) + "\"}]}");
}

TEST_F(DadorUzidApi, PaymentsAreTheSettledOnesOfTheEdition) {
  // Records that do not count here: a failed status, and a paid one of edition 2.
  TPaymentData failed = Record<TPaymentData>(SecondDeclined);
  failed.Status = PAYMENT_TRANSFER_ERROR;
  AddResult(Payments, kSecond, ToResultData(failed));
  TPaymentData other = Record<TPaymentData>(PlayerPaid);
  other.ContractData[0] = 2;
  const int64_t secondEdition = AddResult(Payments, kPlayer, ToResultData(other));

  const TPaymentData paid = Record<TPaymentData>(PlayerPaid);
  EXPECT_EQ(Api.DoGet("payments?edition=1"),
            "{\"payments\":[{\"index\":" + std::to_string(PlayerPaid) +
                ",\"buyer\":4,\"status\":1,\"amount\":2,\"seller\":2,\"currency\":\"NUBX\",\"payment\":" +
                std::to_string(paid.Invoice) + ",\"time\":\"" + TimeOf(PlayerPaid) +
                "\"},{\"index\":" + std::to_string(SecondDeclined) +
                ",\"buyer\":5,\"status\":2,\"amount\":1,\"seller\":2,\"currency\":\"NUBX\",\"payment\":" +
                std::to_string(paid.Invoice) + ",\"time\":\"" + TimeOf(SecondDeclined) + "\"}]}");
  EXPECT_EQ(Indexes(Api.DoGet("payments?edition=2"), "payments"), std::vector<int64_t>{secondEdition});
}

TEST_F(DadorUzidApi, TicketsCarryTheirPaymentState) {
  const std::string reply = Api.DoGet("tickets?edition=1");
  EXPECT_EQ(Indexes(reply, "tickets"), Tickets);
  const TJSON tickets = Member(reply, "tickets");
  const char* states[] = {"paid", "paid", "declined", "unpaid"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tickets[i].at("state"), states[i]) << i;
  EXPECT_EQ(tickets[0].dump(), TJSON({{"index", Tickets[0]},
                                      {"edition", 1},
                                      {"buyer", kPlayer},
                                      {"number", 1},
                                      {"numbers", "1234567"},
                                      {"amount", 1},
                                      {"winmul", 1.5},
                                      {"currency", "NUBX"},
                                      {"state", "paid"},
                                      {"time", TimeOf(Tickets[0])}})
                                   .dump());
  EXPECT_EQ(Indexes(Api.DoGet("tickets?edition=2"), "tickets"), std::vector<int64_t>{});
}

TEST_F(DadorUzidApi, ResultsAndWinsOfClosedEditions) {
  const TDadorUzidStopData stop = Record<TDadorUzidStopData>(Stop1);
  const std::string result =
      "{\"editions\":[{\"edition\":1,\"win_numbers\":\"1234567\",\"currency\":\"NUBX\","
      "\"amount\":2,\"win_amount\":" +
      JSONText(AmountJSON(stop.WinAmount)) + ",\"win_tickets\":" + std::to_string(stop.WinCount) +
      ",\"time\":\"" + TimeOf(Stop1) + "\"}]}";
  EXPECT_EQ(Api.DoGet("results"), result);
  EXPECT_EQ(Api.DoGet("results?edition=1"), result);

  const TJSON wins = Member(Api.DoGet("winresult?edition=1"), "tickets");
  ASSERT_EQ(wins.size(), Wins.size());
  const auto first = Record<TDadorUzidTicketData>(Wins[0].ID);
  EXPECT_EQ(wins[0].dump(), TJSON({{"buyer", kPlayer},
                                   {"number", first.Num},
                                   {"error", first.Error},
                                   {"amount", 1},
                                   {"winmul", 1.5},
                                   {"win_amount", 1500},
                                   {"currency", "NUBX"},
                                   {"win_count", 7},
                                   {"numbers", "1234567"}})
                                .dump());

  const struct {
    const char* Tail;
    const char* Message;
  } failures[] = {
      {"results?edition=2", "unknown edition '2'"},  // not drawn yet
      {"results?edition=x", "wrong value \"edition\""},
      {"winresult?edition=2", "no result of edition"},  // open, though a win record exists
      {"winresult", "value \"edition\" not defined"},
      {"payments", "value \"edition\" not defined"},
      {"tickets?edition=", "value \"edition\" not defined"},
      {"tickets?edition=9", "unknown edition '9'"},
      {"draw", "unknown contract request 'draw'"},
  };
  for (const auto& c : failures) EXPECT_EQ(FailureOf([&] { Api.DoGet(c.Tail); }), c.Message) << c.Tail;
  EXPECT_NE(FailureOf([&] { Api.DoGet("payments?edition=x"); }), "");
}

TEST_F(DadorUzidApi, CommandsGoToTheOwnerContract) {
  const TJSON start = TJSON::parse(R"({"edition":3,"jackpot":[5],"currency":"NUBX","note":"a/b"})");
  const TJSON draw = TJSON::parse(R"({"edition":1})");
  const TJSON buy = TJSON::parse(R"({"account":4,"data":{"edition":2,"tickets":[]}})");
  EXPECT_EQ(Api.DoMethod("start", start), "");
  EXPECT_EQ(Api.DoMethod("draw", draw), "");
  EXPECT_EQ(Api.DoMethod("buy?x=1", buy), "");
  const struct {
    const char* Method;
    std::string Params;
  } expected[] = {
      {"DoStart", R"({"edition":3,"jackpot":[5],"currency":"NUBX","note":"a\/b"})"},
      {"DoDraw", JoinParams({std::to_string(Start1), R"({"edition":1})"})},
      {"DoBuy", JoinParams({std::to_string(Start2), R"({"account":4,"data":{"edition":2,"tickets":[]}})"})},
  };
  ASSERT_EQ(AppCore.OwnerCalls.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& call = AppCore.OwnerCalls[i];
    EXPECT_EQ(call.URI, "system://epic.dadoruzid");
    EXPECT_EQ(call.Method, expected[i].Method);
    EXPECT_EQ(call.Params, expected[i].Params);
    EXPECT_EQ(call.Identity.size(), 32u);
  }
  EXPECT_NE(AppCore.OwnerCalls[0].Identity, AppCore.OwnerCalls[1].Identity);

  const struct {
    const char* Method;
    TJSON Data;
    const char* Message;  // nullptr: the JSON library's own
  } failures[] = {
      {"stop", draw, "unknown contract method 'stop'"},
      {"draw", TJSON::parse(R"({"edition":9})"), "unknown edition '9'"},
      {"draw", TJSON::object(), nullptr},
      {"draw", TJSON::parse(R"({"edition":"one"})"), nullptr},
      {"buy", draw, nullptr},  // the edition is under "data"
      {"setwebhook", draw, nullptr},
  };
  for (const auto& c : failures) {
    const std::string message = FailureOf([&] { Api.DoMethod(c.Method, c.Data); });
    if (c.Message)
      EXPECT_EQ(message, c.Message) << c.Method;
    else
      EXPECT_NE(message, "") << c.Method;
  }
  EXPECT_EQ(AppCore.OwnerCalls.size(), 3u);

  EXPECT_EQ(Api.DoMethod("setwebhook", {{"url", "https://example.com/h"}}), "");
  ASSERT_EQ(AppCore.GamesWebhooks.size(), 1u);
  EXPECT_EQ(AppCore.GamesWebhooks[0].URI, "system://epic.dadoruzid");
}

using LotteryApi = TContractApiFixture;

TEST_F(LotteryApi, AnUnregisteredLotteryIsUnknown) {
  TWebApiZorizOdur api(Db, Queries, AppCore);
  EXPECT_EQ(FailureOf([&] { api.DoGet("editions"); }), "unknown contract 'system://epic.zorizodur'");
  EXPECT_EQ(FailureOf([&] { api.DoGet("results"); }), "unknown contract 'system://epic.zorizodur'");
}

}  // namespace
