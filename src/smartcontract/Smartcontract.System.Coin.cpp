/*
 * Supplies the rules of a two-sided game: drawing side 0 or 1, reading a bet from the request's
 * fields, and packing the outcome as result data. ReadBet fills the bet that ResultOf later
 * reports with the draw and the win.
 */
#include "Smartcontract.System.Coin.h"

#include "Lib.Types.h"
#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.System.Utils.h"
#include "Transaction.Utils.h"

uint8_t TContractSystemCoin::Draw() { return uint8_t(GameRandomRange(0, 1)); }

void TContractSystemCoin::ReadBet(const std::vector<std::string>& fields, TOutcome& outcome) {
  TBet& bet = outcome.Bet;
  // Each code is set before the checks it covers, so when one raises, the outcome already names
  // the reason.
  outcome.ErrorCode = GAME_WRONG_PARAMS;
  if (fields.size() == 3) {
    bet.Currency = kGameDefaultCurrency;
  } else if (fields.size() == 4) {
    bet.Currency = fields[3];
    Require(!bet.Currency.empty(), "wrong currency");
  } else {
    RaiseError("wrong params count");
  }
  outcome.ErrorCode = GAME_WRONG_AMOUNT;
  // The stake is parsed for its currency, which must therefore be settled first.
  bet.Stake = ParseStake(fields[2], bet.Currency);
  outcome.ErrorCode = GAME_WRONG_CHOICE;
  uint8_t side = 0;
  Require(TryParamToByte(fields[1], side) && side <= 1, "wrong bet side");
  bet.Choice = side;
}

TResultData TContractSystemCoin::ResultOf(const TOutcome& outcome) const {
  TResultCoinData coin{};
  coin.WinSide = outcome.Draw;
  coin.ErrorCode = outcome.ErrorCode;
  coin.DataType = RESULT_TYPE_GAME;
  coin.BetChoice = outcome.Bet.Choice;
  coin.BetAmount = ResultAmount(outcome.Bet.Stake);
  coin.WinAmount = ResultAmount(outcome.Win);
  coin.Currency = TContractCurrency::Create(outcome.Bet.Currency);
  return ToResultData(coin);
}
