#pragma once
// What the DEX operator's bridge tells the application core. Called on the
// main thread; an unset one drops its report.

#include <functional>

#include "Lib.Types.h"

struct TDEXNodeAppReports {
  // One signed payout, for networking to send to the current server.
  std::function<void(const TBytes& request)> SendRequest;
};
