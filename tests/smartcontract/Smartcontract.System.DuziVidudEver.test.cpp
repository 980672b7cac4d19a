/*
 * Tests a six-digit lottery whose tickets are handed over in the DoStart call itself, with no
 * separate purchase. One start leaves a jackpot record, the start record right after it and an
 * invoice linked to the start; Pay settles the invoice and Draw closes the edition. The payment
 * has to come before the draw for the tickets to count. After the draw a ticket has a win record
 * whether or not it won.
 */
#include "Smartcontract.System.DuziVidudEver.h"

#include <gtest/gtest.h>

#include "LotteryFixture.h"

namespace {

class DuziVidudEverContract : public TLotteryFixture {
 protected:
  DuziVidudEverContract() { Game = AddContract(kOwner, "system://epic.duzividudever"); }

  // Starts edition `edition` with its tickets for account 4; the start block's ID.
  int64_t Start(int32_t edition, const std::vector<std::string>& tickets, const std::string& win = "123456") {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < tickets.size(); ++i) list.push_back({{"id", i + 1}, {"numbers", tickets[i]}});
    nlohmann::json params = {
        {"edition", edition}, {"currency", "NUBX"}, {"jackpot", {600, 500, 400, 300, 200, 100, 7, 8}},
        {"payment", 5},       {"amount", 2},        {"account", kPlayer},
        {"tickets", list}};
    if (!win.empty()) params["win_numbers"] = win;
    EXPECT_EQ(Call(Game, "DoStart", {"edition-identity", Json(params)}), "");
    // Looked up by type and not by LastID, since the start record need not be the last block of a
    // call that also writes an invoice.
    return Results(Game, RESULT_TYPE_START).back().ID;
  }
  std::string Draw(int64_t start) { return Call(Game, "DoDraw", {"draw", std::to_string(start), ""}); }

  int64_t Game = 0;
};

TEST_F(DuziVidudEverContract, AnEditionIsStartedCompleteAndEveryTicketGetsARecord) {
  const int64_t start = Start(1, {"123450", "000000"});
  EXPECT_EQ(Record<TDuziVidudEverJackpotData>(start - 1).Values[5], 100 * kUnits);
  const int64_t invoice = LastInvoice();
  EXPECT_EQ(Record<TPaymentData>(invoice).Link, start);
  // Read before the payment, so the player's gain below contains the price of 2 as well as the
  // prize.
  const TAmount before = AllBalances(), player = Held(kPlayer);
  ASSERT_EQ(Pay(kPlayer, invoice), "");
  ASSERT_EQ(Draw(start), "");

  const auto wins = Results(Game, RESULT_TYPE_WIN);
  ASSERT_EQ(wins.size(), 2u);
  const auto first = Record<TDuziVidudEverTicketData>(wins[0].ID),
             second = Record<TDuziVidudEverTicketData>(wins[1].ID);
  // 123450 differs from 123456 in the last position: five matches take the second prize, at index
  // 6 - 5 = 1.
  EXPECT_EQ(first.WinCount, 5);
  EXPECT_EQ(first.WinAmount, 500 * kUnits);
  // The win record holds the drawn number, not the ticket's own 123450.
  EXPECT_EQ(first.WinNumbers.ToString(), "123456");
  EXPECT_EQ(second.WinCount, 0);
  EXPECT_EQ(second.WinAmount, 0u);
  // Win records carry the identity given to DoStart, not the "draw" of the closing call.
  EXPECT_EQ(wins[0].Data.Identity.ToString(), "edition-identity");
  EXPECT_EQ(AllBalances(), before);
  EXPECT_EQ(Held(kPlayer) - player, 448 * kCoin);  // 90 % of 500, less the price
  EXPECT_EQ(Draw(start), "edition closed");
}

TEST_F(DuziVidudEverContract, UnpaidTicketsWinNothingAndADrawnEditionTakesNoPayment) {
  const int64_t start = Start(1, {"123456"});
  const int64_t invoice = LastInvoice();
  ASSERT_EQ(Draw(start), "");
  const auto win = Record<TDuziVidudEverTicketData>(Results(Game, RESULT_TYPE_WIN)[0].ID);
  // The ticket equals the winning number, but its invoice is unpaid, so it is recorded with no
  // matches.
  EXPECT_EQ(win.WinCount, 0);
  EXPECT_EQ(win.WinAmount, 0u);
  // The payment request itself passes; the refusal is in the status of the record it leaves.
  ASSERT_EQ(Pay(kPlayer, invoice), "");
  EXPECT_EQ(Record<TPaymentData>(LastID()).Status, PAYMENT_CONTRACT_CLOSED);
}

TEST_F(DuziVidudEverContract, RefusesAnotherContractsEditionAndWrongTickets) {
  const int64_t other = AddContract(kOwner, "system://epic.dadoruzid");
  ASSERT_EQ(Call(other, "DoStart", {"d", Json({{"edition", 1}, {"jackpot", {1}}, {"currency", "NUBX"}})}),
            "");
  // LastID is a real start block here, so the draw is refused for the contract it belongs to.
  EXPECT_EQ(Draw(LastID()), "wrong contract");
  // A single ticket of five digits makes the whole start fail.
  EXPECT_EQ(Call(Game, "DoStart",
                 {"s", Json({{"edition", 1},
                             {"currency", "NUBX"},
                             {"jackpot", {1}},
                             {"payment", 5},
                             {"amount", 2},
                             {"account", kPlayer},
                             {"tickets", {{{"id", 1}, {"numbers", "12345"}}}}})}),
            "wrong numbers");
}

TEST_F(DuziVidudEverContract, ADrawnNumberComesFromTheDraw) {
  const int64_t start = Start(1, {"123456"}, "");
  EXPECT_EQ(Draws, 0);
  // Set after the start, so the threes show that the number was drawn in DoDraw.
  NextDraw = 3000;  // every digit 3
  ASSERT_EQ(Draw(start), "");
  EXPECT_EQ(Record<TDuziVidudEverStopData>(LastID()).WinNumbers.ToString(), "333333");
}

}  // namespace
