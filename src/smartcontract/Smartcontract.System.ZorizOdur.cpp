/*
 * Runs an edition in three owner calls that meet in the result chain. DoStart stores the winning
 * numbers or leaves them to the draw, DoBuy adds checked tickets, and DoDraw reads the start block
 * by its index, grades the paid tickets and settles them. Prizes are fixed multiples of the ticket
 * price, chosen by category.
 */
#include "Smartcontract.System.ZorizOdur.h"

#include <cmath>

#include "Lib.Types.h"
#include "Smartcontract.System.Utils.h"
#include "Transaction.Utils.h"

namespace {

constexpr uint8_t kZorizOdurLowest = 1, kZorizOdurHighest = 16, kZorizOdurDrawn = 6;
constexpr long double kZorizOdurOutsidePoolRate = 0.4L, kZorizOdurHoldersRate = 0.15L;
// Multiples of the price by category.
constexpr long double kMultipliers[] = {0, 1000, 500, 50, 10, 5, 2, 1.6L, 1, 0};
// Category 9 has multiplier 0: the ticket counts as a win in DoDraw's filter but pays nothing.
constexpr uint8_t kNearMiss = 9;

TZorizOdurNumbers ValidNumbers(const nlohmann::json& array) {
  const TZorizOdurNumbers numbers = TZorizOdurNumbers::FromJson(array);
  Require(numbers.IsValid(), "wrong numbers");
  return numbers;
}

TZorizOdurNumbers DrawZorizOdurNumbers() {
  TBytes bytes = RandomDistinctNumbers(kZorizOdurLowest, kZorizOdurHighest, kZorizOdurDrawn, true);
  // The letter list turns into a string view that ends before its terminating zero, so only real
  // letters can be drawn.
  bytes.push_back(uint8_t(RandomCharOf(kZorizOdurLetters)));
  return TZorizOdurNumbers::FromBytes(bytes);
}

}  // namespace

// Category 1 is the best and 0 means no hit at all. Four matches with the letter give 5, which
// pays 10 times the price; the letter alone gives only a near miss.
uint8_t ZorizOdurCategory(uint8_t matches, bool letter) {
  switch (matches) {
    case 6: return letter ? 1 : 2;
    case 5: return letter ? 3 : 4;
    case 4: return letter ? 5 : 6;
    case 3: return letter ? 7 : kNearMiss;
    case 2: return letter ? 8 : kNearMiss;
    case 1: return kNearMiss;
    default: return letter ? kNearMiss : 0;
  }
}

void TContractSystemZorizOdur::DoTransaction() {
  DispatchOwnerCall(*this, {
                               {"DoStart", &TContractSystemZorizOdur::DoStart},
                               {"DoBuy", &TContractSystemZorizOdur::DoBuy},
                               {"DoDraw", &TContractSystemZorizOdur::DoDraw},
                           });
}

void TContractSystemZorizOdur::DoStart(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 2);
  const nlohmann::json params = ParseJsonObject(parts[1]);
  TZorizOdurStartData start{};
  start.DataType = RESULT_TYPE_START;
  start.Edition = int32_t(JsonInt(params, "edition"));
  start.Currency = TContractCurrency::Create(JsonText(params, "currency"));
  // Stays empty when the request names no numbers, which SealOrDraw must be able to tell from a
  // given set.
  std::optional<TBytes> fixed;
  if (JsonHas(params, "win_numbers")) {
    const TZorizOdurNumbers numbers = ValidNumbers(JsonArray(params, "win_numbers"));
    fixed = TBytes(numbers.Data, numbers.Data + sizeof numbers.Data);
  }
  // The same parts[0] becomes the identity of the start block, which DoDraw later hands to
  // StartNumbers along with the hash fields.
  SealOrDraw(fixed, parts[0], start.HashLen, start.WinNumberHash);
  AddResult(Request.SenderID, parts[0], PackResult(start));
}

void TContractSystemZorizOdur::DoBuy(const std::string& data) {
  AddTickets<TZorizOdurTicketData>(ReadPurchase(data, false),
                                   [](const nlohmann::json& ticket, TZorizOdurTicketData& record) {
                                     record.Numbers = ValidNumbers(JsonMember(ticket, "numbers"));
                                   });
}

void TContractSystemZorizOdur::DoDraw(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 3);
  const int64_t startIndex = ParseIndex(parts[1], "wrong block index");
  const auto startBlock = StartBlock(startIndex, RESULT_TYPE_START, "wrong start edition block");
  const auto start = ReadResult<TZorizOdurStartData>(startBlock.Data.ResultData, RESULT_TYPE_START);
  TAmount total = 0;
  auto tickets = CollectTickets<TZorizOdurTicketData>(startIndex, start.Edition, total);
  // Unpaid tickets go before grading, so they get no category and their currency is not compared.
  std::erase_if(tickets, [](const auto& ticket) { return !ticket.Paid; });
  // Takes 40 % of the total, then 15 % of that, cut to a whole unit: a total of 1010 gives 404,
  // then 60.6, so 60.
  const TAmount h =
      TAmount(std::truncl(Round((long double)total * kZorizOdurOutsidePoolRate) * kZorizOdurHoldersRate));
  const std::optional<TBytes> sealed =
      StartNumbers(start.HashLen, start.WinNumberHash, startBlock.Data.Identity, sizeof(TZorizOdurNumbers));
  // Without numbers from the start block they are drawn now, once for the whole edition and before
  // any ticket is graded.
  const TZorizOdurNumbers win = sealed ? TZorizOdurNumbers::FromBytes(*sealed) : DrawZorizOdurNumbers();

  for (auto& ticket : tickets) {
    TZorizOdurTicketData& record = ticket.Ticket;
    Require(record.Currency == start.Currency, "different currencies");
    // The product of two number sets is their count of matches. Five matches with the wrong letter
    // give category 4, so 50 times the price.
    record.WinCategory =
        ZorizOdurCategory(record.Numbers.Numbers() * win.Numbers(), record.Numbers.Letter() == win.Letter());
    // Fractions of the smallest unit are dropped: 3 units at 1.6 give 4.8, paid as 4.
    record.WinAmount = TAmount(std::truncl((long double)record.Amount * kMultipliers[record.WinCategory]));
  }
  // Must follow the loop, as the stop record is built from tickets that already carry their
  // prizes.
  const auto stop = StopOf<TZorizOdurStopData>(start.Edition, total, start.Currency, win, tickets);
  SettleDraw(
      tickets, [](const TZorizOdurTicketData& ticket) { return ticket.WinCategory != 0; }, startIndex,
      parts[0], stop, h);
}
