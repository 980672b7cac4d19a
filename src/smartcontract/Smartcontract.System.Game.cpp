#include "Smartcontract.System.Game.h"

#include "Lib.Types.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.System.Utils.h"
#include "Transaction.Utils.h"

void TContractSystemGame::DoTransaction() {
  if (Request.Method == "DoGame")
    DoGame(Request.Params);
  else
    RaiseUnknownCall(Request.Method);
}

long double TContractSystemGame::ParseStake(const std::string& text, const std::string& currency) {
  long double stake = 0;
  Require(TryParamToFloat(text, stake), "wrong amount");
  Require(GetMinBet(currency) <= stake, "wrong amount");
  // The result carries the stake with 10 decimals: one it cannot hold is refused
  // here, not when the outcome is recorded.
  Require(FitsResultAmount(stake), "wrong amount");
  return stake;
}

void TContractSystemGame::DoGame(const std::string& params) {
  TOutcome outcome;
  const std::vector<std::string> fields = SplitParams(params, -1);
  const std::string identity = fields.empty() ? std::string() : fields[0];
  RunUndoable([&] {
    ReadBet(fields, outcome);
    // The result carries the win with 10 decimals too: a bet whose win it could
    // not hold is refused before the draw, not undone after a winning one.
    outcome.ErrorCode = GAME_WRONG_AMOUNT;
    Require(FitsResultAmount(WinAmount(outcome.Bet)), "stake too large");
    RequireFunds(outcome);
    // Drawn only for a bet both sides can pay: a refused bet is never played.
    outcome.Draw = Draw();
    Play(outcome);
  });
  if (outcome.ErrorCode != GAME_COMPLETED) outcome.Win = 0;
  AddResult(Request.SenderID, identity, ResultOf(outcome));
}

void TContractSystemGame::RequireFunds(TOutcome& outcome) {
  const TBet& bet = outcome.Bet;
  outcome.ErrorCode = GAME_HOUSE_BALANCE;
  TokenContract.CheckBalance(ContractBlock.Data.OwnerID, bet.Currency, kGameHouseDivisor, bet.Stake);
  // A player who could not pay a loss would bet for free: a win pays in full,
  // a loss fails and is undone.
  outcome.ErrorCode = GAME_FIRST_TRANSFER;
  TokenContract.CheckBalance(Request.SenderID, bet.Currency, 1, bet.Stake + WinFee(bet));
}

void TContractSystemGame::Play(TOutcome& outcome) {
  const TBet& bet = outcome.Bet;
  const int64_t player = Request.SenderID, house = ContractBlock.Data.OwnerID;
  if (Wins(outcome)) {
    outcome.ErrorCode = GAME_FIRST_TRANSFER;
    TokenContract.Transfer(player, kPlatformFeeAccountID, bet.Currency, WinFee(bet));
    outcome.ErrorCode = GAME_SECOND_TRANSFER;
    outcome.Win = WinAmount(bet);
    TokenContract.Transfer(house, player, bet.Currency, outcome.Win);
  } else {
    outcome.ErrorCode = GAME_FIRST_TRANSFER;
    TokenContract.Transfer(player, house, bet.Currency, bet.Stake);
    TokenContract.Transfer(house, kPlatformFeeAccountID, bet.Currency, LossFee(bet));
    outcome.Win = 0;
  }
  outcome.ErrorCode = GAME_COMPLETED;
}
