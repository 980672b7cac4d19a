/*
 * Turns method calls into request lines on one TCP socket, and the bytes that come back into
 * delegate calls. On the way out, a request or answer method builds its line from the session,
 * sets or clears Workload, reports a masked copy and then writes the real line. On the way in,
 * DoReceived cuts the bytes into lines, and DoReadResponse parses each one and passes it with the
 * session to CloudDispatch. With KeepAlive set, a close or a failure arms the timer that calls
 * Connect again. A delegate may destroy the client during a report, so several methods hold their
 * own copy of FAlive.
 */
#include "Exchange.CloudClient.h"

#include <exception>

#include "Exchange.CloudLog.h"
#include "Net.Socket.h"

// The handlers capture this, so the socket must deliver no event once the client is gone. Nothing
// is opened here; that waits for Connect.
TCloudClient::TCloudClient() : FClient(std::make_unique<TTCPSocket>()) {
  FClient->OnConnect = [this](TTCPSocket&) { DoConnect(); };
  FClient->OnAfterConnect = [](TTCPSocket&) {};
  FClient->OnReceived = [this](TTCPSocket&) { DoReceived(); };
  FClient->OnClose = [this](TTCPSocket&) { DoClose(); };
  FClient->OnExcept = [this](TTCPSocket&) { DoExcept(); };
  FKeepAliveTimer.OnTimer = [this] { DoKeepAliveTimer(); };
  SetRecoveryInterval(kCloudRecoveryIntervalMs);
}

// Clearing the flag first tells a method still on the call stack, through its own shared copy,
// that the members are gone.
TCloudClient::~TCloudClient() {
  *FAlive = false;
  // No event of the socket runs after Terminate.
  FClient->Terminate();
}

// Only stores the values. An open connection keeps its old end point, because Connect returns at
// once while connected; a retry already waiting on the timer uses the new one.
void TCloudClient::SetEndPoint(const std::string& host, uint16_t port) {
  FHost = host;
  FPort = port;
}

void TCloudClient::SetRecoveryInterval(uint32_t intervalMs) { FKeepAliveTimer.SetInterval(intervalMs); }

bool TCloudClient::Connected() const { return FClient->Connected(); }

void TCloudClient::Connect() {
  if (Connected()) return;
  // DoClose leaves the splitter alone, so an unfinished line may remain from the dropped
  // connection. Without this, a leftover "abc" and a new "def" plus LF would be read as the single
  // line "abcdef".
  FReceived.Clear();
  Workload = true;
  const std::string endPoint = FHost + ":" + std::to_string(FPort);
  Report(EVENT_CONNECTING, "connecting... to " + endPoint);
  if (FHost.empty()) {
    // Retrying cannot help until a host is set.
    Workload = false;
    // Returns without arming the timer, so a missing host ends the retries even with KeepAlive
    // set.
    return Report(EVENT_EXCEPT, "the cloud exchange service is not configured");
  }
  FClient->Connect(FHost, FPort);
}

void TCloudClient::Disconnect() {
  FReceived.Clear();
  Workload = false;
  // Drops the token as well as the connection ID, unlike DoClose, so a new log-in is needed
  // afterwards. It is done before the socket closes, so a handler run by the close would find no
  // old session.
  FSession = {};
  FClient->Disconnect();
}

// The text goes out as it is, so callers must mask secrets first. Without a delegate the event is
// dropped.
void TCloudClient::Report(TCloudEvent event, const std::string& text) {
  if (FDelegate) FDelegate->OnEvent(event, text);
}

// Connection handlers.

void TCloudClient::DoConnect() {
  // Set on every connect, so a reopened connection is probed too. The probes let a peer that
  // vanished without closing be noticed even when nothing is being sent.
  FClient->SetKeepAlive(kCloudKeepAliveTimeMs, kCloudKeepAliveIntervalMs);
  Report(EVENT_CONNECTED, "client connected");
}

void TCloudClient::DoClose() {
  // A local copy keeps the flag readable after the delegate has destroyed the client; reading
  // FAlive itself would then touch a freed member.
  const std::shared_ptr<bool> alive = FAlive;
  Report(EVENT_DISCONNECTED, "connection closed");
  if (!*alive) return;
  // Only the ID goes, as it belongs to the greeting of the closed connection. The access token
  // stays, so requests after a reconnect still carry it.
  FSession.ConnectionID.clear();
  // Read after the report, so a delegate that changes KeepAlive while handling the event decides
  // whether a retry follows.
  if (KeepAlive) FKeepAliveTimer.SetEnabled(true);
}

void TCloudClient::DoExcept() {
  const std::shared_ptr<bool> alive = FAlive;
  // This text stands when the socket holds no exception, or one that does not derive from
  // std::exception.
  std::string message = "unknown error";
  try {
    // An exception pointer gives up its message only by being rethrown; the handlers below catch
    // it at once, so nothing escapes into the socket's event.
    if (FClient->E()) std::rethrow_exception(FClient->E());
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  Report(EVENT_EXCEPT, message);
  if (!*alive) return;
  // With a retry coming, Workload stays as it is; without one no reply can follow, so it is
  // cleared.
  if (KeepAlive)
    FKeepAliveTimer.SetEnabled(true);
  else
    Workload = false;
}

void TCloudClient::DoKeepAliveTimer() {
  // Makes each arming good for one attempt, and the next close or failure arms it again. Disabling
  // after Connect instead could cancel a retry that was armed during that call.
  FKeepAliveTimer.SetEnabled(false);
  Connect();
}

// Receiving.

void TCloudClient::DoReceived() {
  const TBytes bytes = FClient->Receive();
  FReceived.Append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Computed before the lines are handed out, so a request sent by a handler can set Workload
  // again without being overwritten. For example, receiving "one", LF, "tw" gives true, and a
  // following "o", LF gives false.
  Workload = FReceived.EndsOpen();
  const std::shared_ptr<bool> alive = FAlive;
  std::string line;
  bool tooLong = false;
  // A handler may disconnect (which empties the splitter) or destroy the client.
  while (*alive && FReceived.Next(line, tooLong)) {
    if (!tooLong) {
      DoReadResponse(line);
      continue;
    }
    CloudLog("a line longer than " + std::to_string(kMaxCloudLineBytes) + " bytes was dropped");
    // The content of an overlong line is never parsed. The delegate gets the same error code as
    // for an unreadable answer, and the loop then tests the flag again before touching the
    // splitter.
    if (FDelegate) FDelegate->OnError({"781", ""});
  }
}

void TCloudClient::DoReadResponse(const std::string& line) {
  const TCloudResponse response = TCloudResponse::From(line);
  // The log copy never shows the token, neither the one held nor one just given.
  std::string logLine = CloudMaskSecret(line, FSession.AccessToken);
  // A log-in answer is logged before it is dispatched, so its token is not in the session yet and
  // has to be read from the arguments to be masked.
  if (response.Command == "_StartClient")
    logLine = CloudMaskSecret(logLine, TCloudResponseLogin::From(response.Args).AccessToken);
  const std::shared_ptr<bool> alive = FAlive;
  Report(EVENT_RESPONSE, logLine);
  // The flag must be tested first, since FDelegate is itself a member of a client that may be
  // gone.
  if (!*alive || !FDelegate) return;
  try {
    // The session goes along because this class only ever clears the connection ID and token
    // itself; new values reach it through this call.
    CloudDispatch(response, *FDelegate, FSession);
  } catch (const ECloudFormatError& e) {
    // Reported, not lost: the request waiting for this answer ends with an error.
    CloudLog("incorrect response: " + CloudMaskSecret(e.Message(), FSession.AccessToken));
    FDelegate->OnError({"781", ""});
  }
}

// Sending.

TCloudRequestLine TCloudClient::Line(const char* word) const {
  // Without the access field, as registration and log-in need it; the other requests start from
  // Request.
  return TCloudRequestLine(word, FSession.ConnectionID);
}

TCloudRequestLine TCloudClient::Request(const char* word) const {
  TCloudRequestLine line = Line(word);
  line.Access(FSession.AccessToken);
  return line;
}

void TCloudClient::Send(const TCloudRequestLine& line) {
  const std::shared_ptr<bool> alive = FAlive;
  // The masked copy is reported before the real line is written. The line belongs to the caller,
  // not the client, so it outlives a client destroyed here.
  Report(EVENT_REQUEST, line.LogLine());
  if (*alive) FClient->Send(line.Line());
}

void TCloudClient::SendRequest(const TCloudRequestLine& line) {
  // The line is complete by now, so a value refused while building it has already raised and
  // Workload is left unchanged.
  Workload = true;
  Send(line);
}

void TCloudClient::SendResponse(const TCloudRequestLine& line) {
  // An answer to the service expects no reply.
  Workload = false;
  Send(line);
}

void TCloudClient::SendRequestRegistration(const std::string& email, const std::string& password,
                                           int64_t accountID) {
  SendRequest(Line("RegLight")
                  .Field(email, "e-mail")
                  .Secret(password, "password")
                  .Int64(accountID, "account ID")
                  .Secret(password, "password"));
}

void TCloudClient::SendRequestLogin(const std::string& email, const std::string& password) {
  SendRequest(Line("CheckPW").Field(email, "e-mail").Secret(password, "password").Field("ipa", "literal"));
}

void TCloudClient::SendRequestAddresses(const std::string& port) {
  SendRequest(Request("GetCloudAdreses").Field("*", "literal").Field(port, "port"));
}

void TCloudClient::SendRequestTransactions(const std::string& port) {
  SendRequest(Request("listtransactions").Field("*", "literal").Field(port, "port"));
}

void TCloudClient::SendRequestCreateAddress(const std::string& port) {
  SendRequest(Request("CreateNewAdres").Field("*", "literal").Field(port, "port"));
}

void TCloudClient::SendRequestAddress() { SendRequest(Request("GetCurAddresses")); }

void TCloudClient::SendRequestCommission() { SendRequest(Request("GetCommission")); }

void TCloudClient::SendRequestInfo(const std::string& port) {
  SendRequest(Request("GetWaletFullInfo").Field("*", "literal").Field(port, "port"));
}

void TCloudClient::SendRequestInfos() { SendRequest(Request("GetWalletsFullInfo")); }

void TCloudClient::SendRequestSendTo(const std::string& address, long double amount, long double commission,
                                     int64_t confirms, const std::string& port) {
  // An exact comparison: 0 gives "SendFromTo" with no commission field, while even 0.0001 gives
  // "SendFromTo2" with the commission between amount and confirmations.
  const bool withCommission = commission != 0;
  TCloudRequestLine line = Request(withCommission ? "SendFromTo2" : "SendFromTo");
  line.Field(address, "address").Amount(amount, "amount");
  if (withCommission) line.Amount(commission, "commission");
  SendRequest(line.Int32(confirms, "confirmations").Field(port, "port"));
}

void TCloudClient::SendRequestExchange(const std::string& symbol, long double amount,
                                       long double commission) {
  SendRequest(Request("Exchange")
                  .Field("*", "literal")
                  .Field(symbol, "symbol")
                  .Amount(amount, "amount")
                  .Amount(commission, "commission"));
}

void TCloudClient::SendRequestExchangeBack(const std::string& symbol, long double amount,
                                           long double commission) {
  SendRequest(Request("ExchangeBack")
                  .Field("*", "literal")
                  .Field(symbol, "symbol")
                  .Amount(amount, "amount")
                  .Amount(commission, "commission"));
}

void TCloudClient::SendRequestRatio() { SendRequest(Request("GetCrRatio")); }

// The two callers differ only in the command word, so a change to the fields or their order here
// affects both.
void TCloudClient::SendForging(const char* word, int64_t owner, const std::string& symbol,
                               const std::string& payPort, long double buyAmount, long double payAmount,
                               long double ratio, long double commission1, long double commission2) {
  SendRequest(Request(word)
                  .Int32(owner, "owner")
                  .Field(symbol, "symbol")
                  .Field(payPort, "pay port")
                  .Amount(buyAmount, "buy amount")
                  .Amount(payAmount, "pay amount")
                  .Amount(ratio, "ratio")
                  .Amount(commission1, "commission")
                  .Amount(commission2, "commission"));
}

void TCloudClient::SendRequestForging(int64_t owner, const std::string& symbol, const std::string& payPort,
                                      long double buyAmount, long double payAmount, long double ratio,
                                      long double commission1, long double commission2) {
  SendForging("UForging", owner, symbol, payPort, buyAmount, payAmount, ratio, commission1, commission2);
}

void TCloudClient::SendRequestRefund(int64_t owner, const std::string& tokenSymbol,
                                     const std::string& payPort, long double buyAmount, long double payAmount,
                                     long double ratio, long double commission1, long double commission2) {
  SendForging("URefund", owner, tokenSymbol, payPort, buyAmount, payAmount, ratio, commission1, commission2);
}

void TCloudClient::SendRequestCreateOffer(int64_t direction, int64_t coin1, int64_t coin2, long double amount,
                                          long double ratio, TDateTime endDate) {
  SendRequest(Request("CreateOffer")
                  .Field("1", "literal")
                  .Int32(direction, "direction")
                  .SymbolID(coin1, "coin")
                  .SymbolID(coin2, "coin")
                  .Amount(amount, "amount")
                  .Amount(ratio, "ratio")
                  .Date(endDate, "end date"));
}

void TCloudClient::SendRequestOffers(int64_t symbolID1, int64_t symbolID2) {
  SendRequest(Request("GetOffersD").SymbolID(symbolID1, "symbol ID").SymbolID(symbolID2, "symbol ID"));
}

void TCloudClient::SendRequestOfferAccount() { SendRequest(Request("GetOfferAccount")); }

void TCloudClient::SendRequestKillOffers(const std::vector<int64_t>& offers) {
  // Each offer adds one field to the same line. An empty list is not caught here: the line goes
  // out with no IDs.
  TCloudRequestLine line = Request("KillOffer");
  for (const int64_t id : offers) line.Int64(id, "offer ID");
  SendRequest(line);
}

void TCloudClient::SendRequestActiveOffers() { SendRequest(Request("GetActiveOffers")); }

void TCloudClient::SendRequestClosedOffers(TDateTime beginDate, TDateTime endDate) {
  SendRequest(Request("GetClosedOffers").Date(beginDate, "begin date").Date(endDate, "end date"));
}

void TCloudClient::SendRequestHistoryOffers(TDateTime beginDate, TDateTime endDate) {
  SendRequest(Request("GetHistoryOffers").Date(beginDate, "begin date").Date(endDate, "end date"));
}

void TCloudClient::SendRequestPairsSummary() { SendRequest(Request("GetPairsSummary")); }

void TCloudClient::SendRequestCandles(int64_t symbolID1, int64_t symbolID2, TDateTime beginDate,
                                      int64_t intervalType) {
  SendRequest(Request("GetCandles")
                  .SymbolID(symbolID1, "symbol ID")
                  .SymbolID(symbolID2, "symbol ID")
                  .Date(beginDate, "begin date")
                  .Int32(intervalType, "interval"));
}

void TCloudClient::SendRequestSetNotifications(bool enabled) {
  SendRequest(Request("SetNotifications").Field(enabled ? "1" : "0", "literal"));
}

void TCloudClient::SendRequestTradingHistory(int64_t symbolID1, int64_t symbolID2, int64_t count) {
  SendRequest(Request("GetTradingHistory")
                  .SymbolID(symbolID1, "symbol ID")
                  .SymbolID(symbolID2, "symbol ID")
                  .Int32(count, "count"));
}

void TCloudClient::SendNotifyTransactions(const TBlockchainTransactions& transactions) {
  // Each transaction becomes one group in the order ID, symbol, amount, sender, receiver. Despite
  // its name this is sent as a request, so Workload is set.
  TCloudRequestLine line = Request("BlockchainTransactions");
  line.Field("*", "literal");
  for (const TBlockchainTransaction& t : transactions)
    line.Group({std::to_string(t.ID), t.Symbol, TCloudRequestLine::AmountText(t.Amount, "amount"),
                std::to_string(t.AccountFrom), std::to_string(t.AccountTo)},
               "symbol");
  SendRequest(line);
}

void TCloudClient::SendRequestRaw(const std::string& command) {
  // "GetOffersD 1 2" splits into the word "GetOffersD" and the rest "1 2". With no blank, find
  // returns npos and substr takes the whole command as the word.
  const size_t blank = command.find(' ');
  const std::string word = command.substr(0, blank);
  TCloudRequestLine line(word, FSession.ConnectionID);
  // The npos test matters: npos + 1 wraps to 0, so a command without a blank would otherwise be
  // repeated in full as its own arguments.
  line.Access(FSession.AccessToken)
      .Text(blank == std::string::npos ? "" : command.substr(blank + 1), "command");
  SendRequest(line);
}

void TCloudClient::SendResponseForging(int64_t buyer, bool paid) {
  SendResponse(Request("_UForging2").Int64(buyer, "buyer").Field(paid ? "1" : "0", "literal"));
}

void TCloudClient::SendResponseAccountBalance(long double amountJXT, long double amountQVX) {
  // Both amounts carry the same label, so only their order tells them apart: JXT first, then QVX.
  SendResponse(Request("_GetAccountBalance").Amount(amountJXT, "amount").Amount(amountQVX, "amount"));
}

void TCloudClient::SendResponseTransfer() { SendResponse(Request("_UTransfer")); }

void TCloudClient::SendResponseError(int64_t code, const std::string& text) {
  TCloudRequestLine line = Request("URKError");
  line.Int64(code, "code");
  // With an empty text the field is left out altogether, and the line ends with the code.
  if (!text.empty()) line.Quoted(text, "error text");
  SendResponse(line);
}
