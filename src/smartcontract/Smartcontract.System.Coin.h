#pragma once
// The coin game ("system://coin.games"): a guessed side pays twice the stake,
// less the platform's fee. Parameters: identity, side, stake and optionally the
// currency ("JXT" when absent).

#include "Smartcontract.System.Game.h"

class TContractSystemCoin : public TContractSystemGame {
 public:
  using TContractSystemGame::TContractSystemGame;

 protected:
  // A side from the game draws: 0 or 1.
  uint8_t Draw() override;
  // A side other than 0 or 1 cannot win: "wrong bet side".
  void ReadBet(const std::vector<std::string>& fields, TOutcome& outcome) override;
  bool Wins(const TOutcome& outcome) const override { return outcome.Draw == outcome.Bet.Choice; }
  long double WinFee(const TBet& bet) const override { return 2 * bet.Stake * kGameFeeRate; }
  long double WinAmount(const TBet& bet) const override {
    return 2 * bet.Stake - bet.Stake - bet.Stake * kGameFeeRate;
  }
  long double LossFee(const TBet& bet) const override { return 2 * bet.Stake * kGameFeeRate; }
  TResultData ResultOf(const TOutcome& outcome) const override;
};
