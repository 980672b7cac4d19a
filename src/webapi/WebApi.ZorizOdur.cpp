/*
 * Fits one lottery into the shared lottery handler. The constructor gives the base the contract's
 * address; the Read overrides decode this game's records into the common ticket and stop forms,
 * and the Write overrides turn records into JSON entries.
 */
#include "WebApi.ZorizOdur.h"

#include "Smartcontract.System.ZorizOdur.Types.h"
#include "Smartcontract.System.h"

namespace {

// The six numbers and the letter in their JSON form: [1,2,3,4,5,6,"P"].
std::string ZorizOdurNumberText(const TZorizOdurNumbers& numbers) { return numbers.ToJson().dump(); }

}  // namespace

TWebApiZorizOdur::TWebApiZorizOdur(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore)
    : TWebApiLottery(blockchain, queriesCore, appCore, kZorizOdurURI) {}

// The shared reader fills the common fields, and a second read of the same data adds the win
// category. That read accepts ticket and win records alike.
TLotteryTicket TWebApiZorizOdur::ReadTicket(const TResultData& data) const {
  TLotteryTicket ticket = ReadLotteryTicket<TZorizOdurTicketData>(data, ZorizOdurNumberText);
  ticket.WinCategory =
      ReadResult<TZorizOdurTicketData>(data, {RESULT_TYPE_TICKET, RESULT_TYPE_WIN}).WinCategory;
  return ticket;
}

TLotteryStop TWebApiZorizOdur::ReadStop(const TResultData& data) const {
  return ReadLotteryStop<TZorizOdurStopData>(data, ZorizOdurNumberText);
}

// "index" is the start record's number in its chain, while "edition" is the game's own number from
// the decoded data.
void TWebApiZorizOdur::WriteEdition(const TResultBlock& start, TJSON& entry) {
  const auto record = ReadResult<TZorizOdurStartData>(start.Data.ResultData, RESULT_TYPE_START);
  entry["index"] = start.ID;
  entry["edition"] = record.Edition;
  entry["currency"] = CurrencyJSON(record.Currency);
  entry["time"] = TimeJSON(start.TimeEvent);
}

void TWebApiZorizOdur::WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) {
  entry["buyer"] = block.Data.AccountID;
  entry["number"] = win.Num;
  entry["error"] = win.Error;
  entry["amount"] = AmountJSON(win.Amount);
  entry["win_amount"] = AmountJSON(win.WinAmount);
  entry["currency"] = CurrencyJSON(win.Currency);
  entry["win_category"] = win.WinCategory;
  entry["numbers"] = win.Numbers;
}
