#pragma once
// The rows of a wallet list that follows the account state: one row per
// ticker with a balance, all gone with the session.

#include <QLayout>
#include <vector>

// The session's balances went: every row leaves `layout` and goes.
template <class TRow>
void DropWalletRows(std::vector<TRow*>& rows, QLayout* layout) {
  for (TRow* row : rows) {
    layout->removeWidget(row);
    row->hide();
    row->deleteLater();
  }
  rows.clear();
}
