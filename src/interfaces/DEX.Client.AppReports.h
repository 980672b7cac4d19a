#pragma once
// What the DEX client tells the application core: the server's answers the
// core acts on. Each is called on the main thread; an unset one drops its
// report.

#include <functional>
#include <string>

#include "DEX.Client.Types.h"

struct TDEXClientAppReports {
  // The pair list, with the DEX's terms and its counter coins.
  std::function<void(const TDexPairs& dexPairs, const TDexConfig& config, const TDexCounters& counters)>
      SetDEXPairs;
  // The answers to a new order and to a cancelled one: the server's error text,
  // empty when it took the request.
  std::function<void(const std::string& error)> SetDEXOrderNew;
  std::function<void(const std::string& error)> SetDEXOrderDelete;
  // One pair's terms, against which an order's payment is checked.
  std::function<void(const TDexPairConfig& pairConfig)> SetDEXPairConfig;
  // The answers to a new listing and to a removed one, as the server words them.
  std::function<void(const std::string& answer)> SetDEXListingNew;
  std::function<void(const std::string& answer)> SetDEXListingDelete;
};
