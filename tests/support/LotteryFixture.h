#pragma once
// The draw games' tests: account 2 owns the games and pays the prizes, accounts
// 4 to 6 play and pay their invoices through the payment contract, all in
// "NUBX" (8 decimals). Every draw takes its numbers from a scripted source.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Crypto.Base64.h"
#include "Crypto.Digests.h"
#include "Smartcontract.System.Lottery.Types.h"
#include "Smartcontract.System.Payment.Types.h"
#include "Smartcontract.System.Utils.h"
#include "TokenFixture.h"

// The hash of `numbers` followed by `salt`, as a draw's start commits to it.
inline std::string Commitment(const TBytes& numbers, const std::string& salt) {
  TBytes committed = numbers;
  committed.insert(committed.end(), salt.begin(), salt.end());
  const T256BitDigest digest = SHA256OfBuffer(committed.data(), int32_t(committed.size()));
  const auto* bytes = reinterpret_cast<const uint8_t*>(&digest);
  return EncodeBase64(TBytes(bytes, bytes + 32), false);
}

class TLotteryFixture : public TTokenFixture {
 protected:
  static constexpr int64_t kOwner = 2, kPlayer = 4, kSecond = 5, kThird = 6;
  static constexpr TAmount kCoin = 100'000'000;
  // A coin in the records' 10 decimals.
  static constexpr TAmount kUnits = 10'000'000'000;

  TLotteryFixture() {
    Nubx = CreateToken(kAdministrator, "NUBX", "nubx", 0, 8, 0);
    Fund(kOwner, Nubx, 100'000 * kCoin);
    for (int64_t player : {kPlayer, kSecond, kThird}) Fund(player, Nubx, 1000 * kCoin);
    Payments = AddContract(kAdministrator, "system://payments");
    SetGameRandomSource([this](uint32_t bound) {
      ++Draws;
      return NextDraw % bound;
    });
  }
  ~TLotteryFixture() override { SetGameRandomSource(nullptr); }

  // The failure of `method` of system contract `contract` called by `sender`.
  std::string Call(int64_t contract, const std::string& method, const std::vector<std::string>& params,
                   int64_t sender = kOwner) {
    return CallContract(sender, "#" + std::to_string(contract), method, JoinParams(params));
  }
  std::string Pay(int64_t payer, int64_t invoice) {
    return Call(Payments, "DoPayment", {"pay", std::to_string(invoice), "1"}, payer);
  }
  int64_t LastID() { return Db.ContractsResultChain()->Count() - 1; }
  TContractsResultChain::TBlock Result(int64_t id) { return Db.ContractsResultChain()->Get(id); }
  // The record of layout T in block `id`, of whichever type the block holds.
  template <typename T>
  T Record(int64_t id) {
    const TResultData data = Result(id).Data.ResultData;
    return ReadResult<T>(data, data.Data[offsetof(T, DataType)]);
  }
  // The results of `contract` whose first data byte is `type`, in chain order.
  std::vector<TContractsResultChain::TBlock> Results(int64_t contract, uint8_t type) {
    std::vector<TContractsResultChain::TBlock> found;
    for (const auto& block : *Db.ContractsResultChain())
      if (block.ID != 0 && block.Data.ContractID == contract && ResultDataType(block.Data.ResultData) == type)
        found.push_back(block);
    return found;
  }
  // The newest invoice of the payment contract.
  int64_t LastInvoice() { return Results(Payments, RESULT_TYPE_PAYMENT).back().ID; }
  TAmount Held(int64_t account) { return HoldingOf(account, Nubx) == 0 ? 0 : BalanceOf(account, Nubx); }
  // Every holding's NUBX: moves between accounts never change it.
  TAmount AllBalances() {
    TAmount sum = 0;
    for (int64_t account = 1; account <= kAccounts; ++account) sum += Held(account);
    return sum;
  }
  static std::string Json(const nlohmann::json& json) { return json.dump(); }

  // A "DoBuy" of `payer`'s tickets in the form of the games whose payer holds
  // them; `extra` joins the purchase's "data".
  std::string BuyTickets(int64_t contract, int64_t start, int32_t edition, int64_t payer, double amount,
                         const std::vector<nlohmann::json>& numbers,
                         nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < numbers.size(); ++i) list.push_back({{"id", i + 1}, {"numbers", numbers[i]}});
    extra["payment"] = 77;
    extra["edition"] = edition;
    extra["tickets"] = list;
    const nlohmann::json params = {
        {"account", payer}, {"amount", amount}, {"currency", "NUBX"}, {"data", extra}};
    return Call(contract, "DoBuy", {"buy", std::to_string(start), Json(params)});
  }

  int64_t Nubx = 0, Payments = 0;
  uint32_t NextDraw = 0;
  int Draws = 0;
};
