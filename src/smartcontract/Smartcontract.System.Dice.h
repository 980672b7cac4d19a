#pragma once
// The dice game ("system://dice.games"): a bet on up to six faces pays six times
// the stake divided by the number of faces, less the platform's fees.
// Parameters: identity, face mask, stake, currency; or identity, five faces
// (1 to 6, 0 for none) and stake, in "JXT".

#include "Smartcontract.System.Game.h"

class TContractSystemDice : public TContractSystemGame {
 public:
  using TContractSystemGame::TContractSystemGame;

 protected:
  // A face from the game draws: 1 to 6.
  uint8_t Draw() override;
  // A mask with no face from 1 to 6 cannot win: "wrong bet choice".
  void ReadBet(const std::vector<std::string>& fields, TOutcome& outcome) override;
  bool Wins(const TOutcome& outcome) const override;
  long double WinFee(const TBet& bet) const override { return Gross(bet) * kGameFeeRate; }
  long double WinAmount(const TBet& bet) const override {
    return Gross(bet) - bet.Stake - bet.Stake * kGameFeeRate;
  }
  long double LossFee(const TBet& bet) const override { return bet.Stake * kGameFeeRate; }
  TResultData ResultOf(const TOutcome& outcome) const override;

 private:
  // What a win pays before fees: 6 × stake ÷ the number of faces chosen.
  static long double Gross(const TBet& bet);
};
