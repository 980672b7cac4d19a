/*
 * Plays rounds of a lottery with six numbers and a letter, from start through ticket purchase and
 * payment to the draw. The winning numbers are fixed at the start, so each ticket's category and
 * prize is known in advance. Prizes are checked both in the win records and in the balances.
 */
#include "Smartcontract.System.ZorizOdur.h"

#include <gtest/gtest.h>

#include "LotteryFixture.h"

namespace {

class ZorizOdurContract : public TLotteryFixture {
 protected:
  ZorizOdurContract() { Game = AddContract(kOwner, "system://epic.zorizodur"); }

  int64_t Game = 0;
};

using J = nlohmann::json;

TEST(ZorizOdurCategories, ByMatchesAndLetter) {
  // Indexed by the count of matching numbers. Only no match at all without the letter is category
  // 0; the letter alone already gives 9.
  const uint8_t withLetter[] = {9, 9, 8, 7, 5, 3, 1}, withoutLetter[] = {0, 9, 9, 9, 6, 4, 2};
  for (uint8_t m = 0; m <= 6; ++m) {
    EXPECT_EQ(ZorizOdurCategory(m, true), withLetter[m]) << int(m);
    EXPECT_EQ(ZorizOdurCategory(m, false), withoutLetter[m]) << int(m);
  }
}

TEST_F(ZorizOdurContract, PaysAMultipleOfThePriceByCategory) {
  ASSERT_EQ(Call(Game, "DoStart",
                 {"start",
                  Json({{"edition", 1}, {"currency", "NUBX"}, {"win_numbers", J{1, 4, 7, 9, 12, 16, "C"}}})}),
            "");
  const int64_t start = LastID();
  const TAmount before = AllBalances(), player = Held(kPlayer);
  // The tickets match six numbers with the letter, three with the letter, none, and one without
  // it: categories 1, 7, 0 and 9. Four tickets for 8 cost 2 each, so the prizes are 1000 and 1.6
  // times the price.
  ASSERT_EQ(BuyTickets(Game, start, 1, kPlayer, 8,
                       {J{1, 4, 7, 9, 12, 16, "C"}, J{1, 4, 7, 2, 3, 5, "C"}, J{2, 3, 5, 6, 8, 10, "E"},
                        J{1, 2, 3, 5, 6, 8, "P"}}),
            "");
  ASSERT_EQ(Pay(kPlayer, LastInvoice()), "");
  ASSERT_EQ(Call(Game, "DoDraw", {"draw", std::to_string(start), ""}), "");

  const auto wins = Results(Game, RESULT_TYPE_WIN);
  ASSERT_EQ(wins.size(), 3u);  // category 0 gets no record; 9 does
  const struct {
    uint8_t Category;
    TAmount Prize;
  } expected[] = {{1, 2000 * kUnits}, {7, 32'000'000'000}, {9, 0}};
  for (size_t i = 0; i < 3; ++i) {
    const auto win = Record<TZorizOdurTicketData>(wins[i].ID);
    EXPECT_EQ(win.WinCategory, expected[i].Category);
    EXPECT_EQ(win.WinAmount, expected[i].Prize);
  }
  const auto stop = Record<TZorizOdurStopData>(LastID());
  EXPECT_EQ(stop.WinNumbers.ToJson(), (J{1, 4, 7, 9, 12, 16, "C"}));
  // Three records but two wins, because category 9 carries no prize.
  EXPECT_EQ(stop.WinCount, 2);
  // The round only moves tokens between accounts, so their sum must not change.
  EXPECT_EQ(AllBalances(), before);
  // 90 % of 2000 + 3.2, less the 8 paid.
  EXPECT_EQ(Held(kPlayer) - player, TAmount((1800 + 2.88L - 8) * kCoin));
}

TEST_F(ZorizOdurContract, RefusesTicketsTheDrawCannotMatch) {
  ASSERT_EQ(Call(Game, "DoStart", {"start", Json({{"edition", 1}, {"currency", "NUBX"}})}), "");
  const int64_t start = LastID();
  EXPECT_EQ(Record<TZorizOdurStartData>(start).HashLen, kDrawnAtDraw);
  // A repeated number, one above the range and an unknown letter are wrong values; a list without
  // its letter is malformed and gets a different error.
  const struct {
    J Numbers;
    const char* Error;
  } cases[] = {
      {J{1, 1, 1, 2, 3, 5, "E"}, "wrong numbers"},
      {J{1, 2, 3, 4, 5, 17, "E"}, "wrong numbers"},
      {J{1, 2, 3, 4, 5, 6, "R"}, "wrong numbers"},
      {J{1, 2, 3, 4, 5, 6}, "wrong win_numbers"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BuyTickets(Game, start, 1, kPlayer, 1, {c.Numbers}), c.Error) << c.Numbers;
}

}  // namespace
