/*
 * Plays a die against a bet held as a bit mask, bit 0 for face 1 up to bit 5 for face 6. ReadBet
 * builds the mask from either parameter form, Wins tests the drawn face's bit, and Gross divides
 * the payout by the number of bits set. The base class calls ReadBet first, and the other methods
 * rely on the mask it has checked.
 */
#include "Smartcontract.System.Dice.h"

#include <bit>

#include "Lib.Types.h"
#include "Smartcontract.System.Dice.Types.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.System.Utils.h"
#include "Transaction.Utils.h"

namespace {

// The bits of the six faces of a die in a bet's mask.
constexpr uint8_t kDieFaces = 0x3F;

// The mask bit of a chosen face: faces 1 to 8 set bits 0 to 7, faces 9 to 32
// set none, and the pattern repeats every 32; face 0 is no choice.
uint8_t FaceBit(uint8_t face) { return face == 0 ? 0 : uint8_t(uint32_t(1) << ((face - 1) % 32)); }

}  // namespace

uint8_t TContractSystemDice::Draw() { return uint8_t(GameRandomRange(1, 6)); }

void TContractSystemDice::ReadBet(const std::vector<std::string>& fields, TOutcome& outcome) {
  TBet& bet = outcome.Bet;
  // Each code is set before the step it describes, so when a step raises, the code left in the
  // outcome names it.
  outcome.ErrorCode = GAME_WRONG_PARAMS;
  bet.Currency = kGameDefaultCurrency;
  uint8_t mask = 0;
  if (fields.size() == 7) {
    outcome.ErrorCode = GAME_WRONG_AMOUNT;
    bet.Stake = ParseStake(fields[6], bet.Currency);
    outcome.ErrorCode = GAME_WRONG_CHOICE;
    for (size_t field = 1; field <= 5; ++field) {
      uint8_t face = 0;
      Require(TryParamToByte(fields[field], face), "wrong bet choice");
      // Faces are merged with OR, so a repeated face counts once: 1, 3, 3, 0, 0 gives mask 5.
      mask |= FaceBit(face);
    }
  } else if (fields.size() == 4) {
    outcome.ErrorCode = GAME_WRONG_AMOUNT;
    bet.Currency = fields[3];
    Require(!bet.Currency.empty(), "wrong currency");
    bet.Stake = ParseStake(fields[2], bet.Currency);
    outcome.ErrorCode = GAME_WRONG_CHOICE;
    Require(TryParamToByte(fields[1], mask), "wrong bet choice");
  } else {
    RaiseError("wrong params count");
  }
  // Bits 6 and 7 match no draw, so they do not make a bet. This check also keeps Gross from
  // dividing by zero.
  Require((mask & kDieFaces) != 0, "wrong bet choice");
  bet.Choice = mask;
}

bool TContractSystemDice::Wins(const TOutcome& outcome) const {
  return (outcome.Bet.Choice >> (outcome.Draw - 1) & 1) != 0;
}

long double TContractSystemDice::Gross(const TBet& bet) {
  // A stake of 10 on mask 5 covers two faces: 10 * 6 / 2 = 30.
  return bet.Stake * 6 / std::popcount(uint8_t(bet.Choice & kDieFaces));
}

// Also called for a refused bet, whose draw is still 0 if the game stopped before drawing.
TResultData TContractSystemDice::ResultOf(const TOutcome& outcome) const {
  TResultDiceData dice{};
  dice.WinNumber = outcome.Draw;
  dice.ErrorCode = outcome.ErrorCode;
  dice.DataType = RESULT_TYPE_GAME;
  dice.BetChoice = outcome.Bet.Choice;
  dice.BetAmount = ResultAmount(outcome.Bet.Stake);
  dice.WinAmount = ResultAmount(outcome.Win);
  dice.Currency = TContractCurrency::Create(outcome.Bet.Currency);
  return ToResultData(dice);
}
