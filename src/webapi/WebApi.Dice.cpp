/*
 * Turns stored dice results into JSON entries. The constructor gives WriteDiceGame to the base
 * class together with the game's address, and the base does the rest of the request handling.
 */
#include "WebApi.Dice.h"

#include "Smartcontract.System.Dice.Types.h"
#include "Smartcontract.System.h"

namespace {

void WriteDiceGame(const TWebApiContract::TResultBlock& block, TJSON& entry) {
  const auto game = ReadResult<TResultDiceData>(block.Data.ResultData, RESULT_TYPE_GAME);
  entry["index"] = block.ID;
  entry["account"] = block.Data.AccountID;
  entry["error"] = game.ErrorCode;
  TJSON& sides = AddJSONArray(entry, "bet_sides");
  // Bit n stands for side n + 1: a BetChoice of 5 has bits 0 and 2 set and lists sides 1 and 3.
  // The sides are filled before more members join the entry, since adding members can move the
  // array.
  for (int bit = 0; bit < kDiceFaces; ++bit)
    if (game.BetChoice & (1u << bit)) sides.push_back(bit + 1);
  entry["bet_amount"] = AmountJSON(game.BetAmount);
  entry["win_side"] = game.WinNumber;
  entry["win_amount"] = AmountJSON(game.WinAmount);
  entry["currency"] = CurrencyJSON(game.Currency);
  entry["time"] = TimeJSON(block.TimeEvent);
}

}  // namespace

TWebApiDice::TWebApiDice(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore)
    : TWebApiGame(blockchain, queriesCore, appCore, kDiceGamesURI, WriteDiceGame) {}
