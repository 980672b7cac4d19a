#pragma once
// What the balances of an account show: one balance per holding and the
// account's recent transfers.

#include <cstdint>
#include <string>
#include <vector>

#include "Lib.Types.h"

namespace Balances {

struct TBalance {
  std::string Name;
  std::string Symbol;
  std::string Address;              // the account's
  long double Amount = 0;           // in whole units
  std::string AmountS;              // the balance as decimal text
  long double AvailableAmount = 0;  // the balance less the amount staked
};
using TBalances = std::vector<TBalance>;

struct TTransaction {
  int64_t Index = 0;       // the transfer block
  long double Amount = 0;  // in whole units; negative when the holding paid
  std::string Token;       // the token's symbol
  TDateTime Date = 0;      // of the device's time zone
  std::string Address;     // of the account on the other side
  std::string Hash;        // the transfer block's PreviousHash as hexadecimal text
};
using TTransactions = std::vector<TTransaction>;

}  // namespace Balances
