/*
 * Exercises the web APIs of four lotteries over records written by the lottery contracts
 * themselves, or added by hand where a special case is wanted. A typical test starts an edition,
 * buys tickets, settles the invoice and draws, noting record IDs on the way because the replies
 * list them or draw on those records. DoGet replies are compared as exact text where key order and
 * number format matter, otherwise by their record indexes. Commands sent through DoMethod run no
 * contract here: AppCore keeps them as owner calls, and the tests read back the method and
 * parameters.
 */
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
    // The winning numbers are fixed at the start, so the outcome of the draw is known: the ticket
    // 1234567 bought below matches all seven digits.
    ASSERT_EQ(Call(Game, "DoStart",
                   {"s1", Json({{"edition", 1},
                                {"jackpot", {1000, 100, 10, 5, 4, 3, 2}},
                                {"currency", "NUBX"},
                                {"win_numbers", "1234567"}})}),
              "");
    // LastID has to be read before another record is added; the same holds for the other IDs kept
    // in this method.
    Start1 = LastID();
    // Two tickets are bought for 2 in all, so each is listed with an amount of 1 and the payment
    // with 2.
    ASSERT_EQ(BuyTickets(Game, Start1, 1, kPlayer, 2, {"1234567", "0000000"}, {{"winmul", 1.5}}), "");
    ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
    PlayerPaid = LastID();
    ASSERT_EQ(BuyTickets(Game, Start1, 1, kSecond, 1, {"1234560"}), "");
    // The final "2" is the payment status, which the API later shows as status 2 in the payments
    // and as "declined" on the ticket.
    ASSERT_EQ(Call(Payments, "DoPayment", {"pay", std::to_string(LastInvoice()), "2"}, kSecond), "");
    SecondDeclined = LastID();
    ASSERT_EQ(BuyTickets(Game, Start1, 1, kThird, 1, {"9999999"}), "");
    ASSERT_EQ(Call(Game, "DoDraw", {"draw", std::to_string(Start1), ""}), "");
    Stop1 = LastID();
    // Collected before the extra ticket below is added, so Tickets holds just the four that the
    // API is expected to list.
    for (const auto& ticket : Results(Game, RESULT_TYPE_TICKET)) Tickets.push_back(ticket.ID);
    Wins = Results(Game, RESULT_TYPE_WIN);
    // A ticket of the edition after its stop is never listed.
    AddResult(Game, kPlayer, PackResult(Ticket(1, "1111111")));

    TDadorUzidStartData start{};
    start.DataType = RESULT_TYPE_START;
    // The jackpot of this record is left zeroed, and the API has to show that as an empty list
    // rather than as a row of zeros.
    start.Edition = 2;
    start.Currency = TContractCurrency::Create("NUBX");
    Start2 = AddResult(Game, kOwner, PackResult(start));
    TDadorUzidTicketData win = Ticket(2, "7654321");
    // Ticket() marks its record as a ticket, so the type is overwritten to make it a win. Edition
    // 2 thereby has a win without a stop, which lets a test show that winresult depends on the
    // stop.
    win.DataType = RESULT_TYPE_WIN;
    AddResult(Game, kPlayer, PackResult(win));
  }

  // The record is zeroed first, so the fields not set here, such as the amount and the currency,
  // are zero in the tests that use it.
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
  // Zero and text that is not a number both mean no filter. A number that names no edition is
  // different: it is refused, as the check for 9 below shows.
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

  // Comparing the full text fixes the key order and the bare numbers in the jackpot, which a
  // comparison of parsed values could miss.
  EXPECT_EQ(Api.DoGet("editions"),
            "{\"editions\":[{\"index\":" + std::to_string(Start1) +
                ",\"edition\":1,\"jackpot\":[1000,100,10,5,4,3,2],\"currency\":\"NUBX\",\"time\":\"" +
                TimeOf(Start1) + "\"},{\"index\":" + std::to_string(Start2) +
                ",\"edition\":2,\"jackpot\":[],\"currency\":\"NUBX\",\"time\":\"" + TimeOf(Start2) + "\"}]}");
}

TEST_F(DadorUzidApi, PaymentsAreTheSettledOnesOfTheEdition) {
  // Records that do not count here: a failed status, and a paid one of edition 2.
  TPaymentData failed = Record<TPaymentData>(SecondDeclined);
  // Only the status of this copy differs from the declined payment, so if it were listed under
  // edition 1 the status filter would be at fault.
  failed.Status = PAYMENT_TRANSFER_ERROR;
  AddResult(Payments, kSecond, ToResultData(failed));
  TPaymentData other = Record<TPaymentData>(PlayerPaid);
  // The first item of ContractData holds the edition, so this copy of a paid payment belongs to
  // edition 2 and must show up there alone.
  other.ContractData[0] = 2;
  const int64_t secondEdition = AddResult(Payments, kPlayer, ToResultData(other));

  const TPaymentData paid = Record<TPaymentData>(PlayerPaid);
  // Paid and declined payments both count as settled, with status 1 and 2, and come in record
  // order. Both entries are expected to carry the same payment number, which is why the first
  // record's Invoice serves for the two.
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
  // The states follow the order of Tickets: two of account 4, then one each of accounts 5 and 6.
  // Account 6's ticket has no payment record at all and must still be listed.
  const char* states[] = {"paid", "paid", "declined", "unpaid"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tickets[i].at("state"), states[i]) << i;
  // TJSON keeps its keys in the order given, so comparing the dumps checks the order as well as
  // the values.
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
  // An edition that exists but has no tickets gives an empty list, while an edition that does not
  // exist is an error.
  EXPECT_EQ(Indexes(Api.DoGet("tickets?edition=2"), "tickets"), std::vector<int64_t>{});
}

TEST_F(DadorUzidApi, ResultsAndWinsOfClosedEditions) {
  // The win total and the win count are read back from the stop record, so this checks how the API
  // presents them and not how the contract works them out. The amount of 2 is written out: it
  // covers the two paid tickets and leaves out the declined and the unpaid one.
  const TDadorUzidStopData stop = Record<TDadorUzidStopData>(Stop1);
  const std::string result =
      "{\"editions\":[{\"edition\":1,\"win_numbers\":\"1234567\",\"currency\":\"NUBX\","
      "\"amount\":2,\"win_amount\":" +
      JSONText(AmountJSON(stop.WinAmount)) + ",\"win_tickets\":" + std::to_string(stop.WinCount) +
      ",\"time\":\"" + TimeOf(Stop1) + "\"}]}";
  // Edition 2 is still open, so the unfiltered reply holds edition 1 alone and equals the filtered
  // one.
  EXPECT_EQ(Api.DoGet("results"), result);
  EXPECT_EQ(Api.DoGet("results?edition=1"), result);

  const TJSON wins = Member(Api.DoGet("winresult?edition=1"), "tickets");
  // Stops the test on a mismatch, because the first entry is read next.
  ASSERT_EQ(wins.size(), Wins.size());
  const auto first = Record<TDadorUzidTicketData>(Wins[0].ID);
  // All seven digits match, so the ticket takes the first prize of 1000, times its winmul of 1.5
  // and its amount of 1, which gives 1500.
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

  // An empty edition value is treated like a missing one, while text that is not a number gets a
  // message of its own.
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
  // The wording is left open here; the request just has to fail.
  EXPECT_NE(FailureOf([&] { Api.DoGet("payments?edition=x"); }), "");
}

TEST_F(DadorUzidApi, CommandsGoToTheOwnerContract) {
  // The slash in the note must reach the contract as \/, as the expected DoStart parameters show.
  const TJSON start = TJSON::parse(R"({"edition":3,"jackpot":[5],"currency":"NUBX","note":"a/b"})");
  const TJSON draw = TJSON::parse(R"({"edition":1})");
  const TJSON buy = TJSON::parse(R"({"account":4,"data":{"edition":2,"tickets":[]}})");
  EXPECT_EQ(Api.DoMethod("start", start), "");
  EXPECT_EQ(Api.DoMethod("draw", draw), "");
  // The query after the method name is dropped before the method is looked up.
  EXPECT_EQ(Api.DoMethod("buy?x=1", buy), "");
  // A start passes its JSON alone. Draw and buy put the ID of the edition's start record in front,
  // which the API finds from the edition number: at the top level for draw, under "data" for buy.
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
  // A fixed identity would pass the size check above, so two calls are compared as well.
  EXPECT_NE(AppCore.OwnerCalls[0].Identity, AppCore.OwnerCalls[1].Identity);

  // Each row must fail before anything is handed on, which the unchanged count of three owner
  // calls confirms afterwards. The setwebhook row fails because its data has no url.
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

  // A webhook goes to AppCore by a path of its own and does not add to OwnerCalls.
  EXPECT_EQ(Api.DoMethod("setwebhook", {{"url", "https://example.com/h"}}), "");
  ASSERT_EQ(AppCore.GamesWebhooks.size(), 1u);
  EXPECT_EQ(AppCore.GamesWebhooks[0].URI, "system://epic.dadoruzid");
}

using LotteryApi = TContractApiFixture;

// The Lotto through its contract: edition 1 with a jackpot, one paid ticket.
class LottoApi : public TContractApiFixture {
 protected:
  LottoApi() : Api(Db, Queries, AppCore) { Lotto = AddContract(kOwner, "system://epic.lotto649"); }

  // Returns the ID of the new start record. A failed call is reported with EXPECT because the
  // ASSERT macros can be used only in functions that return void.
  int64_t Start(int32_t edition) {
    const J params = {
        {"edition", edition}, {"currency", "NUBX"}, {"jackpot", 0.5}, {"win_numbers", {1, 2, 3, 4, 5, 6}}};
    EXPECT_EQ(Call(Lotto, "DoStart", {"start", "0", Json(params)}), "");
    return LastID();
  }
  // The reference a "start" sends now.
  std::string StartReference() {
    // Cleared first, so that the call at index 0 is the one made here and not one left from an
    // earlier use. It also means a caller can look at that same call afterwards.
    AppCore.OwnerCalls.clear();
    EXPECT_EQ(Api.DoMethod("start", {{"edition", 9}}), "");
    return SplitParams(AppCore.OwnerCalls.at(0).Params, 2).at(0);
  }

  TWebApiLotto Api;
  int64_t Lotto = 0;
};

TEST_F(LottoApi, StartRefersToTheLastStopOrTheChainEnd) {
  EXPECT_EQ(StartReference(), std::to_string(ResultCount()));  // no edition yet
  const int64_t start = Start(1);
  // The open edition has no stop to refer to, so the reference is again the chain end, which has
  // moved on with the start record.
  EXPECT_EQ(StartReference(), std::to_string(ResultCount()));  // edition 1 open
  ASSERT_EQ(BuyTickets(Lotto, start, 1, kPlayer, 1, {J{1, 2, 3, 4, 5, 6}}, {{"account", kPlayer}}), "");
  ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
  ASSERT_EQ(Call(Lotto, "DoDraw", {"draw", std::to_string(start), ""}), "");
  const int64_t stop = LastID();
  // Moves the chain end past the stop. Without this record a reference taken from the chain end
  // could be mistaken for one that follows the stop.
  AddResult(Lotto, kPlayer);
  EXPECT_EQ(StartReference(), std::to_string(stop));  // closed
  EXPECT_EQ(AppCore.OwnerCalls[0].Params, JoinParams({std::to_string(stop), R"({"edition":9})"}));
  EXPECT_EQ(AppCore.OwnerCalls[0].Method, "DoStart");
}

TEST_F(LottoApi, EntriesHaveTheLottoKeys) {
  const int64_t start = Start(1);
  // This ticket shares 1 to 5 with the winning numbers 1 to 6 and misses the last, hence the
  // win_count of 5 further down.
  ASSERT_EQ(BuyTickets(Lotto, start, 1, kPlayer, 1, {J{1, 2, 3, 4, 5, 7}}, {{"account", kPlayer}}), "");
  ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
  const int64_t paid = LastID();
  ASSERT_EQ(Call(Lotto, "DoDraw", {"draw", std::to_string(start), ""}), "");
  const int64_t stop = LastID();

  // Unlike DadorUzid, the entry has no index and its jackpot is a single amount, not a table.
  EXPECT_EQ(Api.DoGet("editions"),
            "{\"editions\":[{\"edition\":1,\"jackpot\":0.5,\"currency\":\"NUBX\",\"time\":\"" +
                TimeOf(start) + "\"}]}");
  const TJSON payment = Member(Api.DoGet("payments?edition=1"), "payments").at(0);
  EXPECT_EQ(payment.dump(), TJSON({{"buyer", kPlayer},
                                   {"status", 1},
                                   {"amount", 1},
                                   {"seller", kOwner},
                                   {"currency", "NUBX"},
                                   {"payment", 77},
                                   {"time", TimeOf(paid)}})
                                .dump());
  // The numbers are sent as a string that holds the list, not as a JSON array, so clients have to
  // parse them a second time.
  EXPECT_EQ(Member(Api.DoGet("tickets?edition=1"), "tickets").at(0).at("numbers"), "[1,2,3,4,5,7]");
  EXPECT_FALSE(Member(Api.DoGet("tickets?edition=1"), "tickets").at(0).contains("winmul"));

  // The amounts come from the record the contract wrote and pass through the same AmountJSON, so
  // only the keys, their order and the form of the values are tested here.
  const auto record = Record<TLottoStopData>(stop);
  EXPECT_EQ(
      Api.DoGet("results"),
      "{\"editions\":[{\"edition\":1,\"win_numbers\":\"[1,2,3,4,5,6]\",\"currency\":\"NUBX\",\"amount\":1,"
      "\"game_amount\":" +
          JSONText(AmountJSON(record.GameAmount)) +
          ",\"win_amount\":" + JSONText(AmountJSON(record.WinAmount)) +
          ",\"win_tickets\":" + std::to_string(record.WinCount) + ",\"time\":\"" + TimeOf(stop) + "\"}]}");

  const TJSON win = Member(Api.DoGet("winresult?edition=1"), "tickets").at(0);
  // The error value is taken from the contract's own win record, since the test sets no
  // expectation about it.
  const auto winRecord = Record<TLottoTicketData>(Results(Lotto, RESULT_TYPE_WIN).at(0).ID);
  EXPECT_EQ(win.dump(), TJSON({{"buyer", kPlayer},
                               {"number", 1},
                               {"error", winRecord.Error},
                               {"amount", 1},
                               {"win_amount", 0.096},  // 5 of 6 pay 0.096 here; the commission is a tenth
                               {"currency", "NUBX"},
                               {"win_count", 5},
                               {"numbers", "[1,2,3,4,5,7]"},
                               {"commission", 0.0096}})
                            .dump());
}

TEST_F(LottoApi, CommissionIsATenthInWholeUnits) {
  // A scripted closed edition whose wins are 5 and 123 smallest units.
  TLottoStartData start{};
  // The rest of the record stays zeroed. The same goes for the wins below, which is why the reply
  // shows an empty currency, a win_count of 0 and six zeros as numbers.
  start.DataType = RESULT_TYPE_START;
  start.Edition = 4;
  AddResult(Lotto, kOwner, PackResult(start));
  // The commission is worked out in whole units and rounded down: 5 / 10 gives 0 and 123 / 10
  // gives 12, shown with ten decimals as 0 and 0.0000000012.
  for (TAmount prize : {TAmount(5), TAmount(123)}) {
    TLottoTicketData win{};
    win.DataType = RESULT_TYPE_WIN;
    win.Edition = 4;
    win.WinAmount = prize;
    AddResult(Lotto, kPlayer, PackResult(win));
  }
  // Added after the wins, because a real draw leaves its stop as the last record, as LastID after
  // DoDraw shows in the tests above.
  TLottoStopData stop{};
  stop.DataType = RESULT_TYPE_STOP;
  stop.Edition = 4;
  AddResult(Lotto, kOwner, PackResult(stop));
  const std::string reply = Api.DoGet("winresult?edition=4");
  // The closing brace in the searched text pins the commission as the last key and a zero as plain
  // 0. The small prize must appear as decimals and not in exponent form.
  EXPECT_NE(reply.find(
                "\"win_amount\":0.0000000005,\"currency\":\"\",\"win_count\":0,\"numbers\":\"[0,0,0,0,0,0]\","
                "\"commission\":0}"),
            std::string::npos)
      << reply;
  EXPECT_NE(reply.find("\"win_amount\":0.0000000123,"), std::string::npos) << reply;
  EXPECT_NE(reply.find("\"commission\":0.0000000012}"), std::string::npos) << reply;
}

// ZorizOdur through its contract: one edition, two paid tickets, drawn.
TEST_F(LotteryApi, ZorizOdurEntriesHaveTheirKeys) {
  TWebApiZorizOdur api(Db, Queries, AppCore);
  const int64_t game = AddContract(kOwner, "system://epic.zorizodur");
  ASSERT_EQ(Call(game, "DoStart",
                 {"start",
                  Json({{"edition", 1}, {"currency", "NUBX"}, {"win_numbers", J{1, 4, 7, 9, 12, 16, "C"}}})}),
            "");
  const int64_t start = LastID();
  // The first ticket equals the winning numbers, letter included, and so reaches win category 1
  // below. The second shares neither a number nor the letter.
  ASSERT_EQ(BuyTickets(game, start, 1, kPlayer, 2, {J{1, 4, 7, 9, 12, 16, "C"}, J{2, 3, 5, 6, 8, 10, "E"}}),
            "");
  ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
  ASSERT_EQ(Call(game, "DoDraw", {"draw", std::to_string(start), ""}), "");

  EXPECT_EQ(api.DoGet("editions/1"), "{\"editions\":[{\"index\":" + std::to_string(start) +
                                         ",\"edition\":1,\"currency\":\"NUBX\",\"time\":\"" + TimeOf(start) +
                                         "\"}]}");
  const TJSON ticket = Member(api.DoGet("tickets?edition=1"), "tickets").at(0);
  // The letter keeps its quotes inside the string, so the text is itself a valid JSON list of
  // mixed types.
  EXPECT_EQ(ticket.at("numbers"), "[1,4,7,9,12,16,\"C\"]");
  EXPECT_EQ(ticket.at("state"), "paid");
  EXPECT_FALSE(ticket.contains("winmul"));
  EXPECT_EQ(Member(api.DoGet("results"), "editions").at(0).at("win_numbers"), "[1,4,7,9,12,16,\"C\"]");
  const TJSON win = Member(api.DoGet("winresult?edition=1"), "tickets").at(0);
  // Collects the key names in reply order, so a moved key fails as much as a missing one. This
  // lottery reports win_category where the others have win_count.
  std::vector<std::string> keys;
  for (const auto& [key, value] : win.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"buyer", "number", "error", "amount", "win_amount", "currency",
                                            "win_category", "numbers"}));
  EXPECT_EQ(win.at("win_category"), 1);
}

// DuziVidudEver through its contract: an edition started with account 4's
// two tickets and their invoice, paid and drawn.
TEST_F(LotteryApi, DuziVidudEverReadsPaymentsAndWinsByCursor) {
  TWebApiDuziVidudEver api(Db, Queries, AppCore);
  const int64_t game = AddContract(kOwner, "system://epic.duzividudever");
  const J params = {{"edition", 1},
                    {"currency", "NUBX"},
                    {"jackpot", {600, 500, 400, 300, 200, 100}},
                    {"payment", 5},
                    {"amount", 2},
                    {"account", kPlayer},
                    {"tickets", {{{"id", 1}, {"numbers", "123450"}}, {{"id", 2}, {"numbers", "000000"}}}},
                    {"win_numbers", "123456"}};
  ASSERT_EQ(Call(game, "DoStart", {"start", Json(params)}), "");
  // DoStart also records the tickets and their invoice, so the last record need not be the start;
  // it is looked up by type instead.
  const int64_t start = Results(game, RESULT_TYPE_START).back().ID;
  ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
  const int64_t paid = LastID();
  ASSERT_EQ(Call(game, "DoDraw", {"draw", std::to_string(start), ""}), "");
  const auto wins = Results(game, RESULT_TYPE_WIN);
  // Two win records are expected although the ticket 000000 shares no digit with 123456, so a win
  // record alone does not say that a ticket matched anything.
  ASSERT_EQ(wins.size(), 2u);
  // Taken after the last record is added, because each reply reports this count as its "index"
  // whatever cursor was asked for.
  const std::string count = std::to_string(ResultCount());

  EXPECT_EQ(Member(api.DoGet("editions"), "editions").at(0).at("jackpot").dump(),
            "[600,500,400,300,200,100]");
  // A missing, non-numeric or negative index reads from the beginning, just as 0 does, instead of
  // being refused.
  const struct {
    const char* Tail;
    std::vector<int64_t> Payments, Wins;
  } cursors[] = {
      {"?index=0", {paid}, {wins[0].ID, wins[1].ID}},
      {"", {paid}, {wins[0].ID, wins[1].ID}},
      {"?index=x", {paid}, {wins[0].ID, wins[1].ID}},
      {"?index=-5", {paid}, {wins[0].ID, wins[1].ID}},
  };
  for (const auto& c : cursors) {
    const std::string payments = api.DoGet(std::string("payments") + c.Tail);
    EXPECT_EQ(Indexes(payments, "payments"), c.Payments) << c.Tail;
    EXPECT_EQ(Member(payments, "index").dump(), count) << c.Tail;
    const std::string results = api.DoGet(std::string("winresult") + c.Tail);
    EXPECT_EQ(Indexes(results, "tickets"), c.Wins) << c.Tail;
    EXPECT_EQ(Member(results, "index").dump(), count) << c.Tail;
  }
  // One past the payment's ID skips it, while the next check asks for a win's own ID and still
  // gets it: the cursor includes the record it names.
  EXPECT_EQ(Indexes(api.DoGet("payments?index=" + std::to_string(paid + 1)), "payments"),
            std::vector<int64_t>{});
  EXPECT_EQ(Indexes(api.DoGet("winresult?index=" + std::to_string(wins[1].ID)), "tickets"),
            std::vector<int64_t>{wins[1].ID});
  // Passing a reply's index back as the cursor gives an empty list as long as nothing has been
  // added, which is how a client can poll without reading entries twice.
  EXPECT_EQ(Indexes(api.DoGet("winresult?index=" + count), "tickets"), std::vector<int64_t>{});

  const auto invoice = Record<TPaymentData>(paid);
  EXPECT_EQ(Member(api.DoGet("payments"), "payments").at(0).dump(), TJSON({{"index", paid},
                                                                           {"payment", invoice.Invoice},
                                                                           {"edition", 1},
                                                                           {"buyer", kPlayer},
                                                                           {"seller", kOwner},
                                                                           {"status", 1},
                                                                           {"amount", 2},
                                                                           {"currency", "NUBX"},
                                                                           {"time", TimeOf(paid)}})
                                                                        .dump());
  const auto first = Record<TDuziVidudEverTicketData>(wins[0].ID);
  // 123450 differs from 123456 in the last digit alone. Five digits are right, which pays 500, the
  // second entry of the jackpot table, on an amount of 1, half of the 2 paid for both tickets.
  EXPECT_EQ(Member(api.DoGet("winresult"), "tickets").at(0).dump(), TJSON({{"index", wins[0].ID},
                                                                           {"edition", 1},
                                                                           {"id", 1},
                                                                           {"account", kPlayer},
                                                                           {"error", first.Error},
                                                                           {"numbers", "123450"},
                                                                           {"amount", 1},
                                                                           {"currency", "NUBX"},
                                                                           {"win_numbers", "123456"},
                                                                           {"win_count", 5},
                                                                           {"win_amount", 500},
                                                                           {"time", TimeOf(wins[0].ID)}})
                                                                        .dump());

  // This lottery has no ticket request, and the message quotes the whole request with its query.
  EXPECT_EQ(FailureOf([&] { api.DoGet("tickets?edition=1"); }),
            "unknown contract request 'tickets?edition=1'");
  // Tickets come in with the start here, so buy is refused as an unknown method.
  EXPECT_EQ(FailureOf([&] {
              api.DoMethod("buy", {{"data", {{"edition", 1}}}});
            }),
            "unknown contract method 'buy'");
  EXPECT_EQ(api.DoMethod("draw", {{"edition", 1}}), "");
  EXPECT_EQ(AppCore.OwnerCalls.at(0).Params, JoinParams({std::to_string(start), R"({"edition":1})"}));
}

TEST_F(LotteryApi, AnUnregisteredLotteryIsUnknown) {
  // The contract is not registered, yet building the API succeeds; the missing contract is noticed
  // when a request needs it.
  TWebApiZorizOdur api(Db, Queries, AppCore);
  EXPECT_EQ(FailureOf([&] { api.DoGet("editions"); }), "unknown contract 'system://epic.zorizodur'");
  EXPECT_EQ(FailureOf([&] { api.DoGet("results"); }), "unknown contract 'system://epic.zorizodur'");
}

}  // namespace
