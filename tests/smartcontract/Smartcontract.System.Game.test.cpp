#include "Smartcontract.System.Game.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.Dice.Types.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.System.Utils.h"
#include "TokenFixture.h"

namespace {

// The coin and dice games on the token fixture: account 2 owns both games (the
// house), account 4 plays, account 3 takes the fees. "JXT" has 8 decimals.
class SystemGames : public TTokenFixture {
 protected:
  static constexpr int64_t kHouse = 2, kPlayer = 4, kPoorPlayer = 5;
  static constexpr TAmount kUnit = 100'000'000;

  SystemGames() {
    Jxt = CreateToken(kAdministrator, "JXT", "jxt", 0, 8, 0);
    Fund(kHouse, Jxt, 1000 * kUnit);
    Fund(kPlayer, Jxt, 100 * kUnit);
    Fund(kPlatform, Jxt, 0);
    Coin = AddContract(kHouse, "system://coin.games");
    Dice = AddContract(kHouse, "system://dice.games");
    // Every draw of the games takes the scripted value.
    SetGameRandomSource([this](uint32_t bound) { return NextDraw % bound; });
  }
  ~SystemGames() override { SetGameRandomSource(nullptr); }

  // The draw below 10000 that GameRandomRange maps onto `value` of a .. b.
  static uint32_t DrawOf(int64_t a, int64_t b, int64_t value) {
    const int64_t steps = b - a + 1;
    return uint32_t(((value - a) * 10000 + steps - 1) / steps);
  }

  // Plays through a signed "#<id>" request of `player`, built as the wallet
  // builds it, with an identity of its own (Identity); the failure of the
  // request ("" when it passed).
  std::string Play(int64_t game, int64_t player, const std::vector<std::string>& params) {
    Identity = "game-" + std::to_string(++Plays);
    return ErrorOf(As(player, Key(0))
                       .GetRequestDoContract(int32_t(player), Identity, game, "DoGame", JoinParams(params)));
  }
  TContractsResultChain::TBlock LastResult() {
    return Db.ContractsResultChain()->Get(Db.ContractsResultChain()->Count() - 1);
  }
  // A balance change in whole JXT.
  static long double Jxts(TAmount after, TAmount before) {
    return ((long double)after - (long double)before) / kUnit;
  }

  int64_t Jxt = 0, Coin = 0, Dice = 0;
  int Plays = 0;
  std::string Identity;
  uint32_t NextDraw = 0;
};

TEST_F(SystemGames, PayOutAtOnceOrRecordTheStepThatFailed) {
  const struct {
    const char* Name;
    bool IsDice;
    int64_t Player;
    std::vector<std::string> Params;  // after the identity
    int64_t Drawn;                    // the side or face drawn
    uint8_t ErrorCode, Choice;
    long double Stake, Win, PlayerDelta, HouseDelta, PlatformDelta;
  } cases[] = {
      {"coin win", false, kPlayer, {"0", "10"}, 0, 0, 0, 10, 9.8, 9.4, -9.8, 0.4},
      {"coin loss", false, kPlayer, {"1", "10", "JXT"}, 0, 0, 1, 10, 0, -10, 9.6, 0.4},
      {"dice win, faces 2 and 5", true, kPlayer, {"18", "10", "JXT"}, 5, 0, 0x12, 10, 19.8, 19.2, -19.8, 0.6},
      {"dice loss", true, kPlayer, {"18", "10", "JXT"}, 1, 0, 0x12, 10, 0, -10, 9.8, 0.2},
      {"dice by faces",
       true,
       kPlayer,
       {"2", "5", "0", "0", "0", "10"},
       2,
       0,
       0x12,
       10,
       19.8,
       19.2,
       -19.8,
       0.6},
      // Six faces pay back less than the stake: the house cannot pay a negative win.
      {"dice, all six faces", true, kPlayer, {"63", "6", "JXT"}, 3, 5, 0x3F, 6, 0, 0, 0, 0},
      {"stake below the minimum", false, kPlayer, {"0", "0.00005", "ZBTC"}, 0, 2, 0, 0, 0, 0, 0, 0},
      // A refused bet is not drawn: its result shows 0.
      {"stake no number", true, kPlayer, {"1", "ten", "JXT"}, 0, 2, 0, 0, 0, 0, 0, 0},
      {"house holds less than 40 stakes", false, kPlayer, {"0", "30"}, 0, 6, 0, 30, 0, 0, 0, 0},
      {"unknown currency", true, kPlayer, {"1", "5", "XYZ"}, 0, 6, 1, 5, 0, 0, 0, 0},
      {"player holds none", false, kPoorPlayer, {"1", "10"}, 0, 4, 1, 10, 0, 0, 0, 0},
      {"five fields", true, kPlayer, {"1", "2", "3", "10"}, 0, 1, 0, 0, 0, 0, 0, 0},
      {"coin, empty currency", false, kPlayer, {"0", "10", ""}, 0, 1, 0, 0, 0, 0, 0, 0},
      {"coin side that cannot win", false, kPlayer, {"2", "10"}, 0, 3, 0, 10, 0, 0, 0, 0},
      {"dice mask of face 7 only", true, kPlayer, {"64", "10", "JXT"}, 0, 3, 0, 10, 0, 0, 0, 0},
      {"dice mask 0", true, kPlayer, {"0", "10", "JXT"}, 0, 3, 0, 10, 0, 0, 0, 0},
      {"dice faces 7 to 9", true, kPlayer, {"7", "8", "9", "0", "0", "10"}, 0, 3, 0, 10, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    NextDraw = c.IsDice ? DrawOf(1, 6, c.Drawn) : DrawOf(0, 1, c.Drawn);
    const TAmount player = c.Player == kPlayer ? BalanceOf(c.Player, Jxt) : 0, house = BalanceOf(kHouse, Jxt),
                  platform = BalanceOf(kPlatform, Jxt);
    std::vector<std::string> params = c.Params;
    ASSERT_EQ(Play(c.IsDice ? Dice : Coin, c.Player, params), "");

    const auto result = LastResult();
    EXPECT_EQ(result.Data.ContractID, c.IsDice ? Dice : Coin);
    EXPECT_EQ(result.Data.AccountID, c.Player);
    EXPECT_EQ(result.Data.Identity.ToString(), Identity);
    const auto data = ReadResult<TResultDiceData>(result.Data.ResultData, RESULT_TYPE_GAME);
    EXPECT_EQ(data.WinNumber, c.Drawn);
    EXPECT_EQ(data.ErrorCode, c.ErrorCode);
    EXPECT_EQ(data.DataType, RESULT_TYPE_GAME);
    EXPECT_EQ(data.BetChoice, c.Choice);
    EXPECT_EQ(data.BetAmount, ResultAmount(c.Stake));
    EXPECT_EQ(data.WinAmount, ResultAmount(c.Win));
    if (c.ErrorCode != 1) {
      EXPECT_EQ(data.Currency.ToString(), c.Params.size() == 3 ? c.Params[2] : "JXT");
    }

    if (c.Player == kPlayer) {
      EXPECT_NEAR(Jxts(BalanceOf(c.Player, Jxt), player), c.PlayerDelta, 1e-8);
    }
    EXPECT_NEAR(Jxts(BalanceOf(kHouse, Jxt), house), c.HouseDelta, 1e-8);
    EXPECT_NEAR(Jxts(BalanceOf(kPlatform, Jxt), platform), c.PlatformDelta, 1e-8);
  }
  // The player without JXT got no holding from the failed game.
  EXPECT_EQ(HoldingOf(kPoorPlayer, Jxt), 0);
}

TEST_F(SystemGames, ABetThePlayerCouldNotLoseIsNeitherDrawnNorPaid) {
  constexpr int64_t kFeeHolder = 6;
  const struct {
    const char* Name;
    bool IsDice;
    std::vector<std::string> Params;  // after the identity
    TAmount Held;
  } cases[] = {
      // The player holds the fee of a win, 0.4, and bets 10 on the side drawn.
      {"coin, only the fee held", false, {"0", "10"}, 40'000'000},
      // Faces 2 to 6: a win costs 12 × 0.02 = 0.24 on top of the stake of 10.
      {"dice, the stake held but not the fee", true, {"62", "10", "JXT"}, 1'010'000'000},
  };
  const int64_t holding = Fund(kFeeHolder, Jxt, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Transfer(0, holding, c.Held - Balance(holding));
    NextDraw = c.IsDice ? DrawOf(1, 6, 2) : DrawOf(0, 1, 0);
    const TAmount house = BalanceOf(kHouse, Jxt), platform = BalanceOf(kPlatform, Jxt);
    ASSERT_EQ(Play(c.IsDice ? Dice : Coin, kFeeHolder, c.Params), "");
    const auto data = ReadResult<TResultDiceData>(LastResult().Data.ResultData, RESULT_TYPE_GAME);
    EXPECT_EQ(data.ErrorCode, GAME_FIRST_TRANSFER);
    EXPECT_EQ(data.WinNumber, 0);
    EXPECT_EQ(data.WinAmount, 0u);
    EXPECT_EQ(BalanceOf(kFeeHolder, Jxt), c.Held);
    EXPECT_EQ(BalanceOf(kHouse, Jxt), house);
    EXPECT_EQ(BalanceOf(kPlatform, Jxt), platform);
  }
}

// A result holds amounts of 10 decimals, up to about 1.8 × 10⁹: a bet whose win
// it could not hold is refused before the draw, so that a winning draw cannot
// fail the request after it and a losing one cannot take the stake.
TEST_F(SystemGames, ABetWhoseWinCannotBeRecordedIsRefusedBeforeTheDraw) {
  constexpr TAmount kStake = 500'000'000;
  Transfer(0, HoldingOf(kHouse, Jxt), 40 * kStake * kUnit);
  Transfer(0, HoldingOf(kPlayer, Jxt), 2 * kStake * kUnit);
  // On face 1 the stake would win 2.49 × 10⁹; the draws win and lose.
  for (const int64_t drawn : {1, 2}) {
    SCOPED_TRACE(drawn);
    NextDraw = DrawOf(1, 6, drawn);
    const TAmount player = BalanceOf(kPlayer, Jxt), house = BalanceOf(kHouse, Jxt);
    ASSERT_EQ(Play(Dice, kPlayer, {"1", std::to_string(kStake), "JXT"}), "");
    const auto data = ReadResult<TResultDiceData>(LastResult().Data.ResultData, RESULT_TYPE_GAME);
    EXPECT_EQ(data.ErrorCode, GAME_WRONG_AMOUNT);
    EXPECT_EQ(data.WinNumber, 0);
    EXPECT_EQ(data.BetAmount, ResultAmount(kStake));
    EXPECT_EQ(data.WinAmount, 0u);
    EXPECT_EQ(BalanceOf(kPlayer, Jxt), player);
    EXPECT_EQ(BalanceOf(kHouse, Jxt), house);
  }
  // On faces 1 and 2 it wins 0.99 × 10⁹, which a result holds.
  NextDraw = DrawOf(1, 6, 2);
  ASSERT_EQ(Play(Dice, kPlayer, {"3", std::to_string(kStake), "JXT"}), "");
  const auto data = ReadResult<TResultDiceData>(LastResult().Data.ResultData, RESULT_TYPE_GAME);
  EXPECT_EQ(data.ErrorCode, GAME_COMPLETED);
  EXPECT_NEAR(ResultAmountValue(data.WinAmount), 990'000'000, 1e-3);
}

TEST_F(SystemGames, TheCoinResultLayoutIsTheDiceLayout) {
  NextDraw = DrawOf(0, 1, 1);
  ASSERT_EQ(Play(Coin, kPlayer, {"1", "10"}), "");
  const auto coin = ReadResult<TResultCoinData>(LastResult().Data.ResultData, RESULT_TYPE_GAME);
  EXPECT_EQ(coin.WinSide, 1);
  EXPECT_EQ(coin.BetChoice, 1);
  EXPECT_EQ(coin.WinAmount, TAmount(98'000'000'000));
  EXPECT_EQ(coin.Currency.ToString(), "JXT");
}

TEST_F(SystemGames, OnlyDoGameIsAMethodAndAnyoneMayPlay) {
  const auto files = DataFiles();
  EXPECT_EQ(
      ErrorOf(As(kPlayer, Key(0)).GetRequestDoContract(int32_t(kPlayer), "game-1", Coin, "dogame", "1")),
      "unknown call dogame");
  EXPECT_EQ(ErrorOf(As(kPlayer, Key(0)).GetRequestDoContract(int32_t(kPlayer), "game-1", Dice, "Stop", "1")),
            "unknown call Stop");
  EXPECT_EQ(DataFiles(), files);
  // Not only the owner plays: the house itself may.
  EXPECT_EQ(Play(Dice, kHouse, {"1", "1", "JXT"}), "");
}

}  // namespace
