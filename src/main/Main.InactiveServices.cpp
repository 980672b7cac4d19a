#include "Main.InactiveServices.h"

#include "UI.Intf.h"

namespace {

void NotBuiltYet() {
  if (HasUI()) UI().ShowUnderConstruction();
}

class TInactiveChat final : public IChatCore {
 public:
  void Show() override { NotBuiltYet(); }
};

class TInactiveRoyalty final : public IRoyaltyTask {
 public:
  void DoSwitchNetwork(const std::string&, const nlohmann::json&) override {}
  void SetAccount(int64_t) override {}
  void UpdateTimer() override {}
};

class TInactiveContractsResult final : public IContractsResultCore {
 public:
  void DoSwitchNetwork(const std::string&) override {}
  void SetAccount(int64_t) override {}
  void DoContractsResult() override {}
  void DoUpdatePayments() override {}
  void DoPayment(int64_t, TPaymentStatus) override { NotBuiltYet(); }
  void DoDiceGame(uint8_t, long double, const std::string&) override { NotBuiltYet(); }
  void DoCoinGame(TCoinSide, long double, const std::string&) override { NotBuiltYet(); }
  void SetWebhook(const std::string&, const std::string&) override { NotBuiltYet(); }
  void SetGamesWebhook(const std::string&, const std::string&) override { NotBuiltYet(); }
};

class TInactiveNft final : public INftCore {
 public:
  void SetAccount(int64_t) override {}
  void Update() override {}
  void SetWebhook(const std::string&) override { NotBuiltYet(); }
  void DoChangeUploadFiles(const std::vector<std::string>&) override {}
  void SetWaitCreated(int64_t) override {}
  void SetWaitCreatedItem(int64_t) override {}
};

class TInactiveStaking final : public IStakingCore {
 public:
  void DoSwitchNetwork(const std::string&) override {}
  void SetAccount(int64_t) override {}
  void DoStaking() override {}
  void DoUpdateStaking() override {}
  std::string StakingSymbol() override { return {}; }
};

}  // namespace

std::unique_ptr<IChatCore> InactiveChatCore() { return std::make_unique<TInactiveChat>(); }
std::unique_ptr<IRoyaltyTask> InactiveRoyaltyTask() { return std::make_unique<TInactiveRoyalty>(); }
std::unique_ptr<IContractsResultCore> InactiveContractsResultCore() {
  return std::make_unique<TInactiveContractsResult>();
}
std::unique_ptr<INftCore> InactiveNftCore() { return std::make_unique<TInactiveNft>(); }
std::unique_ptr<IStakingCore> InactiveStakingCore() { return std::make_unique<TInactiveStaking>(); }
