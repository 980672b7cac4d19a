#include "UI.AccountState.h"

#include <utility>
#include <vector>

struct TAccountSubscription::TListeners {
  struct TEntry {
    uint32_t Parts = 0;
    TAccountListener Listener;
  };
  std::map<uint64_t, TEntry> Entries;
  uint64_t NextID = 1;
};

TAccountSubscription::TAccountSubscription(TAccountSubscription&& other) noexcept
    : FListeners(std::move(other.FListeners)), FID(std::exchange(other.FID, 0)) {}

TAccountSubscription& TAccountSubscription::operator=(TAccountSubscription&& other) noexcept {
  if (this != &other) {
    End();
    FListeners = std::move(other.FListeners);
    FID = std::exchange(other.FID, 0);
  }
  return *this;
}

void TAccountSubscription::End() {
  if (auto listeners = FListeners.lock()) listeners->Entries.erase(FID);
  FListeners.reset();
  FID = 0;
}

TAccountState::TAccountState() : FListeners(std::make_shared<TAccountSubscription::TListeners>()) {}

TAccountSubscription TAccountState::Subscribe(uint32_t parts, TAccountListener listener) {
  TAccountSubscription subscription;
  subscription.FID = FListeners->NextID++;
  subscription.FListeners = FListeners;
  FListeners->Entries[subscription.FID] = {parts, std::move(listener)};
  return subscription;
}

TAccountSubscription TAccountState::FollowBalances(
    std::function<void(const std::string& symbol, const TWalletBalance& balance)> setWallet,
    std::function<void()> ended) {
  for (const auto& [symbol, balance] : FBalances) setWallet(symbol, balance);
  return Subscribe(PartBit(TAccountPart::Balances),
                   [this, setWallet = std::move(setWallet), ended = std::move(ended)](
                       TAccountPart, const std::string& symbol) {
                     if (symbol.empty()) {
                       if (ended) ended();
                     } else if (const TWalletBalance* balance = Balance(symbol)) {
                       setWallet(symbol, *balance);
                     }
                   });
}

TAccountSubscription TAccountState::FollowStakingBalances(
    std::function<void(const std::string& symbol, long double amount)> setStakingBalance,
    std::function<void()> ended) {
  for (const auto& [symbol, amount] : FStakingBalances) setStakingBalance(symbol, amount);
  return Subscribe(PartBit(TAccountPart::StakingBalances),
                   [this, setStakingBalance = std::move(setStakingBalance), ended = std::move(ended)](
                       TAccountPart, const std::string& symbol) {
                     if (!symbol.empty()) {
                       setStakingBalance(symbol, StakingBalance(symbol));
                     } else if (ended) {
                       ended();
                     }
                   });
}

void TAccountState::Tell(TAccountPart part, const std::string& symbol) {
  // A listener may end subscriptions (its screen closed) or add new ones
  // (a screen made) while it is told: only those still there are called, each
  // with its own copy of the listener.
  std::vector<uint64_t> ids;
  for (const auto& [id, entry] : FListeners->Entries)
    if ((entry.Parts & PartBit(part)) != 0) ids.push_back(id);
  for (uint64_t id : ids) {
    const auto found = FListeners->Entries.find(id);
    if (found == FListeners->Entries.end()) continue;
    const TAccountListener listener = found->second.Listener;
    listener(part, symbol);
  }
}

void TAccountState::SetBalance(const std::string& symbol, const TWalletBalance& balance) {
  FBalances[symbol] = balance;
  Tell(TAccountPart::Balances, symbol);
}

void TAccountState::SetStakingBalance(const std::string& symbol, long double amount) {
  FStakingBalances[symbol] = amount;
  Tell(TAccountPart::StakingBalances, symbol);
}

void TAccountState::SetTransactions(const Balances::TTransactions& transactions) {
  FTransactions = transactions;
  FTransactionsKnown = true;
  Tell(TAccountPart::Transactions, "");
}

void TAccountState::SetAccount(const std::string& accountName) {
  FAccountName = accountName;
  Tell(TAccountPart::Account, "");
}

void TAccountState::SetAccountText(const std::string& accountText, bool accountActive) {
  FAccountText = accountText;
  FAccountActive = accountActive;
  Tell(TAccountPart::Account, "");
}

void TAccountState::SetNetwork(const std::string& networkName) {
  FNetworkName = networkName;
  Tell(TAccountPart::Network, "");
}

void TAccountState::EndSession() {
  const bool hadBalances = !FBalances.empty();
  const bool hadStakingBalances = !FStakingBalances.empty();
  const bool hadTransactions = FTransactionsKnown;
  const bool hadAccountText = !FAccountText.empty() || FAccountActive;
  // Everything goes before anyone is told, so that no listener reads a part
  // of the session that ended.
  FBalances.clear();
  FStakingBalances.clear();
  FTransactions.clear();
  FTransactionsKnown = false;
  FAccountText.clear();
  FAccountActive = false;
  if (hadBalances) Tell(TAccountPart::Balances, "");
  if (hadStakingBalances) Tell(TAccountPart::StakingBalances, "");
  if (hadTransactions) Tell(TAccountPart::Transactions, "");
  if (hadAccountText) Tell(TAccountPart::Account, "");
}

const TWalletBalance* TAccountState::Balance(const std::string& symbol) const {
  const auto found = FBalances.find(symbol);
  return found == FBalances.end() ? nullptr : &found->second;
}

long double TAccountState::Amount(const std::string& symbol) const {
  const TWalletBalance* balance = Balance(symbol);
  return balance == nullptr ? 0 : balance->Amount;
}

long double TAccountState::StakingBalance(const std::string& symbol) const {
  const auto found = FStakingBalances.find(symbol);
  return found == FStakingBalances.end() ? 0 : found->second;
}

TAccountState& AccountState() {
  static TAccountState state;
  return state;
}
