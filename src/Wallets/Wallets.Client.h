#pragma once
// The history of an address on another chain (Bitcoin, Litecoin, Ethereum and
// its USDT, TRON and its USDT) for the coin wallet screen: each request asks
// the chain's public explorer on a worker and hands the transactions to the
// screens on the main thread. Nothing is stored; a failed request reports why it
// failed, so that the screen ends its wait. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Balances.Types.h"
#include "Services.Intf.h"
#include "Services.OperationQueue.h"
#include "Wallets.Reports.h"

// Where the explorers are: scheme and host of each, no trailing "/"; an empty
// host asks nothing. The keys are sent to their explorer only and never logged.
struct TWalletSettings {
  std::string BitcoinURL;
  std::string LitecoinURL;
  std::string EthereumURL;  // Ethereum and its USDT
  std::string TronURL;      // TRON and its USDT
  std::string EthereumAPIKey;
  std::string LitecoinAccessKey;
  std::string CAFile;  // authorities to trust instead of the system's; empty: the system's
};

// One explorer request: its address and its header lines.
struct TWalletRequest {
  std::string URL;
  std::vector<std::string> Headers;
};

constexpr int32_t kWalletConcurrentRequests = 4;
constexpr long kWalletTimeoutSeconds = 30;
constexpr size_t kWalletMaxReplySize = 4 * 1024 * 1024;

// The request for the history of `address` in `symbol` ("BTC", "LTC", "ETH",
// "USDT", "TRX" or "TRON_USDT"); none for another symbol or an unset host.
std::optional<TWalletRequest> WalletRequest(const TWalletSettings& settings, const std::string& symbol,
                                            const std::string& address);

// The transactions of an explorer's reply for `address`, in the reply's order.
// Raises on a reply that is not the explorer's form, on numbers that do not
// convert and, for "TRX", on an address that is not a TRON address.
Balances::TTransactions ParseWalletTransactions(const std::string& symbol, const std::string& address,
                                                const std::string& reply);

class TWalletClient : public IWalletClient {
 public:
  TWalletClient(TWalletSettings settings, TWalletReports reports);
  // Drops waiting requests and waits for the running ones, which stop early.
  ~TWalletClient() override;
  TWalletClient(const TWalletClient&) = delete;
  TWalletClient& operator=(const TWalletClient&) = delete;

  // Each request keeps its own symbol, address and list, so overlapping
  // requests never mix; a completed one reaches SetTxs, a failed one (or one
  // that cannot be asked: no explorer) SetTxsFailed,
  // while its address is still the last one asked for its symbol.
  void GetTransactions(const std::string& address, const std::string& symbol) override;
  void Cancel() override;

  // Requests running or waiting, their completions not yet run.
  int32_t PendingRequests() const;

 private:
  // Asks the explorer on a worker; raises on a refusal or a reply it cannot read.
  Balances::TTransactions Fetch(const TWalletRequest& request, const std::string& symbol,
                                const std::string& address, const TOperation& op) const;
  TWalletSettings FSettings;
  TWalletReports FReports;
  // The address last asked for, per symbol.
  std::map<std::string, std::string> FAsked;
  // Last: destroyed first, so that no request outlives what it reads.
  std::unique_ptr<TOperationQueue> FOperationQueue;
};
