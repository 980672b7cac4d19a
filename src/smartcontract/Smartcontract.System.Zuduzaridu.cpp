/*
 * Runs numbered games whose state is kept as records on the contract-result chain, so a call
 * rebuilds a game by scanning the blocks after its start record. DoStart writes that record, DoBuy
 * and DoCancel add payment records tagged with the game number, and DoEnd counts the paid ones,
 * pays winners or refunds, and closes with a stop record. The stop record blocks a later cancel or
 * end, and DoProfit sums the stop records since a currency's last profit record. Result amounts
 * carry 10 decimals and become token units just before a transfer.
 */
#include "Smartcontract.System.Zuduzaridu.h"

#include <map>

#include "Lib.Types.h"
#include "Smartcontract.System.Types.h"
#include "Transaction.Utils.h"

namespace {

constexpr char kProfitSymbol[] = "ZAVIDU";
// Part of the pot that DoEnd pays to the owner of the profit token; the holders' part comes from
// ProfitRate instead.
constexpr long double kProfitOwnerShare = 0.1L;

// A game size that names its winners: their shares of the pot in list order,
// and the profit rate of a played game.
struct TGameSize {
  int32_t Players;
  // One share per prize, so the length is also the number of winners DoEnd expects: 1 for 5
  // players, 3 for 10 and 20 for 50.
  std::vector<long double> Shares;
  // DoProfit applies it to the pot kept in the stop record; DoEnd pays nothing from it.
  long double ProfitRate;
};
const std::vector<TGameSize>& GameSizes() {
  // Built once and kept for the life of the program, so the pointers GameSizeOf hands out stay
  // valid.
  static const std::vector<TGameSize> sizes{
      {5, {0.8L}, 0.1L},
      {10, {0.4L, 0.3L, 0.2L}, 0.05L},
      {50,
       {0.14L, 0.1L,  0.08L, 0.06L, 0.05L, 0.04L, 0.04L, 0.03L, 0.03L, 0.03L,
        0.02L, 0.02L, 0.02L, 0.02L, 0.02L, 0.02L, 0.02L, 0.02L, 0.02L, 0.02L},
       0.1L},
  };
  return sizes;
}
// Null means a size without named winners: DoEnd then pays no prizes and DoProfit counts no
// profit.
const TGameSize* GameSizeOf(int32_t players) {
  for (const TGameSize& size : GameSizes())
    if (size.Players == players) return &size;
  return nullptr;
}

// Puts the game number in the first bytes of the payment's contract data and leaves the rest zero.
// GameOf reads it back, so both must keep the same layout.
TPaymentContractData GameData(int32_t game) {
  TPaymentContractData data{};
  std::memcpy(data.data(), &game, sizeof game);
  return data;
}
int32_t GameOf(const TPaymentData& payment) {
  int32_t game = 0;
  std::memcpy(&game, payment.ContractData, sizeof game);
  return game;
}

}  // namespace

void TContractSystemZuduzaridu::DoTransaction() {
  DispatchOwnerCall(*this, {
                               {"DoStart", &TContractSystemZuduzaridu::DoStart},
                               {"DoBuy", &TContractSystemZuduzaridu::DoBuy},
                               {"DoCancelPay", &TContractSystemZuduzaridu::DoCancel},
                               {"DoEnd", &TContractSystemZuduzaridu::DoEnd},
                               {"DoProfit", &TContractSystemZuduzaridu::DoProfit},
                           });
}

void TContractSystemZuduzaridu::DoStart(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 3);
  const int64_t previousIndex = ParseIndex(parts[1], "wrong block index");
  int32_t previous = 0;
  // Index 0 names no earlier game, so previous stays 0 and the new number only has to be positive.
  // Otherwise it must exceed the named game's: after game 7, 8 passes and 7 is refused.
  if (previousIndex > 0) {
    TContractsResultChain::TBlock block;
    Require(Blockchain.ContractsResultChain()->TryGet(previousIndex, block), "wrong block index");
    previous = ReadResult<TZuduzariduStartData>(block.Data.ResultData, RESULT_TYPE_START).Game;
  }
  const nlohmann::json params = ParseJsonObject(parts[2]);
  TZuduzariduStartData start{};
  start.DataType = RESULT_TYPE_START;
  start.Game = int32_t(JsonInt(params, "game"));
  start.UserCount = int32_t(JsonInt(params, "count"));
  TAmountHelper::SafeSet(start.Amount, JsonNumber(params, "amount"), 10);
  start.Currency = TContractCurrency::Create(JsonText(params, "currency"));
  Require(previous < start.Game, "wrong game index");
  AddResult(Request.SenderID, parts[0], PackResult(start));
}

TContractSystemZuduzaridu::TGameCall TContractSystemZuduzaridu::ReadGameCall(const std::string& data) {
  TGameCall call;
  call.Parts = SplitParams(data, 3);
  call.StartIndex = ParseIndex(call.Parts[1], "wrong block index");
  // Price, currency and size come from the start record on the chain, so the caller's JSON cannot
  // change them.
  call.Start = ReadResult<TZuduzariduStartData>(
      StartBlock(call.StartIndex, RESULT_TYPE_START, "wrong start edition block").Data.ResultData,
      RESULT_TYPE_START);
  call.Params = ParseJsonObject(call.Parts[2]);
  return call;
}

// Scans from the block after the start record. The contract ID is compared as well, because the
// chain also holds results of other contracts.
bool TContractSystemZuduzaridu::Stopped(const TGameCall& call) {
  bool stopped = false;
  ScanFrom(call.StartIndex + 1, [&](const TContractsResultChain::TBlock& block) {
    TZuduzariduStopData stop;
    if (block.Data.ContractID == ContractBlock.ID &&
        TryReadResult(block.Data.ResultData, RESULT_TYPE_STOP, stop))
      stopped = stopped || stop.Game == call.Start.Game;
  });
  return stopped;
}

void TContractSystemZuduzaridu::DoBuy(const std::string& data) {
  const TGameCall call = ReadGameCall(data);
  const int32_t payment = int32_t(JsonInt(call.Params, "payment"));
  Require(call.Start.Game == JsonInt(call.Params, "game"), "wrong edition");
  const int64_t account = JsonInt(call.Params, "account");
  // The invoice starts unpaid and takes its price from the start record. It counts as an entry
  // only once a paid record for it appears on the chain.
  PaymentContractOf(Request, Blockchain)
      .AddPayment(call.Parts[0], account, payment, call.Start.Currency.ToString(),
                  ResultAmountValue(call.Start.Amount), call.StartIndex, ContractBlock.ID,
                  GameData(call.Start.Game), PAYMENT_UNPAID);
}

// Returns status records rather than invoices, in scan order: one participation can appear as
// unpaid, paid and declined. Callers must therefore look at Status themselves.
std::vector<TContractsResultChain::TBlock> TContractSystemZuduzaridu::GamePayments(int64_t startIndex,
                                                                                   int32_t game) {
  const int64_t payments = PaymentContractOf(Request, Blockchain).ContractBlock.ID;
  std::vector<TContractsResultChain::TBlock> found;
  ScanFrom(startIndex + 1, [&](const TContractsResultChain::TBlock& block) {
    if (block.Data.ContractID != payments) return;
    TPaymentData payment;
    if (TryReadResult(block.Data.ResultData, RESULT_TYPE_PAYMENT, payment) &&
        payment.ContractID == ContractBlock.ID && GameOf(payment) == game)
      found.push_back(block);
  });
  return found;
}

TContractsResultChain::TBlock TContractSystemZuduzaridu::FindPaidPayment(int64_t startIndex, int32_t game,
                                                                         int64_t account, int32_t payment) {
  TContractsResultChain::TBlock found{};
  for (const auto& block : GamePayments(startIndex, game)) {
    const auto record = ReadResult<TPaymentData>(block.Data.ResultData, RESULT_TYPE_PAYMENT);
    if (block.Data.AccountID != account || record.Invoice != payment) continue;
    // Later records override earlier ones: paid then declined leaves ID 0, while an unpaid record
    // changes nothing.
    if (record.Status == PAYMENT_PAID) found = block;
    if (record.Status == PAYMENT_DECLINED) found = {};
  }
  return found;
}

void TContractSystemZuduzaridu::PayOrRecord(Smartcontract::TToken& owner, const Smartcontract::TIco& ico,
                                            const std::string& identity, int64_t accountID, int64_t link,
                                            int32_t game, TAmount amount) {
  // A successful payment writes no win record here; DoEnd writes its own for prizes.
  if (PayFrom(owner, ico, accountID, amount)) return;
  TZuduzariduWinData unpaid{};
  unpaid.DataType = RESULT_TYPE_WIN;
  unpaid.Error = 1;
  unpaid.Link = link;
  unpaid.Game = game;
  unpaid.WinAmount = amount;
  unpaid.Currency = TContractCurrency::Create(ico.Ico.Data.Symbol.ToString());
  AddResult(accountID, identity, PackResult(unpaid));
}

void TContractSystemZuduzaridu::DoCancel(const std::string& data) {
  const TGameCall call = ReadGameCall(data);
  const int32_t payment = int32_t(JsonInt(call.Params, "payment"));
  Require(call.Start.Game == JsonInt(call.Params, "game"), "wrong edition");
  const int64_t account = JsonInt(call.Params, "account");
  const auto found = FindPaidPayment(call.StartIndex, call.Start.Game, account, payment);
  Require(found.ID != 0, "payment not found");
  // The end of the game refunded or paid out every entry.
  Require(!Stopped(call), "payment already settled");

  Smartcontract::TIco ico(Blockchain, Request.TimeEvent);
  Require(ico.Get(call.Start.Currency.ToString()));
  Smartcontract::TToken owner = OwnerToken(ico);
  const std::string identity = found.Data.Identity.ToString();
  // The refund is the start record's price, converted from 10 decimals to the token's own units.
  const TAmount refund = ico.Ico.Data.ToAmount(ResultAmountValue(call.Start.Amount));
  PayOrRecord(owner, ico, identity, account, found.ID, call.Start.Game, refund);
  // The declined record reuses the paid record's identity, by which DoEnd drops the entry from the
  // pot. It also makes a second cancel fail, since FindPaidPayment then finds nothing.
  PaymentContractOf(Request, Blockchain)
      .AddPayment(identity, account, payment, call.Start.Currency.ToString(),
                  ResultAmountValue(call.Start.Amount), found.ID, ContractBlock.ID, GameData(call.Start.Game),
                  PAYMENT_DECLINED);
}

void TContractSystemZuduzaridu::DoEnd(const std::string& data) {
  const TGameCall call = ReadGameCall(data);
  const TZuduzariduStartData& start = call.Start;
  const std::string& identity = call.Parts[0];
  Require(!Stopped(call), "game is stopped");

  const auto payments = GamePayments(call.StartIndex, start.Game);
  // A cancellation is a separate later record, so a paid entry is matched to it by identity across
  // the whole list.
  const auto cancelled = [&](const TIdentity& paid) {
    return std::ranges::any_of(payments, [&](const TContractsResultChain::TBlock& block) {
      return block.Data.Identity == paid &&
             ReadResult<TPaymentData>(block.Data.ResultData, RESULT_TYPE_PAYMENT).Status == PAYMENT_DECLINED;
    });
  };
  TAmount pot = 0;
  std::vector<TContractsResultChain::TBlock> entries;
  // Paid entries per account, used up one by one as winners are named.
  std::map<int64_t, int32_t> entriesOf;
  for (const auto& block : payments) {
    const auto payment = ReadResult<TPaymentData>(block.Data.ResultData, RESULT_TYPE_PAYMENT);
    if (payment.Status != PAYMENT_PAID || cancelled(block.Data.Identity)) continue;
    pot = TAmountHelper::SafeAdd(pot, payment.Amount);
    entries.push_back(block);
    ++entriesOf[block.Data.AccountID];
  }
  const int32_t count = int32_t(entries.size());

  Smartcontract::TIco ico(Blockchain, Request.TimeEvent);
  Require(ico.Get(start.Currency.ToString()));
  Smartcontract::TToken owner = OwnerToken(ico);
  const nlohmann::json& wins = JsonArray(call.Params, "wins");
  const TGameSize* size = GameSizeOf(start.UserCount);
  // The game is played when enough entries are paid and, for a listed size, the number of winners
  // fits its shares. With 10 players and 2 winners named, the entries are refunded instead.
  const bool played = start.UserCount <= count && (size == nullptr || wins.size() == size->Shares.size());

  TZuduzariduStopData stop{};
  stop.DataType = RESULT_TYPE_STOP;
  stop.Game = start.Game;
  stop.Currency = start.Currency;
  stop.Amount = pot;
  stop.Count = count;
  if (!played) {
    // The empty check keeps back() off an empty list; there is then nothing to refund either.
    const TAmount price =
        payments.empty()
            ? 0
            : ReadResult<TPaymentData>(payments.back().Data.ResultData, RESULT_TYPE_PAYMENT).Amount;
    for (const auto& entry : entries)
      PayOrRecord(owner, ico, identity, entry.Data.AccountID, entry.ID, start.Game,
                  ico.Ico.Data.ToAmount(ResultAmountValue(price)));
    // WinAmount and WinCount stay 0, so DoProfit finds no game size for this record and takes no
    // profit from it.
    AddResult(Request.SenderID, identity, PackResult(stop));
    return;
  }

  // Each winner must hold a paid, uncancelled entry for every prize it is named for.
  std::vector<TPaidWin> winners;
  for (size_t i = 0; size != nullptr && i < wins.size(); ++i) {
    const int64_t winner = JsonElementInt(wins[i], "wrong wins");
    // An unknown account starts at 0 in the map and fails at once. An account with two paid
    // entries may be named twice, and a third time fails. Names are checked before the payment
    // loop, so a wrong one raises before a prize is paid.
    Require(entriesOf[winner]-- > 0, "winner " + std::to_string(winner) + " has no paid entry");
    // The share applies to the pot's value: a pot of 5 coins with a share of 0.8 gives 4 coins,
    // then converted to token units.
    winners.push_back({winner, ico.Ico.Data.ToAmount(ResultAmountValue(pot) * size->Shares[i])});
  }
  for (const TPaidWin& winner : winners) {
    TZuduzariduWinData win{};
    win.DataType = RESULT_TYPE_WIN;
    // A prize is recorded whether or not it could be paid; Error tells the two apart.
    win.Error = PayFrom(owner, ico, winner.AccountID, winner.Amount) ? 0 : 1;
    win.Game = start.Game;
    win.WinAmount = winner.Amount;
    win.Currency = start.Currency;
    AddResult(Request.SenderID, identity, PackResult(win));
  }
  Smartcontract::TIco profitIco(Blockchain, Request.TimeEvent);
  if (profitIco.Get(kProfitSymbol))
    PayOrRecord(owner, ico, identity, profitIco.Ico.Data.OwnerID, 0, start.Game,
                ico.Ico.Data.ToAmount(ResultAmountValue(pot) * kProfitOwnerShare));
  // This is the full pot, not the sum of the prizes, because DoProfit applies its rate to it.
  // WinCount holds the game size, by which that rate is looked up.
  stop.WinAmount = pot;
  stop.WinCount = start.UserCount;
  AddResult(Request.SenderID, identity, PackResult(stop));
}

void TContractSystemZuduzaridu::DoProfit(const std::string& data) {
  const std::vector<std::string> parts = SplitParams(data, 2);
  const nlohmann::json params = ParseJsonObject(parts[1]);
  const std::string currency = JsonText(params, "currency");
  Smartcontract::TIco ico(Blockchain, Request.TimeEvent);
  Require(ico.Get(currency), "unknow currency");
  const TContractCurrency symbol = TContractCurrency::Create(currency);

  // Ends as the block of the currency's newest profit record, or 0 when there is none, so games
  // already shared out are not counted again.
  int64_t from = 0;
  ScanFrom(1, [&](const TContractsResultChain::TBlock& block) {
    TZuduzariduProfitData record;
    if (block.Data.ContractID == ContractBlock.ID &&
        TryReadResult(block.Data.ResultData, RESULT_TYPE_PROFIT, record) && record.Currency == symbol)
      from = block.ID;
  });
  TAmount profit = 0;
  ScanFrom(from, [&](const TContractsResultChain::TBlock& block) {
    TZuduzariduStopData stop;
    if (block.Data.ContractID != ContractBlock.ID ||
        !TryReadResult(block.Data.ResultData, RESULT_TYPE_STOP, stop))
      return;
    const TGameSize* size = GameSizeOf(stop.WinCount);
    // The result keeps 10 decimals: a 5-player pot of 5 coins is 50000000000, and the rate 0.1
    // gives 5000000000, or half a coin.
    if (stop.Currency == symbol && size != nullptr)
      profit = TAmountHelper::SafeAdd(profit, TAmount(Round((long double)stop.WinAmount * size->ProfitRate)));
  });
  Require(profit != 0, "no finished games");

  Smartcontract::TIco holdersIco(Blockchain, Request.TimeEvent);
  // Leaves without a profit record, so the same games still count in a later call.
  if (!holdersIco.Get(kProfitSymbol)) return;
  Smartcontract::TToken owner = OwnerToken(ico);
  const long double supply = (long double)holdersIco.Ico.Data.TotalSupply;
  int32_t holders = 0;
  // Shares are gathered before the first payment, so transfers cannot alter the holdings while
  // they are being read.
  std::vector<std::pair<int64_t, TAmount>> shares;
  for (const auto& holding : *Blockchain.OwnedTokenChain()) {
    if (holding.ID == 0 || holding.Data.IcoID != holdersIco.Ico.ID) continue;
    ++holders;
    const TAmount held = Blockchain.StateTokenChain()->Get(holding.ID).Data.Amount;
    // The contract owner's holding is counted in holders but gets no share. The supply test avoids
    // a division by zero. Holding 200 of a supply of 1000 earns a fifth of the profit.
    if (holding.Data.OwnerID != ContractBlock.Data.OwnerID && supply != 0)
      shares.emplace_back(holding.Data.OwnerID,
                          ico.Ico.Data.ToAmount(ResultAmountValue(profit) * (long double)held / supply));
  }
  // Shares that convert to 0 units are skipped. Link and game are 0 because the payment belongs to
  // no single game.
  for (const auto& [account, amount] : shares)
    if (amount != 0) PayOrRecord(owner, ico, parts[0], account, 0, 0, amount);

  // Written last, this record is where the currency's next profit scan begins.
  TZuduzariduProfitData record{};
  record.DataType = RESULT_TYPE_PROFIT;
  record.Amount = profit;
  record.CountHolder = holders;
  record.Currency = symbol;
  AddResult(Request.SenderID, parts[0], PackResult(record));
}
