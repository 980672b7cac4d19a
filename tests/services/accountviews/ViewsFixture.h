#pragma once
// The recording screens installed for the account views' tests, keeping the
// last list each view handed over, the views' reports wired to such screens,
// and a main loop whose timers the test fires by hand.

#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

#include "AppDoubles.h"
#include "ContractsResult.Core.h"
#include "Lib.MainLoop.h"
#include "Nft.Core.h"
#include "Staking.Core.h"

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

// A report that calls `ui`'s `Method` with its arguments.
template <auto Method>
auto ToUI(IUI& ui) {
  return [&ui](auto&&... args) { (ui.*Method)(std::forward<decltype(args)>(args)...); };
}

// Each view's reports, handed to `ui` as the program hands them to its screens.
inline TContractsResultReports ContractsResultReportsTo(IUI& ui) {
  return {.DoContractPayments = ToUI<&IUI::DoContractPayments>(ui),
          .ShowPaymentUpdate = ToUI<&IUI::ShowPaymentUpdate>(ui),
          .ShowPaymentWait = ToUI<&IUI::ShowPaymentWait>(ui),
          .ShowMessageOKCancel = ToUI<&IUI::ShowMessageOKCancel>(ui),
          .WaitCancel = ToUI<&IUI::WaitCancel>(ui),
          .DoDiceResult = ToUI<&IUI::DoDiceResult>(ui),
          .DoCoinResult = ToUI<&IUI::DoCoinResult>(ui),
          .DoContractResult = ToUI<&IUI::DoContractResult>(ui)};
}

inline TNftReports NftReportsTo(IUI& ui) {
  return {.NftCreatedUpdate = ToUI<&IUI::NftCreatedUpdate>(ui),
          .NftOwnedUpdate = ToUI<&IUI::NftOwnedUpdate>(ui),
          .NftMarketUpdate = ToUI<&IUI::NftMarketUpdate>(ui),
          .NftUpdated = ToUI<&IUI::NftUpdated>(ui),
          .UpdateNftCreated = ToUI<&IUI::UpdateNftCreated>(ui),
          .UpdateNftItem = ToUI<&IUI::UpdateNftItem>(ui),
          .ShowNftForged = ToUI<&IUI::ShowNftForged>(ui),
          .ShowNftForgedItems = ToUI<&IUI::ShowNftForgedItems>(ui),
          .NftUploaded = ToUI<&IUI::NftUploaded>(ui)};
}

inline TStakingReports StakingReportsTo(IUI& ui) {
  return {.SetStakingBalance = ToUI<&IUI::SetStakingBalance>(ui),
          .DoUpdateStakings = ToUI<&IUI::DoUpdateStakings>(ui)};
}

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
