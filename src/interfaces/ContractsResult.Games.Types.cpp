/*
 * Translates the raw result data of a dice or coin game into the record the screens show. Both
 * From methods pass the shared fields through ReadOutcome, then add what is particular to their
 * game.
 */
#include "ContractsResult.Games.Types.h"

#include "Lib.UIText.h"
#include "Smartcontract.System.Types.h"

namespace {

// The UI texts of the failed steps 1 to 6, and of any other code.
constexpr TUIText kGameErrorTexts[] = {TUIText::WrongParameters,       TUIText::WrongAmount,
                                       TUIText::WrongUserChoice,       TUIText::ErrorInTransferMethod,
                                       TUIText::ErrorInTransferMethod, TUIText::BidCannotRaiseBalance};

// Status, text and amounts of a game's result; `unknownSeparator` goes between
// the unknown-error text and its code.
template <typename TResult, typename TData>
void ReadOutcome(TResult& result, const TData& data, const char* unknownSeparator) {
  result.CurrencySymbol = data.Currency.ToString();
  result.BetAmount = ResultAmountValue(data.BetAmount);
  result.WinAmount = ResultAmountValue(data.WinAmount);
  // Without an error code the win amount alone tells a win from a loss, and StatusText stays
  // empty.
  if (data.ErrorCode == 0) {
    result.Status = data.WinAmount != 0 ? TGameStatus::WIN : TGameStatus::LOSE;
    return;
  }
  result.Status = TGameStatus::ERROR;
  // Codes count from 1 and the table from 0: code 2 reads entry 1, WrongAmount, while code 7 is
  // past the six entries and gives the unknown-error text with its number. Code 0 has already
  // returned, so the index can't fall below the table.
  result.StatusText =
      data.ErrorCode <= std::size(kGameErrorTexts)
          ? GetUIText(kGameErrorTexts[data.ErrorCode - 1])
          : GetUIText(TUIText::UnknownError) + unknownSeparator + std::to_string(data.ErrorCode);
}

}  // namespace

TDiceResult TDiceResult::From(const TResultDiceData& data) {
  TDiceResult result;
  ReadOutcome(result, data, ": ");
  result.WinNumber = data.WinNumber;
  // Bit 0 stands for face 1: a BetChoice of 5 (binary 101) gives faces 1 and 3.
  for (int bit = 0; bit < kDiceFaces; ++bit)
    if ((data.BetChoice >> bit & 1) != 0) result.BetChoice.push_back(uint8_t(bit + 1));
  return result;
}

TCoinResult TCoinResult::From(const TResultCoinData& data) {
  TCoinResult result;
  ReadOutcome(result, data, " ");
  result.WinSide = TCoinSide(data.WinSide);
  result.BetSide = TCoinSide(data.BetChoice);
  return result;
}
