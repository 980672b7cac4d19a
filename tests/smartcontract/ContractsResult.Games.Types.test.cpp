/*
 * Checks how the raw result of a dice or coin game becomes the record shown to the user: outcome,
 * message text, amounts and the chosen faces or side. One helper builds the raw data, and the coin
 * checks read that same data back through its stored form.
 */
#include "ContractsResult.Games.Types.h"

#include <gtest/gtest.h>

#include "Lib.UIText.h"

namespace {

TResultDiceData Dice(uint8_t errorCode, uint8_t mask, TAmount win) {
  TResultDiceData data{};
  data.WinNumber = 5;
  data.ErrorCode = errorCode;
  data.DataType = RESULT_TYPE_GAME;
  data.BetChoice = mask;
  data.BetAmount = 100'000'000'000;
  data.WinAmount = win;
  data.Currency = TContractCurrency::Create("JXT");
  return data;
}

TEST(GameResults, ReadTheOutcomeAndTheTextOfAFailedStep) {
  SetUILanguage(kUILanguageEnglish);
  const struct {
    uint8_t ErrorCode;
    TAmount Win;
    TGameStatus Status;
    std::string DiceText, CoinText;
  } cases[] = {
      {0, 198'000'000'000, TGameStatus::WIN, "", ""},
      {0, 0, TGameStatus::LOSE, "", ""},
      {1, 0, TGameStatus::ERROR, "Wrong parameters", "Wrong parameters"},
      {2, 0, TGameStatus::ERROR, "Wrong amount", "Wrong amount"},
      {3, 0, TGameStatus::ERROR, "Wrong user choice", "Wrong user choice"},
      {4, 0, TGameStatus::ERROR, "Error in transfer method", "Error in transfer method"},
      {5, 0, TGameStatus::ERROR, "Error in transfer method", "Error in transfer method"},
      {6, 0, TGameStatus::ERROR, "Your bid cannot raise balance", "Your bid cannot raise balance"},
      {7, 0, TGameStatus::ERROR, "Unknown error: 7", "Unknown error 7"},
  };
  // A non-zero error code decides the status; with code 0 the win amount does, so 0 reads as LOSE.
  // Amounts are divided by 1e10: 100'000'000'000 becomes 10.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.ErrorCode));
    const TDiceResult dice = TDiceResult::From(Dice(c.ErrorCode, 0x12, c.Win));
    EXPECT_EQ(dice.Status, c.Status);
    EXPECT_EQ(dice.StatusText, c.DiceText);
    EXPECT_EQ(dice.CurrencySymbol, "JXT");
    EXPECT_EQ(dice.WinNumber, 5);
    // Bit n of the mask stands for face n + 1: 0x12 has bits 1 and 4 set, giving faces 2 and 5.
    EXPECT_EQ(dice.BetChoice, (std::vector<uint8_t>{2, 5}));
    EXPECT_EQ(dice.BetAmount, 10);
    EXPECT_EQ(dice.WinAmount, (long double)c.Win / 1e10L);
    EXPECT_EQ(dice.ID, 0);
    EXPECT_EQ(dice.ContractID, 0);

    const auto coinData =
        ReadResult<TResultCoinData>(ToResultData(Dice(c.ErrorCode, 1, c.Win)), RESULT_TYPE_GAME);
    const TCoinResult coin = TCoinResult::From(coinData);
    EXPECT_EQ(coin.Status, c.Status);
    EXPECT_EQ(coin.StatusText, c.CoinText);
    EXPECT_EQ(coin.BetSide, TCoinSide::Tail);
  }
}

// Bits 6 and 7 name no face and are ignored: 0xC1 leaves bit 0, face 1, and 0xA0 leaves bit 5,
// face 6.
TEST(GameResults, DiceChoiceNamesOnlyTheSixFaces) {
  const struct {
    uint8_t Mask;
    std::vector<uint8_t> Faces;
  } cases[] = {
      {0xC1, {1}},
      {0x3F, {1, 2, 3, 4, 5, 6}},
      {0xC0, {}},
      {0xA0, {6}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TDiceResult::From(Dice(0, c.Mask, 0)).BetChoice, c.Faces) << int(c.Mask);
}

}  // namespace
