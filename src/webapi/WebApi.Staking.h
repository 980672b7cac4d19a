#pragma once
// The staking API under "/api/staking/": the report of the staked QVX of every
// account (GET) and the signed stake and unstake commands of the logged-in
// account (POST). The stake statistics also feed the platform totals.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Blockchain.Staking.h"
#include "WebApi.StakeDays.h"
#include "WebApi.Types.h"

class IAppCore;
class TBlockchain;
class TQueriesCore;

// Today's date on the node's clock, in its time zone.
using TTodayFunc = std::function<std::chrono::year_month_day()>;

// The number of stakes and the amount they hold.
struct TStakeBucket {
  int64_t Count = 0;
  TAmount Amount = 0;
};

// The staked QVX of one holding: its state's amount and its active stakes, newest first.
struct TStakeHolding {
  int64_t AccountID = 0;
  TAmount Amount = 0;
  std::vector<TStakingChain::TBlock> Stakes;
};

struct TStakeStatistics {
  static constexpr int32_t kMonths[] = {1, 3, 6, 9, 12};

  std::string Symbol;
  uint8_t Decimals = 0;
  int64_t Count = 0;     // active stakes
  TAmount Amount = 0;    // the sum of the holdings' staked amounts
  int64_t Accounts = 0;  // holdings with a staked amount
  std::map<uint32_t, TStakeBucket> Days;
  std::array<TStakeBucket, std::size(kMonths)> Months;
  std::vector<TStakeHolding> Holdings;

  // `amount` in whole QVX.
  double ToFloat(TAmount amount) const;
  // Adds "stakes_symbol", "stakes_count", "stakes_amount" and "stakes_accounts".
  void AddSummary(TJSON& object) const;
  // Adds the arrays "stakes_days" and "stakes_months".
  void AddTables(TJSON& object) const;
};

class TWebApiStaking {
 public:
  // Every argument is borrowed and must outlive the object. `today` dates the
  // staking periods of new stakes.
  TWebApiStaking(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                 TVerifySign verifySign, TTodayFunc today = LocalToday);

  // Reads "staking.sign_require" and "staking.key_file" from `config` (none: the defaults).
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json* config);
  // The reading of DoSwitchNetwork into `signRequire` and `keyFile`, which
  // hold the defaults; raises for a value of the wrong type.
  static void ReadSignSettings(const nlohmann::json& config, bool& signRequire, std::string& keyFile);
  // The staking report; "bad request '<rest>'" when `rest` has a path.
  std::string DoGet(const std::string& rest);
  // "stake" or "unstake" from the signed body; an empty text on success.
  std::string DoMethod(const std::string& method, const std::string& body);
  // The active QVX stakes of every holding. Raises "invalid token" when a
  // holding of another token has a staked amount, "amount overflow" when a sum
  // leaves the amount range.
  TStakeStatistics StakeStatistics();

  bool SignRequire() const { return FSignRequire; }
  const std::string& KeyFileName() const { return FKeyFileName; }

 private:
  void DoStake(const nlohmann::json& data);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  TWebQuery Query;
  bool FSignRequire = true;
  std::string FKeyFileName = "staking.pub";
  IAppCore& AppCore;
  TVerifySign VerifySign;
  TTodayFunc Today;
};
