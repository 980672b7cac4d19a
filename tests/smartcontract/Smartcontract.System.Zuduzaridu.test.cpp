/*
 * Plays whole games through the fixture, from the start through paid entries to the closing call,
 * and checks what was paid and what was recorded. Payments show as the difference in an account's
 * holding around a call, records are read back by their ID, and equal sums of balances before and
 * after show that settling neither makes nor loses coins. A closed game has either been played,
 * paying prizes and shares, or refunded.
 */
#include "Smartcontract.System.Zuduzaridu.h"

#include <gtest/gtest.h>

#include "ZuduzariduFixture.h"

namespace {

using ZuduzariduGame = TZuduzariduFixture;

// Five entries of one coin make a pot of 5: the winner gets 4, kZavidu gets a half, and the last
// half stays with the owner until Profit shares it out. Profit therefore has to come after End.
TEST_F(ZuduzariduGame, APlayedGamePaysItsWinnerAndTheZaviduOwnerThenItsProfit) {
  const int64_t start = StartFull();
  const TAmount before = AllBalances(), winner = Held(kPlayer), zavidu = Held(kZavidu);
  ASSERT_EQ(End(start, {kPlayer}), "");
  EXPECT_EQ(Held(kPlayer) - winner, 4 * kCoin);
  EXPECT_EQ(Held(kZavidu) - zavidu, kCoin / 2);
  const auto win = Record<TZuduzariduWinData>(Results(Game, RESULT_TYPE_WIN)[0].ID);
  EXPECT_EQ(win.WinAmount, 4 * kCoin);
  EXPECT_EQ(win.Error, 0);
  const auto stop = Record<TZuduzariduStopData>(LastID());
  EXPECT_EQ(stop.Amount, 5 * kUnits);
  EXPECT_EQ(stop.WinAmount, 5 * kUnits);
  EXPECT_EQ(stop.Count, 5);
  // WinCount is the size of a played game and not the number of its winners: it is 5 here with one
  // winner, and 10 in the game of 10 with three.
  EXPECT_EQ(stop.WinCount, 5);
  EXPECT_EQ(AllBalances(), before);
  EXPECT_EQ(End(start, {kPlayer}), "game is stopped");

  // A tenth of the pot, shared 600 : 400.
  const TAmount first = Held(kPlayer), second = Held(kSecond);
  ASSERT_EQ(Profit(), "");
  EXPECT_EQ(Held(kPlayer) - first, 30'000'000u);
  EXPECT_EQ(Held(kSecond) - second, 20'000'000u);
  const auto profit = Record<TZuduzariduProfitData>(LastID());
  EXPECT_EQ(profit.Amount, kUnits / 2);
  EXPECT_EQ(profit.CountHolder, 2);
  EXPECT_EQ(Profit(), "no finished games");
  EXPECT_EQ(AllBalances(), before);
}

// In the game of 10 the winners take nine tenths of 12 coins, 10.8, and kZavidu takes 1.2, so
// nothing is left over. In the game of 50 they take 40 coins and kZavidu 5, which leaves 5 with
// the owner.
TEST_F(ZuduzariduGame, TheSharesOfTheLargerGames) {
  const struct {
    int32_t Size, Players;
    std::vector<int64_t> Wins;
    long double WinnerShares;  // of accounts 4, 5 and 6 together, in coins
  } cases[] = {
      {10, 12, {kPlayer, kSecond, kThird}, 12 * 0.9L},
      {50, 50, {4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5}, 50 * 0.8L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size);
    Game = AddContract(kOwner, "system://zuduzaridu");
    const int64_t start = StartWith(c.Size, c.Players);
    const TAmount before = AllBalances(), players = Held(kPlayer) + Held(kSecond) + Held(kThird);
    const TAmount zavidu = Held(kZavidu);
    ASSERT_EQ(End(start, c.Wins), "");
    EXPECT_EQ(Held(kPlayer) + Held(kSecond) + Held(kThird) - players, TAmount(c.WinnerShares * kCoin + 0.5L));
    EXPECT_EQ(Held(kZavidu) - zavidu, TAmount(c.Players * kCoin / 10));
    EXPECT_EQ(Record<TZuduzariduStopData>(LastID()).WinCount, c.Size);
    EXPECT_EQ(AllBalances(), before);
  }
  // The first two winners of the game of 10: 0.4 and 0.3 of 12 coins.
  const auto wins = Results(Game - 1, RESULT_TYPE_WIN);
  // Three records for three winners: the share paid to kZavidu leaves no win record, while a share
  // that cannot be paid does.
  ASSERT_EQ(wins.size(), 3u);
  EXPECT_EQ(Record<TZuduzariduWinData>(wins[0].ID).WinAmount, TAmount(4.8L * kCoin));
  EXPECT_EQ(Record<TZuduzariduWinData>(wins[1].ID).WinAmount, TAmount(3.6L * kCoin));
}

TEST_F(ZuduzariduGame, AGameNotPlayedRefundsEveryParticipant) {
  const int64_t start = StartFull();
  const TAmount before = AllBalances(), player = Held(kPlayer), third = Held(kThird);
  // A wrong number of winners is no error to the caller: End succeeds and refunds. kPlayer gets 2
  // coins for two entries, kThird 1 for one. The stop record still counts 5 entries but no
  // winnings, so Profit finds nothing to share.
  ASSERT_EQ(End(start, {kPlayer, kSecond}), "");  // one winner expected
  EXPECT_EQ(Held(kPlayer) - player, 2 * kCoin);
  EXPECT_EQ(Held(kThird) - third, kCoin);
  const auto stop = Record<TZuduzariduStopData>(LastID());
  EXPECT_EQ(stop.WinAmount, 0u);
  EXPECT_EQ(stop.WinCount, 0);
  EXPECT_EQ(stop.Count, 5);
  EXPECT_EQ(AllBalances(), before);
  EXPECT_EQ(Profit(), "no finished games");
}

TEST_F(ZuduzariduGame, WinnersMustHoldAPaidEntry) {
  const int64_t start = StartFull();
  const auto files = DataFiles();
  // Unlike a wrong number of winners, a winner without an entry, or one given as text, is refused
  // outright. The game stays open, so the last call can still end it.
  EXPECT_EQ(End(start, {kAdministrator}), "winner 1 has no paid entry");
  EXPECT_EQ(End(start, {"4"}), "wrong wins");
  EXPECT_EQ(DataFiles(), files);
  EXPECT_EQ(End(start, {kThird}), "");
}

TEST_F(ZuduzariduGame, ACancelledParticipationIsRefundedOnceAndLeavesThePot) {
  const int64_t start = Start(5);
  int32_t payment = 0;
  for (int64_t player : {kPlayer, kPlayer, kSecond, kSecond, kThird, kThird}) Join(start, player, ++payment);
  const TAmount third = Held(kThird);
  // Payments 5 and 6 are both kThird's. Cancelling the sixth leaves five entries, enough for a
  // game of 5 to be played, and kThird still wins with the fifth.
  ASSERT_EQ(Cancel(start, kThird, 6), "");
  EXPECT_EQ(Held(kThird) - third, kCoin);
  EXPECT_EQ(Cancel(start, kThird, 6), "payment not found");
  ASSERT_EQ(End(start, {kThird}), "");
  const auto stop = Record<TZuduzariduStopData>(LastID());
  EXPECT_EQ(stop.Count, 5);
  EXPECT_EQ(stop.Amount, 5 * kUnits);
}

TEST_F(ZuduzariduGame, AnEndedGameHasNoParticipationLeftToCancel) {
  // Played (a winner paid) or not played (everyone refunded): each entry is settled.
  for (const bool played : {true, false}) {
    SCOPED_TRACE(played ? "played" : "refunded");
    // Four entries are too few for a game of 5, so the End call below refunds them although it
    // names one winner.
    const int64_t start = played ? StartFull() : StartWith(5, 4);
    ASSERT_EQ(End(start, {kThird}), "");
    const auto files = DataFiles();
    EXPECT_EQ(Cancel(start, kThird, played ? 5 : 3), "payment already settled");
    EXPECT_EQ(Cancel(start, kPlayer, 1), "payment already settled");
    EXPECT_EQ(DataFiles(), files);
  }
}

TEST_F(ZuduzariduGame, ARefundTheOwnerCannotPayIsRecorded) {
  const int64_t start = StartFull();
  // The owner keeps half a coin.
  const TAmount spare = Held(kOwner) - kCoin / 2;
  ASSERT_EQ(CallContract(kOwner, "Token", "Transfer",
                         TransferParams(HoldingOf(kOwner, Nubx), HoldingOf(kThird, Nubx), kThird,
                                        (long double)spare / kCoin)),
            "");
  const TAmount player = Held(kPlayer);
  // The owner cannot return the coin, yet Cancel succeeds: the debt is kept as a win record with
  // Error 1 and the amount owed, and the payment is still marked as declined.
  ASSERT_EQ(Cancel(start, kPlayer, 1), "");
  EXPECT_EQ(Held(kPlayer), player);
  const auto unpaid = Results(Game, RESULT_TYPE_WIN);
  ASSERT_EQ(unpaid.size(), 1u);
  EXPECT_EQ(unpaid[0].Data.AccountID, kPlayer);
  EXPECT_EQ(Record<TZuduzariduWinData>(unpaid[0].ID).Error, 1);
  EXPECT_EQ(Record<TZuduzariduWinData>(unpaid[0].ID).WinAmount, kCoin);
  EXPECT_EQ(Record<TPaymentData>(LastID()).Status, PAYMENT_DECLINED);
}

TEST_F(ZuduzariduGame, PrizesAndSharesTheOwnerCannotPayAreRecorded) {
  const int64_t start = StartFull();
  ASSERT_EQ(CallContract(kOwner, "Token", "Transfer",
                         TransferParams(HoldingOf(kOwner, Nubx), HoldingOf(kThird, Nubx), kThird,
                                        (long double)Held(kOwner) / kCoin)),
            "");
  const TAmount before = AllBalances(), winner = Held(kPlayer);
  // With the owner's holding emptied, End still closes the game but moves nothing. The unpaid
  // prize is recorded first, then kZavidu's unpaid share.
  ASSERT_EQ(End(start, {kPlayer}), "");
  EXPECT_EQ(Held(kPlayer), winner);
  const auto records = Results(Game, RESULT_TYPE_WIN);
  ASSERT_EQ(records.size(), 2u);
  const auto prize = Record<TZuduzariduWinData>(records[0].ID),
             share = Record<TZuduzariduWinData>(records[1].ID);
  EXPECT_EQ(prize.Error, 1);
  EXPECT_EQ(prize.WinAmount, 4 * kCoin);
  EXPECT_EQ(share.Error, 1);
  EXPECT_EQ(share.WinAmount, kCoin / 2);
  EXPECT_EQ(records[1].Data.AccountID, kZavidu);
  EXPECT_EQ(AllBalances(), before);
}

TEST_F(ZuduzariduGame, GamesNumberUpwardsAndCloseToPayments) {
  const int64_t start = Start(5);
  EXPECT_EQ(Call(Game, "DoStart",
                 {"s", std::to_string(start),
                  Json({{"game", 1}, {"count", 5}, {"amount", 1}, {"currency", "NUBX"}})}),
            "wrong game index");
  // The invoice is asked for while the game is open and paid after it has ended. Pay reports no
  // error; the refusal shows only in the status of the payment record.
  ASSERT_EQ(Call(Game, "DoBuy",
                 {"late", std::to_string(start), Json({{"payment", 9}, {"game", 1}, {"account", kPlayer}})}),
            "");
  const int64_t invoice = LastInvoice();
  ASSERT_EQ(End(start, nlohmann::json::array()), "");
  ASSERT_EQ(Pay(kPlayer, invoice), "");
  EXPECT_EQ(Record<TPaymentData>(LastID()).Status, PAYMENT_CONTRACT_CLOSED);
}

}  // namespace
