#include "UI.AccountState.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using TPart = TAccountPart;

// What a subscriber heard, one "<part> <symbol>" line per call.
struct TEar {
  std::vector<std::string> Heard;
  TAccountListener Listener() {
    return [this](TPart part, const std::string& symbol) {
      static const char* const kNames[] = {"Balances", "Transactions", "Account", "Network",
                                           "StakingBalances"};
      Heard.push_back(std::string(kNames[static_cast<int>(part)]) + " " + symbol);
    };
  }
};

constexpr uint32_t kAll = TAccountState::PartBit(TPart::Balances) |
                          TAccountState::PartBit(TPart::Transactions) |
                          TAccountState::PartBit(TPart::Account) | TAccountState::PartBit(TPart::Network) |
                          TAccountState::PartBit(TPart::StakingBalances);

Balances::TTransactions OneTransfer(int64_t index) {
  Balances::TTransaction t;
  t.Index = index;
  t.Amount = -2;
  t.Token = "QVX";
  return {t};
}

}  // namespace

// Each push is a report: it tells once, also when it repeats the value, since
// a screen may show it beside what changed meanwhile (a rate).
TEST(AccountState, APushTellsTheSubscribersOfItsPartOnce) {
  const struct {
    const char* Push;
    std::function<void(TAccountState&)> Do;
    std::vector<std::string> BalanceEar, TransactionEar, AllEar;
  } cases[] = {
      {"a balance",
       [](TAccountState& s) {
         s.SetBalance("QVX", {"a", "1", 1});
       },
       {"Balances QVX"},
       {},
       {"Balances QVX"}},
      {"the same balance again",
       [](TAccountState& s) {
         s.SetBalance("QVX", {"a", "1", 1});
         s.SetBalance("QVX", {"a", "1", 1});
       },
       {"Balances QVX", "Balances QVX"},
       {},
       {"Balances QVX", "Balances QVX"}},
      {"transactions",
       [](TAccountState& s) { s.SetTransactions(OneTransfer(4)); },
       {},
       {"Transactions "},
       {"Transactions "}},
      {"an account and its line",
       [](TAccountState& s) {
         s.SetAccount("alice");
         s.SetAccountText("alice 0x1", true);
       },
       {},
       {},
       {"Account ", "Account "}},
      {"a network", [](TAccountState& s) { s.SetNetwork("devnet"); }, {}, {}, {"Network "}},
      {"an amount staked",
       [](TAccountState& s) { s.SetStakingBalance("QVX", 2); },
       {},
       {},
       {"StakingBalances QVX"}},
  };
  for (const auto& c : cases) {
    TAccountState state;
    TEar balances, transactions, all;
    const TAccountSubscription a =
        state.Subscribe(TAccountState::PartBit(TPart::Balances), balances.Listener());
    const TAccountSubscription b =
        state.Subscribe(TAccountState::PartBit(TPart::Transactions), transactions.Listener());
    const TAccountSubscription d = state.Subscribe(kAll, all.Listener());
    c.Do(state);
    EXPECT_EQ(balances.Heard, c.BalanceEar) << c.Push;
    EXPECT_EQ(transactions.Heard, c.TransactionEar) << c.Push;
    EXPECT_EQ(all.Heard, c.AllEar) << c.Push;
  }
}

TEST(AccountState, ASubscriberGoneIsNotCalled) {
  TAccountState state;
  TEar kept, gone, endedInCall;
  const TAccountSubscription keep = state.Subscribe(kAll, kept.Listener());
  std::optional<TAccountSubscription> away(state.Subscribe(kAll, gone.Listener()));
  away.reset();
  // One that ends another while it is told: the other is not called after.
  TAccountSubscription later;
  TAccountSubscription first = state.Subscribe(kAll, [&](TPart, const std::string&) { later.End(); });
  later = state.Subscribe(kAll, endedInCall.Listener());
  // Moved: the new owner hears, the old one is empty.
  TAccountSubscription moved = std::move(first);
  state.SetBalance("QVX", {"a", "1", 1});
  EXPECT_EQ(kept.Heard, std::vector<std::string>{"Balances QVX"});
  EXPECT_TRUE(gone.Heard.empty());
  EXPECT_TRUE(endedInCall.Heard.empty());
}

TEST(AccountState, ASubscriptionOutlivingItsStateEndsQuietly) {
  TEar ear;
  TAccountSubscription subscription;
  {
    TAccountState state;
    subscription = state.Subscribe(kAll, ear.Listener());
  }
  subscription.End();
  EXPECT_TRUE(ear.Heard.empty());
}

TEST(AccountState, ASessionEndEmptiesTheAccountsFiguresAndTells) {
  TAccountState state;
  state.SetNetwork("devnet");
  state.SetAccount("alice");
  state.SetAccountText("alice 0x1", true);
  state.SetBalance("QVX", {"a", "5", 5});
  state.SetStakingBalance("QVX", 2);
  EXPECT_FALSE(state.TransactionsKnown());
  state.SetTransactions(OneTransfer(3));
  TEar ear;
  // What a listener reads while told is already the new session's.
  std::vector<size_t> balancesSeen;
  const TAccountSubscription s = state.Subscribe(kAll, [&](TPart part, const std::string& symbol) {
    ear.Listener()(part, symbol);
    balancesSeen.push_back(state.Balances().size() + state.Transactions().size() +
                           (state.StakingBalance("QVX") != 0 ? 1 : 0) + (state.TransactionsKnown() ? 1 : 0));
  });
  state.EndSession();
  EXPECT_EQ(ear.Heard,
            (std::vector<std::string>{"Balances ", "StakingBalances ", "Transactions ", "Account "}));
  EXPECT_EQ(balancesSeen, (std::vector<size_t>{0, 0, 0, 0}));
  EXPECT_EQ(state.Balance("QVX"), nullptr);
  EXPECT_EQ(state.Amount("QVX"), 0);
  EXPECT_EQ(state.StakingBalance("QVX"), 0);
  EXPECT_FALSE(state.TransactionsKnown());
  EXPECT_EQ(state.AccountText(), "");
  EXPECT_FALSE(state.AccountActive());
  EXPECT_EQ(state.AccountName(), "alice");
  EXPECT_EQ(state.NetworkName(), "devnet");
  // An empty state's end tells nobody.
  ear.Heard.clear();
  state.EndSession();
  EXPECT_TRUE(ear.Heard.empty());
  // No transaction is a list too: it is known, and it goes with the session.
  state.SetTransactions({});
  EXPECT_TRUE(state.TransactionsKnown());
  ear.Heard.clear();
  state.EndSession();
  EXPECT_FALSE(state.TransactionsKnown());
  EXPECT_EQ(ear.Heard, std::vector<std::string>{"Transactions "});
}

// A screen made in the middle of a session is fed what came before it, then
// each push; the session's end is its own call, not a balance.
TEST(AccountState, FollowingBalancesFeedsThoseHeldThenEachPushThenTheEnd) {
  TAccountState state;
  state.SetBalance("QVX", {"qa", "5", 5});
  state.SetStakingBalance("QVX", 2);
  std::vector<std::string> fed;
  TAccountSubscription following = state.FollowBalances(
      [&](const std::string& symbol, const TWalletBalance& balance) {
        fed.push_back(symbol + " " + balance.AmountS);
      },
      [&] { fed.push_back("ended"); });
  TAccountSubscription followingStakes = state.FollowStakingBalances(
      [&](const std::string& symbol, long double amount) {
        fed.push_back("staked " + symbol + " " + std::to_string(static_cast<int>(amount)));
      },
      [&] { fed.push_back("stakes ended"); });
  state.SetBalance("BTC", {"qb", "1,5", 1.5L});
  state.SetStakingBalance("QVX", 3);
  state.SetTransactions(OneTransfer(1));
  state.EndSession();
  following.End();
  followingStakes.End();
  state.SetBalance("QVX", {"qa", "6", 6});
  state.SetStakingBalance("QVX", 4);
  EXPECT_EQ(fed, (std::vector<std::string>{"QVX 5", "staked QVX 2", "BTC 1,5", "staked QVX 3", "ended",
                                           "stakes ended"}));
}
