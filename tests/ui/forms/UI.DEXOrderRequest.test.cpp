/*
 * Plays scripted steps on a TDEXOrderRequest and checks which taps it takes, which order an answer
 * hands out and what state follows. RunOrderRequest runs one case's steps on a single fresh
 * request and returns one string per step, and the table test compares the whole list with the
 * expected one. The steps of a case share that request, so their order matters: an answer finds an
 * order only after a tap that was taken and has been neither dropped nor answered since.
 */
#include "UI.DEXOrderRequest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TDexOrder RequestedOrder(long double amount) {
  TDexOrder order;
  order.Side = true;
  order.Pair = "ZBTC/NUBX";
  order.Amount = amount;
  order.Price = 5;
  return order;
}

TDexPairConfig RequestConfig(const std::string& pair = "ZBTC/NUBX") {
  TDexPairConfig config;
  config.Pair = pair;
  // With the price of 5 this gives the payments expected below: 10 ZBTC cost 50 NUBX plus 0.05 of
  // fee, 50.05 in all, and 2 cost 10 plus 0.01, 10.01.
  config.FeeBuy = 0.001L;
  return config;
}

// Each step as a word: "tap N" (buy N ZBTC at 5 NUBX, fee 0.1 %), "tap on
// another pair's terms", "answer", "drop", "close"; each gives the request's
// state after it, led for a tap by "+" (taken) or "-" (not) and for an
// answer by the order to confirm with its payment, or "none".
std::vector<std::string> RunOrderRequest(const std::vector<std::string>& steps) {
  TDEXOrderRequest request;
  std::vector<std::string> results;
  for (const std::string& step : steps) {
    std::ostringstream result;
    if (step == "answer") {
      const std::optional<TDEXOrderToConfirm> order = request.Answered();
      if (order) {
        result << order->Order.Amount << " for " << order->Payment.Amount << ' ' << order->Payment.Symbol
               << ", ";
      } else {
        result << "none, ";
      }
    } else if (step == "drop") {
      request.DropCount();
    } else if (step == "close") {
      request.Closed();
    } else if (step == "tap on another pair's terms") {
      result << (request.Begin(RequestedOrder(1), RequestConfig("QVX/NUBX")) ? "+, " : "-, ");
    } else {
      // Any step not matched above lands here and is read as "tap N": the first four characters
      // are skipped and the rest has to be a number, or std::stold throws.
      result << (request.Begin(RequestedOrder(std::stold(step.substr(4))), RequestConfig()) ? "+, " : "-, ");
    }
    result << (request.Free() ? "free" : request.Counting() ? "counting" : "confirming");
    results.push_back(result.str());
  }
  return results;
}

TEST(DEXOrderRequest, OneOrderAtATimeFromTheTapToTheDrawerClosed) {
  using TSteps = std::vector<std::string>;
  const struct {
    const char* Case;
    TSteps Steps;
    TSteps Results;
  } cases[] = {
      {"an order confirmed with the payment of its tap",
       {"tap 10", "answer", "close"},
       {"+, counting", "10 for 50.05 NUBX, confirming", "free"}},
      {"no second tap while the first is on its way",
       {"tap 10", "tap 100", "answer", "tap 100", "close", "tap 100"},
       {"+, counting", "-, counting", "10 for 50.05 NUBX, confirming", "-, confirming", "free",
        "+, counting"}},
      {"an answer opens the drawer once",
       {"tap 10", "answer", "answer"},
       {"+, counting", "10 for 50.05 NUBX, confirming", "none, confirming"}},
      {"an answer nobody asked for", {"answer"}, {"none, free"}},
      {"a dropped count frees the entry and its late answer finds nothing",
       {"tap 10", "drop", "answer", "tap 2", "answer"},
       {"+, counting", "free", "none, free", "+, counting", "2 for 10.01 NUBX, confirming"}},
      {"a drop leaves an open drawer's order",
       {"tap 10", "answer", "drop", "tap 2"},
       {"+, counting", "10 for 50.05 NUBX, confirming", "confirming", "-, confirming"}},
      {"another pair's terms take no order",
       {"tap on another pair's terms", "answer"},
       {"-, free", "none, free"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    EXPECT_EQ(RunOrderRequest(c.Steps), c.Results);
  }
}

}  // namespace
