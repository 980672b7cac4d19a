#pragma once
// The node's peer networking. It listens for other nodes, keeps one outgoing
// connection to the node it takes for the current server, accumulates the
// requests it receives while it holds the server role, elects the next server,
// and raises events for received requests and blocks. The node holds the server
// role exactly when HostAddress equals ServerAddress, and executes batches only
// then. At start, and when its server goes away, it asks the configured servers
// in their order who holds the role (each answers CHANGE_SERVER when it accepts
// a connection) and for their master counts, and joins that server; it takes
// the role only when none names one, none reached holds more than it does, and
// no server listed before it that holds as much could be reached. It never takes
// the role because another node names it: only through the hand-over's
// acceptance or that start rule. Main thread only: socket events, timers and the
// election's probe results all arrive there.
//
// What a peer may ask is limited to what its connection allows: ACCUMULATED_
// TRANSACTIONS is never taken from the wire, ACCEPT_SERVER only from the node
// this server elected, and remote commands and the client list are served only
// to connections from the loopback range.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Lib.Timer.h"
#include "Net.NodeSocket.h"
#include "Net.Protocol.h"

class TNetRating;

// The user's own requests that would take the request queue past its cap.
ZT_DECLARE_EXCEPTION(ERequestQueueFull, Exception);

// The bytes the request queue may hold (each request with its package header),
// so that the queue always goes out as one message; requests forwarded for
// peers may take half of it, so the user's own always find room. Sent requests
// count until their batch comes back, so a node relaying a stream holds a few
// seconds of it.
constexpr size_t kMaxQueuedRequestBytes = 60 * 1024 * 1024;
constexpr size_t kMaxForwardedRequestBytes = kMaxQueuedRequestBytes / 2;
// The requests a server holds for its next batch, in count and in bytes (each
// request with its package header): room for a few seconds of a stream of
// 50,000 transfers a second, whose batches, closed a second after their first
// request, grow by the time the one before takes to run. Past either, it takes
// no more: while its batches cannot be committed they stay held and the bound
// is soon reached.
constexpr size_t kMaxAccumulatedRequests = 200000;
constexpr size_t kMaxAccumulatedBytes = 64 * 1024 * 1024;
// The refusal of requests a server cannot take, followed by why.
inline constexpr const char* kCannotWriteChain = "node cannot write its chain: ";
// Accepted connections kept at once unless `net.max-clients` says otherwise.
constexpr size_t kDefaultMaxClients = 1000;
// Accepted connections from one peer address kept at once unless
// `net.max-clients-per-address` says otherwise.
constexpr size_t kDefaultMaxClientsPerAddress = 16;
// The bytes of unfinished messages that the connections from one peer address
// may hold together unless `net.max-held-bytes-per-address` says otherwise.
constexpr size_t kDefaultMaxHeldBytesPerAddress = 16 * 1024 * 1024;
// An accepted connection that has not sent one complete message this long
// after it was accepted is closed.
constexpr int64_t kFirstMessageDeadline = 30;

// Requests a node gave up, and what their senders were told.
struct TRefusedRequests {
  TData Requests;
  std::string Refusal;
};

class TNetCore {
 public:
  // `netRating` is borrowed (may be null: no ratings are computed).
  explicit TNetCore(TNetRating* netRating);
  ~TNetCore();
  TNetCore(const TNetCore&) = delete;
  TNetCore& operator=(const TNetCore&) = delete;

  // Drops every connection and starts over on the network: reads `servers`,
  // `services`, `net.ip4`, `net.server-enabled`, `net.max-clients`,
  // `net.max-clients-per-address` and `net.max-held-bytes-per-address` (a
  // value of the wrong JSON type raises nlohmann's type error, a count that is
  // not a whole number of at least 1 EConvertError, before the listener is
  // touched), listens when enabled (on `net.ip4` alone when that is a loopback
  // address and ListenAddress is empty; a listener running on another address
  // is closed first, one on the same address stays; a failure raises
  // EPanicException code 4), and connects to the configured servers for the
  // server a second later.
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig);
  // Raises what DoSwitchNetwork would for `jsConfig`'s values, changing nothing.
  static void CheckConfig(const nlohmann::json& jsConfig);
  // What IsOnlyServer would say once the node works on `jsConfig`'s network,
  // before it does: the same servers and own address (the local host's where
  // the configuration names none). Raises what CheckConfig raises.
  static bool IsOnlyServerOf(const nlohmann::json& jsConfig);
  void SetConnected(bool active);
  // Enters service mode; true when the outgoing connection already goes to the service.
  bool ConnectToService();
  void ConnectToServer();
  // Binds the account on the outgoing connection (now when connected).
  void SetAccount(int64_t accountID);
  void DropConnections();
  // Queues the requests for the server and sends the queue once the connection
  // to it is confirmed. A request sent is kept in SentTransactions until that
  // connection delivers a block batch produced after the server took it; when
  // the connection fails first, it is sent again on the next confirmed
  // connection to the same server, or, when the server changed, given to
  // OnTransactionsUnconfirmed.
  // Raises ERequestQueueFull, queuing none of them, when they would take the
  // queue past kMaxQueuedRequestBytes, and, on the server, ERequireException
  // kCannotWriteChain and why when its held batch has no room for them.
  void SendUnconfirmedTransactions(const TData& transactions);
  void SendUnconfirmedTransactions();
  // A chain stream to every validated client, as 502 or, from kZipThreshold bytes, 503.
  void SendBlocks(const TMemoryStream& blocksStream);
  // The same to one client (null: every validated client).
  void SendBlocksData(const TMemoryStream& stream, TNodeSocket* client);
  void SendPartBlocksData(const TMemoryStream& stream, TNodeSocket* client);
  void SendBlocksTo(const TMemoryStream& body, TNodeSocket* client);
  void RequestBlocks(int64_t masterIndex);
  void RequestPartBlocks(int64_t masterIndex);

  std::string GetExternalAddress() const { return FClient.BindAddress; }
  std::string GetServerAddress() const { return ServerAddress; }
  std::string GetNetServers() const;
  std::string GetNetServices() const;
  std::string GetNetClients() const;
  bool IsServer() const { return HostAddress == ServerAddress; }
  // Whether no server is known but this node: its chain is on no other.
  bool IsOnlyServer() const;
  bool Connected() const { return FClient.Connected(); }
  const std::vector<std::unique_ptr<TNodeSocket>>& Clients() const { return FClients; }
  TNodeSocket& Client() { return FClient; }

  // The server side: the packages of one message of an accepted connection, or
  // (client null) the node's own accumulated batch.
  void HandleClientPackages(TNodeSocket* client, const std::vector<TPackage>& packages);
  // The client side: the packages of one message of the outgoing connection.
  void HandleServerPackages(const std::vector<TPackage>& packages);
  // Runs the batch the server holds now, once, as the node closes: unless the
  // node may not execute (it does not hold the role, or waits for a server
  // that holds more), or holds nothing. When it cannot be committed, each
  // accepted connection that sent one of its requests is answered with
  // kCannotWriteChain and why (the refusal of an echo), given up to
  // kSendTimeoutMs to write it, and the count is logged; returns the requests
  // so refused, which the node no longer holds, and the refusal.
  TRefusedRequests ExecuteHeldBatch();
  // Gives up the held batch without running it (the chain may take no more):
  // its senders are told `refusal` as ExecuteHeldBatch tells them; returns its
  // requests.
  TRefusedRequests RefuseHeld(const std::string& refusal);
  // Why the last batch could not be committed; empty when it was.
  const std::string& BatchFailure() const { return FBatchFailure; }
  // "-1 <command>" goes to OnCommand; "change_server" makes the server close its
  // batch and elect; anything else does nothing.
  void HandleRemoteCommand(const std::string& command);

  // One election pass: hands the role to the candidate the rolls choose, once it
  // answers a probe, or else asks the candidates for new rolls.
  void ElectServer();
  // The candidate listed in ServerHosts that the rolls choose; null when none is.
  TNodeSocket* SelectServer();
  void RequestRolls();

  std::function<void(const TData&)> OnAccumulatedTransactionsReceived;
  // Given the blocks to keep: a batch's are megabytes, kept for a later turn.
  std::function<void(TData)> OnBlocksReceived;
  std::function<void(const TData&)> OnPartBlocksReceived;
  // Requests sent to a server that stopped holding the role before they were
  // seen through: whether they were executed is not known.
  std::function<void(const TData&)> OnTransactionsUnconfirmed;
  // The server did not take requests this node sent it, for `reason` (its
  // text, cut and escaped): they are sent again with the next confirmed connection.
  std::function<void(const std::string& reason)> OnRequestsNotTaken;
  // Requests this node sent that the server has processed (executed or
  // refused): a block batch it produced after taking them came. Called after
  // OnBlocksReceived of that batch.
  std::function<void(const TData&)> OnRequestsSeen;
  // Whether this node has processed the request already, as a server, before:
  // such a request is not passed on to another server, which does not know of
  // that run and would execute it again. Unset, every request is passed on.
  std::function<bool(const TBytes& request)> ProcessedHere;
  std::function<void(int64_t masterIndex, TMemoryStream& blocksStream)> OnRequestBlocks;
  std::function<void(int64_t masterIndex, TMemoryStream& blocksStream)> OnRequestPartBlocks;
  std::function<void(bool active, const std::string& connectionText)> OnConnected;
  std::function<void()> OnAlive;
  std::function<void(const std::string& command)> OnCommand;
  std::function<void(const std::string& localIP, const std::string& externalIP)> OnBindAddress;
  // Where the log lines go ("net" log by default).
  std::function<void(const std::string&)> OnLog;
  // Unix seconds now (UTC); replaceable for tests.
  std::function<int64_t()> Now;
  // The node's own master count. Unset, the configured servers' counts are
  // neither asked nor compared.
  std::function<int64_t()> MasterCount;

  int32_t NET_VERSION = kNetVersion;
  std::string HostAddress;
  std::vector<std::string> ServerHosts;
  std::vector<std::string> ServiceHosts;
  std::string Network;
  TTimer ConnectionTimer;
  TTimer AccumulatedTimer;
  // How long a configured server asked for the server may take to answer.
  TTimer JoinTimer;
  // A node that sent SET_SERVER asks the elected address who holds the role
  // when ACCEPT_SERVER does not come in time, and takes the role back unless
  // the elected node says it took it.
  TTimer HandOverTimer;
  // How long the elected address may take to answer that question.
  TTimer HandOverAskTimer;
  // The held batch; AccumulatedBytes counts its requests' QueuedSize.
  std::vector<TPackage> AccumulatedPackages;
  // The names of the accepted connections whose requests it holds.
  std::set<std::string> AccumulatedSenders;
  size_t AccumulatedBytes = 0;
  int64_t AccumulatedCount = 0;
  TData UnconfirmedTransactions;
  TData SentTransactions;
  std::string ServerAddress;
  std::string ServiceAddress;
  bool UseService = false;
  bool ServerEnabled = true;
  // The port of every node, and the local address this node listens on and
  // connects from (empty: every address, and the system's choice). Set before
  // DoSwitchNetwork.
  uint16_t Port = kNetPort;
  std::string ListenAddress;
  // How long the election waits for a chosen candidate to accept a connection.
  std::chrono::milliseconds ProbeTimeout{1000};
  // Accepted connections kept at once (`net.max-clients`); the next one is closed at once.
  size_t MaxClients() const { return FMaxClients; }
  // Accepted connections from one address kept at once: when they are as many,
  // the oldest of them that has not bound gives way to the next one from there,
  // which is closed at once when every one of them has bound.
  size_t MaxClientsPerAddress() const { return FMaxClientsPerAddress; }
  // What the accepted connections from one address may hold of unfinished
  // messages together (TTCPSocket::MaxHeldBytesPerAddress).
  size_t MaxHeldBytesPerAddress() const { return FMaxHeldBytesPerAddress; }

 private:
  void Log(const std::string& text) const;
  // Listens on `address` and Port, closing a listener bound elsewhere first; a
  // failure is logged and raises EPanicException code 4.
  void StartServer(const std::string& address);
  void ConnectClient(const std::string& address, bool toServer, bool notify);
  bool ClientGoesTo(const std::string& address) const;
  void ClientOpened();
  void ClientClosed();
  void ClientFailed();
  void ConfirmConnection(bool server);
  // What becomes of SentTransactions when a connection to the server is confirmed.
  void ResendOrReportSent();
  // A block batch from the server: the requests it had taken are seen through.
  // Returns the requests seen through, oldest first.
  TData ReleaseSent();
  void SendRequests(int32_t code, const TData& items);
  // Queues requests received for the server; past the peers' share of the
  // queue, and when this node processed them before (ProcessedHere), they are
  // dropped (a log line each).
  void ForwardRequests(TData requests);
  void Enqueue(TBytes request, bool forwarded);
  // The first `count` requests of the queue leave it.
  void Dequeue(size_t count);
  void AcceptClient();
  // Whether a connection from `address` may be kept: when the address holds its
  // cap, its oldest connection that has not bound gives way.
  bool MakeRoomFor(const std::string& address, int64_t now);
  void RefuseClient(int64_t now);
  // Closes the connections silent past kFirstMessageDeadline, and those that
  // bound no account, or went, past kAccountlessLifetime.
  void RemoveStaleClients(int64_t now);
  void AddClient(std::unique_ptr<TNodeSocket> client);
  void RemoveClient(TNodeSocket* client);
  // Executes the held batch (only when it may). A batch whose execution
  // raises stays held, ahead of what came meanwhile, for the next one.
  void ExecuteAccumulated();
  // ExecuteAccumulated's run of the batch: false when it was not committed.
  bool RunBatch();
  // Whether the held batch has room for a request of `bytes`.
  bool AccumulationHasRoom(size_t bytes) const;
  // Why a request is not taken into the batch.
  std::string AccumulationRefusal() const;
  // Sends the accumulated requests on to the server that holds the role now.
  void ForwardAccumulated();
  void StartJoining();
  // Points ServerAddress at the next configured server to ask; false when a
  // round ended (the node then took the role or asks again from the first).
  bool NextJoinTarget();
  void JoinFailed();
  // A connection's end may come as a failure, a close or both: it is acted on once.
  bool FirstLossOfAttempt();
  void TakeServerRole();
  // Tells every accepted connection which node holds the role.
  void AnnounceServer();
  void HandOverTimedOut();
  // SET_SERVER to the accepted connection; the role stays pending until it accepts.
  void HandOver(TNodeSocket& client);
  // Whether batches wait for FLongerName, still connected, to take the role.
  bool WaitsForLonger();
  bool HandOverPending() const { return !FElectedAddress.empty() && ServerAddress == FElectedAddress; }
  // The elected address named `server` (empty: no answer) after the hand-over timed out.
  void ElectedAnswered(const std::string& server);
  // A configured server asked in this round accepted the connection.
  void JoinTargetReached(const std::string& address);
  // Whether the round of asking lets this node take the role, by the servers
  // reached and their master counts.
  bool MayTakeRole() const;
  void ChangeServer(const std::string& text);
  // The answer to the master-count question of a round of asking.
  void CountReported(const std::string& server, const TBytes& answer);
  void SendRequestedBlocks(TNodeSocket& client, const TPackage& package);
  void SendNetClients(TNodeSocket& client);
  void Bind(TNodeSocket& client, const std::string& text);
  void SendChangeServer(TNodeSocket& client);
  void BroadcastChangeServer(const std::string& address);
  void AcceptServer(TNodeSocket& client, const std::string& text);
  void SendPacked(const TMemoryStream& stream, TNodeSocket* client, int32_t plainCode, int32_t zipCode);
  // Inflate, but the node's own last broadcast is taken as it was sent.
  TBytes InflateReceived(const TBytes& payload, uint64_t limit);
  void CheckServer(TNodeSocket& entry);
  void ProbeAnswered(const std::string& clientName, const std::string& address, bool ok);

  TNetRating* NetRating;
  TTCPSocket FServer;
  // Where FServer was started, while it listens.
  std::string FServerAddress;
  uint16_t FServerPort = 0;
  TNodeSocket FClient;
  bool FClientAlive = false;
  std::vector<std::unique_ptr<TNodeSocket>> FClients;
  size_t FMaxClients = kDefaultMaxClients;
  size_t FMaxClientsPerAddress = kDefaultMaxClientsPerAddress;
  size_t FMaxHeldBytesPerAddress = kDefaultMaxHeldBytesPerAddress;
  // Looks for stale connections while there are any accepted ones.
  TTimer FStaleTimer;
  // Connections refused over FMaxClients since the last line that told of them.
  int64_t FRefusedClients = 0, FRefusalLoggedAt = INT64_MIN;
  // The bytes of SentTransactions and UnconfirmedTransactions, and of those
  // forwarded for peers; FQueued has each request's share, in the order of
  // SentTransactions followed by UnconfirmedTransactions (requests leave only
  // from the front).
  struct TQueuedRequest {
    size_t Bytes;
    bool Forwarded;
  };
  std::deque<TQueuedRequest> FQueued;
  size_t FQueuedRequestBytes = 0, FForwardedRequestBytes = 0;
  bool FNotifyOnConnectException = false;
  // The node sent SET_SERVER: only its connection may answer ACCEPT_SERVER.
  std::string FElectedName, FElectedAddress;
  // A configured server that holds more and still catches up in parts, and
  // until when (Unix seconds) batches wait for it.
  std::string FLongerName;
  int64_t FLongerUntil = 0;
  // The connection that asks the elected address who holds the role.
  TNodeSocket FAsk;
  bool FAsking = false;
  // Asking for the server: the next ServerHosts entry to ask, and whether one
  // listed before this node was reached (it decides first).
  bool FJoining = false;
  size_t FJoinNext = 0;
  // The servers listed before this node that were reached in this round (they
  // decide first), and the master count each configured server asked reported
  // since joining started.
  std::vector<std::string> FJoinEarlierReached;
  std::map<std::string, int64_t> FJoinCounts;
  // The outgoing connection (its attempt) whose first part-block answer is the
  // master count it was asked for; 0 when none is.
  uint64_t FCountAsked = 0;
  // The outgoing connections opened so far, and the last one whose end was acted on.
  uint64_t FClientAttempt = 0;
  uint64_t FLostAttempt = 0;
  // SentTransactions went to FSentTo; FSentCount counts every request sent since
  // the first, and FSentTaken how many of them the server echoed as taken.
  std::string FSentTo;
  uint64_t FSentCount = 0;
  uint64_t FSentTaken = 0;
  std::string FBatchFailure;
  // The node's last compressed broadcast while its own connection goes to
  // itself: the copy that comes back that way is taken as it was, not inflated.
  struct TOwnBroadcast {
    TBytes Zipped, Plain;
  };
  std::optional<TOwnBroadcast> FOwnBroadcast;
  // The election's probe of a chosen candidate, and what its answer may still reach.
  std::thread FProbe;
  bool FProbing = false;
  std::shared_ptr<int> FAliveToken = std::make_shared<int>(0);
};
