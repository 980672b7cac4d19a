/*
 * Runs an edition of a seven-digit lottery from prize table to payout. DoStart records the prizes,
 * then a start record linking to them; DoBuy builds the tickets; DoDraw goes from the start record
 * back to its prizes, works out what each paid ticket wins and hands the result to SettleDraw. The
 * three calls pass nothing to each other directly: a draw works from recorded results, found
 * through the start record's block index.
 */
#include "Smartcontract.System.DadorUzid.h"

#include <cmath>

#include "Lib.Types.h"
#include "Smartcontract.System.Utils.h"
#include "Transaction.Utils.h"

namespace {

constexpr int32_t kDadorUzidDigits = 7;
constexpr size_t kJoker = kDadorUzidDigits - 1;
constexpr uint8_t kUnitMul = 10;  // the multiplier 1.0 in tenths
constexpr long double kDadorUzidOutsidePoolRate = 0.4L, kDadorUzidHoldersRate = 0.15L;

}  // namespace

void TContractSystemDadorUzid::DoTransaction() {
  DispatchOwnerCall(*this, {
                               {"DoStart", &TContractSystemDadorUzid::DoStart},
                               {"DoBuy", &TContractSystemDadorUzid::DoBuy},
                               {"DoDraw", &TContractSystemDadorUzid::DoDraw},
                           });
}

void TContractSystemDadorUzid::DoStart(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 2);
  const nlohmann::json params = ParseJsonObject(parts[1]);
  TDadorUzidJackpotData jackpot{};
  jackpot.DataType = RESULT_TYPE_JACKPOT;
  TDadorUzidStartData start{};
  start.DataType = RESULT_TYPE_START;
  start.Edition = int32_t(JsonInt(params, "edition"));
  ReadPrizes(JsonArray(params, "jackpot"), jackpot.Values, std::size(jackpot.Values));
  start.Currency = TContractCurrency::Create(JsonText(params, "currency"));
  std::optional<TBytes> fixed;
  if (JsonHas(params, "win_numbers")) {
    const std::string text = JsonText(params, "win_numbers");
    // Called only for its check: it raises unless the text is exactly seven digits. The text
    // itself goes on to SealOrDraw.
    TDadorUzidNumbers::Ticket(text);
    fixed = TBytes(text.begin(), text.end());
  }
  SealOrDraw(fixed, parts[0], start.HashLen, start.WinNumberHash);
  // The prize table goes first, because its index must be in the start record before that is
  // packed.
  start.JackpotLink = AddResult(Request.SenderID, parts[0], PackResult(jackpot));
  AddResult(Request.SenderID, parts[0], PackResult(start));
}

void TContractSystemDadorUzid::DoBuy(const std::string& data) {
  const TPurchase purchase = ReadPurchase(data, false);
  const nlohmann::json& bought = purchase.Params["data"];
  long double winMul = 1;
  if (JsonHas(bought, "winmul")) winMul = JsonNumber(bought, "winmul");
  // The multiplier is kept as tenths in one byte, so 25.5 (255) is the largest accepted; 2.5 is
  // stored as 25. Without the member it is 1.0, and one value serves all tickets of the purchase.
  Require(winMul >= 0 && winMul * kUnitMul <= 255, "wrong member winmul");
  AddTickets<TDadorUzidTicketData>(purchase, [&](const nlohmann::json& ticket, TDadorUzidTicketData& record) {
    record.Numbers = TDadorUzidNumbers::Ticket(JsonText(ticket, "numbers"));
    record.WinMul = uint8_t(std::truncl(winMul * kUnitMul));
  });
}

void TContractSystemDadorUzid::DoDraw(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 3);
  const int64_t startIndex = ParseIndex(parts[1], "wrong block index");
  const auto startBlock = StartBlock(startIndex, RESULT_TYPE_START, "wrong start edition block");
  const auto start = ReadResult<TDadorUzidStartData>(startBlock.Data.ResultData, RESULT_TYPE_START);
  const auto jackpot = ReadResult<TDadorUzidJackpotData>(JackpotOf(start.JackpotLink), RESULT_TYPE_JACKPOT);

  TAmount total = 0;
  auto tickets = CollectTickets<TDadorUzidTicketData>(startIndex, start.Edition, total);
  // Unpaid tickets go before any matching, so they reach neither the stop record nor the
  // settlement.
  std::erase_if(tickets, [](const auto& ticket) { return !ticket.Paid; });
  // The holders' share is 0.15 of 0.4 of the total: 1000 units give 400, then 60.
  const TAmount h =
      TAmount(std::truncl(Round((long double)total * kDadorUzidOutsidePoolRate) * kDadorUzidHoldersRate));
  const std::optional<TBytes> sealed =
      StartNumbers(start.HashLen, start.WinNumberHash, startBlock.Data.Identity, kDadorUzidDigits);
  const TDadorUzidNumbers win = TDadorUzidNumbers::FromString(
      sealed ? std::string(sealed->begin(), sealed->end()) : RandomDigits(kDadorUzidDigits));

  for (auto& ticket : tickets) {
    TDadorUzidTicketData& record = ticket.Ticket;
    Require(record.Currency == start.Currency, "different currencies");
    // A stored 0 counts as 1.0, so it cannot wipe out a joker's prize.
    if (record.WinMul == 0) record.WinMul = kUnitMul;
    record.WinCount = record.Numbers.MatchingPositions(win);
    // Seven matches take Values[0], one match Values[6]; zero matches would index past the table,
    // hence the guard.
    record.WinAmount = record.WinCount == 0 ? 0 : jackpot.Values[kDadorUzidDigits - record.WinCount];
    // The joker is one of the seven positions, so a ticket that gets here has at least one match.
    // With WinMul 25 a prize of 1000 becomes 2500.
    if (record.Numbers.Data[kJoker] == win.Data[kJoker])
      record.WinAmount = TAmount(std::truncl((long double)(uint64_t(record.WinMul) * record.WinAmount) / 10));
  }
  const auto stop = StopOf<TDadorUzidStopData>(start.Edition, total, start.Currency, win, tickets);
  SettleDraw(
      tickets, [](const TDadorUzidTicketData& ticket) { return ticket.WinCount != 0; }, startIndex, parts[0],
      stop, h);
}
