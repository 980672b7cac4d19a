/*
 * Fits a second lottery to the shared handler: the readers decode its tickets and stops, the
 * writers shape its editions and wins. Payments and WinResult replace the base versions and scan
 * from the query's cursor, so one reply can span several editions and each entry names its own.
 * Both return the value of ScanFrom as "index" beside the list.
 */
#include "WebApi.DuziVidudEver.h"

#include "Queries.Core.h"
#include "Smartcontract.System.DuziVidudEver.Types.h"
#include "Smartcontract.System.h"

namespace {

std::string DuziVidudEverNumberText(const TDuziVidudEverNumbers& numbers) { return numbers.ToString(); }

}  // namespace

TWebApiDuziVidudEver::TWebApiDuziVidudEver(TBlockchain& blockchain, TQueriesCore& queriesCore,
                                           IAppCore& appCore)
    : TWebApiLottery(blockchain, queriesCore, appCore, kDuziVidudEverURI) {}

TLotteryTicket TWebApiDuziVidudEver::ReadTicket(const TResultData& data) const {
  TLotteryTicket ticket = ReadLotteryTicket<TDuziVidudEverTicketData>(data, DuziVidudEverNumberText);
  // Read again for the winning numbers and the count, which are set here on top of the shared
  // fields. Tickets and wins have the same layout, so both types are accepted.
  const auto record = ReadResult<TDuziVidudEverTicketData>(data, {RESULT_TYPE_TICKET, RESULT_TYPE_WIN});
  ticket.WinNumbers = DuziVidudEverNumberText(record.WinNumbers);
  ticket.WinCount = record.WinCount;
  return ticket;
}

TLotteryStop TWebApiDuziVidudEver::ReadStop(const TResultData& data) const {
  return ReadLotteryStop<TDuziVidudEverStopData>(data, DuziVidudEverNumberText);
}

void TWebApiDuziVidudEver::WriteEdition(const TResultBlock& start, TJSON& entry) {
  // The base needs the length of this lottery's own prize table, taken here from its type.
  WriteJackpotEdition(start, std::size(TDuziVidudEverJackpotData{}.Values), entry);
}

void TWebApiDuziVidudEver::WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) {
  entry["index"] = block.ID;
  entry["edition"] = win.Edition;
  entry["id"] = win.Num;
  entry["account"] = block.Data.AccountID;
  entry["error"] = win.Error;
  entry["numbers"] = win.Numbers;
  entry["amount"] = AmountJSON(win.Amount);
  entry["currency"] = CurrencyJSON(win.Currency);
  entry["win_numbers"] = win.WinNumbers;
  entry["win_count"] = win.WinCount;
  entry["win_amount"] = AmountJSON(win.WinAmount);
  entry["time"] = TimeJSON(block.TimeEvent);
}

std::string TWebApiDuziVidudEver::Payments() {
  const Queries::TContract contract = QueriesCore.Contracts().GetContract(URI, true);
  const int64_t paymentsID = PaymentsID();
  TJSON reply = TJSON::object();
  TJSON& payments = AddJSONArray(reply, "payments");
  // The right side of the assignment runs first, so the whole scan fills payments before "index"
  // is added. The order matters: a new member can move the others inside the ordered object and
  // leave the reference dangling.
  reply["index"] = ScanFrom(CursorIndex(), [&](const TResultBlock& block) {
    TPaymentData payment;
    // The payment is filled in by this test and may be used only after it succeeds. Returning true
    // goes on with the next block.
    if (!IsPaymentFor(block, paymentsID, contract.ID, payment)) return true;
    TJSON& entry = AddJSONObject(payments);
    entry["index"] = block.ID;
    entry["payment"] = payment.Invoice;
    // Written out instead of compared, as the request names no edition.
    entry["edition"] = PaymentEdition(payment);
    entry["buyer"] = block.Data.AccountID;
    entry["seller"] = contract.OwnerID;
    entry["status"] = payment.Status;
    entry["amount"] = AmountJSON(payment.Amount);
    entry["currency"] = CurrencyJSON(payment.Currency);
    entry["time"] = TimeJSON(block.TimeEvent);
    return true;
  });
  return JSONText(reply);
}

std::string TWebApiDuziVidudEver::WinResult() {
  const int64_t contractID = ContractID(URI);
  TJSON reply = TJSON::object();
  TJSON& tickets = AddJSONArray(reply, "tickets");
  reply["index"] = ScanFrom(CursorIndex(), [&](const TResultBlock& block) {
    // The type is tested before decoding because ReadTicket accepts plain tickets as well; without
    // the test they would be listed as wins.
    if (block.Data.ContractID == contractID && ResultDataType(block.Data.ResultData) == RESULT_TYPE_WIN)
      WriteWin(block, ReadTicket(block.Data.ResultData), AddJSONObject(tickets));
    return true;
  });
  return JSONText(reply);
}
