#include "WebApi.ContractsResult.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "Blockchain.Core.h"
#include "Lib.JSON.h"
#include "Lib.Types.h"
#include "Queries.Contracts.h"
#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.DadorUzid.Types.h"
#include "Smartcontract.System.Dice.Types.h"
#include "Smartcontract.System.DuziVidudEver.Types.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.Payment.Types.h"
#include "Smartcontract.System.ZorizOdur.Types.h"
#include "Smartcontract.System.h"
#include "WebApi.SlicedReply.h"

namespace {

// Appends the bytes in decimal joined by ",".
void AppendDecimalBytes(std::string& out, const uint8_t* values, size_t count) {
  char digits[4];
  for (size_t i = 0; i < count; ++i) {
    if (i != 0) out += ',';
    out.append(digits, std::to_chars(digits, digits + sizeof digits, values[i]).ptr);
  }
}

// The ISO texts of result times. A text is made in full once per day; within
// the day only its "hh:nn:ss" (always 13 characters before the end) changes.
class TTimeText {
 public:
  const std::string& Of(TUnixTime time) {
    constexpr int64_t kSecondsPerDay = 86400;
    int64_t day = time.Data / kSecondsPerDay;
    int64_t second = time.Data % kSecondsPerDay;
    if (second < 0) {
      --day;
      second += kSecondsPerDay;
    }
    if (FText.empty() || day != FDay) {
      FDay = day;
      FText = time.ToString();
      return FText;
    }
    const int64_t parts[] = {second / 3600, second / 60 % 60, second % 60};
    char* at = FText.data() + FText.size() - 13;
    for (const int64_t part : parts) {
      at[0] = char('0' + part / 10);
      at[1] = char('0' + part % 10);
      at += 3;
    }
    return FText;
  }

 private:
  int64_t FDay = 0;
  std::string FText;
};

// Writes one JSON object's members straight into the reply text. Member names
// are the feed's own ASCII constants and need no escaping.
class TObjectWriter {
 public:
  explicit TObjectWriter(std::string& out) : Out(out) { Out += '{'; }
  void End() { Out += '}'; }

  void Raw(std::string_view name, std::string_view json) {
    Key(name);
    Out += json;
  }
  void Int(std::string_view name, int64_t value) {
    Key(name);
    char digits[24];
    Out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
  void Text(std::string_view name, std::string_view value) { Raw(name, JSONQuote(value)); }
  // A text known to need no escaping: digits and the punctuation of times.
  void PlainText(std::string_view name, std::string_view value) {
    Key(name);
    Out += '"';
    Out += value;
    Out += '"';
  }
  // The bytes in decimal joined by "," as a text.
  void DecimalBytes(std::string_view name, const uint8_t* values, size_t count) {
    Key(name);
    Out += '"';
    AppendDecimalBytes(Out, values, count);
    Out += '"';
  }
  // Result records keep amounts with 10 decimals.
  void Amount(std::string_view name, TAmount value) { Raw(name, TAmountHelper::ToString(value, 10, '.')); }
  void Currency(const TContractCurrency& currency) { Text("currency", currency.ToString()); }
  // A nested object under `name`; the caller ends it before writing here again.
  TObjectWriter Object(std::string_view name) {
    Key(name);
    return TObjectWriter(Out);
  }

 private:
  void Key(std::string_view name) {
    if (!FFirst) Out += ',';
    FFirst = false;
    Out += '"';
    Out += name;
    Out += "\":";
  }

  std::string& Out;
  bool FFirst = true;
};

std::string IntArray(const uint8_t* values, size_t count) {
  std::string text = "[";
  AppendDecimalBytes(text, values, count);
  return text + "]";
}

std::string AmountArray(const TAmount* values, size_t count) {
  std::string text = "[";
  for (size_t i = 0; i < count; ++i)
    text += (i == 0 ? "" : ",") + TAmountHelper::ToString(values[i], 10, '.');
  return text + "]";
}

// The chosen faces of a dice bet, ascending: bit b of the stored mask names face
// b + 1; bits past the die's faces name none.
std::string DiceFaces(uint8_t mask) {
  uint8_t faces[kDiceFaces];
  size_t count = 0;
  for (uint8_t bit = 0; bit < kDiceFaces; ++bit)
    if ((mask >> bit & 1) != 0) faces[count++] = uint8_t(bit + 1);
  return IntArray(faces, count);
}

void WriteCoin(TObjectWriter& block, const TResultData& data) {
  TResultCoinData game;
  if (!TryReadResult(data, RESULT_TYPE_GAME, game)) return;
  TObjectWriter result = block.Object("result");
  result.Int("error", game.ErrorCode);
  result.Int("bet_side", game.BetChoice);
  result.Int("win_side", game.WinSide);
  result.Amount("bet_amount", game.BetAmount);
  result.Amount("win_amount", game.WinAmount);
  result.Currency(game.Currency);
  result.End();
}

void WriteDice(TObjectWriter& block, const TResultData& data) {
  TResultDiceData game;
  if (!TryReadResult(data, RESULT_TYPE_GAME, game)) return;
  TObjectWriter result = block.Object("result");
  result.Int("error", game.ErrorCode);
  result.Raw("bet_sides", DiceFaces(game.BetChoice));
  result.Int("win_side", game.WinNumber);
  result.Amount("bet_amount", game.BetAmount);
  result.Amount("win_amount", game.WinAmount);
  result.Currency(game.Currency);
  result.End();
}

// An invoice or a status of one; a pay block of a bill naming the payment
// contract itself adds nothing.
void WritePayment(TObjectWriter& block, const TResultData& data) {
  TPaymentData payment;
  if (!TryReadResult(data, RESULT_TYPE_PAYMENT, payment)) return;
  TObjectWriter member = block.Object("payment");
  member.Int("status", payment.Status);
  member.Int(payment.Status != 0 ? "payment_link" : "contract_link", payment.Link);
  member.Int("invoice", payment.Invoice);
  member.Amount("amount", payment.Amount);
  member.Currency(payment.Currency);
  member.Int("contract_id", payment.ContractID);
  member.DecimalBytes("contract_data", payment.ContractData, kPaymentContractDataSize);
  member.End();
}

// How each lottery writes its drawn and ticket numbers.
std::string NumbersJSON(const TLottoNumbers& numbers) { return IntArray(numbers.Data, 6); }
// The six numbers, then the letter as a one-character text.
std::string NumbersJSON(const TZorizOdurNumbers& numbers) {
  std::string text = IntArray(numbers.Data, 6);
  text.pop_back();
  return text + "," + JSONQuote(std::string(1, numbers.Letter())) + "]";
}
template <size_t N>
std::string NumbersJSON(const TDigitNumbers<N>& numbers) {
  return JSONQuote(numbers.ToString());
}

template <typename TStop>
void WriteDraw(TObjectWriter& block, const TResultData& data) {
  const auto stop = ReadResult<TStop>(data, RESULT_TYPE_STOP);
  TObjectWriter draw = block.Object("draw");
  draw.Int("edition", stop.Edition);
  draw.Raw("win_numbers", NumbersJSON(stop.WinNumbers));
  draw.Currency(stop.Currency);
  draw.Amount("amount", stop.Amount);
  draw.Amount("game_amount", stop.GameAmount);
  draw.Amount("win_amount", stop.WinAmount);
  draw.Int("win_tickets", stop.WinCount);
  draw.End();
}

using TDecoder = void (*)(TObjectWriter& block, const TResultData& data);

// What a lottery writes between a ticket's numbers and its amount.
template <typename TTicket>
void WriteTicketDetail(TObjectWriter&, const TTicket&, bool) {}
void WriteTicketDetail(TObjectWriter& member, const TDuziVidudEverTicketData& ticket, bool win) {
  if (win) member.Raw("win_numbers", NumbersJSON(ticket.WinNumbers));
}
void WriteTicketDetail(TObjectWriter& member, const TDadorUzidTicketData& ticket, bool) {
  // The multiplier is stored in tenths.
  member.Raw("win_mul", JSONFloatText(ticket.WinMul / 10.0));
}

// What a win counts: matching numbers, or the ZorizOdur's prize category.
template <typename TTicket>
void WriteWinCount(TObjectWriter& member, const TTicket& ticket) {
  member.Int("win_count", ticket.WinCount);
}
void WriteWinCount(TObjectWriter& member, const TZorizOdurTicketData& ticket) {
  member.Int("win_category", ticket.WinCategory);
}

// A ticket names its payment, a win its edition's start.
template <typename TTicket>
void WriteTicket(TObjectWriter& block, const TResultData& data) {
  const auto ticket = ReadResult<TTicket>(data, {RESULT_TYPE_TICKET, RESULT_TYPE_WIN});
  const bool win = ResultDataType(data) == RESULT_TYPE_WIN;
  TObjectWriter member = block.Object(win ? "win_ticket" : "ticket");
  member.Int("edition", ticket.Edition);
  member.Int("error", ticket.Error);
  member.Int(win ? "start_link" : "payment_link", ticket.Link);
  member.Int("number", ticket.Num);
  member.Raw("numbers", NumbersJSON(ticket.Numbers));
  WriteTicketDetail(member, ticket, win);
  member.Amount("amount", ticket.Amount);
  member.Currency(ticket.Currency);
  if (win) {
    WriteWinCount(member, ticket);
    member.Amount("win_amount", ticket.WinAmount);
  }
  member.End();
}

template <typename TJackpot>
void WriteJackpot(TObjectWriter& block, const TResultData& data) {
  const auto jackpot = ReadResult<TJackpot>(data, RESULT_TYPE_JACKPOT);
  TObjectWriter member = block.Object("jackpot");
  member.Raw("values", AmountArray(jackpot.Values, std::size(jackpot.Values)));
  member.End();
}

void WriteLottoStart(TObjectWriter& block, const TResultData& data) {
  const auto start = ReadResult<TLottoStartData>(data, RESULT_TYPE_START);
  TObjectWriter member = block.Object("start");
  member.Int("edition", start.Edition);
  member.Amount("jackpot", start.Jackpot);
  member.Currency(start.Currency);
  member.End();
}

// The starts of the lotteries whose prize table is a block of its own.
template <typename TStart>
void WriteLinkedStart(TObjectWriter& block, const TResultData& data) {
  const auto start = ReadResult<TStart>(data, RESULT_TYPE_START);
  TObjectWriter member = block.Object("start");
  member.Int("edition", start.Edition);
  member.Int("jackpot_link", start.JackpotLink);
  member.Currency(start.Currency);
  member.End();
}

void WriteZorizOdurStart(TObjectWriter& block, const TResultData& data) {
  const auto start = ReadResult<TZorizOdurStartData>(data, RESULT_TYPE_START);
  TObjectWriter member = block.Object("start");
  member.Int("edition", start.Edition);
  member.Currency(start.Currency);
  member.End();
}

// A lottery's records by their type byte; a type it does not write (a
// jackpot where `jackpot` is null) adds nothing.
template <typename TTicket, typename TStop>
void WriteLottery(TObjectWriter& block, const TResultData& data, TDecoder start, TDecoder jackpot) {
  switch (ResultDataType(data)) {
    case RESULT_TYPE_START: start(block, data); break;
    case RESULT_TYPE_JACKPOT:
      if (jackpot) jackpot(block, data);
      break;
    case RESULT_TYPE_TICKET:
    case RESULT_TYPE_WIN: WriteTicket<TTicket>(block, data); break;
    case RESULT_TYPE_STOP: WriteDraw<TStop>(block, data); break;
    default: break;
  }
}

void WriteLotto(TObjectWriter& block, const TResultData& data) {
  WriteLottery<TLottoTicketData, TLottoStopData>(block, data, WriteLottoStart, nullptr);
}
void WriteDuziVidudEver(TObjectWriter& block, const TResultData& data) {
  WriteLottery<TDuziVidudEverTicketData, TDuziVidudEverStopData>(
      block, data, WriteLinkedStart<TDuziVidudEverStartData>, WriteJackpot<TDuziVidudEverJackpotData>);
}
void WriteDadorUzid(TObjectWriter& block, const TResultData& data) {
  WriteLottery<TDadorUzidTicketData, TDadorUzidStopData>(block, data, WriteLinkedStart<TDadorUzidStartData>,
                                                         WriteJackpot<TDadorUzidJackpotData>);
}
void WriteZorizOdur(TObjectWriter& block, const TResultData& data) {
  WriteLottery<TZorizOdurTicketData, TZorizOdurStopData>(block, data, WriteZorizOdurStart, nullptr);
}

// The decoder of a contract URI, compared exactly; null for other contracts.
TDecoder DecoderOf(const std::string& uri) {
  static const std::unordered_map<std::string, TDecoder> decoders = {
      {kCoinGamesURI, WriteCoin},
      {kDiceGamesURI, WriteDice},
      {kPaymentsContractURI, WritePayment},
      {kLotto649URI, WriteLotto},
      {kDuziVidudEverURI, WriteDuziVidudEver},
      {kDadorUzidURI, WriteDadorUzid},
      {kZorizOdurURI, WriteZorizOdur},
  };
  const auto found = decoders.find(uri);
  return found == decoders.end() ? nullptr : found->second;
}

// What one reply needs of a contract, looked up once per contract.
struct TContractForm {
  std::string QuotedURI;
  TDecoder Decoder = nullptr;
};

}  // namespace

struct TContractsResultWriter::TState {
  TState(TContractsResultChain& chain, TQueriesContracts& contracts, int64_t next)
      : Chain(chain), Contracts(contracts), Start(next), Next(next), Last(chain.Count() - 1) {}

  TContractsResultChain& Chain;
  TQueriesContracts& Contracts;
  const int64_t Start;
  int64_t Next;
  int64_t Last;
  bool Started = false;
  bool First = true;
  std::unordered_map<int64_t, TContractForm> Forms;
  TTimeText Times;

  // The written form of a contract, looked up on its first block.
  const TContractForm& Form(int64_t contractID) {
    auto form = Forms.find(contractID);
    if (form == Forms.end()) {
      const Queries::TContract contract = Contracts.GetContract(contractID, true);
      form = Forms.emplace(contractID, TContractForm{JSONQuote(contract.URI), DecoderOf(contract.URI)}).first;
    }
    return form->second;
  }
};

TContractsResultWriter::TContractsResultWriter(TBlockchain& blockchain, TQueriesContracts& contracts,
                                               int64_t index)
    : F(std::make_unique<TState>(*blockchain.ContractsResultChain(), contracts,
                                 std::max<int64_t>(index, 1))) {}

TContractsResultWriter::~TContractsResultWriter() = default;

bool TContractsResultWriter::WriteSlice(std::string& out, const TSliceLimit& limit, bool whole) {
  if (!F->Started) {
    F->Started = true;
    out += "{\"contracts_result\":[";
  }
  if (F->Next <= F->Last && limit.Records > 0) {
    const int64_t end = F->Last - F->Next < limit.Records ? F->Last : F->Next + limit.Records - 1;
    int64_t next = end + 1;
    int64_t written = 0;
    F->Chain.SetEnumerationStartIndex(F->Next);
    F->Chain.SetEnumerationEndIndex(end);
    // The enumeration clears its bounds when it starts; this covers a failure before.
    const TDefer clearBounds([this] {
      F->Chain.SetEnumerationStartIndex(0);
      F->Chain.SetEnumerationEndIndex(0);
    });
    for (const auto& result : F->Chain) {
      const TContractForm& form = F->Form(result.Data.ContractID);
      if (!F->First) out += ',';
      F->First = false;
      TObjectWriter block(out);
      block.Int("index", result.ID);
      block.PlainText("time", F->Times.Of(result.TimeEvent));
      block.Int("timestamp", result.TimeEvent.Data);
      block.Int("contract_id", result.Data.ContractID);
      block.Raw("contract_uri", form.QuotedURI);
      block.Int("account", result.Data.AccountID);
      block.DecimalBytes("data", result.Data.ResultData.Data, sizeof result.Data.ResultData.Data);
      if (form.Decoder) form.Decoder(block, result.Data.ResultData);
      block.End();
      if (limit.Reached(++written) && result.ID < end) {
        next = result.ID + 1;
        break;
      }
    }
    // The first slice shows how long a block's text is.
    if (whole && F->Next == F->Start)
      ReserveReply(out, size_t(next - F->Start), size_t(F->Last + 1 - F->Start));
    F->Next = next;
  }
  if (F->Next <= F->Last) return false;
  out += "]}";
  return true;
}

std::string ContractsResultJSON(TBlockchain& blockchain, TQueriesContracts& contracts, int64_t index) {
  TContractsResultWriter writer(blockchain, contracts, index);
  std::string out;
  while (!writer.WriteSlice(out, kReplySliceRecords)) {
  }
  return out;
}
