#pragma once
// What the coin and dice games share: a bet of a token against the contract's
// owner (the house), paid out at once. A game never fails as a request: once
// its parameters are split, whatever goes wrong is undone and recorded with the
// error code of the step in force in the game's result block, so that the
// caller always finds an outcome under its identity (the first parameter). A
// bet is played (drawn) only when the player can pay the stake and the fee, the
// house can pay the win and the result record can hold it ("stake too large",
// error code 2, otherwise).

#include <cstdint>
#include <string>
#include <vector>

#include "Smartcontract.System.h"

// The step in force when a game failed; 0 when it completed.
enum TGameErrorCode : uint8_t {
  GAME_COMPLETED = 0,
  GAME_WRONG_PARAMS = 1,
  GAME_WRONG_AMOUNT = 2,
  GAME_WRONG_CHOICE = 3,
  GAME_FIRST_TRANSFER = 4,
  GAME_SECOND_TRANSFER = 5,
  GAME_HOUSE_BALANCE = 6,
};

// The currency of a bet that names none.
constexpr char kGameDefaultCurrency[] = "JXT";
// The house must hold this many times the stake.
constexpr TAmount kGameHouseDivisor = 40;
// The platform's share of a game, of the stake or the gross payout.
constexpr long double kGameFeeRate = 0.02L;

class TContractSystemGame : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  // "DoGame" plays; any other method raises "unknown call <method>".
  void DoTransaction() override;

 protected:
  // A bet as read from the parameters; what a failing read did not reach stays 0.
  struct TBet {
    std::string Currency;
    long double Stake = 0;
    uint8_t Choice = 0;
  };
  // What one game drew and paid; the game's result record is made of it.
  struct TOutcome {
    uint8_t Draw = 0;
    uint8_t ErrorCode = GAME_WRONG_PARAMS;
    TBet Bet;
    long double Win = 0;
  };

  // The random outcome of the game.
  virtual uint8_t Draw() = 0;
  // Reads the bet from the parameter `fields` into `outcome.Bet`, setting
  // `outcome.ErrorCode` to each step as it begins; raises on a bad field. A
  // choice that cannot win is refused as a bad choice.
  virtual void ReadBet(const std::vector<std::string>& fields, TOutcome& outcome) = 0;
  // Whether the bet wins against the draw.
  virtual bool Wins(const TOutcome& outcome) const = 0;
  // What a win costs the player in fees and what the house pays the player.
  virtual long double WinFee(const TBet& bet) const = 0;
  virtual long double WinAmount(const TBet& bet) const = 0;
  // What the house pays the platform when the player loses.
  virtual long double LossFee(const TBet& bet) const = 0;
  // The 64 result bytes of the game's own layout.
  virtual TResultData ResultOf(const TOutcome& outcome) const = 0;

  // The stake of `text`: a number, at least the currency's minimum stake, and
  // one a result record can carry ("wrong amount").
  static long double ParseStake(const std::string& text, const std::string& currency);

 private:
  void DoGame(const std::string& params);
  // Raises unless the house holds 40 times the stake (error code 6) and the
  // player can pay both the stake and the fee of a win (error code 4).
  void RequireFunds(TOutcome& outcome);
  void Play(TOutcome& outcome);
};
