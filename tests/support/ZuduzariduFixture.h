#pragma once
// The Zuduzaridu game's tests: the game contract of account 2 played in NUBX
// through the payment contract, and the profit token "ZAVIDU" of account 3,
// held by accounts 4 (600) and 5 (400).

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "LotteryFixture.h"
#include "Smartcontract.System.Zuduzaridu.Types.h"

class TZuduzariduFixture : public TLotteryFixture {
 protected:
  static constexpr int64_t kZavidu = 3;

  TZuduzariduFixture() {
    Game = AddContract(kOwner, "system://zuduzaridu");
    const int64_t zavidu = CreateToken(kZavidu, "ZAVIDU", "zavidu", 1000, 0, 0);
    Fund(kPlayer, zavidu, 600);
    Fund(kSecond, zavidu, 400);
    Fund(kZavidu, Nubx, 0);
  }

  // `players` participations of accounts 4, 5 and 6 in turn, paid.
  int64_t StartWith(int32_t size, int32_t players) {
    const int64_t start = Start(size);
    const int64_t accounts[] = {kPlayer, kSecond, kThird};
    for (int32_t payment = 1; payment <= players; ++payment)
      Join(start, accounts[(payment - 1) % 3], payment);
    return start;
  }

  // Opens game 1 for `players` at 1 NUBX; its start block.
  int64_t Start(int32_t players, int32_t game = 1, int64_t previous = 0) {
    EXPECT_EQ(Call(Game, "DoStart",
                   {"start", std::to_string(previous),
                    Json({{"game", game}, {"count", players}, {"amount", 1}, {"currency", "NUBX"}})}),
              "");
    return LastID();
  }
  // `player`'s participation number `payment`, paid; the invoice.
  int64_t Join(int64_t start, int64_t player, int32_t payment, int32_t game = 1) {
    EXPECT_EQ(Call(Game, "DoBuy",
                   {"join-" + std::to_string(payment), std::to_string(start),
                    Json({{"payment", payment}, {"game", game}, {"account", player}})}),
              "");
    const int64_t invoice = LastInvoice();
    EXPECT_EQ(Pay(player, invoice), "");
    return invoice;
  }
  // Five paid participations: accounts 4, 4, 5, 5, 6.
  int64_t StartFull() {
    const int64_t start = Start(5);
    int32_t payment = 0;
    for (int64_t player : {kPlayer, kPlayer, kSecond, kSecond, kThird}) Join(start, player, ++payment);
    return start;
  }
  std::string End(int64_t start, const nlohmann::json& wins) {
    return Call(Game, "DoEnd", {"end", std::to_string(start), Json({{"wins", wins}})});
  }
  std::string Cancel(int64_t start, int64_t player, int32_t payment) {
    return Call(
        Game, "DoCancelPay",
        {"cancel", std::to_string(start), Json({{"payment", payment}, {"game", 1}, {"account", player}})});
  }
  std::string Profit() { return Call(Game, "DoProfit", {"profit", Json({{"currency", "NUBX"}})}); }

  int64_t Game = 0;
};
