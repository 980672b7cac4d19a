#pragma once
// The one TCP connection to the cloud exchange service. The client writes the
// request lines and the node's answer lines, cuts what arrives into lines, reads
// each into its record and hands it to the delegate. It keeps the connection ID
// of the service's greeting and the access token of the log-in answer and puts
// both into every line; with KeepAlive set it reopens a dropped connection one
// recovery interval later, without limit. It decides nothing about the exchange.
//
// Every request checks its values first: one the line cannot carry raises
// ERequireException and nothing is sent. Passwords and the access token show as
// "******" in every log copy handed to the delegate. Main thread only; the
// delegate may call the client (and destroy it) from inside any operation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Exchange.CloudDispatch.h"
#include "Exchange.CloudProtocol.h"
#include "Exchange.CloudTypes.h"
#include "Lib.Timer.h"

class TTCPSocket;

inline constexpr uint16_t kCloudDefaultPort = 8765;
inline constexpr uint32_t kCloudRecoveryIntervalMs = 4000;
// TCP keep-alive of the connection: the first probe after this much silence, then one per interval.
inline constexpr uint32_t kCloudKeepAliveTimeMs = 2000;
inline constexpr uint32_t kCloudKeepAliveIntervalMs = 1000;

class TCloudClient {
 public:
  TCloudClient();
  ~TCloudClient();
  TCloudClient(const TCloudClient&) = delete;
  TCloudClient& operator=(const TCloudClient&) = delete;

  // True while a reply is awaited: set by Connect and every request, cleared by
  // Disconnect, Cancel, every node answer and a failure without KeepAlive, and
  // recomputed at each receipt (set while it does not end with LF).
  bool Workload = false;
  // Reopen a closed or failed connection after the recovery interval.
  bool KeepAlive = false;

  // The service's end point; takes effect at the next Connect. No host: not configured.
  void SetEndPoint(const std::string& host, uint16_t port);
  void SetRecoveryInterval(uint32_t intervalMs);
  // Borrowed; must outlive the client's events.
  void SetDelegate(TCloudDelegate* delegate) { FDelegate = delegate; }

  // Nothing when connected; else forgets what was received and connects.
  void Connect();
  // Forgets the received text, the connection ID and the access token, then closes.
  void Disconnect();
  // Forgets the access token: later lines carry "*".
  void Unauthorized() { FSession.AccessToken.clear(); }
  void Cancel() { Workload = false; }
  bool Connected() const;
  bool Authorized() const { return !FSession.AccessToken.empty(); }
  bool Ready() const { return Connected() && Authorized(); }
  const std::string& ConnectionID() const { return FSession.ConnectionID; }
  const std::string& Host() const { return FHost; }
  uint16_t Port() const { return FPort; }

  // Requests.
  void SendRequestRegistration(const std::string& email, const std::string& password, int64_t accountID);
  void SendRequestLogin(const std::string& email, const std::string& password);
  void SendRequestAddresses(const std::string& port);
  void SendRequestTransactions(const std::string& port);
  void SendRequestCreateAddress(const std::string& port);
  void SendRequestAddress();
  void SendRequestCommission();
  void SendRequestInfo(const std::string& port);
  void SendRequestInfos();
  // "SendFromTo" when the commission is exactly 0, else "SendFromTo2" with it.
  void SendRequestSendTo(const std::string& address, long double amount, long double commission,
                         int64_t confirms, const std::string& port);
  void SendRequestExchange(const std::string& symbol, long double amount, long double commission);
  void SendRequestExchangeBack(const std::string& symbol, long double amount, long double commission);
  void SendRequestRatio();
  void SendRequestForging(int64_t owner, const std::string& symbol, const std::string& payPort,
                          long double buyAmount, long double payAmount, long double ratio,
                          long double commission1, long double commission2);
  void SendRequestRefund(int64_t owner, const std::string& tokenSymbol, const std::string& payPort,
                         long double buyAmount, long double payAmount, long double ratio,
                         long double commission1, long double commission2);
  void SendRequestCreateOffer(int64_t direction, int64_t coin1, int64_t coin2, long double amount,
                              long double ratio, TDateTime endDate);
  void SendRequestOffers(int64_t symbolID1, int64_t symbolID2);
  void SendRequestOfferAccount();
  void SendRequestKillOffers(const std::vector<int64_t>& offers);
  void SendRequestActiveOffers();
  void SendRequestClosedOffers(TDateTime beginDate, TDateTime endDate);
  void SendRequestHistoryOffers(TDateTime beginDate, TDateTime endDate);
  void SendRequestPairsSummary();
  void SendRequestCandles(int64_t symbolID1, int64_t symbolID2, TDateTime beginDate, int64_t intervalType);
  void SendRequestSetNotifications(bool enabled);
  void SendRequestTradingHistory(int64_t symbolID1, int64_t symbolID2, int64_t count);
  void SendNotifyTransactions(const TBlockchainTransactions& transactions);
  // The command's first word, the connection ID, the access field and the rest of
  // the command (blanks allowed, no control character).
  void SendRequestRaw(const std::string& command);

  // The node's answers to the service's requests.
  void SendResponseForging(int64_t buyer, bool paid);
  void SendResponseAccountBalance(long double amountJXT, long double amountQVX);
  void SendResponseTransfer();
  void SendResponseError(int64_t code, const std::string& text);

 private:
  TCloudRequestLine Line(const char* word) const;
  TCloudRequestLine Request(const char* word) const;  // with the access field
  // "UForging" and "URefund" carry the same fields.
  void SendForging(const char* word, int64_t owner, const std::string& symbol, const std::string& payPort,
                   long double buyAmount, long double payAmount, long double ratio, long double commission1,
                   long double commission2);
  void SendRequest(const TCloudRequestLine& line);
  void SendResponse(const TCloudRequestLine& line);
  void Send(const TCloudRequestLine& line);
  void Report(TCloudEvent event, const std::string& text);

  void DoConnect();
  void DoReceived();
  void DoReadResponse(const std::string& line);
  void DoClose();
  void DoExcept();
  void DoKeepAliveTimer();

  TTimer FKeepAliveTimer;
  TCloudDelegate* FDelegate = nullptr;
  std::unique_ptr<TTCPSocket> FClient;
  std::string FHost;
  uint16_t FPort = kCloudDefaultPort;
  TCloudSession FSession;
  TCloudLineSplitter FReceived;
  // Cleared by the destructor: a delegate may destroy the client inside a call.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
