#pragma once
// What the application core calls of the exchange clients: the DEX operator
// bridge, the DEX client, the rate table and the cloud exchange client.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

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
  // Clears the logged-in state and closes the connection.
  virtual void Disconnect() = 0;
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
};

class ICloudCore {
 public:
  virtual ~ICloudCore() = default;
  virtual void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;
  // Empty values clear the credentials.
  virtual void SetAuth(const std::string& email, const std::string& password, int64_t accountID) = 0;
  virtual void SetKeepAlive(bool keepAlive, int32_t recoveryIntervalMs) = 0;
  // Queues the coin/USD ratio request.
  virtual void SendRequestRatio() = 0;
  // Forwards new chain transactions when configured.
  virtual void BlocksReceived() = 0;
};
