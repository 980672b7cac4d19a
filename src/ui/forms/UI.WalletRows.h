#pragma once
// The rows of a wallet list that follows the account state: one row per
// ticker with a balance.

#include <QLayout>
#include <functional>
#include <string>
#include <vector>

#include "UI.AccountState.h"

// Told that `symbol`'s balance changed, `show` makes or refreshes its row;
// told that every balance changed (`symbol` empty: a session ended), the rows
// whose ticker has no balance leave `layout` and go, and `show` is called for
// each ticker that has one. A row has the ticker in FSymbol.
template <class TRow>
void FollowWalletRows(std::vector<TRow*>& rows, QLayout* layout, const std::string& symbol,
                      const std::function<void(const std::string& ticker, const TWalletBalance&)>& show) {
  const TAccountState& state = AccountState();
  if (!symbol.empty()) {
    if (const TWalletBalance* balance = state.Balance(symbol)) show(symbol, *balance);
    return;
  }
  std::erase_if(rows, [&](TRow* row) {
    if (state.Balance(row->FSymbol) != nullptr) return false;
    layout->removeWidget(row);
    row->hide();
    row->deleteLater();
    return true;
  });
  for (const auto& [ticker, balance] : state.Balances()) show(ticker, balance);
}
