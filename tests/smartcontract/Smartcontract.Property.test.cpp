#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Blockchain.Storage.h"
#include "Crypto.Base64.h"
#include "Crypto.Digests.h"
#include "LotteryFixture.h"
#include "NftFixture.h"
#include "Smartcontract.System.Coin.Types.h"
#include "Smartcontract.System.Lottery.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.System.Utils.h"
#include "Smartcontract.System.Zuduzaridu.Types.h"
#include "Transaction.Types.Storage.h"

namespace {

using J = nlohmann::json;
using enum TNftCondition;

// Seeded random signed requests of the contracts' methods, from the parties
// they are meant for and from anybody else (account 0 with any key included).
// After each request: every token's supply is what was issued less what was
// burnt, no holding is below a reserve, an invoice is paid at most once and
// only an invoice is, no sale settles below its bid's minimum, a game is played
// only on a stake its player holds, an ended Zuduzaridu game has nothing left
// to cancel, every draw has six distinct numbers of 1 to 49, every ticket is
// held by an account, nothing of account 0 changes, a refused request leaves
// every file as it was, and no request runs when it is sent again, whether it
// was executed or refused the first time. On "mainnet" no start fixes its numbers.
struct TRun {
  uint32_t Seed;
  const char* Network;
};

class ContractsProperty : public TNftFixture, public testing::WithParamInterface<TRun> {
 protected:
  static constexpr int64_t kHouse = 2, kMissing = 999;
  static constexpr int64_t kDay = 86400;

  void SetUp() override {
    if (std::string(GetParam().Network) != Db.Network()) {
      const std::string path = Db.DataPath();
      Db.Open(GetParam().Network, path, nullptr);
    }
    Random.seed(GetParam().Seed);
    SetGameRandomSource([this](uint32_t bound) { return uint32_t(Random() % bound); });

    // The houses' currency; a second holding of the issuer keeps half on hold.
    Jxt = CreateToken(kHouse, "JXT", "jxt", 0, 8, 0);
    Supply[Jxt] = 0;
    Issue(kHouse, Jxt, 50'000 * kUnit);
    Held = Issue(kHouse, Jxt, 5'000 * kUnit, 2'500 * kUnit);
    for (int64_t account = 3; account <= kAccounts; ++account) Issue(account, Jxt, Pick(0, 40) * kUnit);
    // The stakers' token: account 4's and 5's stakes run for another month.
    Qvx = CreateToken(kAdministrator, "QVX", "qvx", 0, 0, 0);
    Supply[Qvx] = 0;
    Time.Data = TUnixTime::Now().Data - kDay;
    for (int64_t account : {4, 5}) Stake(Issue(account, Qvx, 1000), 400, 30, 0);
    Supply[Nubx] = 0;
    for (int64_t account = 1; account <= kAccounts; ++account) Supply[Nubx] += 1000 * kUnit;

    Coin = AddContract(kHouse, "system://coin.games");
    Dice = AddContract(kHouse, "system://dice.games");
    Lotto = AddContract(kHouse, "system://epic.lotto649");
    Game = AddContract(kHouse, "system://zuduzaridu");
    Storages = {AddStorage(4, "s-4", "s-4", "http://s4", 1 << 20), AddStorage(0, "s-0", "s-0", "", 1 << 20)};
    for (int i = 0; i < 3; ++i) Items.push_back(ItemOnSale(10, 10));
  }
  void TearDown() override { SetGameRandomSource(nullptr); }

  int64_t Pick(int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(Random);
  }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  template <typename T>
  const T& OneOf(const std::vector<T>& values) {
    return values[size_t(Pick(0, int64_t(values.size()) - 1))];
  }
  // The party meant to send, or now and then anybody.
  int64_t SenderOr(int64_t honest) { return Chance(75) ? honest : Pick(0, kAccounts); }

  int64_t Issue(int64_t accountID, int64_t icoID, TAmount amount, TAmount hold = 0) {
    Supply[icoID] += amount;
    return Fund(accountID, icoID, amount, hold);
  }

  // Signs as `sender`; account 0 with a key of its own choice.
  std::string Send(int64_t sender, const std::string& contract, const std::string& method,
                   const std::string& params) {
    const int key = sender == 0 ? int(Pick(1, 2)) : 0;
    const TBytes request = Sign(NewRequest(int32_t(sender), contract, method, params), sender, Key(key),
                                sender == 0 ? PublicKey(key) : TBytes{});
    const std::string error = ErrorOf(request);
    Sent.push_back({request, error});
    return error;
  }
  std::string System(int64_t sender, int64_t contract, const std::string& method,
                     const std::vector<std::string>& params) {
    return Send(sender, "#" + std::to_string(contract), method, JoinParams(params));
  }

  std::vector<int64_t> Holdings() {
    std::vector<int64_t> holdings;
    for (int64_t token = 1; token < Db.OwnedTokenChain()->Count(); ++token) holdings.push_back(token);
    return holdings;
  }
  long double Amount() { return (long double)Pick(0, 3000) / (Chance(50) ? 100 : 1); }
  int64_t ResultsCount() { return Db.ContractsResultChain()->Count(); }

  // The request of one random step; what it means to the supply when it passes.
  struct TStep {
    std::string Name;
    std::function<std::string()> Send;
    std::function<void()> Passed = [] {};
  };
  TStep NextStep();

  // Every request sent through Send, with its outcome ("" when it was executed).
  struct TSent {
    TBytes Request;
    std::string Error;
  };
  std::vector<TSent> Sent;

  void CheckInvariants();
  // Sends `sent` again: whether it ran or its contract refused it, it does not
  // run a second time and changes no file.
  void Replay(const TSent& sent);
  // What the result blocks checked so far hold: the invoices paid and the
  // Zuduzaridu games ended.
  int64_t Checked = 1;
  std::set<int64_t> Paid;
  std::set<int32_t> Stopped;

  std::mt19937 Random;
  std::map<int64_t, TAmount> Supply;  // per token: issued less burnt
  int64_t Jxt = 0, Held = 0, Qvx = 0, Coin = 0, Dice = 0, Lotto = 0, Game = 0;
  std::vector<int64_t> Storages, Items;
  // Lotto editions: start block, edition and the committed numbers and salt.
  struct TEdition {
    int64_t Start = 0;
    int32_t Edition = 0;
    std::vector<int> Numbers;
    std::string Salt;
  };
  std::vector<TEdition> Editions;
  std::vector<std::pair<int64_t, int32_t>> Games;  // Zuduzaridu start block and game
  // Zuduzaridu participations recorded and paid.
  struct TEntry {
    int64_t Start = 0;
    int32_t Game = 0;
    int64_t Account = 0;
    int32_t Payment = 0;
  };
  std::vector<TEntry> Entries;
  int32_t Symbols = 0;
  // Set by a game request: the player and its balance before it.
  int64_t Player = -1;
  TAmount PlayerBefore = 0;
};

void PrintTo(const TRun& run, std::ostream* out) { *out << run.Network << " seed " << run.Seed; }

// The names of the files that differ between two snapshots of a folder.
std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : after) {
    const auto old = before.find(name);
    if (old == before.end() || old->second != bytes) changed.push_back(name);
  }
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changed.push_back(name);
  return changed;
}

ContractsProperty::TStep ContractsProperty::NextStep() {
  switch (Pick(0, 17)) {
    case 0: {  // a transfer out of any holding
      const int64_t from = OneOf(Holdings());
      const int64_t owner = Db.OwnedTokenChain()->Get(from).Data.OwnerID;
      const std::string params = TransferParams(from, 0, Pick(1, kAccounts), Amount());
      return {"Transfer", [=, this] { return Send(SenderOr(owner), "Token", "Transfer", params); }};
    }
    case 1: {  // a burn
      const int64_t from = OneOf(Holdings());
      const auto holding = Db.OwnedTokenChain()->Get(from);
      const long double amount = Amount();
      const TAmount units = Db.IcoChain()->Get(holding.Data.IcoID).Data.ToAmount(amount);
      const int64_t ico = holding.Data.IcoID;
      return {"Burn",
              [=, this] {
                return Send(SenderOr(holding.Data.OwnerID), "Token", "Burn", BurnParams(from, amount));
              },
              [=, this] { Supply[ico] -= units; }};
    }
    case 2: {  // a royalty out of the issuer's held holding or a staked one
      const int64_t payer = Chance(50) ? Held : OneOf(Holdings());
      const int64_t owner = Db.OwnedTokenChain()->Get(payer).Data.OwnerID;
      TDataRoyalty data;
      data.TokenID = int32_t(payer);
      data.HoldersSymbol = "QVX";
      return {"Royalty", [=, this] { return Send(SenderOr(owner), "Token", "Royalty", data.Format()); }};
    }
    case 3: {  // a stake of "QVX"
      const int64_t token = Chance(80) ? HoldingOf(Pick(4, 5), Qvx) : OneOf(Holdings());
      TDataStake data;
      data.TokenID = int32_t(token);
      data.Amount = (long double)Pick(1, 900);
      data.DelegateAccountID = 6;
      data.StakeDays = 30;
      const int64_t owner = Db.OwnedTokenChain()->Get(token).Data.OwnerID;
      return {"Stake", [=, this] { return Send(SenderOr(owner), "Token", "Stake", data.Format()); }};
    }
    case 4: {  // a new token, its bounty up to 120 %
      TDataIcoCategory data;
      const std::string symbol = "T" + std::to_string(++Symbols);
      data.Name = data.ShortName = data.Symbol = symbol;
      data.TotalSupply = (long double)Pick(1, 5000);
      data.Decimals = 2;
      data.Bounty = (long double)Pick(0, 12000) / 100;
      data.FiatCurrency = kFiatUSD;
      data.PayCategory = 1;
      const int64_t sender = Pick(1, kAccounts);
      return {"CrowdsaleCategory",
              [=, this] { return Send(sender, "Token", "CrowdsaleCategory", data.Format()); },
              [=, this] {
                const auto ico = Db.IcoChain()->GetBySymbol(symbol);
                Supply[ico.ID] = ico.Data.TotalSupply;
              }};
    }
    case 5: {  // a merchant's bill, now and then to the payment contract itself or for a sale
      const int64_t sale = Db.NftItemsStateChain()->Get(OneOf(Items)).Data.LastConditionBlock;
      const int64_t contract = Chance(50) ? Payments : OneOf(std::vector<int64_t>{Market, Lotto, Game});
      const int64_t payer = Pick(1, kAccounts);
      const std::string address = std::string("NUBX\0\0\0\0", 8) + char(Market);
      const std::string params =
          JoinParams({std::to_string(contract), std::to_string(Pick(1, 99)), std::to_string(payer),
                      std::to_string(Chance(50) ? sale : Pick(1, kAccounts)), "NUBX",
                      std::to_string(Pick(0, 200)), "1.5", Chance(50) ? address : ""});
      return {"DoNew", [=, this] { return System(SenderOr(payer), Payments, "DoNew", {"bill", params}); }};
    }
    case 6:
    case 7: {  // a payment (or a decline) of one of the payment contract's recent blocks
      std::vector<int64_t> recent;
      for (int64_t id = ResultsCount() - 1; id > 0 && recent.size() < 4; --id)
        if (Db.ContractsResultChain()->Get(id).Data.ContractID == Payments) recent.push_back(id);
      if (recent.empty()) return {"nothing", [] { return std::string("no result"); }};
      const int64_t id = OneOf(recent);
      const int64_t payer = Db.ContractsResultChain()->Get(id).Data.AccountID;
      const std::string status = Chance(85) ? "1" : "2";
      return {"DoPayment", [=, this] {
                return System(SenderOr(payer), Payments, "DoPayment", {"pay", std::to_string(id), status});
              }};
    }
    case 8: {  // the marketplace buys an item for its client or bills a buyer, at any price
      const int64_t item = OneOf(Items);
      const long double price = (long double)Pick(1, 16000) / 100;
      const bool forItself = Chance(50);
      return {"Buy", [=, this] {
                return forItself ? Buy(SenderOr(kDealer), item, kDealer, Pick(0, kAccounts), price)
                                 : Buy(SenderOr(kDealer), item, Pick(1, kAccounts), 0, price);
              }};
    }
    case 9:
    case 10: {  // a coin or dice game of a rich or poor player
      const bool dice = Chance(50);
      const int64_t player = Pick(1, kAccounts);
      const std::string stake = std::to_string(Pick(1, 60));
      const std::vector<std::string> params =
          dice ? std::vector<std::string>{"g", std::to_string(Pick(1, 63)), stake, "JXT"}
               : std::vector<std::string>{"g", std::to_string(Pick(0, 1)), stake};
      return {dice ? "Dice" : "Coin", [=, this] {
                Player = player;
                PlayerBefore = HoldingOf(player, Jxt) == 0 ? 0 : BalanceOf(player, Jxt);
                return System(player, dice ? Dice : Coin, "DoGame", params);
              }};
    }
    case 11: {  // a Lotto edition: drawn at the draw, given or committed (to any numbers)
      TEdition edition;
      edition.Edition = int32_t(Editions.size() + 1);
      J params = {{"edition", edition.Edition}, {"jackpot", 0}, {"currency", "NUBX"}};
      if (Chance(60)) {
        for (int i = 0; i < 6; ++i)
          edition.Numbers.push_back(Chance(95) ? int(Pick(1, 49)) : int(Pick(0, 60)));
        edition.Salt = Chance(50) ? "" : "salt" + std::to_string(Pick(0, 99));
        params["win_numbers"] =
            Chance(50) ? J(edition.Numbers)
                       : J(Commitment(TBytes(edition.Numbers.begin(), edition.Numbers.end()), edition.Salt));
      }
      const std::string text = params.dump();
      return {"Lotto.DoStart", [=, this] {
                const std::string error = System(SenderOr(kHouse), Lotto, "DoStart", {"lotto", "0", text});
                if (error.empty()) {
                  TEdition started = edition;
                  started.Start = ResultsCount() - 1;
                  Editions.push_back(started);
                }
                return error;
              }};
    }
    case 12: {  // tickets, now and then for an account that does not exist
      if (Editions.empty()) return {"nothing", [] { return std::string("no edition"); }};
      const TEdition& edition = OneOf(Editions);
      const int64_t payer = Pick(1, kAccounts);
      J tickets = J::array();
      for (int i = 1; i <= Pick(1, 3); ++i) {
        J numbers = J::array();
        for (int n = 0; n < 6; ++n) numbers.push_back(Pick(1, 49));
        tickets.push_back({{"id", i}, {"numbers", numbers}});
      }
      const int64_t holder = Chance(85) ? payer : kMissing;
      const J params = {
          {"account", payer},
          {"amount", Pick(1, 20)},
          {"currency", "NUBX"},
          {"data",
           {{"payment", 7}, {"edition", edition.Edition}, {"account", holder}, {"tickets", tickets}}}};
      const std::string start = std::to_string(edition.Start), text = params.dump();
      return {"Lotto.DoBuy", [=, this] {
                return System(SenderOr(kHouse), Lotto, "DoBuy", {"buy", start, text});
              }};
    }
    case 13: {  // a draw, revealing what was committed
      if (Editions.empty()) return {"nothing", [] { return std::string("no edition"); }};
      const TEdition& edition = OneOf(Editions);
      J reveal = {{"win_numbers", edition.Numbers}};
      if (!edition.Salt.empty()) reveal["salt"] = edition.Salt;
      const std::string start = std::to_string(edition.Start), text = reveal.dump();
      return {"Lotto.DoDraw", [=, this] {
                return System(SenderOr(kHouse), Lotto, "DoDraw", {"draw", start, text});
              }};
    }
    case 14: {  // a Zuduzaridu game of 5
      const int32_t game = int32_t(Games.size() + 1);
      const std::string previous = Games.empty() ? "0" : std::to_string(Games.back().first);
      const std::string text = J({{"game", game}, {"count", 5}, {"amount", 1}, {"currency", "NUBX"}}).dump();
      return {"Zuduzaridu.DoStart", [=, this] {
                const std::string error = System(SenderOr(kHouse), Game, "DoStart", {"z", previous, text});
                if (error.empty()) Games.emplace_back(ResultsCount() - 1, game);
                return error;
              }};
    }
    case 15: {  // a participation, paid at once by its player when it was recorded
      if (Games.empty()) return {"nothing", [] { return std::string("no game"); }};
      const auto [start, game] = OneOf(Games);
      const TEntry entry{start, game, Pick(4, kAccounts), int32_t(Pick(1, 9))};
      const std::string call =
          J({{"payment", entry.Payment}, {"game", game}, {"account", entry.Account}}).dump();
      return {"Zuduzaridu.DoBuy", [=, this] {
                const std::string error =
                    System(SenderOr(kHouse), Game, "DoBuy", {"z", std::to_string(start), call});
                if (error.empty() && System(entry.Account, Payments, "DoPayment",
                                            {"pay", std::to_string(ResultsCount() - 1), "1"})
                                         .empty())
                  Entries.push_back(entry);
                return error;
              }};
    }
    case 16: {  // the cancellation of a paid participation, or the end of a game
      if (Entries.empty()) return {"nothing", [] { return std::string("no entry"); }};
      const TEntry entry = OneOf(Entries);
      const bool cancel = Chance(60);
      const std::string text =
          cancel ? J({{"payment", entry.Payment}, {"game", entry.Game}, {"account", entry.Account}}).dump()
                 : J({{"wins", {entry.Account}}}).dump();
      return {cancel ? "Zuduzaridu.DoCancelPay" : "Zuduzaridu.DoEnd", [=, this] {
                return System(SenderOr(kHouse), Game, cancel ? "DoCancelPay" : "DoEnd",
                              {"z", std::to_string(entry.Start), text});
              }};
    }
    default: {  // storages and files, also signed as account 0
      const int64_t sender = Chance(30) ? 0 : Pick(1, kAccounts);
      const int64_t storage = OneOf(Storages);
      if (Chance(50)) {
        TDataChangeStorage data;
        data.StorageID = storage;
        data.SizeKb = Pick(0, 1 << 20);
        data.Flags = int32_t(Pick(0, 2));
        return {"ChangeStorage",
                [=, this] { return Send(sender, "Storage", "ChangeStorage", data.Format()); }};
      }
      const int64_t size = Pick(1, 5'000'000);
      const std::string params =
          JoinParams({std::string(32, 'f'), "f.bin", "", std::to_string(size),
                      "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"});
      return {"AddFile", [=, this] { return Send(sender, "Storage", "AddFile", params); }};
    }
  }
}

void ContractsProperty::CheckInvariants() {
  // Supply and reserves.
  std::map<int64_t, TAmount> sums;
  for (const int64_t token : Holdings()) {
    Smartcontract::TToken holding(Db, Time);
    ASSERT_TRUE(holding.Get(token, 0, 0));
    const TAmount balance = holding.StateToken.Data.Amount;
    sums[holding.OwnedToken.Data.IcoID] += balance;
    EXPECT_GE(balance, holding.StateStaking.Data.Amount) << "holding " << token;
    EXPECT_GE(balance, holding.OwnedToken.Data.HoldAmount) << "holding " << token;
    EXPECT_GE(balance, Db.LockedTokenChain()->LockedAmount(token)) << "holding " << token;
  }
  for (const auto& [ico, supply] : Supply) EXPECT_EQ(sums[ico], supply) << "token " << ico;

  // Invoices, sales, games, draws and tickets: each result block once, in order.
  for (; Checked < ResultsCount(); ++Checked) {
    const auto block = Db.ContractsResultChain()->Get(Checked);
    const TResultData& data = block.Data.ResultData;
    const int64_t contract = block.Data.ContractID;
    TPaymentData payment;
    TPayData pay;
    if (contract == Payments && TryReadResult(data, RESULT_TYPE_PAY, pay)) {
      // A pay block is written with the invoice that names it, right after it;
      // anything else of its layout is a status of a block that was no invoice.
      TContractsResultChain::TBlock next;
      EXPECT_TRUE(Db.ContractsResultChain()->TryGet(block.ID + 1, next) && next.Data.ContractID == Payments &&
                  TryReadResult(next.Data.ResultData, RESULT_TYPE_PAYMENT, payment) &&
                  payment.Link == block.ID)
          << "block " << block.ID << " is no bill's pay block";
    } else if (contract == Payments && TryReadResult(data, RESULT_TYPE_PAYMENT, payment)) {
      // A cancellation (a refund) names the paid status of its participation;
      // a decline of an unpaid invoice moves nothing.
      int32_t game = 0;
      std::memcpy(&game, payment.ContractData, sizeof game);
      TPaymentData cancelled;
      if (payment.ContractID == Game && payment.Status == PAYMENT_DECLINED && Stopped.contains(game) &&
          TryReadResult(Db.ContractsResultChain()->Get(payment.Link).Data.ResultData, RESULT_TYPE_PAYMENT,
                        cancelled)) {
        EXPECT_NE(cancelled.Status, PAYMENT_PAID)
            << "refund " << block.ID << " after the end of game " << game;
      }
      // A status names the invoice it settles; a mint recorded as paid names none.
      if (payment.Status == PAYMENT_UNPAID || payment.Link <= 0 || payment.Link >= block.ID) continue;
      const auto linked = Db.ContractsResultChain()->Get(payment.Link);
      if (linked.Data.ContractID != Payments) continue;
      TPaymentData invoice;
      EXPECT_TRUE(TryReadResult(linked.Data.ResultData, RESULT_TYPE_PAYMENT, invoice))
          << "block " << block.ID << " settles block " << payment.Link << ", which is no invoice";
      if (payment.Status != PAYMENT_PAID) continue;
      EXPECT_TRUE(Paid.insert(payment.Link).second) << "invoice " << payment.Link << " paid twice";
      TNftConditionsChain::TBlock sale;
      if (invoice.ContractID == Market && Db.NftConditionsChain()->TryGet(invoice.Link, sale) &&
          sale.Data.Code == CONDITION_CODE_SALE) {
        EXPECT_GE(invoice.Amount, Db.NftBidsChain()->Get(sale.Data.BidID).Data.MinPrice)
            << "invoice " << payment.Link << " sold below the minimum";
      }
    } else if (contract == Coin || contract == Dice) {
      const auto game = ReadResult<TResultCoinData>(data, RESULT_TYPE_GAME);
      if (game.ErrorCode == 0 && block.Data.AccountID == Player) {
        EXPECT_GE(PlayerBefore, Db.IcoChain()->Get(Jxt).Data.ToAmount(ResultAmountValue(game.BetAmount)))
            << "a bet played on a stake the player did not hold";
      }
    } else if (contract == Lotto) {
      TLottoStopData stop;
      TLottoStartData start;
      TLottoTicketData ticket;
      if (TryReadResult(data, RESULT_TYPE_STOP, stop)) {
        EXPECT_TRUE(stop.WinNumbers.DistinctIn(1, 49))
            << "draw " << block.ID << ": " << stop.WinNumbers.ToString();
      } else if (TryReadResult(data, RESULT_TYPE_START, start) && Db.Network() == kMainNetwork) {
        EXPECT_EQ(start.HashLen, kDrawnAtDraw) << "start " << block.ID << " fixes its numbers on mainnet";
      } else if (TryReadResult(data, {RESULT_TYPE_TICKET, RESULT_TYPE_WIN}, ticket)) {
        EXPECT_TRUE(Db.AccountChain()->Exists(block.Data.AccountID)) << "ticket " << block.ID;
      }
    } else if (contract == Game) {
      TZuduzariduStopData stop;
      if (TryReadResult(data, RESULT_TYPE_STOP, stop)) Stopped.insert(stop.Game);
    }
  }

  // Account 0's storage keeps its first settings.
  EXPECT_EQ(Db.StoragesSettingsChain()
                ->Get(Db.StoragesStateChain()->Get(Storages[1]).Data.LastSettings)
                .Data.FromBlock,
            0);
}

void ContractsProperty::Replay(const TSent& sent) {
  const auto files = DataFiles();
  const std::string error = ErrorOf(sent.Request);
  SCOPED_TRACE("replayed, first " + (sent.Error.empty() ? std::string("executed") : sent.Error));
  // A request not signed by its sender's key is refused before its contract
  // looks at it, every time.
  EXPECT_EQ(error, sent.Error == "invalid signature" ? sent.Error : "request already executed");
  EXPECT_EQ(ChangedFiles(files, DataFiles()), std::vector<std::string>{});
}

TEST_P(ContractsProperty, RandomSignedRequestsKeepMoneyAndStateSound) {
  constexpr int kSteps = 500;
  std::map<std::string, int> passed;
  // Replays draw from a source of their own, so the steps stay those of the seed.
  std::mt19937 replays(GetParam().Seed);
  for (int step = 0; step < kSteps; ++step) {
    Player = -1;
    TStep next = NextStep();
    const auto files = DataFiles();
    const std::string error = next.Send();
    SCOPED_TRACE(testing::Message() << "step " << step << " " << next.Name << ": "
                                    << (error.empty() ? "executed" : error));
    // A refused request changes no file, so only a request that passed can
    // break what the chains hold.
    if (error.empty()) {
      next.Passed();
      ++passed[next.Name];
      CheckInvariants();
    } else {
      EXPECT_EQ(ChangedFiles(files, DataFiles()), std::vector<std::string>{})
          << "a refused request changed them";
    }
    if (HasFailure()) break;
    if (!Sent.empty() && replays() % 10 == 0) Replay(Sent[replays() % Sent.size()]);
    if (HasFailure()) break;
  }
  // The run meant something: every kind of request passed now and then.
  if (HasFailure()) return;
  // Whatever changed since, no request runs again: a refusal is final.
  for (const TSent& sent : Sent) {
    Replay(sent);
    if (HasFailure()) return;
  }
  for (const char* name :
       {"Transfer", "Burn", "Royalty", "Stake", "CrowdsaleCategory", "DoNew", "DoPayment", "Buy", "Coin",
        "Dice", "Lotto.DoStart", "Lotto.DoBuy", "Lotto.DoDraw", "Zuduzaridu.DoStart", "Zuduzaridu.DoBuy",
        "Zuduzaridu.DoCancelPay", "Zuduzaridu.DoEnd", "AddFile"})
    EXPECT_GT(passed[name], 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ContractsProperty,
                         testing::Values(TRun{20261217, "testnet"}, TRun{7, "testnet"},
                                         TRun{424242, "mainnet"}),
                         [](const testing::TestParamInfo<TRun>& run) {
                           return std::string(run.param.Network) + std::to_string(run.param.Seed);
                         });

}  // namespace
