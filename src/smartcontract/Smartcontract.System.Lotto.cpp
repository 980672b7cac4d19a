/*
 * Runs a 6 of 49 lottery on the shared draw steps. DoStart records an edition with its jackpot
 * and, where allowed, its fixed numbers; DoBuy sells tickets for it; DoEnd matches the paid
 * tickets with the winning numbers, sets the prizes and settles. Editions are linked through the
 * stop record: DoEnd stores GameAmount and WinAmount there, and a later DoStart can take the
 * difference as its jackpot. WinNumbers depends on HashLen being read just as DoStart wrote it.
 */
#include "Smartcontract.System.Lotto.h"

#include <algorithm>
#include <cstring>

#include "Crypto.Base64.h"
#include "Crypto.Digests.h"
#include "Lib.Types.h"
#include "Smartcontract.System.Json.h"
#include "Smartcontract.System.Utils.h"
#include "Transaction.Utils.h"

namespace {

constexpr uint8_t kLottoLowest = 1, kLottoHighest = 49, kLottoDrawn = 6;
constexpr long double kPoolRate = 0.6L;
constexpr long double kLottoHoldersRate = 0.15L;
// Percent of the pool by matching numbers; 2 matches return the price instead.
constexpr long double kPoolShares[] = {0, 0, 0, 30, 24, 16, 30};
// A hash committed at the start covers the numbers and the owner's salt.
constexpr uint8_t kCommitmentLength = 32;

TLottoNumbers DrawLottoNumbers() {
  return TLottoNumbers::FromBytes(RandomDistinctNumbers(kLottoLowest, kLottoHighest, kLottoDrawn, true));
}

// Tickets, fixed numbers and revealed numbers pass the same test, so both sides of a match keep to
// six different numbers from 1 to 49.
TLottoNumbers TicketNumbers(const nlohmann::json& numbers) {
  const TLottoNumbers ticket = TLottoNumbers::FromJson(numbers);
  Require(ticket.DistinctIn(kLottoLowest, kLottoHighest), "wrong numbers");
  return ticket;
}

}  // namespace

void TContractSystemLotto::DoTransaction() {
  DispatchOwnerCall(*this, {
                               {"DoStart", &TContractSystemLotto::DoStart},
                               {"DoBuy", &TContractSystemLotto::DoBuy},
                               {"DoDraw", &TContractSystemLotto::DoEnd},
                           });
}

void TContractSystemLotto::DoStart(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 3);
  const nlohmann::json params = ParseJsonObject(parts[2]);
  TLottoStartData start{};
  start.DataType = RESULT_TYPE_START;
  start.Edition = int32_t(JsonInt(params, "edition"));
  TAmountHelper::SafeSet(start.Jackpot, JsonNumber(params, "jackpot"), 10);
  start.Currency = TContractCurrency::Create(JsonText(params, "currency"));

  if (!JsonHas(params, "win_numbers")) {
    start.HashLen = kDrawnAtDraw;
  } else if (const nlohmann::json& fixed = params["win_numbers"]; fixed.is_array()) {
    // On the main network the array is ignored without being checked, and the numbers come from
    // the draw.
    if (MayFixNumbers()) {
      const TLottoNumbers numbers = TicketNumbers(fixed);
      SealNumbers(TBytes(numbers.Data, numbers.Data + 6), parts[0], start.HashLen, start.WinNumberHash);
    } else {
      start.HashLen = kDrawnAtDraw;
    }
  } else {
    Require(fixed.is_string(), "wrong member win_numbers");
    // Only a hash the draw can check is taken: an edition it could never draw
    // would keep its players' money.
    const TBytes hash = DecodeBase64(fixed.get<std::string>());
    Require(hash.size() == kCommitmentLength, "wrong numbers hash");
    // A commitment fixes the numbers as surely as giving them, and six numbers
    // are found from their hash by trying them all.
    if (MayFixNumbers()) {
      // 32 with bit 7 clear marks a hash; 32 sealed bytes would read 0xA0, so WinNumbers can tell
      // the two apart.
      start.HashLen = kCommitmentLength;
      std::copy(hash.begin(), hash.end(), start.WinNumberHash);
    } else {
      start.HashLen = kDrawnAtDraw;
    }
  }

  const int64_t searchFrom = ParseIndex(parts[1], "wrong start search block");
  std::optional<TLottoStopData> previous;
  // Each match overwrites the one before, so the last stop from searchFrom on is kept. With none,
  // neither the edition order nor the carry-over applies.
  ScanFrom(searchFrom, [&](const TContractsResultChain::TBlock& block) {
    TLottoStopData stop;
    if (block.Data.ContractID == ContractBlock.ID &&
        TryReadResult(block.Data.ResultData, RESULT_TYPE_STOP, stop))
      previous = stop;
  });
  if (previous) {
    Require(previous->Edition < start.Edition, "wrong edition number");
    // Money carries over only when no jackpot was given and the currency is the same: a GameAmount
    // of 60 with 45 won leaves 15. The last test is needed because returned ticket prices come on
    // top of the pool shares, so WinAmount can exceed GameAmount.
    if (start.Jackpot == 0 && previous->Currency == start.Currency &&
        previous->WinAmount < previous->GameAmount)
      start.Jackpot = previous->GameAmount - previous->WinAmount;
  }
  AddResult(Request.SenderID, parts[0], PackResult(start));
}

void TContractSystemLotto::DoBuy(const std::string& data) {
  AddTickets<TLottoTicketData>(ReadPurchase(data, true),
                               [](const nlohmann::json& ticket, TLottoTicketData& record) {
                                 record.Numbers = TicketNumbers(JsonMember(ticket, "numbers"));
                               });
}

TLottoNumbers TContractSystemLotto::WinNumbers(const TContractsResultChain::TBlock& startBlock,
                                               const std::string& revealed) {
  const auto start = ReadResult<TLottoStartData>(startBlock.Data.ResultData, RESULT_TYPE_START);
  if ((start.HashLen & kHashCiphered) != 0) {
    const std::optional<TBytes> sealed =
        SealedNumbers(start.HashLen, start.WinNumberHash, startBlock.Data.Identity);
    return sealed ? TLottoNumbers::FromBytes(*sealed) : DrawLottoNumbers();
  }
  // The owner reveals the numbers its hash committed to, with the salt that hid them.
  const nlohmann::json params = ParseJsonObject(revealed);
  // Numbers no ticket can hold would make an edition nobody wins.
  const TLottoNumbers numbers = TicketNumbers(JsonArray(params, "win_numbers"));
  // The hash covers the six number bytes followed directly by the salt's characters: 3, 7, 19, 22,
  // 40, 41 with salt "ab" gives the bytes 03 07 13 16 28 29 61 62. Any other layout fails the
  // comparison.
  TBytes committed(numbers.Data, numbers.Data + 6);
  if (JsonHas(params, "salt")) {
    const std::string salt = JsonText(params, "salt");
    committed.insert(committed.end(), salt.begin(), salt.end());
  }
  const T256BitDigest digest = SHA256OfBuffer(committed.data(), int32_t(committed.size()));
  Require(
      start.HashLen == kCommitmentLength && std::memcmp(&digest, start.WinNumberHash, kCommitmentLength) == 0,
      "win_numbers do not match the hash");
  return numbers;
}

void TContractSystemLotto::DoEnd(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 3);
  const int64_t startIndex = ParseIndex(parts[1], "wrong block index");
  const auto startBlock = StartBlock(startIndex, RESULT_TYPE_START, "wrong start edition block");
  const auto start = ReadResult<TLottoStartData>(startBlock.Data.ResultData, RESULT_TYPE_START);
  TAmount total = 0;
  auto tickets = CollectTickets<TLottoTicketData>(startIndex, start.Edition, total);
  // Unpaid tickets go before matching, or they would be counted and thin out the winners' shares;
  // total already leaves them out.
  std::erase_if(tickets, [](const auto& ticket) { return !ticket.Paid; });
  // For 100 coins of paid tickets the pool is 60, and h is 15 % of the other 40, so 6.
  const TAmount pool = TAmount(Round((long double)total * kPoolRate));
  const TAmount h = TAmount(std::truncl((long double)(total - pool) * kLottoHoldersRate));
  const TLottoNumbers win = WinNumbers(startBlock, parts[2]);

  // Indexed by matches from 0 to 6, hence seven entries. Shares are divided by the final counts,
  // so one loop counts all tickets before the next sets prizes.
  int32_t count[kLottoDrawn + 1] = {};
  for (auto& ticket : tickets) {
    Require(ticket.Ticket.Currency == start.Currency, "different currencies");
    ticket.Ticket.WinCount = ticket.Ticket.Numbers * win;
    ++count[ticket.Ticket.WinCount];
  }
  for (auto& ticket : tickets) {
    const uint8_t matches = ticket.Ticket.WinCount;
    if (matches < 2) continue;
    TAmount& prize = ticket.Ticket.WinAmount;
    // From three matches on, the class share is split evenly: a pool of 60 with three 4-match
    // tickets gives 60 * 24 / 100 / 3 = 4.8 each. The divisor is at least 1, since this ticket was
    // counted itself.
    prize = matches == 2 ? ticket.Ticket.Amount
                         : TAmount(Round((long double)pool * kPoolShares[matches] / 100 / count[matches]));
    if (matches == kLottoDrawn)
      prize = TAmountHelper::SafeAdd(prize, TAmount(Round((long double)start.Jackpot / count[kLottoDrawn])));
  }
  // Summed before the payout, so WinAmount holds the full prizes, including those the balance
  // turns out not to cover.
  auto stop = StopOf<TLottoStopData>(start.Edition, total, start.Currency, win, tickets);
  stop.GameAmount = TAmountHelper::SafeAdd(pool, start.Jackpot);
  // A ticket with a single match gets a win record too, with a WinAmount of zero.
  SettleDraw(
      tickets, [](const TLottoTicketData& ticket) { return ticket.WinCount != 0; }, startIndex, parts[0],
      stop, h);
}
