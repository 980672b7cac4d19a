#pragma once
// TAccountState: what the screens show of the account, as the core last
// pushed it: the balances and the amounts staked, the last transactions, the
// account and the network.
// The UI core writes every push here; a screen reads it when it is made and
// subscribes to hear when a part it shows changes. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Balances.Types.h"

// One wallet's balance as pushed: the account's address on it, the amount as
// text and as a value.
struct TWalletBalance {
  std::string Address;
  std::string AmountS;
  long double Amount = 0;
  bool operator==(const TWalletBalance&) const = default;
};

enum class TAccountPart { Balances, Transactions, Account, Network, StakingBalances };

// Told that `part` changed; for a balance or an amount staked pushed,
// `symbol` is its ticker, else (and when all of them went at once) it is empty.
using TAccountListener = std::function<void(TAccountPart part, const std::string& symbol)>;

class TAccountState;

// A reader's place among the listeners; it ends, at the latest, when the
// subscription goes, so the reader is never told after it went. Move-only.
class TAccountSubscription {
 public:
  TAccountSubscription() = default;
  ~TAccountSubscription() { End(); }
  TAccountSubscription(TAccountSubscription&& other) noexcept;
  TAccountSubscription& operator=(TAccountSubscription&& other) noexcept;
  TAccountSubscription(const TAccountSubscription&) = delete;
  TAccountSubscription& operator=(const TAccountSubscription&) = delete;
  void End();

 private:
  friend class TAccountState;
  struct TListeners;
  std::weak_ptr<TListeners> FListeners;
  uint64_t FID = 0;
};

class TAccountState {
 public:
  TAccountState();
  TAccountState(const TAccountState&) = delete;
  TAccountState& operator=(const TAccountState&) = delete;

  // Tells `listener` of the parts in `parts` (a set of TAccountPart bits, see
  // PartBit) until the subscription ends: one entry per subscription.
  [[nodiscard]] TAccountSubscription Subscribe(uint32_t parts, TAccountListener listener);
  // Feeds a screen's balance member: `setWallet` is called at once with each
  // balance held, then with each one pushed; `ended` (when given) when the
  // session's balances all went. Until the subscription ends.
  [[nodiscard]] TAccountSubscription FollowBalances(
      std::function<void(const std::string& symbol, const TWalletBalance& balance)> setWallet,
      std::function<void()> ended = {});
  // The same for the amounts staked.
  [[nodiscard]] TAccountSubscription FollowStakingBalances(
      std::function<void(const std::string& symbol, long double amount)> setStakingBalance,
      std::function<void()> ended = {});
  static constexpr uint32_t PartBit(TAccountPart part) { return 1u << static_cast<uint32_t>(part); }

  // Each push tells the subscribers of its part once, also when the value is
  // the same: a screen may show it with what changed beside it (a rate).
  void SetBalance(const std::string& symbol, const TWalletBalance& balance);
  // The part of `symbol`'s balance the account has staked.
  void SetStakingBalance(const std::string& symbol, long double amount);
  void SetTransactions(const Balances::TTransactions& transactions);
  void SetAccount(const std::string& accountName);
  // The account's line on the wallets screen and whether it is active.
  void SetAccountText(const std::string& accountText, bool accountActive);
  void SetNetwork(const std::string& networkName);
  // The session ended (log-out, another account, another network): the
  // balances, amounts staked, transactions and the account's line go at once
  // and their subscribers are told; the account's and network's names stay,
  // the caller sets the new ones.
  void EndSession();

  // The balance last pushed for `symbol`; nullptr when none was.
  const TWalletBalance* Balance(const std::string& symbol) const;
  // Its amount; 0 when none was pushed.
  long double Amount(const std::string& symbol) const;
  const std::map<std::string, TWalletBalance>& Balances() const { return FBalances; }
  // The amount staked last pushed for `symbol`; 0 when none was.
  long double StakingBalance(const std::string& symbol) const;
  const Balances::TTransactions& Transactions() const { return FTransactions; }
  // The session's last transactions came (they may be none); false before
  // and once the session ended: a list shows it is loading.
  bool TransactionsKnown() const { return FTransactionsKnown; }
  const std::string& AccountName() const { return FAccountName; }
  const std::string& AccountText() const { return FAccountText; }
  bool AccountActive() const { return FAccountActive; }
  const std::string& NetworkName() const { return FNetworkName; }

 private:
  void Tell(TAccountPart part, const std::string& symbol);

  std::shared_ptr<TAccountSubscription::TListeners> FListeners;
  std::map<std::string, TWalletBalance> FBalances;
  std::map<std::string, long double> FStakingBalances;
  Balances::TTransactions FTransactions;
  bool FTransactionsKnown = false;
  std::string FAccountName;
  std::string FAccountText;
  bool FAccountActive = false;
  std::string FNetworkName;
};

// The screens' one account state, written by the UI core.
TAccountState& AccountState();
