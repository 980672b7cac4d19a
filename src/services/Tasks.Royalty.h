#pragma once
// The platform account's scheduled royalty payments: while the node runs
// logged in as account 3, every token it holds pays royalty to the holders of
// QVX at each time of the schedule "tasks.royalty.schedule". The last payment
// of each token comes from the royalty chain, read only where it grew; a run
// whose payments the chain does not show after 30 minutes is sent again for
// the tokens still missing. A run further away than a day is waited for in
// steps of at most a day. Lines go to the "tasks" log. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Lib.Timer.h"
#include "Lib.Types.h"
#include "Services.Intf.h"
#include "Tasks.Schedule.h"

class TBlockchain;
class TQueriesCore;

constexpr int64_t kRoyaltyAccountID = 3;
constexpr uint32_t kRoyaltyMaxTimerStep = 86'400'000;  // ms
constexpr int64_t kRoyaltyRetrySeconds = 1800;
constexpr char kRoyaltyDefaultSchedule[] = "0 0 1,15 * *";

// What the task needs from outside; empty members take the real ones (the UTC
// clock, the "tasks" log, IAppCore::Royalty).
struct TRoyaltyTaskEnv {
  std::function<TDateTime()> NowUTC;
  std::function<void(const std::string& line)> Log;
  std::function<void(int64_t tokenID, const std::string& holdersSymbol)> SendRoyalty;
};

class TRoyaltyTask final : public IRoyaltyTask {
 public:
  struct TRoyaltyToken {
    int64_t TokenID = 0;
    std::string Symbol;
    TDateTime RoyaltyTime = 0;  // UTC time of the last royalty block; 0: never
  };

  TRoyaltyTask(TBlockchain& blockchain, TQueriesCore& queriesCore, TRoyaltyTaskEnv env = {});

  // Stops; reads the schedule from `jsConfig` (the default without one). A
  // schedule that cannot be read raises EConvertError and leaves the task stopped.
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override;
  // Stops; for the royalty account takes its tokens and arms the timer.
  void SetAccount(int64_t accountID) override;
  // Reads the royalty blocks added since the last call and re-arms for the
  // next run when the last one is paid.
  void UpdateTimer() override;

  const std::vector<TRoyaltyToken>& Tokens() const { return FTokens; }
  TDateTime RoyaltyTime() const { return FRoyaltyTime; }
  const TSchedule& Schedule() const { return FSchedule; }
  const TTimer& Timer() const { return FTimer; }
  uint32_t TimerInterval() const { return FTimerInterval; }

 private:
  void Stop();
  TDateTime Now() const;
  void Log(const std::string& line) const;
  void ReadRoyalty();
  void StartTimer(TDateTime time, const std::string& text);
  // Sets the next timer period; false when the timer did not start.
  bool Arm();
  void OnTimer();

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  TRoyaltyTaskEnv FEnv;
  TSchedule FSchedule;
  TTimer FTimer;
  uint32_t FTimerInterval = 0;
  TDateTime FRoyaltyTime = 0;
  std::vector<TRoyaltyToken> FTokens;
  int64_t FRoyaltyRead = 1;  // the next royalty block to read
};
