#include "Net.Core.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Lib.Random.h"
#include "Lib.Types.h"
#include "Net.Election.h"
#include "Net.Rating.h"

namespace {

constexpr uint32_t kReconnectMs = 1000;
constexpr uint32_t kAccumulateMs = 1000;
constexpr uint32_t kKeepAliveIdleMs = 2000;
// A configured server answers CHANGE_SERVER as it accepts; one silent this long
// is asking for the server itself. Generous: passing over a busy server that
// holds the role would let this node take it as well.
constexpr uint32_t kJoinAnswerMs = 3000;
// How long a node that sent SET_SERVER waits for ACCEPT_SERVER before it takes
// the role back.
constexpr uint32_t kHandOverTimeoutMs = 10000;
// An accepted connection that bound no account is dropped after this long.
constexpr int64_t kAccountlessLifetime = 600;
// Every this many batches the server hands its role on.
constexpr int64_t kBatchesPerElection = 10;
// Refused connections are told of in one line per this many seconds at most.
constexpr int64_t kRefusalLogSeconds = 60;
// How often accepted connections are looked at for the deadlines above.
constexpr uint32_t kStaleCheckMs = 1000;
// How long batches wait for a configured server that holds more to finish its
// catching up in parts and take the role.
constexpr int64_t kLongerWaitSeconds = 10;

std::string MessageOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown error";
  }
}

std::string Join(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : separator) + items[i];
  return text;
}

bool Listed(const std::string& address, const std::vector<std::string>& hosts) {
  return std::find(hosts.begin(), hosts.end(), address) != hosts.end();
}

// The address a listener was given, as the log shows it (empty: every address).
std::string ShownListenAddress(const std::string& address) { return address.empty() ? "0.0.0.0" : address; }

// The last IPv4 address the system resolver gives for the name; "0.0.0.0" when none.
std::string ResolveHost(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* list = nullptr;
  std::string address = "0.0.0.0";
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return address;
  char text[INET_ADDRSTRLEN];
  for (addrinfo* a = list; a != nullptr; a = a->ai_next)
    if (::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text))
      address = text;
  ::freeaddrinfo(list);
  return address;
}

// A value of the configuration that is not of the type its key takes, told
// with the key.
[[noreturn]] void RaiseWrongType(const nlohmann::json& value, const char* type, const std::string& key) {
  throw EConvertError("Conversion from " + std::string(value.type_name()) + " to " + type + " at \"" + key +
                      "\" is not supported");
}

std::vector<std::string> ConfigTexts(const nlohmann::json& value, const std::string& key) {
  if (!value.is_array()) RaiseWrongType(value, "a list of texts", key);
  std::vector<std::string> texts;
  for (const nlohmann::json& text : value) {
    if (!text.is_string()) RaiseWrongType(text, "string", key);
    texts.push_back(text.get<std::string>());
  }
  return texts;
}

// The count under `key` of the `net` settings, `fallback` when it is absent or null.
size_t ConfigCount(const nlohmann::json::object_t& net, const std::string& key, size_t fallback) {
  const auto it = net.find(key);
  if (it == net.end() || it->second.is_null()) return fallback;
  // A fraction or a count below one would refuse every peer, or wrap round to no cap at all.
  if (!it->second.is_number_integer() || it->second.get<int64_t>() < 1)
    throw EConvertError("invalid value \"net." + key + "\"");
  return size_t(it->second.get<int64_t>());
}

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What a request takes of the queue's message.
size_t QueuedSize(const TBytes& request) { return request.size() + size_t(TNetStream::kPackageHeaderSize); }

// The echo a node sends behind requests: this text and the count of requests
// sent so far.
const std::string kSentEcho = "sent ";
// What a server answers an echo with when it did not take the requests before
// it: this text and why.
const std::string kRefusedEcho = "refused ";

// One package of `code` per item, and an ECHO of `echo` behind them when given.
std::unique_ptr<TNetStream> RequestsBody(int32_t code, const TData& items, const std::string& echo = {}) {
  auto body = std::make_unique<TNetStream>();
  body->WriteHeader(int32_t(items.size() + (echo.empty() ? 0 : 1)));
  for (const TBytes& item : items) body->WritePackage(int32_t(item.size()), code, item.data());
  if (!echo.empty()) body->WritePackage(int32_t(echo.size()), ECHO, echo.data());
  return body;
}

}  // namespace

TNetCore::TNetCore(TNetRating* netRating) : Now(UnixNow), NetRating(netRating) {
  FClient.OS = kClientPlatform;
  FClient.OnLog = [this](const std::string& text) { Log(text); };
  FClient.OnConnect = [this](TTCPSocket&) { ClientOpened(); };
  FClient.OnReceived = [this](TTCPSocket&) {
    Log("Client OnRead (" + std::to_string(FClient.DataStream->Size()) + " bytes)");
    std::vector<TPackage> packages;
    FClient.DataStream->ReadPackages(packages);
    HandleServerPackages(packages);
  };
  FClient.OnClose = [this](TTCPSocket&) { ClientClosed(); };
  FClient.OnExcept = [this](TTCPSocket& socket) {
    Log("Client Exception: " + MessageOf(socket.E()));
    ClientFailed();
  };
  FServer.OnLog = FClient.OnLog;
  FServer.OnAccept = [this](TTCPSocket&) { AcceptClient(); };
  // Raised out of Start, where the network switch turns it into its panic.
  FServer.OnExcept = [](TTCPSocket& socket) { throw Exception(MessageOf(socket.E())); };
  FStaleTimer.SetInterval(kStaleCheckMs);
  FStaleTimer.OnTimer = [this] {
    RemoveStaleClients(Now());
    if (FClients.empty()) FStaleTimer.SetEnabled(false);
  };
  for (TTimer* timer : {&ConnectionTimer, &AccumulatedTimer, &JoinTimer, &HandOverTimer, &HandOverAskTimer}) {
    timer->SetOneShot(true);
    timer->SetEnabled(false);
  }
  ConnectionTimer.SetInterval(kReconnectMs);
  ConnectionTimer.OnTimer = [this] { ConnectClient(ServerAddress, true, false); };
  AccumulatedTimer.SetInterval(kAccumulateMs);
  AccumulatedTimer.OnTimer = [this] { ExecuteAccumulated(); };
  JoinTimer.SetInterval(kJoinAnswerMs);
  JoinTimer.OnTimer = [this] {
    Log("No answer from " + ServerAddress);
    JoinFailed();
  };
  HandOverTimer.SetInterval(kHandOverTimeoutMs);
  HandOverTimer.OnTimer = [this] { HandOverTimedOut(); };
  HandOverAskTimer.SetInterval(kJoinAnswerMs);
  HandOverAskTimer.OnTimer = [this] { ElectedAnswered({}); };
  FAsk.OnLog = FClient.OnLog;
  FAsk.OnReceived = [this](TTCPSocket&) {
    std::vector<TPackage> packages;
    FAsk.DataStream->ReadPackages(packages);
    for (const TPackage& package : packages) {
      if (package.typ != CHANGE_SERVER) continue;
      const std::vector<std::string> parts = SplitAtSpaces(PayloadText(package.obj));
      return ElectedAnswered(parts.size() >= 2 ? parts[1] : parts[0]);
    }
  };
  FAsk.OnClose = [this](TTCPSocket&) { ElectedAnswered({}); };
  FAsk.OnExcept = [this](TTCPSocket&) { ElectedAnswered({}); };
}

TNetCore::~TNetCore() {
  FAliveToken.reset();
  if (FProbe.joinable()) FProbe.join();
  FAsk.Terminate();
  FClient.OnReceived = nullptr;
  FClient.OnClose = nullptr;
  FClient.OnExcept = nullptr;
  FClient.Terminate();
  FServer.Terminate();
  FClients.clear();
}

void TNetCore::Log(const std::string& text) const {
  if (OnLog)
    OnLog(text);
  else
    NetLog(text);
}

namespace {

// What a network's configuration sets of the node's networking; an absent or
// null value sets nothing.
struct TNetConfig {
  std::vector<std::string> Servers, Services;
  std::optional<std::string> HostAddress;
  std::optional<bool> ServerEnabled;
  size_t MaxClients = kDefaultMaxClients;
  size_t MaxClientsPerAddress = kDefaultMaxClientsPerAddress;
  size_t MaxHeldBytesPerAddress = kDefaultMaxHeldBytesPerAddress;
};

// Whether `servers` names no host but `host`.
bool OnlyServer(const std::vector<std::string>& servers, const std::string& host) {
  return std::all_of(servers.begin(), servers.end(),
                     [&host](const std::string& server) { return server == host; });
}

TNetConfig ReadNetConfig(const nlohmann::json& jsConfig) {
  TNetConfig config;
  if (!jsConfig.is_object()) return config;
  const auto member = [](const nlohmann::json& object, const char* key) -> const nlohmann::json* {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
  };
  if (const auto* servers = member(jsConfig, "servers")) config.Servers = ConfigTexts(*servers, "servers");
  if (const auto* services = member(jsConfig, "services"))
    config.Services = ConfigTexts(*services, "services");
  if (const auto* netValue = member(jsConfig, "net")) {
    if (!netValue->is_object()) RaiseWrongType(*netValue, "object", "net");
    const auto net = netValue->get<nlohmann::json::object_t>();
    const auto ip4 = net.find("ip4"), enabled = net.find("server-enabled");
    if (ip4 != net.end() && !ip4->second.is_null()) {
      if (!ip4->second.is_string()) RaiseWrongType(ip4->second, "string", "net.ip4");
      config.HostAddress = ip4->second.get<std::string>();
    }
    if (enabled != net.end() && !enabled->second.is_null()) {
      if (!enabled->second.is_boolean()) RaiseWrongType(enabled->second, "Boolean", "net.server-enabled");
      config.ServerEnabled = enabled->second.get<bool>();
    }
    config.MaxClients = ConfigCount(net, "max-clients", kDefaultMaxClients);
    config.MaxClientsPerAddress = ConfigCount(net, "max-clients-per-address", kDefaultMaxClientsPerAddress);
    config.MaxHeldBytesPerAddress =
        ConfigCount(net, "max-held-bytes-per-address", kDefaultMaxHeldBytesPerAddress);
  }
  return config;
}

}  // namespace

void TNetCore::CheckConfig(const nlohmann::json& jsConfig) { ReadNetConfig(jsConfig); }

bool TNetCore::IsOnlyServerOf(const nlohmann::json& jsConfig) {
  const TNetConfig config = ReadNetConfig(jsConfig);
  // With none configured the node lists itself alone.
  if (config.Servers.empty()) return true;
  std::string host;
  if (config.HostAddress) {
    host = *config.HostAddress;
  } else if (config.ServerEnabled.value_or(true)) {
    host = ResolveHost(TTCPSocket::LocalHost());
  }
  return OnlyServer(config.Servers, host);
}

void TNetCore::DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) {
  // Read first: a value that is refused changes nothing.
  const TNetConfig config = ReadNetConfig(jsConfig);
  UseService = false;
  SetConnected(false);
  DropConnections();
  Network = networkName;
  ServerHosts.clear();
  ServiceHosts.clear();
  ServerEnabled = true;
  HostAddress.clear();
  FNotifyOnConnectException = false;
  NET_VERSION = kNetVersion;
  FElectedName.clear();
  FElectedAddress.clear();
  FLongerName.clear();
  HandOverTimer.SetEnabled(false);
  HandOverAskTimer.SetEnabled(false);
  FAsking = false;
  FAsk.Disconnect();
  // No seed list is built in: the configured servers stand in for the seed nodes.
  ServerHosts = config.Servers;
  ServiceHosts = config.Services;
  if (config.HostAddress) HostAddress = *config.HostAddress;
  if (config.ServerEnabled) ServerEnabled = *config.ServerEnabled;
  FMaxClients = config.MaxClients;
  FMaxClientsPerAddress = config.MaxClientsPerAddress;
  FMaxHeldBytesPerAddress = config.MaxHeldBytesPerAddress;
  // A node whose own address is a loopback one listens there alone, so that a
  // network on one machine stays out of reach of other machines.
  const std::string listenAddress =
      ListenAddress.empty() && IsLoopbackAddress(HostAddress) ? HostAddress : ListenAddress;
  FClient.SourceAddress = listenAddress;
  FAsk.SourceAddress = listenAddress;
  if (ServerEnabled) {
    StartServer(listenAddress);
    if (HostAddress.empty()) HostAddress = ResolveHost(TTCPSocket::LocalHost());
    Log("Server started on " + HostAddress);
  } else {
    FServer.Disconnect();
    Log("Server disabled");
  }
  if (ServerHosts.empty()) ServerHosts = {HostAddress};
  ServiceAddress.clear();
  Log("ServerHosts: [" + Join(ServerHosts, ",") + "]");
  Log("ServiceHosts: [" + Join(ServiceHosts, ",") + "]");
  StartJoining();
  if (OnConnected) OnConnected(false, ServerAddress);
  ConnectionTimer.SetEnabled(true);
  if (NetRating) NetRating->GetNetRatings();
}

void TNetCore::StartServer(const std::string& address) {
  // A listener already running where it must stays, and keeps its port; one
  // bound elsewhere would leave the new network's peers knocking at an address
  // nobody listens on.
  if (FServer.Connected() && address == FServerAddress && Port == FServerPort) return;
  if (FServer.Connected()) {
    FServer.Disconnect();
    Log("Server stopped on " + ShownListenAddress(FServerAddress));
  }
  try {
    RunGuarded([&] { FServer.Start(Port, address); }, kPanicServerStart);
  } catch (const EPanicException& e) {
    Log("Server not started on " + ShownListenAddress(address) + ": " + e.Message());
    // The user is told which address and port could not be taken.
    throw EPanicException(ShownListenAddress(address) + ":" + std::to_string(Port) + ": " + e.Message(),
                          e.Code());
  }
  FServerAddress = address;
  FServerPort = Port;
}

// Outgoing connection

bool TNetCore::ClientGoesTo(const std::string& address) const {
  return FClient.Connected() && FClient.RemoteAddress() == address;
}

void TNetCore::ConnectClient(const std::string& address, bool toServer, bool notify) {
  FNotifyOnConnectException = notify;
  if (ClientGoesTo(address)) {
    // The connection stays as it is; a server asked again still owes its answer.
    if (FJoining) {
      JoinTargetReached(address);
      JoinTimer.SetEnabled(true);
    }
    return;
  }
  FClientAlive = false;
  FClient.BindAddress.clear();
  ++FClientAttempt;
  if (toServer) Log("Client Connecting to Server: " + address);
  FClient.Connect(address, Port);
}

void TNetCore::SetConnected(bool active) {
  if (active == FClient.Connected()) return;
  if (active) return ConnectClient(ServerAddress, true, true);
  FClientAlive = false;
  FClient.Disconnect();
  Log("Client Closed");
  if (OnConnected) OnConnected(false, FClient.RemoteAddress());
}

bool TNetCore::ConnectToService() {
  UseService = true;
  if (ClientGoesTo(ServiceAddress)) return true;
  Log("Client Connecting to Service: " + ServiceAddress);
  ConnectClient(ServiceAddress, false, false);
  return false;
}

void TNetCore::ConnectToServer() {
  UseService = false;
  // The server was the service as well: the connection is confirmed for the
  // server at once, so that what waits is sent and the blocks since are asked for.
  if (ClientGoesTo(ServerAddress)) {
    FClientAlive = false;
    return ConfirmConnection(true);
  }
  ConnectClient(ServerAddress, true, false);
}

void TNetCore::ClientOpened() {
  const std::string address = FClient.RemoteAddress();
  Log("Client Connected to " + address);
  if (FJoining) {
    JoinTargetReached(address);
    // Asked first, so that its answer is the first part-block answer on this connection.
    if (MasterCount) {
      FCountAsked = FClientAttempt;
      SendRequests(REQUEST_PARTBLOCKS, {MasterIndexPayload(kCountQuestionIndex)});
    }
    JoinTimer.SetEnabled(true);
  }
  if (OnConnected) OnConnected(true, address);
  Log(std::string("Client SetKeepAlive: ") + (FClient.SetKeepAlive(kKeepAliveIdleMs) ? "True" : "False"));
}

void TNetCore::ClientClosed() {
  Log("Client Closed");
  FClientAlive = false;
  if (OnConnected) OnConnected(false, FClient.RemoteAddress());
  ServiceAddress.clear();
  if (!FirstLossOfAttempt()) return;
  // The server went away: the configured servers are asked who holds the role now.
  if (FJoining)
    NextJoinTarget();
  else
    StartJoining();
  ConnectionTimer.SetEnabled(true);
}

void TNetCore::ClientFailed() {
  if (!FClient.Connected() && FNotifyOnConnectException && OnConnected)
    OnConnected(false, FClient.RemoteAddress());
  if (FClient.Connected()) return ConnectionTimer.SetEnabled(true);
  if (!FirstLossOfAttempt()) return;
  // A server that cannot be reached is passed over at once, within a round.
  if (FJoining) return JoinFailed();
  StartJoining();
  ConnectionTimer.SetEnabled(true);
}

bool TNetCore::FirstLossOfAttempt() {
  if (FLostAttempt == FClientAttempt) return false;
  FLostAttempt = FClientAttempt;
  return true;
}

// Joining

void TNetCore::StartJoining() {
  FJoining = true;
  FJoinNext = 0;
  FJoinEarlierReached.clear();
  FJoinCounts.clear();
  NextJoinTarget();
}

bool TNetCore::NextJoinTarget() {
  JoinTimer.SetEnabled(false);
  for (int round = 0; round < 2; ++round) {
    while (FJoinNext < ServerHosts.size() && ServerHosts[FJoinNext] == HostAddress) ++FJoinNext;
    if (FJoinNext < ServerHosts.size()) {
      ServerAddress = ServerHosts[FJoinNext++];
      Log("Ask " + ServerAddress + " for the server");
      return round == 0;
    }
    FJoinNext = 0;
    if (round == 0 && ServerEnabled && Listed(HostAddress, ServerHosts) && MayTakeRole()) {
      TakeServerRole();
      return false;
    }
    FJoinEarlierReached.clear();
  }
  // No other server is configured: this node is its own.
  FJoining = false;
  ServerAddress = ServerHosts.empty() ? std::string() : ServerHosts.front();
  return false;
}

void TNetCore::JoinTargetReached(const std::string& address) {
  const auto asked = std::find(ServerHosts.begin(), ServerHosts.end(), address);
  if (asked < std::find(ServerHosts.begin(), ServerHosts.end(), HostAddress))
    FJoinEarlierReached.push_back(address);
}

bool TNetCore::MayTakeRole() const {
  const int64_t own = MasterCount ? MasterCount() : -1;
  if (own >= 0)
    for (const auto& [address, count] : FJoinCounts)
      // A node never produces blocks on a chain shorter than one a configured
      // server reported: it waits for that one (or a longer one) to serve.
      if (count > own) return false;
  // One listed before this node and reached in this round decides first,
  // unless its chain is known to be shorter.
  for (const std::string& address : FJoinEarlierReached) {
    const auto reported = FJoinCounts.find(address);
    if (own < 0 || reported == FJoinCounts.end() || reported->second >= own) return false;
  }
  return true;
}

void TNetCore::JoinFailed() {
  if (NextJoinTarget())
    ConnectClient(ServerAddress, true, false);
  else
    ConnectionTimer.SetEnabled(true);
}

void TNetCore::TakeServerRole() {
  FJoining = false;
  JoinTimer.SetEnabled(false);
  ServerAddress = HostAddress;
  Log("Take the server role: no configured server names one");
  AnnounceServer();
}

void TNetCore::AnnounceServer() {
  for (const auto& c : FClients)
    if (c->Connected()) SendChangeServer(*c);
}

void TNetCore::ConfirmConnection(bool server) {
  if (FClientAlive) return;
  FClientAlive = true;
  Log("Send CLIENT_INFO (" + std::to_string(FClient.OS) + ") to " + FClient.RemoteAddress());
  FClient.SendPackage(std::to_string(FClient.OS), CLIENT_INFO);
  if (server) {
    ResendOrReportSent();
    SendUnconfirmedTransactions();
  }
  SetAccount(FClient.AccountID);
  if (OnAlive) OnAlive();
}

void TNetCore::SetAccount(int64_t accountID) {
  FClient.AccountID = accountID;
  if (!FClient.Connected()) return;
  const std::string text = std::to_string(accountID) + " " + HostAddress;
  Log("Send BIND_ACCOUNT (" + text + ") to " + FClient.RemoteAddress());
  FClient.SendPackage(text, BIND_ACCOUNT);
}

void TNetCore::SendUnconfirmedTransactions(const TData& transactions) {
  size_t bytes = 0;
  for (const TBytes& request : transactions) bytes += QueuedSize(request);
  if (FQueuedRequestBytes + bytes > kMaxQueuedRequestBytes)
    throw ERequestQueueFull("The request queue is full: it waits for the server");
  // This node's own batch takes them: told now rather than never.
  if (IsServer() && !AccumulationHasRoom(bytes)) throw ERequireException(AccumulationRefusal(), 0);
  for (const TBytes& request : transactions) Enqueue(request, false);
  SendUnconfirmedTransactions();
}

void TNetCore::ForwardRequests(TData requests) {
  for (TBytes& request : requests) {
    // A sender's repeat, after a lost connection, of a request run here.
    if (ProcessedHere && ProcessedHere(request)) {
      Log("Drop received UNCONFIRMED_TRANSACTIONS: processed here before");
      continue;
    }
    const size_t bytes = QueuedSize(request);
    if (FForwardedRequestBytes + bytes > kMaxForwardedRequestBytes ||
        FQueuedRequestBytes + bytes > kMaxQueuedRequestBytes) {
      Log("Drop received UNCONFIRMED_TRANSACTIONS: the request queue is full");
      continue;
    }
    Log("Redirect received UNCONFIRMED_TRANSACTIONS to " + ServerAddress);
    Enqueue(std::move(request), true);
  }
  SendUnconfirmedTransactions();
}

void TNetCore::Enqueue(TBytes request, bool forwarded) {
  const size_t bytes = QueuedSize(request);
  FQueuedRequestBytes += bytes;
  if (forwarded) FForwardedRequestBytes += bytes;
  FQueued.push_back({bytes, forwarded});
  UnconfirmedTransactions.push_back(std::move(request));
}

void TNetCore::Dequeue(size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const TQueuedRequest queued = FQueued.front();
    FQueued.pop_front();
    FQueuedRequestBytes -= queued.Bytes;
    if (queued.Forwarded) FForwardedRequestBytes -= queued.Bytes;
  }
}

void TNetCore::SendUnconfirmedTransactions() {
  if (UnconfirmedTransactions.empty() || !FClientAlive || !ClientGoesTo(ServerAddress)) return;
  Log("Send Unconfirmed Transactions to " + ServerAddress);
  // The echo comes back in the same turn of the server as the requests are
  // taken, so a block batch after it was produced after them.
  const auto body = RequestsBody(UNCONFIRMED_TRANSACTIONS, UnconfirmedTransactions,
                                 kSentEcho + std::to_string(FSentCount + UnconfirmedTransactions.size()));
  // Kept until the connection took them: a failed send must not lose a user's request.
  if (!FClient.SendStream(*body)) return;
  FSentTo = ServerAddress;
  FSentCount += UnconfirmedTransactions.size();
  for (TBytes& request : UnconfirmedTransactions) SentTransactions.push_back(std::move(request));
  UnconfirmedTransactions.clear();
}

void TNetCore::ResendOrReportSent() {
  if (SentTransactions.empty()) return;
  TData sent = std::move(SentTransactions);
  SentTransactions.clear();
  FSentTaken = FSentCount;
  if (FSentTo == ServerAddress) {
    // The server may have executed them: it refuses a repeat. The queue keeps
    // its order, so their sizes stay where they are.
    Log("Send again " + std::to_string(sent.size()) + " transactions to " + ServerAddress);
    UnconfirmedTransactions.insert(UnconfirmedTransactions.begin(), std::make_move_iterator(sent.begin()),
                                   std::make_move_iterator(sent.end()));
    return;
  }
  Log("Unconfirmed transactions: " + std::to_string(sent.size()) + " sent to " + FSentTo +
      ", the server is now " + ServerAddress);
  Dequeue(sent.size());
  if (OnTransactionsUnconfirmed) OnTransactionsUnconfirmed(sent);
}

TData TNetCore::ReleaseSent() {
  const uint64_t first = FSentCount - SentTransactions.size();
  if (FSentTaken <= first || FClient.RemoteAddress() != FSentTo) return {};
  const uint64_t seen = std::min<uint64_t>(FSentTaken - first, SentTransactions.size());
  const auto end = SentTransactions.begin() + std::ptrdiff_t(seen);
  TData released(std::make_move_iterator(SentTransactions.begin()), std::make_move_iterator(end));
  SentTransactions.erase(SentTransactions.begin(), end);
  Dequeue(size_t(seen));
  return released;
}

void TNetCore::SendRequests(int32_t code, const TData& items) {
  FClient.SendStream(*RequestsBody(code, items));
}

void TNetCore::RequestBlocks(int64_t masterIndex) {
  Log("Request Blocks (" + std::to_string(masterIndex) + ")");
  SendRequests(REQUEST_BLOCKS, {MasterIndexPayload(masterIndex)});
}

void TNetCore::RequestPartBlocks(int64_t masterIndex) {
  Log("Request Partial Blocks (" + std::to_string(masterIndex) + ")");
  SendRequests(REQUEST_PARTBLOCKS, {MasterIndexPayload(masterIndex)});
}

// Accepted connections

void TNetCore::AcceptClient() {
  const int64_t now = Now();
  // Not reading yet: a connection refused is closed as it goes.
  auto client = std::make_unique<TNodeSocket>(FServer.Accept());
  if (!MakeRoomFor(client->RemoteAddress(), now)) return RefuseClient(now);
  TNodeSocket* socket = client.get();
  socket->AcceptTime = now;
  socket->MaxHeldBytesPerAddress = FMaxHeldBytesPerAddress;
  socket->Compromised = false;
  socket->OnLog = FClient.OnLog;
  socket->OnReceived = [this, socket](TTCPSocket&) {
    std::vector<TPackage> packages;
    socket->DataStream->ReadPackages(packages);
    HandleClientPackages(socket, packages);
  };
  socket->OnClose = [this, socket](TTCPSocket&) {
    Log("Close ServerClient(" + socket->Name() + ") " + socket->RemoteAddress());
    RemoveClient(socket);
  };
  socket->OnExcept = [this, socket](TTCPSocket&) {
    Log("ServerClient(" + socket->Name() + ") Exception: " + MessageOf(socket->E()));
    // A failed send closes the connection without OnClose. The sender may be
    // going through the list, so the connection leaves it right after.
    if (socket->Connected()) return;
    ForceQueue([this, alive = std::weak_ptr<int>(FAliveToken), name = socket->Name()] {
      if (alive.expired()) return;
      const auto it =
          std::find_if(FClients.begin(), FClients.end(), [&](const auto& c) { return c->Name() == name; });
      if (it != FClients.end()) RemoveClient(it->get());
    });
  };
  socket->Connect();
  AddClient(std::move(client));
  // A node still asking for the server names none: it answers once it knows.
  if (!FJoining) SendChangeServer(*socket);
  RemoveStaleClients(now);
}

bool TNetCore::MakeRoomFor(const std::string& address, int64_t now) {
  if (FClients.size() >= FMaxClients) RemoveStaleClients(now);
  size_t fromAddress = 0;
  TNodeSocket* oldestUnbound = nullptr;
  for (const auto& c : FClients) {
    if (c->RemoteAddress() != address) continue;
    ++fromAddress;
    if (c->BindAddress.empty() && (!oldestUnbound || c->AcceptTime < oldestUnbound->AcceptTime))
      oldestUnbound = c.get();
  }
  if (fromAddress >= FMaxClientsPerAddress) {
    // So one host cannot keep others out by opening connections: it loses its own.
    if (!oldestUnbound) return false;
    Log("ServerClient(" + oldestUnbound->Name() + ") " + address + " gives way to a newer connection");
    RemoveClient(oldestUnbound);
  }
  return FClients.size() < FMaxClients;
}

void TNetCore::RefuseClient(int64_t now) {
  ++FRefusedClients;
  if (FRefusalLoggedAt > now - kRefusalLogSeconds) return;
  Log("Refused " + std::to_string(FRefusedClients) + " connections: " + std::to_string(FClients.size()) +
      " clients are connected");
  FRefusedClients = 0;
  FRefusalLoggedAt = now;
}

void TNetCore::RemoveStaleClients(int64_t now) {
  std::vector<TNodeSocket*> stale;
  for (const auto& c : FClients)
    if ((c->AcceptTime < now - kAccountlessLifetime && (c->AccountID == 0 || !c->Connected())) ||
        (c->AcceptTime <= now - kFirstMessageDeadline && !c->Validated))
      stale.push_back(c.get());
  for (TNodeSocket* c : stale) RemoveClient(c);
}

void TNetCore::AddClient(std::unique_ptr<TNodeSocket> client) {
  Log("Add ServerClient " + client->RemoteAddress());
  FClients.push_back(std::move(client));
  Log("Server Clients Count: " + std::to_string(FClients.size()));
  FStaleTimer.SetEnabled(true);
}

void TNetCore::RemoveClient(TNodeSocket* client) {
  const auto it =
      std::find_if(FClients.begin(), FClients.end(), [&](const auto& c) { return c.get() == client; });
  if (it == FClients.end()) return;
  Log("Remove ServerClient " + client->RemoteAddress());
  if (client->Name() == FElectedName) FElectedName.clear();
  // Out of the list first: its destruction may not find itself listed.
  std::unique_ptr<TNodeSocket> removed = std::move(*it);
  FClients.erase(it);
  removed.reset();
  Log("Server Clients Count: " + std::to_string(FClients.size()));
}

void TNetCore::DropConnections() {
  FOwnBroadcast.reset();
  while (!FClients.empty()) RemoveClient(FClients.back().get());
}

std::string TNetCore::GetNetServers() const { return Join(ServerHosts, " "); }

bool TNetCore::IsOnlyServer() const { return OnlyServer(ServerHosts, HostAddress); }

std::string TNetCore::GetNetServices() const { return Join(ServiceHosts, " "); }

std::string TNetCore::GetNetClients() const {
  std::vector<std::string> descriptions;
  for (const auto& c : FClients)
    if (c->Connected()) descriptions.push_back(c->GetNetInfo());
  return Join(descriptions, " ");
}

// Batches

void TNetCore::ExecuteAccumulated() {
  AccumulatedTimer.SetEnabled(false);
  // Only the holder of the role executes: a batch left from before a hand-over
  // goes on to the new server.
  if (!IsServer()) return ForwardAccumulated();
  if (WaitsForLonger()) {
    Log("Hold the batch: a configured server that holds more is catching up");
    return AccumulatedTimer.SetEnabled(true);
  }
  if (!RunBatch()) return AccumulatedTimer.SetEnabled(true);
  if (++AccumulatedCount % kBatchesPerElection == 0) ElectServer();
}

bool TNetCore::RunBatch() {
  std::vector<TPackage> batch = std::move(AccumulatedPackages);
  std::set<std::string> senders = std::move(AccumulatedSenders);
  const size_t bytes = AccumulatedBytes;
  AccumulatedPackages.clear();
  AccumulatedSenders.clear();
  AccumulatedBytes = 0;
  const auto hold = [&] {
    batch.insert(batch.end(), std::make_move_iterator(AccumulatedPackages.begin()),
                 std::make_move_iterator(AccumulatedPackages.end()));
    AccumulatedPackages = std::move(batch);
    AccumulatedSenders.merge(senders);
    AccumulatedBytes += bytes;
  };
  try {
    HandleClientPackages(nullptr, batch);
  } catch (const EPanicException&) {
    // A damaged chain is the application's to deal with; the requests wait.
    hold();
    throw;
  } catch (const std::exception& e) {
    // Not committed (a full disk): the requests were taken and stay held, in
    // their order, until a batch of them can be committed.
    FBatchFailure = e.what();
    Log("Batch not committed, its " + std::to_string(batch.size()) + " requests held: " + FBatchFailure);
    hold();
    return false;
  }
  FBatchFailure.clear();
  return true;
}

TRefusedRequests TNetCore::ExecuteHeldBatch() {
  if (AccumulatedPackages.empty()) return {};
  AccumulatedTimer.SetEnabled(false);
  if (!IsServer()) {
    ForwardAccumulated();
    return {};
  }
  if (WaitsForLonger()) {
    Log("Close with " + std::to_string(AccumulatedPackages.size()) +
        " requests held: a configured server that holds more is catching up");
    return {};
  }
  Log("Execute the held batch before closing");
  try {
    if (RunBatch()) return {};
  } catch (const std::exception& e) {
    FBatchFailure = e.what();
    Log(std::string("Held batch not executed: ") + e.what());
  }
  return RefuseHeld(kCannotWriteChain + FBatchFailure);
}

TRefusedRequests TNetCore::RefuseHeld(const std::string& refusal) {
  TData requests;
  for (TPackage& package : AccumulatedPackages) requests.push_back(std::move(package.obj));
  Log("Refuse the " + std::to_string(requests.size()) + " held requests: " + refusal);
  // Told as a message past the bound is: the sender keeps its requests, sends
  // them again to the next server it is confirmed by, and tells its user.
  std::vector<TNodeSocket*> told;
  for (const auto& c : FClients) {
    if (!c->Connected() || !AccumulatedSenders.contains(c->Name())) continue;
    c->SendPackage(kRefusedEcho + refusal, ECHO);
    told.push_back(c.get());
  }
  AccumulatedPackages.clear();
  AccumulatedSenders.clear();
  AccumulatedBytes = 0;
  // The connections close with the node, dropping what they have not written.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendTimeoutMs);
  while (std::any_of(told.begin(), told.end(),
                     [](TNodeSocket* c) { return c->Connected() && c->PendingOutput() > 0; }) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return {std::move(requests), refusal};
}

bool TNetCore::AccumulationHasRoom(size_t bytes) const {
  return AccumulatedPackages.size() < kMaxAccumulatedRequests &&
         AccumulatedBytes + bytes <= kMaxAccumulatedBytes;
}

std::string TNetCore::AccumulationRefusal() const {
  return FBatchFailure.empty() ? std::string("the node's next batch is full")
                               : kCannotWriteChain + FBatchFailure;
}

bool TNetCore::WaitsForLonger() {
  if (FLongerName.empty()) return false;
  const bool there = std::any_of(FClients.begin(), FClients.end(),
                                 [&](const auto& c) { return c->Name() == FLongerName && c->Connected(); });
  if (there && Now() < FLongerUntil) return true;
  FLongerName.clear();
  return false;
}

void TNetCore::ForwardAccumulated() {
  AccumulatedTimer.SetEnabled(false);
  if (AccumulatedPackages.empty()) return;
  TData requests;
  for (TPackage& package : AccumulatedPackages) requests.push_back(std::move(package.obj));
  AccumulatedPackages.clear();
  AccumulatedSenders.clear();
  AccumulatedBytes = 0;
  Log("Forward " + std::to_string(requests.size()) + " accumulated transactions to " + ServerAddress);
  ForwardRequests(std::move(requests));
}

// Blocks

void TNetCore::SendBlocks(const TMemoryStream& blocksStream) { SendBlocksData(blocksStream, nullptr); }

void TNetCore::SendBlocksData(const TMemoryStream& stream, TNodeSocket* client) {
  SendPacked(stream, client, BLOCKS_DATA, BLOCKS_ZIPDATA);
}

void TNetCore::SendPartBlocksData(const TMemoryStream& stream, TNodeSocket* client) {
  SendPacked(stream, client, BLOCKS_PARTDATA, BLOCKS_ZIPPARTDATA);
}

void TNetCore::SendPacked(const TMemoryStream& stream, TNodeSocket* client, int32_t plainCode,
                          int32_t zipCode) {
  const TBytes& bytes = stream.Bytes();
  if (int64_t(bytes.size()) < kZipThreshold)
    return SendBlocksTo(*CreatePackageStream(bytes, plainCode), client);
  TBytes zipped = Deflate(bytes.data(), bytes.size());
  Log("Data zipped");
  SendBlocksTo(*CreatePackageStream(zipped, zipCode), client);
  if (client || !ClientGoesTo(HostAddress)) return;
  FOwnBroadcast = TOwnBroadcast{std::move(zipped), bytes};
}

TBytes TNetCore::InflateReceived(const TBytes& payload, uint64_t limit) {
  // The same compressed bytes inflate to the same bytes, whoever sent them.
  if (!FOwnBroadcast || FOwnBroadcast->Plain.size() > limit || FOwnBroadcast->Zipped != payload)
    return Inflate(payload, limit);
  TBytes plain = std::move(FOwnBroadcast->Plain);
  FOwnBroadcast.reset();
  return plain;
}

void TNetCore::SendBlocksTo(const TMemoryStream& body, TNodeSocket* client) {
  if (client) {
    Log("Send Blocks to Client=" + client->RemoteAddress());
    client->SendStream(body);
    return;
  }
  Log("Send Blocks Broadcast: Clients=" + std::to_string(FClients.size()));
  for (const auto& c : FClients)
    if (c->Connected() && c->Validated) c->SendStream(body);
}

// The server side

void TNetCore::HandleClientPackages(TNodeSocket* client, const std::vector<TPackage>& packages) {
  const std::string from = client ? client->RemoteAddress() : std::string();
  // The administration and monitoring programs these serve run beside the node.
  const bool local = client && IsLoopbackAddress(from);
  int64_t unconfirmed = 0;
  // Once one request of the message is not taken, none after it is, and its
  // echo is answered with the reason instead: the sender keeps them all and
  // sends them again.
  bool refusing = false;
  std::string refusal;
  TData accumulated, redirected;
  for (const TPackage& package : packages) {
    // A package that fails is reported; the rest of the message is still handled.
    try {
      const std::string text = package.typ >= ACCEPT_SERVER ? PayloadText(package.obj) : std::string();
      switch (package.typ) {
        case UNCONFIRMED_TRANSACTIONS:
          if (IsServer()) {
            const size_t bytes = QueuedSize(package.obj);
            if (refusing || !AccumulationHasRoom(bytes)) {
              if (!refusing) {
                refusal = AccumulationRefusal();
                Log("Refuse UNCONFIRMED_TRANSACTIONS from " + from + ": " + refusal);
              }
              refusing = true;
              break;
            }
            ++unconfirmed;
            AccumulatedBytes += bytes;
            AccumulatedPackages.push_back({ACCUMULATED_TRANSACTIONS, package.obj});
            if (client) AccumulatedSenders.insert(client->Name());
            AccumulatedTimer.SetEnabled(true);
          } else {
            redirected.push_back(package.obj);
          }
          break;
        case ACCUMULATED_TRANSACTIONS:
          // Only the node's own batch is executed: a peer cannot make it run requests.
          if (client)
            Log("Ignore ACCUMULATED_TRANSACTIONS from " + from);
          else
            accumulated.push_back(package.obj);
          break;
        case REQUEST_BLOCKS:
        case REQUEST_PARTBLOCKS:
          if (client) SendRequestedBlocks(*client, package);
          break;
        case ACCEPT_SERVER:
          if (client) AcceptServer(*client, text);
          break;
        case BIND_ACCOUNT:
          if (client) Bind(*client, text);
          break;
        case RESPONSE_ROLL:
          if (!client) break;
          Log("RESPONSE_ROLL (" + LogExcerpt(text) + ") from " + from);
          client->Roll = uint32_t(Decimal32Or0(text));
          break;
        case ECHO:
          if (!client) break;
          if (refusing) {
            client->SendPackage(kRefusedEcho + refusal, ECHO);
            break;
          }
          Log("ECHO");
          client->SendPackage(package.obj, ECHO);
          break;
        case NET_CLIENTS:
          if (!client) break;
          if (local)
            SendNetClients(*client);
          else
            Log("Ignore NET_CLIENTS from " + from);
          break;
        case NET_SERVERS:
          if (!client) break;
          Log("Send NET_SERVERS " + GetNetServers());
          client->SendPackage(GetNetServers(), NET_SERVERS);
          break;
        case CLIENT_INFO:
          if (!client) break;
          Log("Receive CLIENT_INFO (" + LogExcerpt(text) + ") from " + from);
          client->OS = Decimal32Or0(text);
          break;
        case REMOTE_COMMAND:
          if (!client) break;
          Log("Receive remote command \"" + LogExcerpt(text) + "\" from " + from);
          if (local)
            HandleRemoteCommand(text);
          else
            Log("Ignore remote command from " + from);
          break;
        default: break;
      }
    } catch (const EPanicException&) {
      throw;
    } catch (const std::exception& e) {
      Log("Package " + std::to_string(package.typ) + " from " + from + " failed: " + e.what());
    }
  }
  if (unconfirmed > 0) Log("UNCONFIRMED_TRANSACTIONS: " + std::to_string(unconfirmed));
  // Passed on together, in one message to the server.
  if (!redirected.empty()) ForwardRequests(std::move(redirected));
  if (!accumulated.empty()) {
    Log("ACCUMULATED_TRANSACTIONS: " + std::to_string(accumulated.size()));
    if (OnAccumulatedTransactionsReceived) OnAccumulatedTransactionsReceived(accumulated);
  }
}

void TNetCore::SendRequestedBlocks(TNodeSocket& client, const TPackage& package) {
  const bool part = package.typ == REQUEST_PARTBLOCKS;
  const std::string name = part ? "REQUEST_PARTBLOCKS" : "REQUEST_BLOCKS";
  int64_t index = 0;
  if (!ReadMasterIndex(package.obj, index))
    return Log(name + " without index from " + client.RemoteAddress());
  Log(name + " (" + std::to_string(index) + ") from " + client.RemoteAddress());
  // A node asks for parts from its count on, for blocks from its last entry on:
  // a configured server that holds more than this node gets the role. While it
  // still catches up in parts it refuses the role, so batches wait for it (its
  // requests came just before); once it asks for blocks it gets the role, and
  // has nothing to learn here.
  const int64_t reported = part ? index : index + 1;
  if (IsServer() && MasterCount && index < kCountQuestionIndex && !client.BindAddress.empty() &&
      client.BindAddress != HostAddress && Listed(client.BindAddress, ServerHosts) &&
      reported > MasterCount()) {
    Log(client.BindAddress + " holds more than " + std::to_string(MasterCount()) + " master blocks");
    if (!part) return HandOver(client);
    FLongerName = client.Name();
    FLongerUntil = Now() + kLongerWaitSeconds;
  }
  TMemoryStream blocks;
  const auto& fill = part ? OnRequestPartBlocks : OnRequestBlocks;
  if (fill) fill(index, blocks);
  if (part)
    SendPartBlocksData(blocks, &client);
  else
    SendBlocksData(blocks, &client);
}

void TNetCore::SendNetClients(TNodeSocket& client) {
  std::vector<std::string> descriptions;
  for (const auto& c : FClients)
    if (c.get() != &client && c->Connected()) descriptions.push_back(c->GetNetInfo());
  std::string logged;
  for (const std::string& d : descriptions) logged += " " + d;
  Log("Send NET_CLIENTS" + logged);
  client.SendPackage(Join(descriptions, " "), NET_CLIENTS);
}

void TNetCore::Bind(TNodeSocket& client, const std::string& text) {
  Log("BIND_ACCOUNT " + LogExcerpt(text));
  const std::vector<std::string> parts = SplitAtSpaces(text);
  if (parts.size() == 2) {
    // A node behind address translation is not bound: others could not reach it
    // there. Nor does it get the account, which would exempt it from the
    // accountless lifetime.
    if (parts[1] != client.RemoteAddress()) {
      client.BindAddress.clear();
    } else {
      client.AccountID = DecimalOr0(parts[0]);
      client.BindAddress = parts[1];
      Log("Binded Account: " + std::to_string(client.AccountID) + " to " + client.BindAddress);
      SendChangeServer(client);
      if (client.AccountID != 0) {
        const std::string n = std::to_string(FClients.size());
        Log("Send REQUEST_ROLL (" + n + ") to " + client.BindAddress);
        client.SendPackage(n, REQUEST_ROLL);
      }
    }
  }
  Log("Send BIND_ADDRESS " + client.RemoteAddress() + " to client");
  client.SendPackage(client.RemoteAddress(), BIND_ADDRESS);
}

void TNetCore::SendChangeServer(TNodeSocket& client) {
  std::string second;
  if (IsServer()) {
    for (const auto* hosts : {&ServiceHosts, &ServerHosts}) {
      std::vector<const TNodeSocket*> choices;
      for (const auto& c : FClients)
        if (c->IsCandidate() && Listed(c->BindAddress, *hosts) && c->BindAddress != client.RemoteAddress() &&
            c->BindAddress != ServerAddress)
          choices.push_back(c.get());
      if (choices.empty()) continue;
      const size_t pick =
          std::min(choices.size() - 1, size_t(GeneralRandom().NextFraction() * double(choices.size())));
      second = choices[pick]->BindAddress;
      break;
    }
  }
  // The elected node holds the role only once it accepts: until then this node is named.
  const std::string server = HandOverPending() ? HostAddress : ServerAddress;
  Log("Send CHANGE_SERVER (" + server + "," + second + ") to " + client.RemoteAddress());
  client.SendPackage(ChangeServerText(VersionText(Network, NET_VERSION), server, second), CHANGE_SERVER);
}

void TNetCore::BroadcastChangeServer(const std::string& address) {
  Log("Send Broadcast CHANGE_SERVER (" + address + "): Clients=" + std::to_string(FClients.size()));
  const auto body =
      CreatePackageStream(ChangeServerText(VersionText(Network, NET_VERSION), address), CHANGE_SERVER);
  for (const auto& c : FClients)
    if (c->Connected() && !c->BindAddress.empty()) c->SendStream(*body);
}

void TNetCore::AcceptServer(TNodeSocket& client, const std::string& text) {
  Log("ACCEPT_SERVER " + LogExcerpt(text));
  // Only the node this server elected takes the role, and only for its own address.
  if (FElectedName.empty() || client.Name() != FElectedName || text != FElectedAddress) {
    Log("Ignore ACCEPT_SERVER from " + client.RemoteAddress() + ": not the elected node");
    // A node that accepted too late took the role on SET_SERVER: it is told who holds it.
    if (!client.BindAddress.empty() && text == client.BindAddress) SendChangeServer(client);
    return;
  }
  FElectedName.clear();
  FElectedAddress.clear();
  HandOverTimer.SetEnabled(false);
  ServerAddress = text;
  BroadcastChangeServer(ServerAddress);
}

void TNetCore::HandOverTimedOut() {
  // Also when the elected node's connection went away meanwhile: the node at
  // its address may have taken the role all the same, so it is asked first.
  if (!HandOverPending() || FAsking) return;
  Log("No ACCEPT_SERVER from " + FElectedAddress + ": ask it who holds the role");
  FAsking = true;
  HandOverAskTimer.SetEnabled(true);
  FAsk.Connect(FElectedAddress, Port);
}

void TNetCore::ElectedAnswered(const std::string& server) {
  if (!FAsking) return;
  FAsking = false;
  HandOverAskTimer.SetEnabled(false);
  FAsk.Disconnect();
  // ACCEPT_SERVER came meanwhile.
  if (!HandOverPending()) return;
  const std::string elected = FElectedAddress;
  FElectedName.clear();
  FElectedAddress.clear();
  if (server == elected) {
    Log(elected + " holds the server role: join it");
  } else {
    Log("No ACCEPT_SERVER from " + elected + ": take the server role back");
    ServerAddress = HostAddress;
  }
  BroadcastChangeServer(ServerAddress);
  // What was forwarded to the elected node comes back to be executed here.
  if (IsServer()) SendUnconfirmedTransactions();
}

void TNetCore::HandleRemoteCommand(const std::string& command) {
  const size_t space = command.find(' ');
  if (space != std::string::npos) {
    if (command.substr(0, space) == "-1" && OnCommand) OnCommand(command.substr(space + 1));
    return;
  }
  if (command != "change_server" || !IsServer()) return;
  ExecuteAccumulated();
  // A batch that was the tenth has elected already.
  if (AccumulatedCount % kBatchesPerElection != 0) ElectServer();
}

// The client side

void TNetCore::HandleServerPackages(const std::vector<TPackage>& packages) {
  const std::string server = FClient.RemoteAddress();
  TData blocks, partBlocks;
  // The cap holds for the whole message: its packages share it.
  uint64_t inflatable = kMaxInflatedSize;
  for (const TPackage& package : packages) {
    const std::string text = package.typ >= REQUEST_BLOCKS ? PayloadText(package.obj) : std::string();
    switch (package.typ) {
      case BLOCKS_DATA:
      case BLOCKS_ZIPDATA:
      case BLOCKS_PARTDATA:
      case BLOCKS_ZIPPARTDATA: {
        static const char* const kNames[] = {"BLOCKS_DATA", "BLOCKS_ZIPDATA", "", "BLOCKS_PARTDATA",
                                             "BLOCKS_ZIPPARTDATA"};
        Log(kNames[package.typ - BLOCKS_DATA]);
        const bool zipped = package.typ == BLOCKS_ZIPDATA || package.typ == BLOCKS_ZIPPARTDATA;
        TBytes data;
        if (zipped) {
          try {
            data = InflateReceived(package.obj, inflatable);
            inflatable -= data.size();
          } catch (const EInflateLimit& e) {
            // A payload that inflates without bound is an attack, not a damaged message.
            Log("Refuse " + std::string(kNames[package.typ - BLOCKS_DATA]) + " from " + server + ": " +
                e.Message());
            FClient.Disconnect();
            ClientClosed();
            return;
          }
        }
        const bool part = package.typ == BLOCKS_PARTDATA || package.typ == BLOCKS_ZIPPARTDATA;
        if (part && FCountAsked == FClientAttempt) {
          FCountAsked = 0;
          CountReported(server, zipped ? data : package.obj);
          break;
        }
        (part ? partBlocks : blocks).push_back(zipped ? std::move(data) : package.obj);
        // Blocks go on to this node's own clients, unless they came from itself.
        if (!part && server != HostAddress)
          SendBlocksTo(*CreatePackageStream(package.obj, package.typ), nullptr);
        break;
      }
      case CHANGE_SERVER: ChangeServer(text); break;
      case ECHO:
        // The server took the requests sent up to the count it echoes.
        if (text.rfind(kSentEcho, 0) == 0 && server == FSentTo) {
          const int64_t taken = DecimalOr0(text.substr(kSentEcho.size()));
          if (taken > 0) FSentTaken = std::max(FSentTaken, std::min(uint64_t(taken), FSentCount));
        } else if (text.rfind(kRefusedEcho, 0) == 0 && server == FSentTo) {
          // They stay sent, and go again with the next confirmed connection.
          const std::string reason = LogExcerpt(text.substr(kRefusedEcho.size()));
          Log("The server did not take requests: " + reason);
          if (OnRequestsNotTaken) OnRequestsNotTaken(reason);
        }
        break;
      case SET_SERVER:
        Log("SET_SERVER " + LogExcerpt(text) + " from " + server);
        // A node still catching up in bulk would produce on a chain behind the network's.
        if (UseService) {
          Log("Refuse SET_SERVER: still synchronising");
          break;
        }
        ServerAddress = text;
        Log("Send ACCEPT_SERVER " + LogExcerpt(text) + " to " + server);
        FClient.SendPackage(text, ACCEPT_SERVER);
        break;
      case REQUEST_ROLL: {
        Log("REQUEST_ROLL (" + LogExcerpt(text) + ") from " + server);
        const int32_t n = Decimal32Or0(text);
        const int64_t roll =
            n <= 0 ? 0 : std::min<int64_t>(n - 1, int64_t(GeneralRandom().NextFraction() * n));
        FClient.SendPackage(std::to_string(roll), RESPONSE_ROLL);
        break;
      }
      case BIND_ADDRESS:
        Log("BIND_ADDRESS (" + LogExcerpt(text) + ") from " + server);
        if (text != HostAddress) {
          Log("Don't have external address (" + HostAddress + " is local address)");
        } else {
          Log("Set client external address to " + LogExcerpt(text));
          FClient.BindAddress = text;
        }
        if (OnBindAddress) OnBindAddress(HostAddress, text);
        break;
      default: break;
    }
  }
  const TData seen = blocks.empty() ? TData() : ReleaseSent();
  if (!blocks.empty() && OnBlocksReceived) OnBlocksReceived(std::move(blocks));
  if (!partBlocks.empty() && OnPartBlocksReceived) OnPartBlocksReceived(partBlocks);
  if (!seen.empty() && OnRequestsSeen) OnRequestsSeen(seen);
}

void TNetCore::CountReported(const std::string& server, const TBytes& answer) {
  int64_t count = -1;
  if (answer.size() >= sizeof count) std::memcpy(&count, answer.data(), sizeof count);
  Log("Master count of " + server + ": " + std::to_string(count));
  // Only a round of asking compares them; a negative count says nothing.
  if (FJoining && count >= 0) FJoinCounts[server] = count;
}

void TNetCore::ChangeServer(const std::string& text) {
  Log("CHANGE_SERVER " + LogExcerpt(text));
  const std::vector<std::string> parts = SplitAtSpaces(text);
  std::string server = text;
  if (parts.size() >= 2) {
    server = parts[1];
    const std::string own = VersionText(Network, NET_VERSION);
    Panic(parts[0] != own, "invalid client network \"" + own + "\" (need \"" + parts[0] + "\")",
          kPanicVersionTooOld);
  }
  if (server == HostAddress && !IsServer()) {
    // While this node hands the role over it names itself, to its own
    // connection too: the hand-over decides who holds the role, not a join.
    if (HandOverPending()) return Log("Ignore CHANGE_SERVER naming this node: it hands the role over");
    // The role is taken through a hand-over or the start rule, never on a
    // peer's word: the naming node has not seen this one give it up or restart.
    Log("Ignore CHANGE_SERVER naming this node: it does not hold the role");
    if (FJoining) return JoinFailed();
    StartJoining();
    return ConnectionTimer.SetEnabled(true);
  }
  if (parts.size() >= 3 && !parts[2].empty()) ServiceAddress = parts[2];
  if (FJoining) {
    // No retry of the asking may move the connection once the node joined.
    FJoining = false;
    JoinTimer.SetEnabled(false);
    ConnectionTimer.SetEnabled(false);
    Log("Join server " + server);
    ServerAddress = server;
    AnnounceServer();
  }
  if (UseService && ClientGoesTo(ServiceAddress)) return ConfirmConnection(false);
  if (ServiceAddress.empty()) ServiceAddress = server;
  if (!ClientGoesTo(server)) {
    Log("Accept CHANGE_SERVER " + LogExcerpt(server));
    ServerAddress = server;
    ConnectClient(ServerAddress, true, false);
  } else {
    Log("Reject CHANGE_SERVER " + LogExcerpt(server) + " from " + FClient.RemoteAddress() +
        " (current server: " + ServerAddress + ")");
    // The node this one is connected to holds the role, whatever this node took it for.
    ServerAddress = server;
    ConfirmConnection(true);
  }
}

// Election

TNodeSocket* TNetCore::SelectServer() {
  std::vector<TNodeSocket*> kept;
  std::vector<uint32_t> rolls;
  std::string text = "Select Server (Candidates:";
  for (const auto& c : FClients)
    if (c->IsCandidate() && Listed(c->BindAddress, ServerHosts)) {
      kept.push_back(c.get());
      rolls.push_back(c->Roll);
      text += " " + c->BindAddress + "[" + std::to_string(c->Roll) + "]";
    }
  Log(text + ")");
  const int chosen = ChooseByRolls(rolls);
  return chosen < 0 ? nullptr : kept[size_t(chosen)];
}

void TNetCore::ElectServer() {
  // A pass waits for its probe; the next pass comes with the next batches.
  if (FProbing) return;
  TNodeSocket* chosen = SelectServer();
  if (chosen && chosen->BindAddress != ServerAddress) return CheckServer(*chosen);
  RequestRolls();
}

void TNetCore::CheckServer(TNodeSocket& entry) {
  const std::string address = entry.BindAddress;
  if (!Listed(address, ServerHosts)) {
    Log("Check server " + address + ": Failed");
    entry.Compromised = true;
    return RequestRolls();
  }
  // The probe connects from a worker, so the main thread never waits on the candidate.
  if (FProbe.joinable()) FProbe.join();
  FProbing = true;
  FProbe = std::thread([token = std::weak_ptr<int>(FAliveToken), this, name = entry.Name(), address,
                        port = Port, timeout = ProbeTimeout] {
    const bool ok = ProbeServer(address, port, timeout);
    ForceQueue([token, this, name, address, ok] {
      if (!token.expired()) ProbeAnswered(name, address, ok);
    });
  });
}

void TNetCore::ProbeAnswered(const std::string& clientName, const std::string& address, bool ok) {
  FProbing = false;
  Log("Check server " + address + ": " + (ok ? "Successed" : "Failed"));
  const auto it =
      std::find_if(FClients.begin(), FClients.end(), [&](const auto& c) { return c->Name() == clientName; });
  // The role is handed on only while this node still holds it and the candidate is still there.
  if (!ok || it == FClients.end() || !(*it)->IsCandidate() || !IsServer() || (*it)->BindAddress != address)
    return RequestRolls();
  HandOver(**it);
}

void TNetCore::HandOver(TNodeSocket& client) {
  const std::string address = client.BindAddress;
  // The role changes hands here: nothing more is executed on this node.
  ServerAddress = address;
  FLongerName.clear();
  FElectedName = client.Name();
  FElectedAddress = address;
  Log("Send SET_SERVER to " + address);
  client.SendPackage(address, SET_SERVER);
  HandOverTimer.SetEnabled(true);
  ForwardAccumulated();
}

void TNetCore::RequestRolls() {
  std::vector<TNodeSocket*> candidates;
  for (const auto& c : FClients)
    if (c->IsCandidate()) candidates.push_back(c.get());
  const std::string n = std::to_string(candidates.size());
  Log("Send REQUEST_ROLL (" + n + ") Broadcast Clients: " + n);
  for (TNodeSocket* c : candidates) c->SendPackage(n, REQUEST_ROLL);
}
