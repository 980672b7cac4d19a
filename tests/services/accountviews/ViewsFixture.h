#pragma once
// The recording screens installed for the account views' tests, keeping the
// last list each view handed over, and a main loop whose timers the test
// fires by hand.

#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

#include "AppDoubles.h"
#include "Lib.MainLoop.h"

class TViewsUI : public TRecordingUI {
 public:
  explicit TViewsUI(TCallLog& log) : TRecordingUI(log) { SetUI(this); }
  ~TViewsUI() override { SetUI(nullptr); }

  void NftOwnedUpdate(const TNftItems& nfts) override {
    Owned = nfts;
    TRecordingUI::NftOwnedUpdate(nfts);
  }
  void NftCreatedUpdate(const TNftsCreated& nfts) override {
    Created = nfts;
    TRecordingUI::NftCreatedUpdate(nfts);
  }
  void NftMarketUpdate(const TNftsMarket& nfts) override {
    Market = nfts;
    TRecordingUI::NftMarketUpdate(nfts);
  }
  void DoUpdateStakings(const TStakings& stakings) override {
    Stakings = stakings;
    TRecordingUI::DoUpdateStakings(stakings);
  }
  void DoContractPayments(const TPayments& payments) override {
    Payments = payments;
    TRecordingUI::DoContractPayments(payments);
  }
  void ShowPaymentUpdate(const TPayment& payment) override {
    Updated = payment;
    TRecordingUI::ShowPaymentUpdate(payment);
  }
  void DoDiceResult(const TDiceResult& result) override {
    Dice = result;
    TRecordingUI::DoDiceResult(result);
  }

  TNftItems Owned;
  TNftsCreated Created;
  TNftsMarket Market;
  TStakings Stakings;
  TPayments Payments;
  TPayment Updated;
  TDiceResult Dice;
};

// Timers run only when the test fires them; posted calls are dropped.
class TManualLoop : public IMainLoop {
 public:
  TManualLoop() { SetMainLoop(this); }
  ~TManualLoop() override { SetMainLoop(nullptr); }

  void Post(TThreadProcedure) override {}
  bool IsMainThread() const override { return true; }
  uint64_t StartTimer(std::chrono::milliseconds interval, TThreadProcedure tick) override {
    Timers[++LastID] = {interval, std::move(tick)};
    return LastID;
  }
  void StopTimer(uint64_t id) override { Timers.erase(id); }

  std::map<uint64_t, std::pair<std::chrono::milliseconds, TThreadProcedure>> Timers;
  uint64_t LastID = 0;
};
