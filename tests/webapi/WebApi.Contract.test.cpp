/*
 * Checks the coin and dice game endpoints: listing results, refusing unknown requests and
 * registering webhooks. The fixture puts both contracts on one ledger, and their results share one
 * chain, so each API has to pick out its own. Results come either from Play, which runs the
 * contract, or from CoinGame and DiceGame, which build records directly and so can hold values a
 * real game would not give. Replies are then read through DoGet, while DoMethod hands webhooks to
 * the core object.
 */
#include "WebApi.Contract.h"

#include <gtest/gtest.h>

#include "ContractApiFixture.h"
#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.Dice.Types.h"
#include "WebApi.Coin.h"
#include "WebApi.Dice.h"

namespace {

// The coin and dice games of account 2 on the lottery fixture's chain.
class GameApi : public TContractApiFixture {
 protected:
  GameApi() : CoinApi(Db, Queries, AppCore), DiceApi(Db, Queries, AppCore) {
    Fund(kPlatform, Nubx, 0);
    Coin = AddContract(kOwner, "system://coin.games");
    Dice = AddContract(kOwner, "system://dice.games");
  }

  // A game of `player` played through the contract; its result block.
  int64_t Play(int64_t game, int64_t player, const std::vector<std::string>& params) {
    // ASSERT macros cannot be used in a function that returns a value, so a failed play is
    // reported here and the last ID is returned all the same.
    EXPECT_EQ(
        ErrorOf(As(player, Key(0))
                    .GetRequestDoContract(int32_t(player), "game-1", game, "DoGame", JoinParams(params))),
        "");
    return LastID();
  }
  static TResultData CoinGame(uint8_t bet, uint8_t win, TAmount stake, TAmount prize, const char* currency) {
    // Starts from zeros, so the error code left unset reads as 0; the game type is what makes the
    // listing accept the record.
    TResultCoinData game{};
    game.DataType = RESULT_TYPE_GAME;
    game.BetChoice = bet;
    game.WinSide = win;
    game.BetAmount = stake;
    game.WinAmount = prize;
    game.Currency = TContractCurrency::Create(currency);
    return ToResultData(game);
  }
  static TResultData DiceGame(uint8_t choice, uint8_t win, TAmount stake, TAmount prize) {
    TResultDiceData game{};
    game.DataType = RESULT_TYPE_GAME;
    game.BetChoice = choice;
    game.WinNumber = win;
    game.BetAmount = stake;
    game.WinAmount = prize;
    game.Currency = TContractCurrency::Create("NUBX");
    return ToResultData(game);
  }

  TWebApiCoin CoinApi;
  TWebApiDice DiceApi;
  int64_t Coin = 0, Dice = 0;
};

// The walk runs from the newest block back. The dice record is passed over because it belongs to
// another contract, but the coin contract's own empty record ends the walk and hides the game
// before it.
TEST_F(GameApi, ResultsListTheNewestGamesUpToARecordOfAnotherType) {
  AddResult(Coin, kPlayer, CoinGame(0, 0, kUnits, 0, "NUBX"));  // hidden behind the next record
  AddResult(Coin, kPlayer, {});
  const int64_t older = AddResult(Coin, kSecond, CoinGame(1, 0, kUnits, 0, "NUBX"));
  AddResult(Dice, kPlayer, DiceGame(1, 1, kUnits, 0));
  const int64_t played = Play(Coin, kPlayer, {"0", "10", "NUBX"});

  // Counts of 0 and below give an empty list, not an error, and a tail is matched by its
  // beginning, so "resultsmore" is answered like "results".
  const struct {
    const char* Tail;
    std::vector<int64_t> Games;
  } cases[] = {
      {"results", {played, older}},     {"results?count=1", {played}},          {"results?count=0", {}},
      {"results?count=-2", {}},         {"results?count=ten", {played, older}},  // not a number: 10
      {"resultsmore", {played, older}},
  };
  for (const auto& c : cases) EXPECT_EQ(Indexes(CoinApi.DoGet(c.Tail), "games"), c.Games) << c.Tail;

  // Side 0 is written as "head", and a stake of 10 that wins brings 9.8.
  const TJSON game = Member(CoinApi.DoGet("results?count=1"), "games")[0];
  EXPECT_EQ(game.dump(), TJSON({{"index", played},
                                {"account", kPlayer},
                                {"error", 0},
                                {"bet_side", "head"},
                                {"bet_amount", 10},
                                {"win_side", "head"},
                                {"win_amount", 9.8},
                                {"currency", "NUBX"},
                                {"time", TimeOf(played)}})
                             .dump());
}

TEST_F(GameApi, EntriesKeepTheReplyForms) {
  // 125 × kUnits / 10 is a stake of 12.5, side 7 has no name and reads "unknown", and a prize of 1
  // is the smallest step, written out as 0.0000000001 without an exponent. The currency bytes C3
  // 84 are UTF-8 for Ä.
  const int64_t coin = AddResult(Coin, kSecond, CoinGame(1, 7, 125 * kUnits / 10, 1, "\xC3\x84/"));
  EXPECT_EQ(
      CoinApi.DoGet("results"),
      "{\"games\":[{\"index\":" + std::to_string(coin) +
          ",\"account\":5,\"error\":0,\"bet_side\":\"tail\",\"bet_amount\":12.5,\"win_side\":\"unknown\","
          "\"win_amount\":0.0000000001,\"currency\":\"\\u00C4\\/\",\"time\":\"" +
          TimeOf(coin) + "\"}]}");
  // A die has six faces: the two high bits of a choice name none.
  const int64_t dice = AddResult(Dice, kPlayer, DiceGame(0xD2, 5, kUnits, 0));
  EXPECT_EQ(DiceApi.DoGet("results"),
            "{\"games\":[{\"index\":" + std::to_string(dice) +
                ",\"account\":4,\"error\":0,\"bet_sides\":[2,5],\"bet_amount\":1,\"win_side\":5,"
                "\"win_amount\":0,\"currency\":\"NUBX\",\"time\":\"" +
                TimeOf(dice) + "\"}]}");
}

TEST_F(GameApi, DiceResultsComeFromTheDiceContract) {
  // Must be set before Play, which uses it for the draw. The choice "18" is 010010 in binary, so
  // bits 1 and 4 stand for faces 2 and 5.
  NextDraw = 6000;  // a face of 5 or more
  const int64_t played = Play(Dice, kPlayer, {"18", "10", "NUBX"});
  AddResult(Coin, kPlayer, CoinGame(0, 0, kUnits, 0, "NUBX"));
  const TJSON games = Member(DiceApi.DoGet("results"), "games");
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].at("index"), played);
  EXPECT_EQ(games[0].at("bet_sides").dump(), "[2,5]");
}

TEST_F(GameApi, UnknownRequestsAndMethodsFail) {
  // "result" is shorter than the known word and so does not match it. The error quotes the whole
  // tail, query included.
  const struct {
    const char* Tail;
    const char* Message;
  } gets[] = {
      {"result", "unknown contract request 'result'"},
      {"", "unknown contract request ''"},
      {"games?count=1", "unknown contract request 'games?count=1'"},
  };
  for (const auto& c : gets) {
    EXPECT_EQ(FailureOf([&] { CoinApi.DoGet(c.Tail); }), c.Message) << c.Tail;
    EXPECT_EQ(FailureOf([&] { DiceApi.DoGet(c.Tail); }), c.Message) << c.Tail;
  }
  const TJSON data = {{"url", "https://example.com/hook"}};
  EXPECT_EQ(FailureOf([&] { CoinApi.DoMethod("x", data); }), "unknown contract method 'x'");
  EXPECT_EQ(FailureOf([&] { DiceApi.DoMethod("start", data); }), "unknown contract method 'start'");
  // A refused method must not have reached the core on its way to the error.
  EXPECT_TRUE(AppCore.GamesWebhooks.empty());
}

TEST_F(GameApi, SetWebhookReachesTheCoreWithTheContract) {
  EXPECT_EQ(CoinApi.DoMethod("setwebhook", {{"url", "https://example.com/coin"}}), "");
  // A query after the method name is tolerated, and success is an empty reply.
  EXPECT_EQ(DiceApi.DoMethod("setwebhook?x=1", {{"url", "https://example.com/dice"}}), "");
  ASSERT_EQ(AppCore.GamesWebhooks.size(), 2u);
  EXPECT_EQ(AppCore.GamesWebhooks[0].URL, "https://example.com/coin");
  EXPECT_EQ(AppCore.GamesWebhooks[0].URI, "system://coin.games");
  EXPECT_EQ(AppCore.GamesWebhooks[1].URI, "system://dice.games");

  // A body without "url" has to fail, whatever the wording of the message.
  EXPECT_NE(FailureOf([&] { CoinApi.DoMethod("setwebhook", {{"address", "x"}}); }), "");
  AppCore.LoggedIn = false;
  EXPECT_EQ(FailureOf([&] { DiceApi.DoMethod("setwebhook", {{"url", "u"}}); }), "must logged in");
  // Still the two from above: neither the body without a URL nor the call while logged out was
  // recorded.
  EXPECT_EQ(AppCore.GamesWebhooks.size(), 2u);
}

}  // namespace
