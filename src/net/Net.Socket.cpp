/*
 * Turns calls on the socket into work posted to connection and listener sessions, and the events
 * of those sessions into calls of the socket's handlers. The Connect overloads prepare a session,
 * StartSession makes it current and holds its start back until the previous one has finished, and
 * HandleEvent dispatches what it reports. Received units collect in FReceived until Receive takes
 * them. Work queued for the main loop carries its own reference to the lock and asks it before
 * touching the socket. Whoever clears a session's Connected flag first decides whether OnClose
 * runs.
 */
#include "Net.Socket.h"

#include <cerrno>

#include "Lib.ExceptionHook.h"
#include "Lib.FormatString.h"
#include "Lib.MainLoop.h"
#include "Lib.Text.h"
#include "Lib.Utils.h"
#include "Net.IOService.h"
#include "Net.SocketSession.h"

namespace {

// Atomic, so sockets made on different threads still get different names; the first is "1".
std::atomic<uint64_t> gSocketCounter = 0;

std::string NextSocketName() { return std::to_string(++gSocketCounter); }

// An exception_ptr does not show its type, so it is rethrown and caught here. Classes derived from
// ESocketError, such as EAddressNotAvailable, count as well.
bool IsSocketError(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const ESocketError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Bytes read without framing: each chunk as it came.
class TChunkFilter final : public TReceiveFilter {
 public:
  std::span<uint8_t> ReadBuffer() override { return FBuffer; }
  void Commit(size_t count, IReceiveSink& sink) override {
    sink.Deliver(TBytes(FBuffer.begin(), FBuffer.begin() + ptrdiff_t(count)));
    // A read that filled the buffer means a busy connection: it gets more room.
    if (count == FBuffer.size() && FBuffer.size() < kMaxChunkSize) FBuffer.resize(FBuffer.size() * 2);
  }

 private:
  // From 4 KB the buffer doubles at most four times: 8, 16, 32 and 64 KB.
  static constexpr size_t kMaxChunkSize = 64 * 1024;
  TBytes FBuffer = TBytes(kInitialReadSize);
};

}  // namespace

TTCPSocket::TTCPSocket() : FName(NextSocketName()), FLock(std::make_shared<TLock>()) {}

TTCPSocket::TTCPSocket(TPlatformSocketRef socket) : TTCPSocket() {
  FSession = std::make_shared<TConnectionSession>(this, FLock, std::move(socket->Socket));
  FRemoteAddress = FSession->PeerAddress;
}

TTCPSocket::~TTCPSocket() { Terminate(); }

void TTCPSocket::Terminate() {
  if (FLock) {
    // Set before the reference is dropped: closures still queued hold the same lock object and
    // read the flag there. The empty FLock then makes later Connect and Start calls return at
    // once.
    FLock->SetTerminated(true);
    FLock.reset();
  }
  // Whatever is still open is closed, connected or not: nothing may outlive the socket.
  if (FSession) {
    FSession->Connected = false;
    // The closure owns the session, which therefore lives until Close has run even if the socket
    // is destroyed first.
    FSession->Post([session = FSession] { session->Close(); });
  }
  // The exchange both clears the flag and tells CloseListener whether the listener was still
  // listening, which decides between closing now and closing later.
  if (FListener) CloseListener(FListener->Connected.exchange(false));
}

void TTCPSocket::CloseListener(bool listening) {
  // A server stopped and started again at once (a storage switched off and on, a
  // network switch) must find its address free: a listener that still listened
  // is closed before this returns, not later on the I/O threads.
  if (listening) return FListener->CloseNow();
  FListener->Post([listener = FListener] { listener->Close(); });
}

void TTCPSocket::Connect(const std::string& address, uint16_t port) {
  if (!FLock) return;
  // A dotted address needs no look-up: it connects without a round through the
  // resolver's thread, from the loop all the same.
  asio::error_code notDotted;
  const asio::ip::address_v4 dotted = asio::ip::make_address_v4(address, notDotted);
  if (!notDotted) {
    // Queued, so that Connect returns before any handler runs, just as it does for a name that
    // needs resolving.
    ForceQueue([this, lock = FLock, ip = dotted.to_string(), port] {
      if (!lock->GetTerminated()) ConnectResolved(ip, port);
    });
    return;
  }
  // Shared with its own completion handler, which keeps the resolver alive until the look-up ends.
  auto resolver = std::make_shared<asio::ip::tcp::resolver>(NetIOContext());
  resolver->async_resolve(
      asio::ip::tcp::v4(), address, std::to_string(port),
      [this, lock = FLock, resolver, port](const asio::error_code& error,
                                           const asio::ip::tcp::resolver::results_type& results) {
        std::string ip = "0.0.0.0";
        if (!error && !results.empty()) ip = results.begin()->endpoint().address().to_string();
        std::exception_ptr failure;
        if (error) failure = std::make_exception_ptr(ESocketError(error.message()));
        // The look-up completes on an I/O thread. Its outcome goes to the main loop, and the lock
        // is asked there, because the socket may be terminated in between.
        ForceQueue([this, lock, ip, port, failure] {
          if (lock->GetTerminated()) return;
          if (failure) return DoException(failure);
          ConnectResolved(ip, port);
        });
      });
}

void TTCPSocket::Connect(const std::string& url) {
  std::string host;
  uint16_t port = 0;
  if (!SplitEndPoint(url, host, port)) throw EArgumentException("invalid address \"" + url + "\"");
  Connect(host, port);
}

void TTCPSocket::ConnectResolved(const std::string& address, uint16_t port) {
  if (Connected() && FSession) {
    // Already connected to the same address and port: OnAfterConnect is reported again and the
    // connection is kept. OnConnect does not run.
    if (FSession->PeerAddress == address && FSession->PeerPort == port) return DoConnected();
    Disconnect();
  } else if (FSession && FSession->Started && !FSession->Finished) {
    // A connection still being opened gives way: the new one starts once it has ended.
    FSession->Post([opening = FSession] { opening->Close(); });
  }
  auto session = std::make_shared<TConnectionSession>(this, FLock, NewSocket());
  session->SetFilter(CreateReceiveFilter());
  session->PeerAddress = address;
  session->PeerPort = port;
  // Sends may start as soon as the connection is up, before OnConnect runs.
  FRemoteAddress = address;
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4(address), port);
  Log("Socket(" + FName + ") DoConnect");
  StartSession(session, [session, endpoint, source = SourceAddress] { session->Connect(endpoint, source); });
}

void TTCPSocket::Connect() {
  // A session starts only once; a repeated call, or one without an accepted connection, does
  // nothing.
  if (!FLock || !FSession || FSession->Started) return;
  Log("Socket(" + FName + ") DoConnect");
  FSession->SetFilter(CreateReceiveFilter());
  FSession->BoundHeldBytes(FSession->PeerAddress, MaxHeldBytesPerAddress);
  StartSession(FSession, [session = FSession] { session->Open(); });
}

void TTCPSocket::StartSession(std::shared_ptr<TConnectionSession> session, std::function<void()> start) {
  // Kept before FSession is replaced, since the new start may have to be chained to this session's
  // end.
  const std::shared_ptr<TConnectionSession> previous = FSession;
  FSession = session;
  session->Started = true;
  session->HasLog = bool(OnLog);
  // The start is wrapped so that it can run now or be stored as the previous session's
  // AfterFinish, which HandleClosed calls.
  auto post = [session, start = std::move(start)] { session->Post(start); };
  // The previous connection of this socket reports its end before the next begins.
  if (previous && previous != session && !previous->Finished)
    previous->AfterFinish = post;
  else
    post();
}

void TTCPSocket::Start(uint16_t port, const std::string& address) {
  if (!FLock) return;
  auto listener = std::make_shared<TListenerSession>(this, FLock);
  try {
    // The inner block turns asio errors into socket exceptions; the outer one passes these, and
    // whatever an OnConnect handler raises, to DoException.
    try {
      listener->Listen(address, port);
    } catch (const asio::system_error& e) {
      if (e.code() == asio::error_code(EADDRNOTAVAIL, asio::system_category()))
        throw EAddressNotAvailable(e.code().message());
      throw ESocketError(e.code().message());
    }
    listener->HasLog = bool(OnLog);
    // Set before DoOpen, so an OnConnect handler can already ask Port() for the number the system
    // chose when port 0 was given.
    FListener = listener;
    DoOpen();
  } catch (...) {
    return DoException(std::current_exception());
  }
  // Accepting begins only after OnConnect has returned without raising.
  listener->Post([listener] { listener->Accept(); });
}

void TTCPSocket::Disconnect() {
  // The exchange posts Close once however often this is called. With the flag cleared,
  // HandleClosed later skips OnClose, so a disconnect made here is not reported as a close.
  if (FSession && FSession->Connected.exchange(false))
    FSession->Post([session = FSession] { session->Close(); });
  if (FListener && FListener->Connected.exchange(false)) CloseListener(true);
}

bool TTCPSocket::Connected() const {
  return FLock && ((FSession && FSession->Connected) || (FListener && FListener->Connected));
}

TPlatformSocketRef TTCPSocket::Accept() {
  if (!FAccepted) throw ESocketError("no connection is waiting to be accepted");
  // Moves the reference out, so a second call for the same connection raises.
  return std::move(FAccepted);
}

bool TTCPSocket::SetKeepAlive(uint32_t idleMs, uint32_t intervalMs) {
  // Connected() is also true for a mere listener, hence the separate check of the session.
  return Connected() && FSession && FSession->Connected && FSession->SetKeepAlive(idleMs, intervalMs);
}

// Moving out leaves FReceived empty, so each byte is handed over once.
TBytes TTCPSocket::Receive() { return std::move(FReceived); }

std::string TTCPSocket::ReceiveString() {
  const TBytes bytes = Receive();
  // The ANSI code page is UTF-8; a peer's broken sequences read as U+FFFD.
  return ValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int TTCPSocket::Send(const void* buf, int count) {
  const auto* bytes = static_cast<const uint8_t*>(buf);
  // A negative count becomes an empty buffer, for which the overload below returns 0.
  return Send(TBytes(bytes, bytes + std::max(count, 0)));
}

// The explicit copy selects the moving overload and leaves the caller's bytes untouched.
int TTCPSocket::Send(const TBytes& bytes) { return Send(TBytes(bytes)); }

int TTCPSocket::Send(TBytes&& bytes) {
  if (!Connected() || !FSession) {
    Log("Do not sent: client not connected");
    return 0;
  }
  const int count = int(bytes.size());
  if (count == 0) return 0;
  // When the session does not take the bytes, the connection is given up and the failure goes to
  // OnExcept.
  if (FSession->Queue(std::move(bytes))) return count;
  FailSend(FormatString("Error sending data: send %d bytes, sending %d bytes", {count, 0}));
  return 0;
}

int TTCPSocket::Send(const std::string& text) { return Send(text.data(), int(text.size())); }

size_t TTCPSocket::PendingOutput() const { return FSession ? FSession->PendingOutput() : 0; }

void TTCPSocket::FailSend(const std::string& message) {
  Log("Exception send: " + message);
  // Cleared before the close is posted, so HandleClosed finds it false: a failed send reaches
  // OnExcept but not OnClose.
  FSession->Connected = false;
  FSession->Post([session = FSession] { session->Close(); });
  // Last, because the OnExcept handler may destroy the socket.
  DoException(std::make_exception_ptr(ESocketError(message)));
}

uint16_t TTCPSocket::RemotePort() const { return FSession ? FSession->PeerPort : 0; }

std::string TTCPSocket::Address() const {
  if (FListener) return "0.0.0.0";
  return FSession ? FSession->LocalAddress : std::string();
}

uint16_t TTCPSocket::Port() const {
  if (FListener) return FListener->Port();
  return FSession ? FSession->LocalPort : 0;
}

std::string TTCPSocket::LocalHost() { return asio::ip::host_name(); }

std::string TTCPSocket::LocalAddress() const {
  // A listener has no connection to take an address from, so the machine's own name is resolved.
  // The call waits for the answer; a failed look-up gives an empty text.
  if (!FListener) return Address();
  asio::error_code error;
  asio::ip::tcp::resolver resolver(NetIOContext());
  const auto results = resolver.resolve(asio::ip::tcp::v4(), LocalHost(), "", error);
  return error || results.empty() ? std::string() : results.begin()->endpoint().address().to_string();
}

void TTCPSocket::DoConnected() {
  if (OnAfterConnect) OnAfterConnect(*this);
}

void TTCPSocket::DoOpen() {
  if (OnConnect) OnConnect(*this);
}

void TTCPSocket::DoReceived(TBytes unit) {
  // Appended, not replaced: units that a handler leaves untaken are still there at the next
  // OnReceived.
  FReceived.insert(FReceived.end(), unit.begin(), unit.end());
  if (OnReceived) OnReceived(*this);
}

void TTCPSocket::DoDisconnected() {
  if (OnClose) OnClose(*this);
}

void TTCPSocket::DoException(std::exception_ptr e) {
  if (!FLock) return;
  // Only socket errors with a handler go to OnExcept. Others go to the application's handler
  // through the main loop, so they are not raised into the caller.
  if (IsSocketError(e) && OnExcept) {
    // This copy outlives the socket: if OnExcept destroys it, the flag can still be read and
    // FException is left alone.
    const std::shared_ptr<ILock> lock = FLock;
    FException = e;
    DoExcept();
    if (!lock->GetTerminated()) FException = nullptr;
    return;
  }
  ForceQueue([e] { HandleApplicationException(e); });
}

void TTCPSocket::DoExcept() {
  if (OnExcept) OnExcept(*this);
}

std::unique_ptr<TReceiveFilter> TTCPSocket::CreateReceiveFilter() const {
  return std::make_unique<TChunkFilter>();
}

void TTCPSocket::Log(const std::string& text) {
  if (OnLog) OnLog(text);
}

void TTCPSocket::HandleEvent(TSocketChannel& channel, TSocketEvent& event) {
  using TKind = TSocketEvent::TKind;
  switch (event.Kind) {
    case TKind::Open:
      FRemoteAddress = event.Text;
      DoOpen();
      // An OnConnect handler may have terminated the socket; OnAfterConnect is then skipped.
      if (!channel.Terminated()) DoConnected();
      break;
    case TKind::Received:
      // Units still queued from a replaced connection, or from one whose reading has ended, are
      // dropped.
      if (channel.ReadEnded || &channel != FSession.get()) break;
      try {
        DoReceived(std::move(event.Data));
      } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // The handler may have terminated the socket before raising, so no member is touched after
        // that.
        if (channel.Terminated()) break;
        if (!IsSocketError(error)) {
          // A bad message does not end the connection.
          ForceQueue([error] { HandleApplicationException(error); });
          break;
        }
        // Set at once on this thread, so units already queued behind this one are dropped without
        // waiting for the I/O side to stop.
        channel.ReadEnded = true;
        DoException(error);
        FSession->Post([session = FSession] { session->EndReading(); });
      }
      break;
    case TKind::Log: Log(event.Text); break;
    case TKind::Exception: DoException(event.Error); break;
    case TKind::Accepted:
      // A listener closed meanwhile accepts nothing more.
      if (!FListener || !FListener->Connected) break;
      FAccepted = std::move(event.Accepted);
      try {
        if (OnAccept) OnAccept(*this);
      } catch (...) {
        // A failing handler costs this connection, never the listener.
        ForceQueue([error = std::current_exception()] { HandleApplicationException(error); });
      }
      // The OnAccept handler may have destroyed the socket, so this check comes before any member
      // is used.
      if (channel.Terminated()) break;
      // Releases a connection the handler did not take.
      FAccepted.reset();
      // The next accept is requested only now, so FAccepted holds one connection at a time.
      if (FListener && FListener->Connected) FListener->Post([listener = FListener] { listener->Accept(); });
      break;
    case TKind::Closed: HandleClosed(channel); break;
  }
}

void TTCPSocket::HandleClosed(TSocketChannel& channel) {
  const bool listener = &channel == FListener.get();
  if (!listener) Log("Socket(" + FName + ") Receive loop is terminated");
  // Still true only when neither Disconnect, Terminate nor FailSend ended the channel first, for
  // instance when the peer closed it. OnClose runs in that case alone.
  if (channel.Connected.exchange(false)) {
    channel.Post([closing = channel.shared_from_this()] { closing->Close(); });
    // OnClose may terminate and destroy the socket.
    DoDisconnected();
    if (channel.Terminated()) return;
  }
  if (!listener) Log("Socket(" + FName + ") Lock.Leave");
  // From here on StartSession no longer waits for this channel and posts a new start directly.
  channel.Finished = true;
  if (channel.AfterFinish) {
    // Starts the connection that StartSession held back; moved out first, so the channel does not
    // keep the closure and the session it owns.
    const std::function<void()> next = std::move(channel.AfterFinish);
    next();
  }
}
