/*
 * Runs a lottery on seven-digit numbers through contract calls and checks the records and balances
 * it leaves. Start opens edition 1, then tickets are bought, their invoice is paid and DoDraw gets
 * the start block's ID, in that order. A successful draw ends with a stop record, so LastID has to
 * be read directly after the call whose block is wanted.
 */
#include "Smartcontract.System.DadorUzid.h"

#include <gtest/gtest.h>

#include "LotteryFixture.h"

namespace {

class DadorUzidContract : public TLotteryFixture {
 protected:
  DadorUzidContract() { Game = AddContract(kOwner, "system://epic.dadoruzid"); }

  // Starts edition 1 with the prize table `jackpot`; the start block's ID.
  int64_t Start(const nlohmann::json& jackpot, const std::string& win = "1234567") {
    nlohmann::json params = {{"edition", 1}, {"jackpot", jackpot}, {"currency", "NUBX"}};
    // Without win_numbers the number is drawn in DoDraw, which the last test relies on.
    if (!win.empty()) params["win_numbers"] = win;
    EXPECT_EQ(Call(Game, "DoStart", {"start-identity", Json(params)}), "");
    return LastID();
  }

  int64_t Game = 0;
};

TEST_F(DadorUzidContract, PrizesFollowTheTableAndTheJoker) {
  // A prize stands at index 7 minus the matching positions: seven matches pay Values[0] = 1000,
  // one match pays Values[6] = 2.
  const int64_t start = Start({1000, 100, 10, 5, 4, 3, 2, 99});
  const auto jackpot = Record<TDadorUzidJackpotData>(start - 1);
  EXPECT_EQ(jackpot.Values[0], 1000 * kUnits);
  EXPECT_EQ(jackpot.Values[6], 2 * kUnits);  // the eighth prize is ignored
  EXPECT_EQ(Record<TDadorUzidStartData>(start).JackpotLink, start - 1);

  const TAmount before = AllBalances();
  // Against 1234567 the tickets match in 7, 6, 1 and 0 positions. The joker is the last digit, so
  // 1234560 misses it and keeps its plain prize of 100.
  ASSERT_EQ(
      BuyTickets(Game, start, 1, kPlayer, 4, {"1234567", "1234560", "0000007", "9999990"}, {{"winmul", 1.5}}),
      "");
  ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
  ASSERT_EQ(Call(Game, "DoDraw", {"draw", std::to_string(start), ""}), "");

  const auto wins = Results(Game, RESULT_TYPE_WIN);
  ASSERT_EQ(wins.size(), 3u);  // the ticket without a matching position gets none
  const struct {
    uint8_t Matches;
    TAmount Prize;
  } expected[] = {
      {7, 1500 * kUnits},  // the joker matches: × 1.5
      {6, 100 * kUnits},
      {1, 3 * kUnits},  // only the joker: 2 × 1.5
  };
  for (size_t i = 0; i < 3; ++i) {
    const auto win = Record<TDadorUzidTicketData>(wins[i].ID);
    EXPECT_EQ(win.WinCount, expected[i].Matches);
    EXPECT_EQ(win.WinAmount, expected[i].Prize);
    // The factor is kept in tenths, 1.5 as 15, even on the ticket it did not raise.
    EXPECT_EQ(win.WinMul, 15);
  }
  const auto stop = Record<TDadorUzidStopData>(LastID());
  EXPECT_EQ(stop.WinNumbers.ToString(), "1234567");
  EXPECT_EQ(stop.WinAmount, 1603 * kUnits);
  EXPECT_EQ(stop.WinCount, 3);
  EXPECT_EQ(AllBalances(), before);
  EXPECT_EQ(Call(Game, "DoDraw", {"draw", std::to_string(start), ""}), "edition closed");
}

TEST_F(DadorUzidContract, APrizeTheOwnerCannotPayIsMarked) {
  const int64_t start = Start({1'000'000});
  ASSERT_EQ(BuyTickets(Game, start, 1, kPlayer, 1, {"1234567"}), "");
  ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
  // Read after the payment, so the comparison below covers the draw alone. The draw still
  // succeeds; the failed prize shows in the win record.
  const TAmount owner = Held(kOwner);
  ASSERT_EQ(Call(Game, "DoDraw", {"draw", std::to_string(start), ""}), "");
  EXPECT_EQ(Record<TDadorUzidTicketData>(Results(Game, RESULT_TYPE_WIN)[0].ID).Error, 1);
  EXPECT_EQ(Held(kOwner), owner);
}

TEST_F(DadorUzidContract, RefusesTicketsThatAreNotSevenDigits) {
  const int64_t start = Start({1});
  for (const char* numbers : {"123456", "12345678", "12345a7"})
    EXPECT_EQ(BuyTickets(Game, start, 1, kPlayer, 1, {numbers}), "wrong numbers") << numbers;
  EXPECT_EQ(
      Call(Game, "DoStart",
           {"s", Json({{"edition", 2}, {"jackpot", {1}}, {"currency", "NUBX"}, {"win_numbers", "12"}})}),
      "wrong numbers");
}

TEST_F(DadorUzidContract, ADrawnNumberComesFromTheDraw) {
  NextDraw = 0;
  const int64_t start = Start({1}, "");
  EXPECT_EQ(Draws, 0);
  EXPECT_EQ(Record<TDadorUzidStartData>(start).HashLen, kDrawnAtDraw);
  // Set after the start, so the sevens must come from a draw made in DoDraw. The value is scaled
  // to a digit: 7000 modulo 10 would give 0.
  NextDraw = 7000;  // every digit 7
  ASSERT_EQ(Call(Game, "DoDraw", {"draw", std::to_string(start), ""}), "");
  EXPECT_EQ(Record<TDadorUzidStopData>(LastID()).WinNumbers.ToString(), "7777777");
}

}  // namespace
