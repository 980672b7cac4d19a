#pragma once
// The wallet's connection to the DEX server: logs the signed-in user in, sends
// the screens' requests and hands the answers, as screen records, to the
// screens (the pair list and a pair's configuration to the application
// core). Order and trade events are throttled into at most one alert of a
// kind per two seconds. Main thread only.
//
// The log-in carries the user's password: it is never logged. A connection that
// drops is tried again every 30 s (the settings' interval) until Disconnect;
// new credentials (empty ones on log-out) apply from the next log-in. A network switch
// closes the connection and forgets the DEX account, so that nothing is paid to
// or asked of the old network's server. A line that fails is reported through
// the program's error handling (the method's label, LF, the error, a numeric
// code of the server worded "DEX error N: text") and the lines
// after it are handled at once.
//
// A listing and its removal wait for their answers, each taken for the oldest
// request of its method, since answers carry no request number. What can no
// longer be answered ends as unanswered: when the connection goes, and when
// none of them is answered within the answer time-out, which also closes the
// connection (a late answer would be taken for a later request's) and tries
// it again as after a drop.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "DEX.Client.AppReports.h"
#include "DEX.Client.Reports.h"
#include "DEX.Server.Types.h"
#include "Exchange.CloudProtocol.h"
#include "Exchange.Intf.h"
#include "Lib.Timer.h"

class TTCPSocket;

inline constexpr uint16_t kDexClientPort = 20000;
inline constexpr uint32_t kDexReconnectIntervalMs = 30000;
inline constexpr uint32_t kDexAlertIntervalMs = 1000;
// How long order and trade events are gathered into one alert.
inline constexpr uint32_t kDexAlertDelayMs = 2000;
inline constexpr uint32_t kDexAnswerTimeoutMs = 60000;
// Requests waiting for their answers at most; past it the oldest is given up.
inline constexpr size_t kDexMaxAwaited = 64;
inline constexpr char kDexNoAnswer[] = "no answer from the DEX";

// The server of each network ("devnet", "testnet", "mainnet"); a network not
// listed has none.
struct TDexClientSettings {
  std::map<std::string, std::string> Hosts;
  uint16_t Port = kDexClientPort;
  // How long a dropped connection waits before it is tried again.
  uint32_t ReconnectIntervalMs = kDexReconnectIntervalMs;
};

class TDEXClient : public IDEXClient {
 public:
  // A millisecond tick counter, 32 bits wide, differences taken modulo 2^32.
  using TTickSource = std::function<uint32_t()>;

  // The core's reports go to `appReports`, the screens' to what `reports`
  // returns at the time.
  TDEXClient(TDEXClientAppReports appReports, TDEXClientReportsTarget reports, TDexClientSettings settings,
             TTickSource tick = nullptr);
  ~TDEXClient() override;
  TDEXClient(const TDEXClient&) = delete;
  TDEXClient& operator=(const TDEXClient&) = delete;

  void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override;
  void SetAuth(const std::string& email, const std::string& password, int64_t accountID) override;
  void Disconnect() override;
  bool IsReady() override;
  std::string AccountDEX() override { return FAccountDEX; }
  void ConnectAndLogin() override;

  void SendRequestPairs() override;
  void SendRequestSubscription(const std::string& pair) override;
  void SendRequestUnSubscription() override;
  bool SendRequestOrder(const TDexOrder& order) override;
  void SendRequestOrderBook(const std::string& pair) override;
  void SendRequestOrderCancel(int32_t orderID) override;
  void SendRequestActiveOrders(const TDexFilterOrder& filter) override;
  void SendRequestHistoryOrders(const TDexFilterOrder& filter) override;
  void SendRequestTrades(const std::string& pair) override;
  void SendRequestOrderTrades(int32_t orderID) override;
  void SendRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) override;
  void SendRequestCountActiveOrders() override;
  void SendRequestPairConfig(const std::string& pair) override;
  bool SendRequestAddListing(const std::string& token, const std::string& counter,
                             const TDexTokenInfo& tokenInfo, TRequestEnded ended) override;
  void SendRequestListingInfo(const std::string& pair) override;
  bool SendRequestUnListing(const std::string& token, const std::string& counter,
                            TRequestEnded ended) override;
  void SendRequestViewListing() override;

  // One line of the server, as the data event hands it on; raises what the
  // line's handling raises.
  void DoReceive(const std::string& line);
  // One tick of the alert timer.
  void DoTimerUpdate();
  // The answer time-out passing.
  void DoAnswerTimeout();
  const std::string& Server() const { return FServer; }
  uint16_t Port() const { return FPort; }
  bool AlertTimerEnabled() const { return FTimerUpdate.Enabled(); }
  bool ReconnectTimerEnabled() const { return FTimer.Enabled(); }
  bool AnswerTimerEnabled() const { return FAnswerTimer.Enabled(); }

 private:
  // False when the message could not be handed to the connection.
  bool SendRequest(const std::string& method, const std::string& data);
  // SendRequest, `ended` then waiting for the method's answer.
  bool SendAwaited(const std::string& method, const std::string& data, TRequestEnded ended);
  // The oldest request of `method` waiting for its answer ends with `refusal`.
  void EndAwaited(const std::string& method, const std::string& refusal);
  // Every request waiting for its answer ends unanswered.
  void EndAllAwaited();
  void DoConnect();
  void DoReceived();
  void DoClose();
  void DoExcept();
  void OrderUpdate();
  void TradeNew();
  void RestartAlertTimer();

  // The screens to report to now; null while there are none.
  IDEXClientReports* Screens() const { return FReports ? FReports() : nullptr; }

  TDEXClientAppReports FAppReports;
  TDEXClientReportsTarget FReports;
  TDexClientSettings FSettings;
  TTickSource FTick;
  std::unique_ptr<TTCPSocket> FTCPSocket;
  TTimer FTimer;
  TTimer FTimerUpdate;
  struct TAwaited {
    std::string Method;
    TRequestEnded Ended;
  };
  std::deque<TAwaited> FAwaited;  // oldest first
  TTimer FAnswerTimer;
  TCloudLineSplitter FRecvBuf;
  bool FIsReady = false;
  uint16_t FPort = kDexClientPort;
  std::string FServer;
  std::string FEmail;
  std::string FPassword;
  int64_t FAccountID = 0;
  std::string FAccountDEX;
  uint32_t FUpdateOrderStatus = 0;
  uint32_t FUpdateOrderTrade = 0;
  uint32_t FUpdateOrderAll = 0;
  uint32_t FLastTickUpdateOrder = 0;
};

// The method's label for error texts; "protocol error" for a method without one.
std::string DexMethodLabel(const std::string& method);

// The factory the program plugs into the core, with the servers of its settings,
// reporting to the screens through `reports`.
std::function<std::unique_ptr<IDEXClient>(TDEXClientAppReports)> DEXClientFactory(
    TDexClientSettings settings, TDEXClientReportsTarget reports);
