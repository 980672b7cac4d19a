/*
 * Waits for the schedule's run times on a one-shot timer and, when one comes, asks for a payment
 * for every token that has not paid for it. SetAccount fills the token list and calls UpdateTimer,
 * which reads new royalty blocks, picks the next run and starts the timer. OnTimer sends the
 * requests and arms a retry, which stands until UpdateTimer finds all the payments on the chain.
 * FRoyaltyTime is the run being waited for or paid, 0 for none. DoSwitchNetwork has to set the
 * schedule before SetAccount, because without days no run is planned.
 */
#include "Tasks.Royalty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "Blockchain.Royalty.h"
#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "Queries.Core.h"

namespace {

constexpr char kLogTag[] = "tasks";
constexpr char kHoldersSymbol[] = "QVX";
constexpr double kMsPerDay = 86'400'000;
constexpr double kUnixEpochDateTime = 25569;

std::string ScheduleText(const nlohmann::json& jsConfig) {
  const nlohmann::json::json_pointer path("/tasks/royalty/schedule");
  // The path is tested before at() is called, which throws for a missing one; a null value takes
  // the default as well.
  if (!jsConfig.is_object() || !jsConfig.contains(path) || jsConfig.at(path).is_null())
    return kRoyaltyDefaultSchedule;
  const nlohmann::json& value = jsConfig.at(path);
  if (!value.is_string()) throw EConvertError("invalid value \"tasks.royalty.schedule\"");
  return value.get<std::string>();
}

std::string DateTimeText(TDateTime time) {
  // Rounded, not cut, because a day fraction is seldom exact in binary: 25570.5 gives 1.5 * 86400
  // = 129600, shown as 1970-01-02 12:00:00.
  const auto seconds = static_cast<time_t>(std::llround((time - kUnixEpochDateTime) * 86400));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

void Replace(std::string& text, const std::string& marker, const std::string& value) {
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
}

}  // namespace

TRoyaltyTask::TRoyaltyTask(TBlockchain& blockchain, TQueriesCore& queriesCore, TRoyaltyTaskEnv env)
    : FBlockchain(blockchain), FQueriesCore(queriesCore), FEnv(std::move(env)) {
  FTimer.SetOneShot(true);
  FTimer.OnTimer = [this] { OnTimer(); };
}

TDateTime TRoyaltyTask::Now() const { return FEnv.NowUTC ? FEnv.NowUTC() : TUnixTime::Now().ToDateTime(); }

void TRoyaltyTask::Log(const std::string& line) const {
  if (FEnv.Log) {
    FEnv.Log(line);
  } else {
    WriteLog(kLogTag, line);
  }
}

void TRoyaltyTask::Stop() {
  if (FTimer.Enabled()) Log("Stop royalty timer");
  FTimer.SetEnabled(false);
  FRoyaltyTime = 0;
  FTimerInterval = 0;
  FTokens.clear();
  // Block 0 is passed over; the rest is read again because the next account's tokens start with no
  // payment time.
  FRoyaltyRead = 1;
}

void TRoyaltyTask::DoSwitchNetwork(const std::string&, const nlohmann::json& jsConfig) {
  Stop();
  // Emptied first, so that a schedule that raises does not leave the former network's days in
  // force.
  FSchedule = {};
  FSchedule = TSchedule::Create(ScheduleText(jsConfig));
}

void IRoyaltyTask::CheckConfig(const nlohmann::json& jsConfig) { TSchedule::Create(ScheduleText(jsConfig)); }

void TRoyaltyTask::SetAccount(int64_t accountID) {
  Stop();
  if (accountID != kRoyaltyAccountID) return;
  for (const Queries::TToken& token : FQueriesCore.Tokens().GetTokensBy(static_cast<int32_t>(accountID)))
    FTokens.push_back({token.TokenID, token.Symbol, 0});
  UpdateTimer();
}

void TRoyaltyTask::ReadRoyalty() {
  TRoyaltyChain& chain = *FBlockchain.RoyaltyChain();
  const int64_t count = chain.Count();
  if (FRoyaltyRead >= count) return;
  for (const TRoyaltyChain::TBlock& block : chain.GetRange(FRoyaltyRead, count - 1)) {
    // A later matching block overwrites an earlier one; blocks of tokens not in the list change
    // nothing.
    for (TRoyaltyToken& token : FTokens)
      if (token.TokenID == block.Data.TokenID) token.RoyaltyTime = block.TimeEvent.ToDateTime();
  }
  FRoyaltyRead = count;
}

void TRoyaltyTask::UpdateTimer() {
  if (FTokens.empty() || Now() <= FRoyaltyTime) return;
  ReadRoyalty();
  if (FSchedule.Days.empty()) {
    // Nothing to wait for; said once per run time, which stays 0.
    if (FRoyaltyTime == 0 && !FTimer.Enabled()) Log("Royalty schedule has no day: no royalty is sent");
    return;
  }
  // A token that has not paid for the run that came (never paid included)
  // keeps that run, and its retry, until it has.
  if (FRoyaltyTime > 0)
    for (const TRoyaltyToken& token : FTokens)
      if (token.RoyaltyTime < FRoyaltyTime) return;
  TDateTime from = Now();
  // Counting from the oldest last payment finds a run missed while the node was off: with days 1
  // and 15, paid on 1 March and now 20 March, it gives 15 March, which StartTimer runs after 1 ms.
  // Tokens that never paid do not move the start back.
  for (const TRoyaltyToken& token : FTokens)
    if (token.RoyaltyTime > 0) from = std::min(from, token.RoyaltyTime);
  const TDateTime next = FSchedule.GetNextTime(from);
  if (next == FRoyaltyTime) return;
  FRoyaltyTime = next;
  StartTimer(next, "Waiting royalty time: %d UTC (%ms ms left)");
}

void TRoyaltyTask::StartTimer(TDateTime time, const std::string& text) {
  const TDateTime now = Now();
  // A second past the time, so that the run comes after it even on a coarse clock.
  FTimerInterval = now > time ? 1
                              : static_cast<uint32_t>(std::min<double>(
                                    std::llround((time - now) * kMsPerDay) + 1000, UINT32_MAX));
  if (Arm()) {
    std::string line = text;
    Replace(line, "%d", DateTimeText(time));
    // Arm has already moved one step from FTimerInterval into the timer, so the sum is the whole
    // wait.
    Replace(line, "%ms", std::to_string(uint64_t(FTimerInterval) + FTimer.Interval()));
    Log(line);
  } else {
    Log("Failed start royalty timer on " + DateTimeText(time) + " UTC");
  }
}

bool TRoyaltyTask::Arm() {
  FTimer.SetEnabled(false);
  // Three days and a second, 259201000 ms, arm a step of 86400000 and leave 172801000 for OnTimer
  // to go on with.
  const uint32_t step = std::min(FTimerInterval, kRoyaltyMaxTimerStep);
  FTimer.SetInterval(step);
  FTimerInterval -= step;
  FTimer.SetEnabled(true);
  return FTimer.Enabled();
}

void TRoyaltyTask::OnTimer() {
  if (FTimerInterval > 0) {
    if (Arm()) {
      Log("Continue royalty timer (" + std::to_string(uint64_t(FTimerInterval) + FTimer.Interval()) +
          " ms left)");
    } else {
      Log("Failed continue royalty timer");
    }
    return;
  }
  Log("Send royalty transactions for holders QVX tokens");
  // A request that fails does not keep the others from going, nor the retry
  // from being armed; the first failure is passed on afterwards.
  std::exception_ptr failure;
  for (const TRoyaltyToken& token : FTokens) {
    // In a retry this leaves out the tokens whose block ReadRoyalty has found since.
    if (token.RoyaltyTime >= FRoyaltyTime) continue;
    Log("Send " + token.Symbol + " royalty transaction");
    try {
      if (FEnv.SendRoyalty) {
        FEnv.SendRoyalty(token.TokenID, kHoldersSymbol);
      } else {
        AppCore().Royalty(token.TokenID, kHoldersSymbol);
      }
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  // FRoyaltyTime stays at the unpaid run; only the wait is new, 1800 / 86400 of a day.
  StartTimer(Now() + double(kRoyaltyRetrySeconds) / 86400,
             "Waiting for re-execute royalty: %d UTC (%ms ms left)");
  if (failure) std::rethrow_exception(failure);
}
