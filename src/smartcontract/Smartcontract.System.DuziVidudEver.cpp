/*
 * Runs a six-digit lottery whose tickets are all fixed when the edition starts. DoStart reads the
 * whole edition from one JSON object, then records the prize table, the start record and the
 * tickets, in that order. DoDraw only parses the block index and leaves the work to DoEnd, which
 * loads the edition back from its records, matches the tickets against the winning number and
 * settles them.
 */
#include "Smartcontract.System.DuziVidudEver.h"

#include "Lib.Types.h"
#include "Smartcontract.System.Utils.h"
#include "Transaction.Utils.h"

namespace {

constexpr int32_t kDuziVidudEverDigits = 6;

}  // namespace

void TContractSystemDuziVidudEver::DoTransaction() {
  DispatchOwnerCall(*this, {
                               {"DoStart", &TContractSystemDuziVidudEver::DoStart},
                               {"DoDraw", &TContractSystemDuziVidudEver::DoDraw},
                           });
}

void TContractSystemDuziVidudEver::DoStart(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 2);
  const nlohmann::json params = ParseJsonObject(parts[1]);
  TDuziVidudEverJackpotData jackpot{};
  jackpot.DataType = RESULT_TYPE_JACKPOT;
  TDuziVidudEverStartData start{};
  start.DataType = RESULT_TYPE_START;
  const int32_t invoice = int32_t(JsonInt(params, "payment"));
  const long double amount = JsonNumber(params, "amount");
  TAmount price = 0;
  // The invoice amount becomes an integer with 10 decimals here; AddTickets still gets the
  // unconverted amount.
  TAmountHelper::SafeSet(price, amount, 10);
  start.Edition = int32_t(JsonInt(params, "edition"));
  const std::string currency = JsonText(params, "currency");
  start.Currency = TContractCurrency::Create(currency);
  const int64_t account = JsonInt(params, "account");
  ReadPrizes(JsonArray(params, "jackpot"), jackpot.Values, std::size(jackpot.Values));
  std::optional<TBytes> fixed;
  if (JsonHas(params, "win_numbers")) {
    const std::string text = JsonText(params, "win_numbers");
    // Called only for its check, which raises unless the text is exactly six digits.
    TDuziVidudEverNumbers::Ticket(text);
    fixed = TBytes(text.begin(), text.end());
  }
  SealOrDraw(fixed, parts[0], start.HashLen, start.WinNumberHash);

  const nlohmann::json& tickets = JsonArray(params, "tickets");
  // An edition needs at least one ticket, and the price is divided by their number below.
  Require(!tickets.empty(), "wrong numbers");
  std::vector<TDuziVidudEverTicketData> records;
  for (const nlohmann::json& ticket : tickets) {
    TDuziVidudEverTicketData record{};
    record.DataType = RESULT_TYPE_TICKET;
    record.Edition = start.Edition;
    record.Num = int32_t(JsonInt(ticket, "id"));
    record.Numbers = TDuziVidudEverNumbers::Ticket(JsonText(ticket, "numbers"));
    // The tickets share the price equally and the division drops the remainder: 100 units over 3
    // tickets give 33 each.
    record.Amount = price / tickets.size();
    record.Currency = start.Currency;
    records.push_back(record);
  }
  // The tickets are all parsed by now, so a malformed one raises before either record is added.
  // Each index returned feeds the next step: the prize table's goes into the start record, the
  // start record's into AddTickets.
  start.JackpotLink = AddResult(Request.SenderID, parts[0], PackResult(jackpot));
  const int64_t startIndex = AddResult(Request.SenderID, parts[0], PackResult(start));
  AddTickets(parts[0], startIndex, start.Edition, account, account, invoice, currency, amount, records);
}

void TContractSystemDuziVidudEver::DoDraw(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 3);
  DoEnd(ParseIndex(parts[1], "wrong block index"));
}

void TContractSystemDuziVidudEver::DoEnd(int64_t editionIndex) {
  const auto startBlock = StartBlock(editionIndex, RESULT_TYPE_START, "wrong start edition block");
  const auto start = ReadResult<TDuziVidudEverStartData>(startBlock.Data.ResultData, RESULT_TYPE_START);
  const auto jackpot =
      ReadResult<TDuziVidudEverJackpotData>(JackpotOf(start.JackpotLink), RESULT_TYPE_JACKPOT);

  TAmount total = 0;
  auto tickets = CollectTickets<TDuziVidudEverTicketData>(editionIndex, start.Edition, total);
  const std::optional<TBytes> sealed =
      StartNumbers(start.HashLen, start.WinNumberHash, startBlock.Data.Identity, kDuziVidudEverDigits);
  // Numbers fixed or sealed at the start take precedence; random digits are drawn only when
  // StartNumbers returns none.
  const TDuziVidudEverNumbers win = TDuziVidudEverNumbers::FromString(
      sealed ? std::string(sealed->begin(), sealed->end()) : RandomDigits(kDuziVidudEverDigits));

  for (auto& ticket : tickets) {
    TDuziVidudEverTicketData& record = ticket.Ticket;
    record.WinNumbers = win;
    record.WinCount = 0;
    // An unpaid ticket stays in the list with the draw and a count of 0, but gets no prize and no
    // currency check.
    if (!ticket.Paid) continue;
    // One paid ticket in another currency stops the whole draw before anything is settled.
    Require(record.Currency == start.Currency, "different currencies");
    record.WinCount = record.Numbers.MatchingPositions(win);
    // Six matches take Values[0], one match Values[5]; zero matches would index past the end.
    record.WinAmount = record.WinCount == 0 ? 0 : jackpot.Values[kDuziVidudEverDigits - record.WinCount];
  }
  // Built after the loop, because the stop record sums up the prizes just set in the tickets.
  const auto stop = StopOf<TDuziVidudEverStopData>(start.Edition, total, start.Currency, win, tickets);
  // Every ticket gets its record, paid or not, under the edition's identity.
  SettleDraw(
      tickets, [](const TDuziVidudEverTicketData&) { return true; }, editionIndex,
      startBlock.Data.Identity.ToString(), stop, std::nullopt);
}
