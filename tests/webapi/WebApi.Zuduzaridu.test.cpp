#include "WebApi.Zuduzaridu.h"

#include <gtest/gtest.h>

#include <set>

#include "AppCoreDouble.h"
#include "ZuduzariduFixture.h"

namespace {

// The commands go to the contract as its owner's requests would, so the
// replies read what the contract itself wrote.
class WebApiZuduzaridu : public TZuduzariduFixture {
 protected:
  // The command's failure, or the contract's failure on the request it sent; "" when both passed.
  std::string Command(const std::string& method, const TJSON& data) {
    // The count taken here separates the two outcomes: a refused command must send nothing, an
    // accepted one exactly one call.
    const size_t sent = App.OwnerCalls.size();
    const std::string message = MessageOf([&] { EXPECT_EQ(Api.DoMethod(method, data), ""); });
    // MessageOf reports "no exception" when nothing was thrown, so any other text is the failure
    // raised by DoMethod.
    if (message != "no exception") {
      EXPECT_EQ(App.OwnerCalls.size(), sent);
      return message;
    }
    EXPECT_EQ(App.OwnerCalls.size(), sent + 1);
    const TAppCoreDouble::TOwnerCall& call = App.OwnerCalls.back();
    EXPECT_EQ(call.URI, "system://zuduzaridu");
    // The recorded call is replayed under the owner's account, with the identity put in front of
    // the params. What the contract answers becomes the result, so callers see its refusals as
    // well as those of the API.
    return CallContract(kOwner, "#" + std::to_string(Game), call.Method,
                        JoinParams({call.Identity, call.Params}));
  }
  std::string Get(const std::string& rest) {
    std::string reply;
    // Replies and failures share one string, which lets a single table hold both kinds of
    // expectation.
    const std::string message = MessageOf([&] { reply = Api.DoGet(rest); });
    return message == "no exception" ? reply : message;
  }
  std::string Time(int64_t resultID) { return "\"time\":\"" + Result(resultID).TimeEvent.ToString() + "\""; }
  // Edition `game` for 5 players at 1 NUBX, started through the API.
  int64_t StartGame(int32_t game) {
    EXPECT_EQ(Command("start", {{"game", game}, {"count", 5}, {"amount", 1}, {"currency", "NUBX"}}), "");
    return LastID();
  }
  // `player`'s participation `payment` in `game` through the API, paid unless
  // told; the invoice's payment results, invoice first.
  std::vector<int64_t> Buy(int32_t game, int64_t player, int32_t payment, bool pay = true) {
    EXPECT_EQ(Command("buy", {{"game", game}, {"payment", payment}, {"account", player}}), "");
    // Read the invoice before paying, since the payment adds a record of its own. With `pay` false
    // the result holds one element, so only index 0 may be used.
    const int64_t invoice = LastInvoice();
    if (!pay) return {invoice};
    EXPECT_EQ(Pay(player, invoice), "");
    return {invoice, LastID()};
  }
  // Amount 1, seller 2 and "NUBX" are fixed to match the editions that StartGame creates.
  static std::string Payment(int32_t invoice, int64_t buyer, int status, const std::string& time) {
    return "{\"payment\":" + std::to_string(invoice) + ",\"buyer\":" + std::to_string(buyer) +
           ",\"status\":" + std::to_string(status) + ",\"amount\":1,\"seller\":2,\"currency\":\"NUBX\"," +
           time + "}";
  }

  TAppCoreDouble App;
  TWebApiZuduzaridu Api{Db, Queries, App};
};

TEST_F(WebApiZuduzaridu, ListsTheEditionsAndTheirPayments) {
  const int64_t first = StartGame(1);
  // The three declarations run from left to right, so the records follow the order 1, 2, 3 that
  // the replies below expect.
  const auto one = Buy(1, kPlayer, 1), two = Buy(1, kSecond, 2), unpaid = Buy(1, kThird, 3, false);
  ASSERT_EQ(Command("cancelpay", {{"game", 1}, {"payment", 2}, {"account", kSecond}}), "");
  // The cancellation adds a record to invoice 2 with status 2. The earlier paid record stays, so
  // that invoice is listed twice among the payments and three times on its own.
  const int64_t declined = LastInvoice();
  const int64_t second = StartGame(2);
  // Payment numbers are counted per edition: this is payment 1 again, and it must not show up
  // under edition 1.
  const auto three = Buy(2, kThird, 1);

  const std::string edition1 =
      "{\"game\":1,\"users\":5,\"amount\":1,\"currency\":\"NUBX\"," + Time(first) + "}";
  const std::string edition2 =
      "{\"game\":2,\"users\":5,\"amount\":1,\"currency\":\"NUBX\"," + Time(second) + "}";
  // "payments" insists on a game, while "results" takes it as optional. A malformed number
  // therefore fails with different texts in the two requests.
  const struct {
    std::string Rest, Reply;
  } cases[] = {
      {"games", "{\"editions\":[" + edition1 + "," + edition2 + "]}"},
      {"games/2", "{\"editions\":[" + edition2 + "]}"},
      {"games/2?x=1", "{\"editions\":[" + edition1 + "," + edition2 + "]}"},
      {"games/7", "unknown edition '7'"},
      // Paid and declined payments only, in chain order.
      {"payments?game=1", "{\"payments\":[" + Payment(1, kPlayer, 1, Time(one[1])) + "," +
                              Payment(2, kSecond, 1, Time(two[1])) + "," +
                              Payment(2, kSecond, 2, Time(declined)) + "]}"},
      {"payments?game=2", "{\"payments\":[" + Payment(1, kThird, 1, Time(three[1])) + "]}"},
      // Every record of one invoice.
      {"payment?game=1&invoice=2", "{\"payments\":[" + Payment(2, kSecond, 0, Time(two[0])) + "," +
                                       Payment(2, kSecond, 1, Time(two[1])) + "," +
                                       Payment(2, kSecond, 2, Time(declined)) + "]}"},
      {"payment?game=1&invoice=3", "{\"payments\":[" + Payment(3, kThird, 0, Time(unpaid[0])) + "]}"},
      {"payment?game=2&invoice=3", "{\"payments\":[]}"},
      {"payments?game=9", "unknown edition '9'"},
      {"payments", "value \"game\" not defined"},
      {"payments?game=x", "'x' is not a valid integer value for Integer type"},
      {"payment?game=1", "value \"invoice\" not defined"},
      {"results", "{\"games\":[]}"},
      {"results?game=abc", "wrong value \"game\""},
      {"winners", "unknown contract request 'winners'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rest);
    EXPECT_EQ(Get(c.Rest), c.Reply);
  }
}

TEST_F(WebApiZuduzaridu, RunsAnEditionAsTheOwner) {
  const int64_t start = StartGame(1);
  // Fills all five places: payments 1, 3 and 5 go to kPlayer, 2 and 4 to kSecond.
  for (int32_t payment = 1; payment <= 5; ++payment) Buy(1, payment % 2 == 0 ? kSecond : kPlayer, payment);
  EXPECT_EQ(Command("start", {{"game", 1}, {"count", 5}, {"amount", 1}, {"currency", "NUBX"}}),
            "game is running '1'");
  EXPECT_EQ(Command("end", {{"game", 3}, {"wins", {kPlayer}}}), "unknown edition '3'");
  ASSERT_EQ(Command("end", {{"game", 1}, {"wins", {kPlayer}}}), "");
  // Taken at once, because the results entry carries the time of this closing record and not that
  // of the start.
  const int64_t stop = LastID();
  EXPECT_EQ(Command("buy", {{"game", 1}, {"payment", 6}, {"account", kThird}}), "game is stopped '1'");
  EXPECT_EQ(Command("cancelpay", {{"game", 1}, {"payment", 1}, {"account", kPlayer}}), "game is stopped '1'");

  const std::string results =
      "{\"games\":[{\"game\":1,\"currency\":\"NUBX\",\"amount\":5,\"game_amount\":5,"
      "\"win_amount\":5,\"win_count\":5," +
      Time(stop) + "}]}";
  // An edition shows up here only after it has ended; the other test has two running editions and
  // gets an empty list.
  EXPECT_EQ(Get("results"), results);
  EXPECT_EQ(Get("results?game=1"), results);
  EXPECT_EQ(Get("results?game=2"), "unknown edition '2'");

  // The profit command carries "data" alone; a second has nothing left to pay.
  const TAmount holder = Held(kPlayer);
  EXPECT_EQ(Command("profit", {{"game", 0}, {"currency", "NUBX"}}), "");
  EXPECT_EQ(App.Calls.back(),
            "DoOwnerContract system://zuduzaridu DoProfit {\"game\":0,\"currency\":\"NUBX\"}");
  // The balance was read before the command, so a rise shows that the contract really paid out and
  // did not merely accept the request.
  EXPECT_GT(Held(kPlayer), holder);
  EXPECT_EQ(Command("profit", {{"game", 0}, {"currency", "NUBX"}}), "no finished games");

  // The params: the start's block index, then the data as the reply form writes it.
  EXPECT_EQ(App.Calls.front(),
            "DoOwnerContract system://zuduzaridu DoStart 0\x01"
            "{\"game\":1,\"count\":5,\"amount\":1,\"currency\":\"NUBX\"}");
  // Calls[1] is the first purchase, made right after the start. It carries the index of the start
  // record, where the start itself carried 0.
  EXPECT_EQ(App.Calls[1], "DoOwnerContract system://zuduzaridu DoBuy " + std::to_string(start) +
                              "\x01{\"game\":1,\"payment\":1,\"account\":4}");
  std::set<std::string> identities;
  for (const auto& call : App.OwnerCalls) {
    EXPECT_EQ(call.Identity.size(), 32u);
    identities.insert(call.Identity);
  }
  // A set drops duplicates, so equal sizes mean that no identity was used twice.
  EXPECT_EQ(identities.size(), App.OwnerCalls.size());

  EXPECT_EQ(Command("stop", {{"game", 1}}), "unknown contract method 'stop'");
  // The failure names the member that was looked for, "game", and not the unexpected "edition".
  EXPECT_EQ(Command("end", {{"edition", 1}}), "wrong member game");
}

}  // namespace
