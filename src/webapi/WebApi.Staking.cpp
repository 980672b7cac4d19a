/*
 * Reports the stakes held in the staking token and carries out stake and unstake requests. For a
 * report, StakeStatistics walks the chains into totals, buckets and holdings, which DoGet writes
 * out as JSON. DoMethod checks the signature over the request's data, then hands the work to
 * AppCore, through DoStake for a new stake. DoSwitchNetwork sets whether a signature is required
 * and the key file it is checked with, so it comes before the requests of a network.
 */
#include "WebApi.Staking.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <unordered_set>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "Lib.Types.h"
#include "Smartcontract.System.Json.h"

namespace {

constexpr char kStakingSymbol[] = "QVX";

// The stake lengths, in days, that count as each staking period of kMonths.
constexpr struct {
  // Both ends are inclusive: n months span 28n to 31n days, so 3 months take 84 to 93. The rows
  // stand in the order of kMonths, because one index serves both.
  uint32_t From, To;
} kMonthDays[] = {{28, 31}, {84, 93}, {168, 186}, {252, 279}, {336, 372}};

// The text at `pointer` in `config`; `defaultValue` when it is absent or null.
std::string ConfigText(const nlohmann::json& config, const char* pointer, const std::string& defaultValue) {
  const nlohmann::json::json_pointer path(pointer);
  if (!config.contains(path) || config.at(path).is_null()) return defaultValue;
  const nlohmann::json& value = config.at(path);
  // A value of another type, such as a number, raises instead of falling back to the default, so a
  // mistyped setting is not passed over silently.
  if (!value.is_string())
    throw EConvertError("Conversion from " + std::string(value.type_name()) + " to string at \"" +
                        path.to_string() + "\" is not supported");
  return value.get<std::string>();
}

void AddBucket(TStakeBucket& bucket, int64_t count, TAmount amount) {
  bucket.Count += count;
  bucket.Amount = TAmountHelper::SafeAdd(bucket.Amount, amount);
}

}  // namespace

// Sums stay in TAmount and are converted only when written, so rounding to double never builds up
// in a total.
double TStakeStatistics::ToFloat(TAmount amount) const {
  return double(TAmountHelper::SafeGet(amount, Decimals));
}

void TStakeStatistics::AddSummary(TJSON& object) const {
  object["stakes_symbol"] = Symbol;
  object["stakes_count"] = Count;
  object["stakes_amount"] = ToFloat(Amount);
  object["stakes_accounts"] = Accounts;
}

void TStakeStatistics::AddTables(TJSON& object) const {
  TJSON& days = AddJSONArray(object, "stakes_days");
  for (const auto& [length, bucket] : Days) {
    // Lengths whose stakes sum to zero are left out here, while the months table below keeps a row
    // for each period, even an empty one.
    if (bucket.Amount == 0) continue;
    TJSON& item = AddJSONObject(days);
    item["days"] = length;
    item["stakes_count"] = bucket.Count;
    item["stakes_amount"] = ToFloat(bucket.Amount);
  }
  TJSON& months = AddJSONArray(object, "stakes_months");
  for (size_t i = 0; i < Months.size(); ++i) {
    TJSON& item = AddJSONObject(months);
    item["months"] = kMonths[i];
    item["stakes_count"] = Months[i].Count;
    item["stakes_amount"] = ToFloat(Months[i].Amount);
  }
}

TWebApiStaking::TWebApiStaking(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                               TVerifySign verifySign, TTodayFunc today)
    : Blockchain(blockchain),
      QueriesCore(queriesCore),
      AppCore(appCore),
      VerifySign(std::move(verifySign)),
      Today(std::move(today)) {}

void TWebApiStaking::DoSwitchNetwork(const std::string&, const nlohmann::json* config) {
  // The defaults are set again first, so that nothing carries over from the network used before;
  // without a config a signature stays required.
  FSignRequire = true;
  FKeyFileName = "staking.pub";
  if (config != nullptr) ReadSignSettings(*config, FSignRequire, FKeyFileName);
}

// Both references bring in the defaults and take out the settings; an absent key file leaves its
// value as it was.
void TWebApiStaking::ReadSignSettings(const nlohmann::json& config, bool& signRequire, std::string& keyFile) {
  signRequire = GetConfigBool(config, "staking.sign_require", signRequire);
  keyFile = ConfigText(config, "/staking/key_file", keyFile);
}

TStakeStatistics TWebApiStaking::StakeStatistics() {
  TStakeStatistics result;
  const TIcoChain::TBlock qvx = Blockchain.IcoChain()->GetBySymbol(kStakingSymbol);
  result.Symbol = qvx.Data.Symbol.ToString();
  result.Decimals = qvx.Data.Decimals;

  // Every holding has its staking state; a shorter staking-state chain (a
  // holding being written) bounds the range instead of failing the request.
  const int64_t count =
      std::min(Blockchain.StateTokenChain()->Count(), Blockchain.StateStakingChain()->Count());
  // With no blocks the range below would end at -1.
  if (count == 0) return result;
  const auto states = Blockchain.StateStakingChain()->GetRange(0, count - 1);
  // Held open for the whole walk rather than opened again for every record.
  const TDefer holds[] = {Blockchain.OwnedTokenChain()->OpenDefer(), Blockchain.UnstakingChain()->OpenDefer(),
                          Blockchain.StakingChain()->OpenDefer()};
  for (int64_t index = 0; index < count; ++index) {
    const auto& state = states[size_t(index)];
    // Tested before the holding is read, so that holdings without a stake cost no further chain
    // reads.
    if (state.Data.Amount == 0) continue;
    const TOwnedTokenChain::TBlock holding = Blockchain.OwnedTokenChain()->Get(index);
    // One staked holding of another token fails the whole report.
    Require(holding.Data.IcoID == qvx.ID, "invalid token");

    // Unstakings are gathered first, following FromBlock back from the last until 0. If a holding
    // has stakes 5 and 9 and an unstaking names 5, the walk below counts only 9.
    std::unordered_set<int64_t> ended;
    for (int64_t link = state.Data.LastUnstakingBlock; link != 0;) {
      const TUnstakingChain::TBlock unstake = Blockchain.UnstakingChain()->Get(link);
      ended.insert(unstake.Data.StakingBlock);
      link = unstake.Data.FromBlock;
    }

    // This total comes from the staking state, whereas the buckets add up the single stakes found
    // below.
    result.Amount = TAmountHelper::SafeAdd(result.Amount, state.Data.Amount);
    result.Accounts += 1;
    TStakeHolding& staked = result.Holdings.emplace_back();
    staked.AccountID = holding.Data.OwnerID;
    staked.Amount = state.Data.Amount;
    for (int64_t link = state.Data.LastStakingBlock; link != 0;) {
      const TStakingChain::TBlock stake = Blockchain.StakingChain()->Get(link);
      // The link moves on before the test for ended stakes; after it, the continue would read the
      // same block for ever.
      link = stake.Data.FromBlock;
      if (ended.contains(stake.ID)) continue;
      result.Count += 1;
      AddBucket(result.Days[stake.Data.StakeDays], 1, stake.Data.Amount);
      staked.Stakes.push_back(stake);
    }
  }

  // The periods are filled from the finished day buckets, so each length is matched once with its
  // whole sum. Two stakes of 30 days add 2 to the first period; one of 60 days fits no range and
  // shows only among the days.
  for (const auto& [days, bucket] : result.Days)
    for (size_t i = 0; i < std::size(kMonthDays); ++i)
      if (days >= kMonthDays[i].From && days <= kMonthDays[i].To)
        AddBucket(result.Months[i], bucket.Count, bucket.Amount);
  return result;
}

std::string TWebApiStaking::DoGet(const std::string& rest) {
  Query = TWebQuery(rest);
  Require(Query.Path.empty(), "bad request '" + rest + "'");
  const TStakeStatistics statistics = StakeStatistics();

  TJSON reply = TJSON::object();
  TJSON& total = reply["total"] = TJSON::object();
  total["stakes_delegate"] = TJSON::array();
  statistics.AddSummary(total);
  TJSON& staking = AddJSONArray(reply, "staking");
  for (const TStakeHolding& holding : statistics.Holdings) {
    TJSON& item = AddJSONObject(staking);
    item["account"] = holding.AccountID;
    item["stakes_amount"] = statistics.ToFloat(holding.Amount);
    TJSON& stakes = AddJSONArray(item, "stakes");
    for (const TStakingChain::TBlock& stake : holding.Stakes) {
      TJSON& entry = AddJSONObject(stakes);
      entry["stake_id"] = stake.ID;
      entry["delegate_account"] = stake.Data.DelegateAccountID;
      entry["stake_amount"] = statistics.ToFloat(stake.Data.Amount);
      entry["stake_days"] = stake.Data.StakeDays;
      entry["time"] = stake.TimeEvent.ToString();
      entry["timestamp"] = stake.TimeEvent.Data;
    }
  }
  statistics.AddTables(reply);
  return JSONText(reply);
}

std::string TWebApiStaking::DoMethod(const std::string& method, const std::string& body) {
  // The signed text is "data" as received, compact, its members in their order.
  const std::string compact = RewriteJSON(body, TJSONForm::Signing);
  // Parsed from the same compact text that the signature covers, so the values acted on are those
  // signed.
  const nlohmann::json request = ParseJsonObject(compact);
  const nlohmann::json& data = JsonObject(request, "data");
  const std::string dataText = MemberText(compact, "data");
  // The check precedes both the log and the action. Where no signature is required, "sign" is not
  // even read and may be absent.
  if (FSignRequire) VerifySign(dataText, JsonText(request, "sign"), FKeyFileName);
  ApiLog(LogExcerpt(dataText));

  Query = TWebQuery(method);
  if (Query.Route("stake")) {
    DoStake(data);
  } else if (Query.Route("unstake")) {
    const int64_t stakeID = JsonInt(data, "stake_id");
    // Stake IDs travel in 32 bits: a larger one would return another stake.
    Require(stakeID >= 0 && stakeID <= std::numeric_limits<int32_t>::max(), "invalid stake id");
    AppCore.UnstakeToken(stakeID);
  } else {
    RaiseError("unknown method '" + method + "'");
  }
  return "";
}

void TWebApiStaking::DoStake(const nlohmann::json& data) {
  const std::string currency = JsonText(data, "currency");
  Require(currency == kStakingSymbol, "invalid token");
  const long double amount = JsonNumber(data, "amount");
  // Required, but every stake is made without a delegate.
  JsonInt(data, "delegate_account_id");
  // The period must be one of kMonths, which also keeps the later cast to 32 bits from changing
  // it.
  const int64_t months = JsonInt(data, "stake_months");
  Require(std::find(std::begin(TStakeStatistics::kMonths), std::end(TStakeStatistics::kMonths), months) !=
              std::end(TStakeStatistics::kMonths),
          "invalid staking period");
  // The length depends on the day of the request: 3 months from 15 January 2023 are 90 days, which
  // the report counts in the range 84 to 93.
  AppCore.StakeToken(currency, amount, 0, StakingDays(Today(), int32_t(months)));
}
