#pragma once
// What the application core calls of the exchange clients: the DEX operator
// bridge, the DEX client, the rate table and the cloud exchange client.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "DEX.Client.Types.h"
#include "Lib.Types.h"

class IDEXNode {
 public:
  virtual ~IDEXNode() = default;
  virtual void DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                               const nlohmann::json& jsConfig) = 0;
  // Reports the DEX account's new transfers.
  virtual void BlocksReceived() = 0;
};

class IDEXClient {
 public:
  virtual ~IDEXClient() = default;
  virtual void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;
  virtual void SetAuth(const std::string& email, const std::string& password, int64_t accountID) = 0;
  // Clears the logged-in state, closes the connection and stops reconnecting.
  virtual void Disconnect() = 0;

  // The DEX bridge: the client's state and its requests, each sent with its arguments.
  // Connected and logged in to the DEX server.
  virtual bool IsReady() = 0;
  // The DEX's on-chain account, as the server named it in its log-in answer.
  virtual std::string AccountDEX() = 0;
  // Connects when not connected, then logs in.
  virtual void ConnectAndLogin() = 0;
  virtual void SendRequestPairs() = 0;
  virtual void SendRequestSubscription(const std::string& pair) = 0;
  virtual void SendRequestUnSubscription() = 0;
  // False when the order could not be handed to the connection (it is closed).
  virtual bool SendRequestOrder(const TDexOrder& order) = 0;
  virtual void SendRequestOrderBook(const std::string& pair) = 0;
  virtual void SendRequestOrderCancel(int32_t orderID) = 0;
  virtual void SendRequestActiveOrders(const TDexFilterOrder& filter) = 0;
  virtual void SendRequestHistoryOrders(const TDexFilterOrder& filter) = 0;
  virtual void SendRequestTrades(const std::string& pair) = 0;
  virtual void SendRequestOrderTrades(int32_t orderID) = 0;
  virtual void SendRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) = 0;
  virtual void SendRequestCountActiveOrders() = 0;
  virtual void SendRequestPairConfig(const std::string& pair) = 0;
  // A listing and its removal: `ended` is told once how the DEX answered (empty
  // when it took the request, else why not), also when no answer can come any
  // more. False as SendRequestOrder; `ended` is then dropped untold.
  using TRequestEnded = std::function<void(const std::string& refusal)>;
  virtual bool SendRequestAddListing(const std::string& token, const std::string& counter,
                                     const TDexTokenInfo& tokenInfo, TRequestEnded ended) = 0;
  virtual void SendRequestListingInfo(const std::string& pair) = 0;
  virtual bool SendRequestUnListing(const std::string& token, const std::string& counter,
                                    TRequestEnded ended) = 0;
  virtual void SendRequestViewListing() = 0;
};

class IStockCore {
 public:
  virtual ~IStockCore() = default;
  // Loads the saved rates.
  virtual void Open() = 0;
  // Enables the hourly refresh of the DEX pairs.
  virtual void Authorization() = 0;
  // Disables it.
  virtual void DEXDisconnect() = 0;
  // The rate of one `symbolFrom` in `symbolTo`.
  virtual long double GetRate(const std::string& symbolFrom, const std::string& symbolTo) = 0;

  // The exchange bridges' inputs to the table.
  // Stores the cloud's USD ratios and saves the table.
  virtual void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                             long double ratioTRX) = 0;
  // Stores the DEX pair list.
  virtual void SetDEXPairs(const TDexPairs& dexPairs) = 0;
};

class ICloudCore {
 public:
  virtual ~ICloudCore() = default;
  virtual void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;
  // Empty values clear the credentials.
  virtual void SetAuth(const std::string& email, const std::string& password, int64_t accountID) = 0;
  virtual void SetKeepAlive(bool keepAlive, int32_t recoveryIntervalMs) = 0;
  // Drops every queued step and the one under way; nothing is shown.
  virtual void Cancel() = 0;
  // A host is set for the network: without one every request fails.
  virtual bool Configured() const = 0;
  // Queues the coin/USD ratio request.
  virtual void SendRequestRatio() = 0;
  // Forwards new chain transactions when configured.
  virtual void BlocksReceived() = 0;

  // The cloud bridge's requests, each queued with its arguments.
  virtual void SendRequestBalance(const std::string& symbol) = 0;
  virtual void SendRequestBalances() = 0;
  virtual void SendRequestCommission() = 0;
  // A withdrawal: `ended` is told once how the exchange answered it (empty
  // when it took it, else why not), also when the step is dropped.
  using TRequestEnded = std::function<void(const std::string& refusal)>;
  virtual void SendRequestTransfer(const std::string& symbol, const std::string& address, long double amount,
                                   long double commission, int32_t confirms, TRequestEnded ended) = 0;
  virtual void SendRequestForging(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                                  long double buyAmount, long double payAmount, long double ratio,
                                  long double commission1, long double commission2) = 0;
  virtual void SendRequestRefund(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                                 long double buyAmount, long double payAmount, long double ratio,
                                 long double commission1, long double commission2) = 0;
  virtual void SendRequestExchange(const std::string& symbol, long double amount, long double commission) = 0;
  virtual void SendRequestExchangeBack(const std::string& symbol, long double amount,
                                       long double commission) = 0;
  // An offer: `ended` is told once how the exchange answered it, as for a
  // withdrawal.
  virtual void SendRequestCreateOffer(int32_t direction, const std::string& symbol1,
                                      const std::string& symbol2, long double amount, long double ratio,
                                      TDateTime endDate, TRequestEnded ended) = 0;
  virtual void SendRequestOffers(const std::string& symbol1, const std::string& symbol2) = 0;
  // Cancels the offers; `ended` is told once how the exchange answered.
  virtual void SendRequestKillOffers(const std::vector<int64_t>& offers, TRequestEnded ended) = 0;
  virtual void SendRequestActiveOffer() = 0;
  virtual void SendRequestClosedOffer(TDateTime beginDate, TDateTime endDate) = 0;
  virtual void SendRequestHistoryOffer(TDateTime beginDate, TDateTime endDate) = 0;
  virtual void SendRequestPairsSummary() = 0;
  virtual void SendRequestCandles(const std::string& symbol1, const std::string& symbol2, TDateTime beginDate,
                                  int32_t intervalType) = 0;
  virtual void SendRequestSetNotifications(bool enabled) = 0;
  virtual void SendRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                         int32_t count) = 0;
};
