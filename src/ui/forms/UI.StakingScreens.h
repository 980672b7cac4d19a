#pragma once
// What the staking screens share: the calendar rules of staking (royalties
// come on the 15th and on the 1st, a period of months is as many whole days as
// the calendar gives), the USD value of a balance, and the balances from the
// account state and the core.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>

#include "UI.AccountState.h"

class QObject;

// Days from `today` to the next royalty date: the 15th up to the 15th, else
// the 1st of the next month.
int32_t RoyaltyDaysLeft(QDate today);
// Whole days from `from` to the same moment `months` calendar months later
// (a day past the target month's end is its last day: 31 January + 1 month
// is 28 or 29 February).
int32_t StakeDaysForMonths(const QDateTime& from, int months);
// "$ " and the value of `amount` at the USD rate, or the text NoRate without a rate.
QString USDValueText(const std::string& symbol, long double amount);
// Asks the core for the wallet and staking balances once `screen`'s
// construction is over.
void AskStakingBalances(QObject* screen);
// Feeds `screen`'s SetWallet and SetStakingBalance from the account state
// (its ticker's figures go to 0 when the session ends), then asks for the
// balances once its construction is over.
template <class TScreen>
void FollowStakingBalances(TScreen* screen, TAccountSubscription& balances, TAccountSubscription& stakes) {
  balances = AccountState().FollowBalances(
      [screen](const std::string& symbol, const TWalletBalance& balance) {
        screen->SetWallet(symbol, balance.Amount);
      },
      [screen] { screen->SetWallet(screen->FSymbol, 0); });
  stakes = AccountState().FollowStakingBalances(
      [screen](const std::string& symbol, long double amount) { screen->SetStakingBalance(symbol, amount); },
      [screen] { screen->SetStakingBalance(screen->FSymbol, 0); });
  AskStakingBalances(screen);
}
