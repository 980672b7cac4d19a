/*
 * Decodes the result blocks of the Lotto contract into the records the shared lottery handler
 * works with, and writes them out as JSON entries. A win is first read into the common ticket
 * record; its writer then sees only that record and the block it came from. The parameters of the
 * start command are built here too.
 */
#include "WebApi.Lotto.h"

#include "Blockchain.Core.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.h"
#include "Transaction.Utils.h"

namespace {

std::string LottoNumberText(const TLottoNumbers& numbers) { return numbers.ToString(); }

}  // namespace

TWebApiLotto::TWebApiLotto(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore)
    : TWebApiLottery(blockchain, queriesCore, appCore, kLotto649URI) {}

TLotteryTicket TWebApiLotto::ReadTicket(const TResultData& data) const {
  // The shared reader leaves the win count alone, so the data is decoded a second time for it; the
  // multiplier, category and win numbers keep their defaults.
  TLotteryTicket ticket = ReadLotteryTicket<TLottoTicketData>(data, LottoNumberText);
  ticket.WinCount = ReadResult<TLottoTicketData>(data, {RESULT_TYPE_TICKET, RESULT_TYPE_WIN}).WinCount;
  return ticket;
}

TLotteryStop TWebApiLotto::ReadStop(const TResultData& data) const {
  return ReadLotteryStop<TLottoStopData>(data, LottoNumberText);
}

void TWebApiLotto::WriteEdition(const TResultBlock& start, TJSON& entry) {
  const auto record = ReadResult<TLottoStartData>(start.Data.ResultData, RESULT_TYPE_START);
  entry["edition"] = record.Edition;
  entry["jackpot"] = AmountJSON(record.Jackpot);
  entry["currency"] = CurrencyJSON(record.Currency);
  entry["time"] = TimeJSON(start.TimeEvent);
}

void TWebApiLotto::WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) {
  entry["buyer"] = block.Data.AccountID;
  entry["number"] = win.Num;
  entry["error"] = win.Error;
  entry["amount"] = AmountJSON(win.Amount);
  entry["win_amount"] = AmountJSON(win.WinAmount);
  entry["currency"] = CurrencyJSON(win.Currency);
  entry["win_count"] = win.WinCount;
  entry["numbers"] = win.Numbers;
  // A tenth of the prize, in whole smallest units.
  entry["commission"] = AmountJSON(win.WinAmount / 10);
}

std::string TWebApiLotto::StartParams(const std::string& dataText) {
  // The contract looks for the previous edition's stop from the reference: the
  // stop when the newest edition is closed, else the end of the chain.
  auto& contracts = QueriesCore.Contracts();
  const int64_t lastStart = contracts.GetLastStartEditionIndex(URI);
  const int64_t lastStop = contracts.GetLastStopEditionIndex(URI);
  // With the last start at 120 and the last stop at 150 the reference is 150; with a start at 200
  // after that stop it is `ResultCount()`. Equal indexes also give the count.
  const int64_t reference = lastStop > lastStart ? lastStop : ResultCount();
  return JoinParams({std::to_string(reference), dataText});
}
