#pragma once
// The node's small HTTP/1.1 server. Each connection reads, parses, decides
// keep-alive and writes on the networking I/O threads, one strand per connection
// (its "receive thread"); every complete request is handled on the main thread,
// one at a time, while its connection waits. Every request is offered to the
// connection's handlers (IMiddleware); THTTPCore is the one handler and passes it
// to FOnApiRequest. A handler may hold its reply (TResponse.FSuspended) and send
// it later from the main thread, whole or in parts as it is written. Connections are closed after a reply
// without keep-alive, on a read or keep-alive time-out (TTimers), or by the peer; a connection object is
// destroyed on the main thread and never while a call of its own is running.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lib.HTTPContent.h"
#include "Web.RateWindow.h"
#include "Web.RefusalLog.h"
#include "Web.Timers.h"

class THTTPServerClient;

// The connections a server keeps open by default, in all and from one peer
// address. Past either, the connection that has waited longest for a whole
// request (idle after a reply, or still sending its head) is closed to make
// room for the newcomer; when none waits, the newcomer is closed at once.
constexpr size_t kDefaultMaxConnections = 1000;
constexpr size_t kDefaultMaxConnectionsPerAddress = 64;
// The longest a request's head may take from its first byte, however it trickles.
constexpr uint32_t kHeadTimeoutMs = 10000;
// The bytes of requests buffered across all connections of a server; the
// connection whose bytes pass it is answered 503 and closed.
constexpr int64_t kMaxBufferedRequestBytes = 64 * 1024 * 1024;
// The bytes of a reply sent in parts that a connection holds before the part
// after them is written: a peer that reads slowly, or not at all, holds the
// writer back rather than the node's memory.
constexpr size_t kStreamAheadBytes = 256 * 1024;
// The slowest a request body may arrive: once its first kBodyRateWindowMs have
// passed, every window of that length must bring this many bytes a second,
// else the connection is closed as at a read time-out.
constexpr int64_t kMinBodyBytesPerSecond = 1024;
constexpr uint32_t kBodyRateWindowMs = 10000;
// The slowest a peer may take a reply sent in parts while some of it waits
// for the peer, measured likewise over a window; a slower one is closed.
constexpr int64_t kDefaultLeastStreamBytesPerSecond = 4096;
constexpr uint32_t kDefaultStreamRateWindowMs = 30000;

// The address the web API listens on unless its settings name another: this
// machine's own, so that no other machine reaches it.
inline constexpr char kDefaultHttpAddress[] = "127.0.0.1";
// Whether `text` is an IPv4 or IPv6 address in numbers, one a server can be
// started on.
bool IsAddressText(const std::string& text);

class IMiddleware {
 public:
  virtual ~IMiddleware() = default;
  // True when the request was handled (the response filled or held).
  virtual bool HandleRequest(Http::TRequest& request, Http::TResponse& response,
                             THTTPServerClient& client) = 0;
};

class THTTPServerClient : public std::enable_shared_from_this<THTTPServerClient> {
 public:
  using TNotifyEvent = std::function<void(THTTPServerClient& sender)>;
  using TExceptEvent = std::function<void(THTTPServerClient& sender, const std::string& message)>;

  ~THTTPServerClient();
  THTTPServerClient(const THTTPServerClient&) = delete;
  THTTPServerClient& operator=(const THTTPServerClient&) = delete;

  // Disconnects (after the replies already handed over are written) and raises
  // OnClose on the main thread, once. Safe from any thread.
  void Close();
  // As Close, but at once: the replies not yet written are dropped.
  void Abort();
  void AddMiddleware(IMiddleware* handler) { FMiddlewares.push_back(handler); }
  void SetReadTimeout(uint32_t ms);
  void SetKeepAliveTimeout(int32_t seconds);
  // "THTTPServerClient(<number>)".
  std::string ToString() const;
  const std::string& RemoteAddress() const { return FRemoteAddress; }
  // The address of this machine the peer reached.
  const std::string& LocalAddress() const { return FLocalAddress; }
  // The request being handled (valid while FOnRequest and the handlers run).
  const Http::TRequest& Request() const { return *FCurrent; }
  uint16_t RemotePort() const { return FRemotePort; }

  using TResponseEvent = std::function<void(THTTPServerClient& sender, const Http::TResponse& response)>;

  // Raises FOnOpen, once, unless the connection was refused first: its own
  // log lines begin with its first request, time-out, error or end, so that a
  // refused connection writes only its refusal, summed as refusals are. Safe
  // from any thread.
  void NoteOpen();
  bool OpenNoted() const { return FOpenNoted; }

  TNotifyEvent FOnRequest, FOnDestroy, OnClose, FOnOpen;
  TResponseEvent FOnResponse;
  // Raised, instead of FOnRequest and FOnResponse, for a request refused
  // before any handler saw it, with the refusal sent (logging).
  TResponseEvent FOnRefused;
  TExceptEvent OnExcept;
  int32_t FKeepAliveTimeout = 10;  // the longest keep-alive granted, in seconds
  bool FKeepAlive = true;
  uint32_t FReadTimeout = 30000;
  // The longest the peer may take no bytes of pending output, in milliseconds.
  uint32_t FWriteTimeout = 30000;
  uint32_t FHeadTimeout = kHeadTimeoutMs;

 private:
  friend class THTTPCore;
  struct TImpl;
  THTTPServerClient(std::shared_ptr<TImpl> impl, TTimers& timers);

  // The receive strand's steps; see the .cpp.
  void Continue();
  // Counts the request bytes this connection buffers into the server's total;
  // false when that passed its budget.
  bool CountBuffered();
  // Notes where the bytes just read left the request being read: in its head
  // since when, or in its body at what rate.
  void NoteProgress(size_t count, bool completed);
  // The read time-out for the bytes received so far: a head must end by its
  // deadline, a body must keep its rate.
  uint32_t ReadTimeout();
  // Strand: whether the connection waits for a whole request, and since when,
  // for the server to choose which one gives way to a newcomer.
  void NoteWaiting();
  // Strand: counts output taken by the peer into the rate of a reply sent in
  // parts and arms or ends its time-out.
  void NoteStreamed(size_t count);
  // Strand: the handled request is done; closes when `close`, else takes the next.
  void EndRequest(bool close);
  void StartReading();
  void DoReceived(size_t count);
  void ProcessNext();
  void RunHandlers();
  void DoSendResponse(Http::TResponse& response);
  // Main thread: hands a part of a reply sent in parts to the strand.
  void DoSendPart(Http::TResponse& response, std::string part, Http::TResponse::TStreamStep step,
                  std::function<void()> onReady);
  // Strand: ends the held reply; closes when it was the connection's last.
  void ReleaseHeld();
  // Strand: lets the writer of a reply sent in parts on once little is held.
  void CheckReady();
  // Strand: appends to the output and writes.
  void QueueOutput(TBytes bytes);
  void WriteNext();
  void Shutdown();

  std::shared_ptr<TImpl> FImpl;
  TTimers& FTimers;
  std::vector<IMiddleware*> FMiddlewares;
  Http::TRequest FRequest;                   // the parser; strand only
  std::unique_ptr<Http::TRequest> FCurrent;  // the request being handled
  std::unique_ptr<Http::TRequest> FSpare;    // strand: a handled request, to be filled again
  Http::TResponse FResponse;
  struct TPendingRequest {
    std::unique_ptr<Http::TRequest> Request;
    int32_t Refusal;
  };
  std::deque<TPendingRequest> FPending;  // complete requests waiting their turn
  bool FKeepConnection = false;
  bool FBusy = false;            // a request is with the handlers
  bool FHeld = false;            // strand: its reply is held; later requests wait for it
  bool FCloseAfterHeld = false;  // strand: the held reply is the connection's last
  bool FReading = false;
  uint64_t FCompleted = 0;    // requests the parser completed
  bool FReadTimerSet = true;  // armed at accept
  bool FInHead = false;       // strand: a request's head is arriving, since FHeadStart
  uint32_t FHeadStart = 0;
  bool FInBody = false;  // strand: a request's body is arriving, at FBodyRate
  TRateWindow FBodyRate{kBodyRateWindowMs, kMinBodyBytesPerSecond};
  bool FStreaming = false;  // strand: a reply sent in parts is being written
  TRateWindow FStreamRate{kDefaultStreamRateWindowMs, kDefaultLeastStreamBytesPerSecond};
  // Set on the strand, read on the main thread: the connection waits for a
  // whole request (idle, or its head arriving), since the tick FWaitingSince.
  std::atomic<bool> FWaiting = true;
  std::atomic<uint32_t> FWaitingSince = 0;
  bool FPlaceReleased = false;  // main thread: closed, or giving way; no longer counted
  // The server's count of buffered request bytes, shared by its connections,
  // and this connection's part of it (strand only).
  std::shared_ptr<std::atomic<int64_t>> FBufferedTotal;
  int64_t FBufferedBudget = kMaxBufferedRequestBytes;
  int64_t FBuffered = 0;
  bool FClosing = false;  // strand: close once the output is written
  std::atomic<bool> FClosed = false;
  std::deque<TBytes> FOutput;
  size_t FOutputSize = 0;  // bytes of FOutput not yet written
  // The server's count of output bytes not yet written, shared by its connections.
  std::shared_ptr<std::atomic<int64_t>> FOutputTotal;
  std::function<void()> FOnReady;  // strand: the writer of a reply sent in parts waits
  int32_t FKeepAliveGranted = 0;   // the keep-alive time-out of the request handled, in seconds
  size_t FOutputOffset = 0;        // bytes of FOutput's first part written
  TBytes* FReply = nullptr;        // main thread: where the handlers' immediate reply goes
  std::atomic<bool> FOpenNoted = false;
  std::atomic<bool> FRefusedUnopened = false;
  const uint64_t FNumber;
  // The names listed beside the server's own that a request's Host may give
  // (Web.HostNames.h); shared with the server, not changed while shared.
  std::shared_ptr<const std::vector<std::string>> FHostNames;
  std::string FLocalAddress;
  std::string FRemoteAddress;
  uint16_t FRemotePort = 0;
};

class THTTPCore final : public IMiddleware {
 public:
  // function(Request, Response): true when handled.
  using TOnRequestEvent = std::function<bool(Http::TRequest& request, Http::TResponse& response)>;

  explicit THTTPCore(TTimers& timers = Timers());
  ~THTTPCore() override;
  THTTPCore(const THTTPCore&) = delete;
  THTTPCore& operator=(const THTTPCore&) = delete;

  // Listens on `port` of every address (or of `address`); logs instead of raising.
  void Start(uint16_t port, const std::string& address = {});
  // Stops listening, the port free once this returns; open connections stay.
  // The summaries of refusals still counted are written.
  void Stop();
  // The port listened on (the chosen one for port 0); 0 when not listening.
  uint16_t Port() const;
  // The address listened on; empty when not listening.
  std::string Address() const;
  size_t ConnectionCount() const { return FConnections.size(); }
  // The connections taken from the listener so far: placed, refused, or closed
  // at once past the bound on accepted sockets.
  size_t TakenConnections() const { return FTakenSockets->load(); }
  // The bytes of requests its connections buffer now.
  int64_t BufferedBytes() const { return FBufferedTotal->load(); }
  // The bytes of replies its connections hold for their peers now.
  int64_t QueuedOutputBytes() const { return FOutputTotal->load(); }
  bool HandleRequest(Http::TRequest& request, Http::TResponse& response, THTTPServerClient& client) override;

  TOnRequestEvent FOnApiRequest;
  // The read and write time-outs armed for every new connection, in milliseconds.
  uint32_t FReadTimeout = 30000;
  uint32_t FWriteTimeout = 30000;
  uint32_t FHeadTimeout = kHeadTimeoutMs;
  // The least rate of a reply sent in parts and the window it is measured over.
  int64_t FLeastStreamRate = kDefaultLeastStreamBytesPerSecond;
  uint32_t FStreamRateWindow = kDefaultStreamRateWindowMs;
  // Taken by Start: connections open at once, and bytes of requests buffered.
  size_t FMaxConnections = kDefaultMaxConnections;
  int64_t FBufferedBudget = kMaxBufferedRequestBytes;
  size_t FMaxConnectionsPerAddress = kDefaultMaxConnectionsPerAddress;
  // Taken by Start: the names a request's Host may give beside the server's
  // own (Web.HostNames.h); a request naming another is refused 421.
  std::vector<std::string> FHostNames;

 private:
  struct TListener;
  static void Listen(const std::shared_ptr<TListener>& listener);
  void DoAccept(std::shared_ptr<THTTPServerClient::TImpl> socket);
  // Closes the connection (of `address` when not empty) that has waited
  // longest for a whole request; false when none waits.
  bool GiveWay(const std::string& address);
  // Main thread: a connection stops holding its place.
  void Release(THTTPServerClient& client);

  TTimers& FTimers;
  std::list<std::shared_ptr<THTTPServerClient>> FConnections;  // main thread only
  // Main thread: the connections that hold a place (not given way), in all and by address.
  size_t FPlaces = 0;
  std::unordered_map<std::string, size_t> FPlacesByAddress;
  std::shared_ptr<std::atomic<int64_t>> FBufferedTotal = std::make_shared<std::atomic<int64_t>>(0);
  std::shared_ptr<std::atomic<int64_t>> FOutputTotal = std::make_shared<std::atomic<int64_t>>(0);
  // The sockets accepted and not yet freed, counted on the I/O threads.
  std::shared_ptr<std::atomic<size_t>> FOpenSockets = std::make_shared<std::atomic<size_t>>(0);
  std::shared_ptr<std::atomic<size_t>> FTakenSockets = std::make_shared<std::atomic<size_t>>(0);
  // The log lines of refused requests and connections, shared with the
  // connections' strands.
  std::shared_ptr<TRefusalLog> FRefusals;
  std::shared_ptr<const std::vector<std::string>> FHostNamesTaken =
      std::make_shared<const std::vector<std::string>>();
  std::shared_ptr<TListener> FListener;
};

// The page of a GET that no handler takes.
extern const char* const kNotFoundPage;
