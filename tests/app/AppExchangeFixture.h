#pragma once
// A signed-in user who holds 100 "QVX" (4 decimals) and can pay the other
// account in it, for the exchange bridges.

#include <string>

#include "AppChainFixture.h"

class TAppExchangeFixture : public TAppChainFixture {
 protected:
  TAppExchangeFixture() {
    const int64_t qvx = Ledger.CreateToken(User, "QVX", "Qovax", 1000000, 4, 0);
    Ledger.Transfer(0, Ledger.NewHolding(User, qvx, ""), 1000000);
    Ledger.NewHolding(Other, qvx, "");
  }
  void StartAndSignIn() {
    Start();
    SignIn();
    FDoubles.Net->Sent.clear();
    FLog.Clear();
  }
  std::string OtherID() const { return std::to_string(Other); }
  long double QvxBalance() {
    FCore->UpdateBalances();
    return FCore->GetBalance("QVX", true);
  }
};
