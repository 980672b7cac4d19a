/*
 * Fits one lottery's record layouts to the requests of the shared lottery handler. The base class
 * scans the results and calls these overrides to decode ticket and stop records and to write
 * editions and wins as JSON, with NumberText passed along to turn the numbers into text.
 */
#include "WebApi.DadorUzid.h"

#include "Smartcontract.System.DadorUzid.Types.h"
#include "Smartcontract.System.h"

namespace {

std::string NumberText(const TDadorUzidNumbers& numbers) { return numbers.ToString(); }

}  // namespace

TWebApiDadorUzid::TWebApiDadorUzid(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore)
    : TWebApiLottery(blockchain, queriesCore, appCore, kDadorUzidURI) {}

TLotteryTicket TWebApiDadorUzid::ReadTicket(const TResultData& data) const {
  TLotteryTicket ticket = ReadLotteryTicket<TDadorUzidTicketData>(data, NumberText);
  // The record is read once more for the two fields set here; tickets and wins share this layout,
  // so both types are accepted.
  const auto record = ReadResult<TDadorUzidTicketData>(data, {RESULT_TYPE_TICKET, RESULT_TYPE_WIN});
  ticket.WinCount = record.WinCount;
  ticket.WinMul = record.WinMul;
  return ticket;
}

TLotteryStop TWebApiDadorUzid::ReadStop(const TResultData& data) const {
  return ReadLotteryStop<TDadorUzidStopData>(data, NumberText);
}

void TWebApiDadorUzid::WriteEdition(const TResultBlock& start, TJSON& entry) {
  // The count of prizes follows the table's own type, so it cannot drift from the layout.
  WriteJackpotEdition(start, std::size(TDadorUzidJackpotData{}.Values), entry);
}

void TWebApiDadorUzid::WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) {
  entry["buyer"] = block.Data.AccountID;
  entry["number"] = win.Num;
  entry["error"] = win.Error;
  entry["amount"] = AmountJSON(win.Amount);
  // Held in tenths: a stored 15 is written as 1.5.
  entry["winmul"] = win.WinMul / 10.0;
  entry["win_amount"] = AmountJSON(win.WinAmount);
  entry["currency"] = CurrencyJSON(win.Currency);
  entry["win_count"] = win.WinCount;
  entry["numbers"] = win.Numbers;
}
