#pragma once
// The balances of the web account that the native-coin import can move.

struct TImportTokenBalance {
  long double PersBalance = 0;
  long double ParthBalance = 0;
  long double TotalBalance = 0;
};
