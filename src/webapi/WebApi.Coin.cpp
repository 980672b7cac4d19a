/*
 * Supplies the coin game's part of the shared game handler: a writer that turns one result block
 * into a JSON entry, passed with the contract's URI to TWebApiGame, whose newest-first scan calls
 * it for the games it lists.
 */
#include "WebApi.Coin.h"

#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.h"

namespace {

std::string SideText(uint8_t side) {
  switch (side) {
    case 0: return "head";
    case 1: return "tail";
    default: return "unknown";
  }
}

void WriteCoinGame(const TWebApiContract::TResultBlock& block, TJSON& entry) {
  // DoGet has already read these same bytes as a game record before calling here.
  const auto game = ReadResult<TResultCoinData>(block.Data.ResultData, RESULT_TYPE_GAME);
  entry["index"] = block.ID;
  entry["account"] = block.Data.AccountID;
  entry["error"] = game.ErrorCode;
  entry["bet_side"] = SideText(game.BetChoice);
  entry["bet_amount"] = AmountJSON(game.BetAmount);
  entry["win_side"] = SideText(game.WinSide);
  entry["win_amount"] = AmountJSON(game.WinAmount);
  entry["currency"] = CurrencyJSON(game.Currency);
  entry["time"] = TimeJSON(block.TimeEvent);
}

}  // namespace

TWebApiCoin::TWebApiCoin(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore)
    : TWebApiGame(blockchain, queriesCore, appCore, kCoinGamesURI, WriteCoinGame) {}
