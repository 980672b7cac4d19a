/*
 * Keeps one socket to the current network's server, logs the account in over it and turns the
 * lines that arrive into reports. Control runs from ConnectAndLogin through the socket's connect
 * event to the log-in message; only an accepted log-in answer makes the client ready and asks for
 * the pairs. Received bytes are cut into lines, and each line first ends the request waiting for
 * it, then goes to a handler found by its method name. Order and trade events carry no report of
 * their own: they set pending stamps that the alert timer turns into alerts. Timers and socket
 * events share all this state without a lock.
 */
#include "DEX.Client.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <string_view>
#include <utility>

#include "DEX.Client.Records.h"
#include "Exchange.CloudUtils.h"
#include "Lib.ExceptionHook.h"
#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Report.h"
#include "Net.Socket.h"

namespace {

constexpr char kLogTag[] = "dex";
constexpr char kLogin[] = "u.l";

// The labels in their order; a method's label is its first entry's.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kLabels{{
    {"u.l", "login"},          {"t.o.n", "order new"},      {"t.o.d", "order del"},
    {"t.o.a", "order active"}, {"t.o.h", "order history"},  {"t.o.m", "order count"},
    {"t.o.b", "order book"},   {"t.o.u", "order update"},   {"t.o.t", "order trades"},
    {"t.l.n", "listing new"},  {"t.l.d", "listing del"},    {"t.l.v", "listing get"},
    {"t.c.t", "candles get"},  {"t.c.u", "candles update"}, {"t.p.c", "pair config"},
    {"t.p", "pair list"},      {"s.a", "pair subsc"},       {"s.d", "pair uns"},
    {"t.t.h", "trade list"},   {"t.t.n", "trade new"},
}};

// The cut to 32 bits makes the count wrap about every 49.7 days, so ticks may only be subtracted
// as uint32_t, never compared by size.
uint32_t SteadyTick() {
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// The pending times use 0 for none; a tick that is exactly 0 counts as 1.
uint32_t Stamp(uint32_t tick) { return tick ? tick : 1; }

// One report to the screens, its arguments read whether or not there are any.
template <typename M, typename... A>
void ToScreens(IDEXClientReports* screens, M method, A&&... args) {
  if (screens) (screens->*method)(std::forward<A>(args)...);
}

// The answers taken as they are: each reads its data and reports it to the
// core or to the screens (null while there are none).
using TAnswerHandler = void (*)(const TDEXClientAppReports& core, IDEXClientReports* screens,
                                const TDEXResponse& response);

// A data text that cannot be read raises here, before anything is reported, and DoReceive adds the
// method's label to the error.
template <class T>
T Read(const TDEXResponse& response) {
  return DexFromJSON<T>(response.Data);
}

// The count arrives as bare number text, not as a JSON record. The range is checked before
// narrowing: "3000000000" raises instead of turning into -1294967296.
int32_t ReadCount(const std::string& text) {
  int64_t count = 0;
  if (!CloudTryStrToInt64(text, count) || count < INT32_MIN || count > INT32_MAX)
    throw EConvertError("'" + text + "' is not a valid integer value");
  return int32_t(count);
}

void Pairs(const TDEXClientAppReports& core, IDEXClientReports*, const TDEXResponse& response) {
  TDexPairs pairs;
  TDexConfig config;
  TDexCounters counters;
  DexConvert(Read<TDexServerPairs>(response), pairs, config, counters);
  Report(core.SetDEXPairs, pairs, config, counters);
}

// Methods are matched whole, so "t.p" does not catch "t.p.c". A handler also runs when the answer
// carries an error: "t.o.n" and "t.o.d" pass that error on, while the others work from Data alone.
// The log-in, "t.o.u" and "t.t.n" are missing here because they change the client's own state, and
// DoReceive treats them itself.
const std::pair<std::string_view, TAnswerHandler> kAnswers[] = {
    {"t.o.n", [](const TDEXClientAppReports& core, IDEXClientReports*,
                 const TDEXResponse& r) { Report(core.SetDEXOrderNew, r.Error); }},
    {"t.o.d", [](const TDEXClientAppReports& core, IDEXClientReports*,
                 const TDEXResponse& r) { Report(core.SetDEXOrderDelete, r.Error); }},
    {"t.p", Pairs},
    {"t.o.a",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       // The pair reported is the one in the filter the server echoes, so the screens can tell
       // which request the orders belong to.
       const auto orders = Read<TDexServerInfoOrders>(r);
       ToScreens(screens, &IDEXClientReports::SetDEXActiveOrders, orders.DexServerFilterOrder.Pair,
                 DexConvert(orders));
     }},
    {"t.o.h",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       const auto orders = Read<TDexServerInfoOrders>(r);
       ToScreens(screens, &IDEXClientReports::SetDEXHistoryOrders, orders.DexServerFilterOrder.Pair,
                 DexConvert(orders));
     }},
    {"t.t.h",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       const auto trades = Read<TDexServerTrades>(r);
       ToScreens(screens, &IDEXClientReports::SetDEXHistoryTrades, trades.Pair, DexConvert(trades.Trades));
     }},
    {"t.o.t",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       // The same record as for "t.t.h", but here OrderID names what the trades belong to, not
       // Pair.
       const auto trades = Read<TDexServerTrades>(r);
       ToScreens(screens, &IDEXClientReports::SetDEXOrderTrades, trades.OrderID, DexConvert(trades.Trades));
     }},
    {"t.c.t",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       const auto candles = Read<TDexServerCandles>(r);
       // The frame comes from the answer and not from a remembered request, as the client keeps
       // none for candles.
       const TDEXServerTimeFrame& tf = candles.DEXServerTimeFrame;
       ToScreens(screens, &IDEXClientReports::SetDEXCandles, tf.Pair, tf.Period, tf.ABegin, tf.AEnd,
                 DexConvert(candles.DexServerCandle));
     }},
    {"t.c.u",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       ToScreens(screens, &IDEXClientReports::SetDEXCandleUpdate,
                 DexConvert(Read<TDexServerCandleUpdate>(r)));
     }},
    {"t.p.c",
     [](const TDEXClientAppReports& core, IDEXClientReports*, const TDEXResponse& r) {
       Report(core.SetDEXPairConfig, DexConvert(Read<TDexServerPairConfig>(r)));
     }},
    {"t.o.b",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       const auto book = Read<TDexServerOrderBook>(r);
       ToScreens(screens, &IDEXClientReports::SetDEXOrderBook, book.Pair, DexConvert(book));
     }},
    {"t.l.v",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       ToScreens(screens, &IDEXClientReports::SetZTokenEditTokens, DexConvert(Read<TDexServerTokens>(r)));
     }},
    {"t.l.i",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       const auto info = Read<TDexServerTokenInfoEx>(r);
       ToScreens(screens, &IDEXClientReports::SetDEXInfoListing, info.Pair, DexConvert(info.ListingInfo));
     }},
    {"t.l.n", [](const TDEXClientAppReports& core, IDEXClientReports*,
                 const TDEXResponse& r) { Report(core.SetDEXListingNew, r.Data); }},
    {"t.l.d", [](const TDEXClientAppReports& core, IDEXClientReports*,
                 const TDEXResponse& r) { Report(core.SetDEXListingDelete, r.Data); }},
    {"t.o.m",
     [](const TDEXClientAppReports&, IDEXClientReports* screens, const TDEXResponse& r) {
       ToScreens(screens, &IDEXClientReports::SetDEXCountActiveOrders, ReadCount(r.Data));
     }},
};

// The handler of `method`'s answer; null for a method without one.
TAnswerHandler AnswerHandler(const std::string& method) {
  for (const auto& [m, handler] : kAnswers)
    if (m == method) return handler;
  return nullptr;
}

// The server's error as the user reads it. The server words its own errors;
// one that starts with a numeric code ("5", "17: text", "-3 text") is not
// shown bare but as "DEX error N" or "DEX error N: text".
std::string DexErrorText(const std::string& error) {
  // `digits` marks where the digits start, past a minus sign, so a lone "-" counts as no code and
  // the text is returned as it came. At most ten digits are taken; an eleventh then fails the
  // separator test below and the text also stays whole.
  size_t end = error[0] == '-' ? 1 : 0;
  const size_t digits = end;
  while (end < error.size() && end - digits < 10 && error[end] >= '0' && error[end] <= '9') ++end;
  if (end == digits) return error;
  const std::string code = error.substr(0, end);
  if (end == error.size()) return "DEX error " + code;
  // Digits that run straight into other text are no code: "404page" is returned unchanged.
  if (error[end] != ':' && error[end] != ' ') return error;
  // For "17: text" `end` is 2 and `text` is 4, which gives "DEX error 17: text". With only
  // separators after the code, as in "17: ", no text is found and the bare form is used.
  const size_t text = error.find_first_not_of(": ", end);
  if (text == std::string::npos) return "DEX error " + code;
  return "DEX error " + code + ": " + error.substr(text);
}

}  // namespace

std::string DexMethodLabel(const std::string& method) {
  for (const auto& [m, label] : kLabels)
    if (m == method) return std::string(label);
  return "protocol error";
}

// Only wires the events; nothing connects until ConnectAndLogin. The handlers capture `this`, so
// the object must stay at its address, which the deleted copying ensures. FPort may read FSettings
// because FSettings is declared, and so initialised, before it.
TDEXClient::TDEXClient(TDEXClientAppReports appReports, TDEXClientReportsTarget reports,
                       TDexClientSettings settings, TTickSource tick)
    : FAppReports(std::move(appReports)),
      FReports(std::move(reports)),
      FSettings(std::move(settings)),
      FTick(tick ? std::move(tick) : TTickSource(SteadyTick)),
      FTCPSocket(std::make_unique<TTCPSocket>()),
      FPort(FSettings.Port) {
  FTCPSocket->OnConnect = [this](TTCPSocket&) { DoConnect(); };
  FTCPSocket->OnAfterConnect = [](TTCPSocket&) {};
  FTCPSocket->OnReceived = [this](TTCPSocket&) { DoReceived(); };
  FTCPSocket->OnClose = [this](TTCPSocket&) { DoClose(); };
  FTCPSocket->OnExcept = [this](TTCPSocket&) { DoExcept(); };
  FTimer.SetInterval(FSettings.ReconnectIntervalMs);
  FTimer.OnTimer = [this] { ConnectAndLogin(); };
  FTimerUpdate.SetInterval(kDexAlertIntervalMs);
  FTimerUpdate.OnTimer = [this] { DoTimerUpdate(); };
  FAnswerTimer.SetOneShot(true);
  FAnswerTimer.SetInterval(kDexAnswerTimeoutMs);
  FAnswerTimer.OnTimer = [this] { DoAnswerTimeout(); };
}

// The timers go off first because their handlers use this object.
TDEXClient::~TDEXClient() {
  FTimer.SetEnabled(false);
  FTimerUpdate.SetEnabled(false);
  FAnswerTimer.SetEnabled(false);
  // No event of the socket runs after Terminate.
  FTCPSocket->Terminate();
}

void TDEXClient::SetNetwork(const std::string& networkName, const nlohmann::json&) {
  // Nothing may go on with the old network's server.
  Disconnect();
  // Cleared after Disconnect, so AccountDEX is empty until a log-in on the new network is
  // answered.
  FAccountDEX.clear();
  FTimer.SetEnabled(false);
  FPort = FSettings.Port;
  FServer.clear();
  // Any network the settings name has its server there, the one-machine network too.
  if (const auto host = FSettings.Hosts.find(networkName); host != FSettings.Hosts.end())
    FServer = host->second;
}

// Only stores the values: an open connection stays logged in as before. An accountID of 0 means
// nobody, and ConnectAndLogin then refuses to connect.
void TDEXClient::SetAuth(const std::string& email, const std::string& password, int64_t accountID) {
  FEmail = email;
  FPassword = password;
  FAccountID = accountID;
  WriteLog(kLogTag, "AccountID: " + std::to_string(accountID));
}

// Both are needed: an open socket may not have its log-in accepted yet, and FIsReady may still be
// set when the socket has already gone.
bool TDEXClient::IsReady() { return FIsReady && FTCPSocket->Connected(); }

// The reconnect timer stops first, so the client stays disconnected until ConnectAndLogin is
// called again. The waiting requests are told last, when their callbacks already find the socket
// closed and IsReady false.
void TDEXClient::Disconnect() {
  FTimer.SetEnabled(false);
  FIsReady = false;
  FRecvBuf.Clear();
  FTCPSocket->Disconnect();
  EndAllAwaited();
}

// Serves both the caller and each tick of the reconnect timer, so it does nothing on an open
// connection. The log-in itself is sent by DoConnect once the socket reports that it is connected.
void TDEXClient::ConnectAndLogin() {
  if (FTCPSocket->Connected()) return;
  if (FAccountID == 0) {
    // Nobody to log in: the credentials were forgotten at log-out.
    FTimer.SetEnabled(false);
    return;
  }
  if (FServer.empty()) {
    // An empty host would resolve to this machine.
    FTimer.SetEnabled(false);
    return ToScreens(Screens(), &IDEXClientReports::SetDEXReady, kDexNotConfigured);
  }
  // DoClose leaves the buffer alone, so half a line of a dropped connection may still be in it and
  // would be joined to the first line of the new one.
  FRecvBuf.Clear();
  FTCPSocket->Connect(FServer, FPort);
}

// Requests.

bool TDEXClient::SendRequest(const std::string& method, const std::string& data) {
  const std::string message = DexMessage(method, data);
  // The log-in holds the user's password.
  if (method != kLogin) WriteLog(kLogTag, "Send: " + message.substr(0, message.size() - 1));
  // True says only that the socket took bytes, not that the server received or accepted the
  // request.
  return FTCPSocket->Send(message) > 0;
}

void TDEXClient::SendRequestPairs() { SendRequest("t.p", ""); }
void TDEXClient::SendRequestSubscription(const std::string& pair) {
  SendRequest("s.a", DexToJSON(TDEXServerPairStr{pair}));
}
void TDEXClient::SendRequestUnSubscription() { SendRequest("s.d", ""); }
// The result covers the sending alone; the server's verdict comes later as the "t.o.n" answer,
// through SetDEXOrderNew.
bool TDEXClient::SendRequestOrder(const TDexOrder& order) {
  return SendRequest("t.o.n", DexToJSON(DexConvert(order)));
}
void TDEXClient::SendRequestOrderBook(const std::string& pair) {
  SendRequest("t.o.b", DexToJSON(TDEXServerPairStr{pair}));
}
void TDEXClient::SendRequestOrderCancel(int32_t orderID) {
  SendRequest("t.o.d", DexToJSON(TDexServerOrderID{orderID}));
}
void TDEXClient::SendRequestActiveOrders(const TDexFilterOrder& filter) {
  SendRequest("t.o.a", DexToJSON(DexConvert(filter)));
}
void TDEXClient::SendRequestHistoryOrders(const TDexFilterOrder& filter) {
  SendRequest("t.o.h", DexToJSON(DexConvert(filter)));
}
void TDEXClient::SendRequestTrades(const std::string& pair) {
  SendRequest("t.t.h", DexToJSON(TDEXServerPairStr{pair}));
}
void TDEXClient::SendRequestOrderTrades(int32_t orderID) {
  SendRequest("t.o.t", DexToJSON(TDexServerOrderID{orderID}));
}
void TDEXClient::SendRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) {
  SendRequest("t.c.t", DexToJSON(TDEXServerTimeFrame{pair, period, begin, end}));
}
void TDEXClient::SendRequestCountActiveOrders() { SendRequest("t.o.m", ""); }
void TDEXClient::SendRequestPairConfig(const std::string& pair) {
  SendRequest("t.p.c", DexToJSON(TDEXServerPairStr{pair}));
}
// The pair is named token first: "A" and "B" give "A/B". SendRequestUnListing must build it the
// same way to name the same listing.
bool TDEXClient::SendRequestAddListing(const std::string& token, const std::string& counter,
                                       const TDexTokenInfo& tokenInfo, TRequestEnded ended) {
  return SendAwaited("t.l.n", DexToJSON(TDexServerTokenInfoEx{token + "/" + counter, DexConvert(tokenInfo)}),
                     std::move(ended));
}
void TDEXClient::SendRequestListingInfo(const std::string& pair) {
  SendRequest("t.l.i", DexToJSON(TDEXServerPairStr{pair}));
}
bool TDEXClient::SendRequestUnListing(const std::string& token, const std::string& counter,
                                      TRequestEnded ended) {
  return SendAwaited("t.l.d", DexToJSON(TDEXServerPairStr{token + "/" + counter}), std::move(ended));
}
void TDEXClient::SendRequestViewListing() { SendRequest("t.l.v", ""); }

// Requests waiting for their answers.

bool TDEXClient::SendAwaited(const std::string& method, const std::string& data, TRequestEnded ended) {
  // When the sending fails, `ended` is dropped without being called, so the caller must act on the
  // false result itself.
  if (!SendRequest(method, data)) return false;
  // With 64 requests waiting, the 65th pushes out the oldest. Its callback is kept aside and
  // called only after the list and the timer are settled, since it may send another request from
  // inside the call.
  TRequestEnded givenUp;
  if (FAwaited.size() >= kDexMaxAwaited) {
    givenUp = std::move(FAwaited.front().Ended);
    FAwaited.pop_front();
  }
  FAwaited.push_back({method, std::move(ended)});
  // A running timer is left alone, so that a new request does not put off the time-out of those
  // already waiting.
  if (!FAnswerTimer.Enabled()) FAnswerTimer.SetEnabled(true);
  if (givenUp) givenUp(kDexNoAnswer);
  return true;
}

// An empty `refusal` means success. The search starts at the oldest entry: with two "t.l.n"
// waiting, the first answer ends the one sent first. Answers to methods that nobody waits for
// change nothing.
void TDEXClient::EndAwaited(const std::string& method, const std::string& refusal) {
  const auto awaited =
      std::find_if(FAwaited.begin(), FAwaited.end(), [&](const TAwaited& a) { return a.Method == method; });
  if (awaited == FAwaited.end()) return;
  // Taken out before the entry is erased and called as the last step, because the callback may
  // send again and so change FAwaited.
  const TRequestEnded ended = std::move(awaited->Ended);
  FAwaited.erase(awaited);
  // The time-out runs from the last answer: the DEX is still working through them.
  FAnswerTimer.SetEnabled(false);
  // Switching off and on starts the full time-out afresh for the requests left; with none left the
  // timer stays off.
  if (!FAwaited.empty()) FAnswerTimer.SetEnabled(true);
  if (ended) ended(refusal);
}

void TDEXClient::EndAllAwaited() {
  FAnswerTimer.SetEnabled(false);
  // Told after the list is empty: one told may send again at once.
  const std::deque<TAwaited> awaited = std::exchange(FAwaited, {});
  for (const TAwaited& request : awaited)
    if (request.Ended) request.Ended(kDexNoAnswer);
}

void TDEXClient::DoAnswerTimeout() {
  if (FAwaited.empty()) return;
  WriteLog(kLogTag, std::string(kDexNoAnswer) + ": the connection is closed");
  // A late answer on this connection would end a later request: it goes as a
  // dropped one does, its requests unanswered, and is tried again.
  FRecvBuf.Clear();
  // The socket is closed directly because this class's own Disconnect would leave the reconnect
  // timer off. DoClose then ends the waiting requests, starts that timer and tells the screens.
  FTCPSocket->Disconnect();
  DoClose();
}

// Connection events.

void TDEXClient::DoConnect() {
  FTimer.SetEnabled(false);
  // Alerts still pending from the previous connection are dropped. If the alert timer is running,
  // its next tick finds all three at 0 and switches it off.
  FUpdateOrderStatus = FUpdateOrderTrade = FUpdateOrderAll = 0;
  // The wire carries 32 bits: a wider ID would log another account in.
  if (FAccountID < INT32_MIN || FAccountID > INT32_MAX)
    return ToScreens(Screens(), &IDEXClientReports::SetDEXReady,
                     "account ID " + std::to_string(FAccountID) + " does not fit the DEX log-in");
  // An ID such as 4294967297 would be narrowed to 1 without the check above. The client is not
  // ready yet: FIsReady waits for the answer to this message.
  SendRequest(kLogin, DexToJSON(TDEXServerAuthUser{int32_t(FAccountID), FPassword, kDexProtocolVersion}));
}

// FIsReady falls before the callbacks run, so a callback that asks IsReady gets false. Unlike
// Disconnect, this leaves the reconnect timer running.
void TDEXClient::DoClose() {
  FIsReady = false;
  EndAllAwaited();
  FTimer.SetEnabled(true);
  ToScreens(Screens(), &IDEXClientReports::SetDEXReady, "Disconnect");
}

// An error need not end the connection. While the socket is still connected, the log-in and the
// waiting requests stand and the screens only hear of the error.
void TDEXClient::DoExcept() {
  if (!FTCPSocket->Connected()) {
    FIsReady = false;
    EndAllAwaited();
    FTimer.SetEnabled(true);
  }
  ToScreens(Screens(), &IDEXClientReports::SetDEXReady, "Error");
}

void TDEXClient::DoReceived() {
  // One event may bring part of a line or several lines. The splitter keeps an unfinished rest for
  // the next event, and the loop takes out each line that is complete.
  const TBytes bytes = FTCPSocket->Receive();
  FRecvBuf.Append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::string line;
  bool tooLong = false;
  while (FRecvBuf.Next(line, tooLong)) {
    // The try stands inside the loop so that a failing line does not hold back those after it.
    try {
      if (tooLong)
        throw EConvertError("a line longer than " + std::to_string(kMaxCloudLineBytes) +
                            " bytes was dropped");
      DoReceive(line);
    } catch (...) {
      // Reported after this event, as any error of the main thread; the next
      // lines go on now.
      ForceQueue([error = std::current_exception()] { HandleApplicationException(error); });
    }
  }
}

// A line that cannot be parsed raises before any request is ended. Otherwise the order is fixed:
// the waiting request ends first, then the handler runs, and the server's error is raised last, so
// that a refused answer still reaches its handler.
void TDEXClient::DoReceive(const std::string& line) {
  WriteLog(kLogTag, "Recv: " + line);
  const TDEXResponse response = DexFromJSON<TDEXResponse>(line);
  const std::string& m = response.Method;
  // For "t.l.n" with the error "5" this is "listing new", a line feed and "DEX error 5". The same
  // text goes to the waiting request and into the exception.
  const std::string refusal =
      response.Error.empty() ? std::string() : DexMethodLabel(m) + "\n" + DexErrorText(response.Error);
  EndAwaited(m, refusal);
  try {
    if (m == kLogin) {
      // Taken before the verdict is known, so a refused log-in replaces the account with whatever
      // Data holds.
      FAccountDEX = response.Data;
      FIsReady = response.Error.empty();
      if (FIsReady) SendRequestPairs();
      // An empty text tells the screens that the log-in succeeded; otherwise they get the server's
      // own wording, and the connection stays open.
      ToScreens(Screens(), &IDEXClientReports::SetDEXReady, response.Error);
    } else if (m == "t.o.u") {
      OrderUpdate();
    } else if (m == "t.t.n") {
      TradeNew();
    } else if (const TAnswerHandler handler = AnswerHandler(m)) {
      handler(FAppReports, Screens(), response);
    }
  } catch (const std::exception& e) {
    // A data text the record cannot be read from; the error text, when set,
    // still says more.
    if (response.Error.empty()) throw EConvertError(DexMethodLabel(m) + "\n" + e.what());
  }
  if (!refusal.empty()) throw Exception(refusal);
}

// Alerts.

void TDEXClient::RestartAlertTimer() {
  // Off and on again counts the interval from now, so the next tick comes a full
  // kDexAlertIntervalMs after the latest event.
  FTimerUpdate.SetEnabled(false);
  FTimerUpdate.SetEnabled(true);
}

// The first event after a quiet spell alerts at once; those close behind are gathered. With the
// last alert at 10000, an event at 12000 alerts immediately. One at 12500 is only stamped; the
// ticks at 13500 and 14500 find 1000 and 2000 ms passed, not yet more than 2000, so the alert goes
// out at about 15500.
void TDEXClient::OrderUpdate() {
  const uint32_t now = FTick();
  // The unsigned difference survives the wrap: from 0xFFFFFF00 to 0x00000700 it is 0x800, or 2048
  // ms.
  if (uint32_t(now - FLastTickUpdateOrder) >= kDexAlertDelayMs) {
    // This alert covers trades too, so the combined stamp is cleared, while a pending trade alert
    // keeps its own.
    FUpdateOrderStatus = FUpdateOrderAll = 0;
    FLastTickUpdateOrder = now;
    ToScreens(Screens(), &IDEXClientReports::SetDEXOrderAndTradeAlert);
    return;
  }
  RestartAlertTimer();
  FUpdateOrderStatus = FUpdateOrderAll = Stamp(now);
}

// Unlike an order event, a trade never alerts at once. Each new one moves the stamps forward, so
// the delay counts from the latest trade.
void TDEXClient::TradeNew() {
  RestartAlertTimer();
  FUpdateOrderTrade = FUpdateOrderAll = Stamp(FTick());
}

void TDEXClient::DoTimerUpdate() {
  // Tests a stamp and uses it up in one go: a due one is set to 0, so its alert is sent once. The
  // limit is strict: exactly 2000 ms is not due yet.
  const auto due = [this](uint32_t& pending) {
    if (pending == 0 || uint32_t(FTick() - pending) <= kDexAlertDelayMs) return false;
    pending = 0;
    return true;
  };
  if (due(FUpdateOrderStatus)) {
    // A delayed alert also starts the quiet time anew, so an order event right after it is
    // gathered instead of alerting at once.
    FLastTickUpdateOrder = FTick();
    ToScreens(Screens(), &IDEXClientReports::SetDEXOrderAlert);
  }
  if (due(FUpdateOrderTrade)) ToScreens(Screens(), &IDEXClientReports::SetDEXTradeAlert);
  // An order event sets this stamp together with FUpdateOrderStatus, so one tick can send both the
  // order alert and the combined one. A later trade moves only this one and the trade's.
  if (due(FUpdateOrderAll)) {
    FLastTickUpdateOrder = FTick();
    ToScreens(Screens(), &IDEXClientReports::SetDEXOrderAndTradeAlert);
  }
  // The timer runs only while something is pending; the next gathered event starts it again.
  if (!FUpdateOrderStatus && !FUpdateOrderTrade && !FUpdateOrderAll) FTimerUpdate.SetEnabled(false);
}

std::function<std::unique_ptr<IDEXClient>(TDEXClientAppReports)> DEXClientFactory(
    TDexClientSettings settings, TDEXClientReportsTarget reports) {
  // The lambda keeps its own settings and reports and hands each client copies, so it can be
  // called more than once. Only appReports, given anew with each call, is moved.
  return [settings = std::move(settings), reports = std::move(reports)](TDEXClientAppReports appReports) {
    return std::make_unique<TDEXClient>(std::move(appReports), reports, settings);
  };
}
