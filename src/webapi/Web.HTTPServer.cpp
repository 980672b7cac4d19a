#include "Web.HTTPServer.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "Lib.ExceptionHook.h"
#include "Lib.HTTPUtils.h"
#include "Lib.Log.h"
#include "Lib.MainLoop.h"
#include "Net.IOService.h"
#include "Web.HostNames.h"
#include "WebApi.Types.h"

const char* const kNotFoundPage =
    "<html>\r\n<head><title>404 Not Found</title></head>\r\n<body bgcolor=\"white\">\r\n"
    "<center><h1>404 Not Found</h1></center>\r\n<hr><center>server</center>\r\n</body>\r\n</html>";

namespace {

std::atomic<uint64_t> NextClientNumber = 1;
// Reading pauses while this much output waits for the peer.
constexpr size_t kMaxPendingOutput = 1024 * 1024;
// A request buffer larger than this is freed once its request is done, so
// that an idle connection holds little.
constexpr size_t kKeptBufferBytes = 64 * 1024;
// The statuses a request is refused with before any handler sees it: by the
// parser (Http::TContent::Refusal), 421 for a Host not the server's own, or
// 503 for the server's buffer budget.
const std::map<int32_t, std::string> kRefusals = {
    {400, "Bad Request"},         {413, "Payload Too Large"},
    {421, "Misdirected Request"}, {431, "Request Header Fields Too Large"},
    {501, "Not Implemented"},     {503, "Service Unavailable"},
};
// Sockets accepted past the server's number of connections, while the main
// thread chooses which connection gives way to each: more are closed at once.
constexpr size_t kAcceptedBeyondMax = 64;

// Connection objects are destroyed on the main thread, where their events and
// the handlers that may hold their responses run; a call queued from the last
// reference owns the object, so it is freed also when the loop ends first.
void DestroyOnMainThread(THTTPServerClient* client) {
  if (IsMainThread()) {
    delete client;
    return;
  }
  std::shared_ptr<THTTPServerClient> owner(client);
  try {
    MainLoop().Post([owner] {});
  } catch (...) {
    // No main loop: freed here, with the last reference.
  }
}

}  // namespace

struct THTTPServerClient::TImpl {
  explicit TImpl(asio::io_context& io) : Strand(asio::make_strand(io)), Socket(Strand) {}
  ~TImpl() { Uncount(); }
  // The socket stops counting towards the server's open ones: at its end, or
  // once it gives way, so that the newcomer after it is not refused meanwhile.
  void Uncount() {
    if (const auto open = std::exchange(OpenSockets, nullptr)) --*open;
  }
  asio::strand<asio::io_context::executor_type> Strand;
  asio::ip::tcp::socket Socket;
  std::array<uint8_t, 16384> Buffer{};
  std::shared_ptr<std::atomic<size_t>> OpenSockets;  // counts this socket while set
};

struct THTTPCore::TListener {
  explicit TListener(asio::io_context& io) : Strand(asio::make_strand(io)), Acceptor(Strand) {}
  asio::strand<asio::io_context::executor_type> Strand;
  asio::ip::tcp::acceptor Acceptor;
  THTTPCore* Core = nullptr;  // main thread; cleared when the server stops listening
  uint16_t Port = 0;
  std::string Address;
  std::shared_ptr<std::atomic<size_t>> OpenSockets, TakenSockets;
  size_t MaxConnections = kDefaultMaxConnections;
};

THTTPServerClient::THTTPServerClient(std::shared_ptr<TImpl> impl, TTimers& timers)
    : FImpl(std::move(impl)),
      FTimers(timers),
      FResponse([this](Http::TResponse& response) { DoSendResponse(response); }),
      FNumber(NextClientNumber++) {
  FResponse.FStreamMethod = [this](Http::TResponse& response, std::string part,
                                   Http::TResponse::TStreamStep step, std::function<void()> onReady) {
    DoSendPart(response, std::move(part), step, std::move(onReady));
  };
  asio::error_code ec;
  const auto remote = FImpl->Socket.remote_endpoint(ec);
  if (!ec) {
    FRemoteAddress = remote.address().to_string();
    FRemotePort = remote.port();
  }
  const auto local = FImpl->Socket.local_endpoint(ec);
  if (!ec) FLocalAddress = local.address().to_string();
  FResponse.PeerAddress = FRemoteAddress;
  FImpl->Socket.set_option(asio::ip::tcp::no_delay(true), ec);
  // Replies are written at once where the socket takes them (QueueOutput).
  FImpl->Socket.non_blocking(true, ec);
  FRequest.FOnComplete = [this](Http::TContent&) {
    ++FCompleted;
    // The object of the last request handled is filled again, reusing its storage.
    auto request = FSpare ? std::move(FSpare) : std::make_unique<Http::TRequest>();
    request->Reset();
    request->Assign(FRequest);
    FPending.push_back({std::move(request), FRequest.Refusal()});
  };
}

THTTPServerClient::~THTTPServerClient() {
  FTimers.RemoveClient(this);
  if (FOnDestroy) FOnDestroy(*this);
}

std::string THTTPServerClient::ToString() const {
  return "THTTPServerClient(" + std::to_string(FNumber) + ")";
}

void THTTPServerClient::NoteOpen() {
  if (!FRefusedUnopened && !FOpenNoted.exchange(true) && FOnOpen) FOnOpen(*this);
}

void THTTPServerClient::SetReadTimeout(uint32_t ms) { FTimers.SetTimer(this, TTimers::kReadTimer, ms); }

void THTTPServerClient::SetKeepAliveTimeout(int32_t seconds) {
  FTimers.SetTimer(this, TTimers::kKeepAliveTimer, FKeepAlive ? static_cast<uint32_t>(seconds) * 1000 : 0);
}

void THTTPServerClient::Close() {
  asio::post(FImpl->Strand, [self = shared_from_this()] {
    self->FClosing = true;
    if (self->FOutput.empty()) self->Shutdown();
  });
}

void THTTPServerClient::Abort() {
  asio::post(FImpl->Strand, [self = shared_from_this()] { self->Shutdown(); });
}

void THTTPServerClient::Shutdown() {
  if (FClosed.exchange(true)) return;
  if (FBufferedTotal) *FBufferedTotal -= std::exchange(FBuffered, 0);
  // The replies not yet written are dropped (freed with the connection, as a
  // write may still be under way), and a writer waiting to go on is let go: it
  // ends with the connection's response.
  if (FOutputTotal) *FOutputTotal -= int64_t(std::exchange(FOutputSize, 0));
  FOnReady = nullptr;
  asio::error_code ec;
  FImpl->Socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  FImpl->Socket.close(ec);
  FTimers.RemoveClient(this);
  Queue([self = shared_from_this()] {
    if (self->OnClose) self->OnClose(*self);
  });
}

// Reads again once every request read so far has been answered, and while the
// peer takes its replies, so that neither can pile up. While a reply is held the
// connection still reads, so that a peer going away is seen, but takes in at most
// one more request.
void THTTPServerClient::Continue() {
  ProcessNext();
  if ((!FBusy || FHeld) && FPending.empty() && FOutputSize < kMaxPendingOutput && !FClosing) StartReading();
  NoteWaiting();
}

void THTTPServerClient::NoteWaiting() {
  const Http::TContent::TState state = FRequest.State();
  const bool waiting = !FBusy && FPending.empty() && FOutput.empty() && !FClosing &&
                       (state == Http::TContent::TState::stNone || state == Http::TContent::TState::stHeader);
  if (waiting && !FWaiting) FWaitingSince = FTimers.Now();
  FWaiting = waiting;
}

void THTTPServerClient::StartReading() {
  if (FReading || FClosed) return;
  FReading = true;
  FImpl->Socket.async_read_some(
      asio::buffer(FImpl->Buffer),
      asio::bind_executor(FImpl->Strand,
                          [self = shared_from_this()](const asio::error_code& ec, size_t count) {
                            self->FReading = false;
                            if (self->FClosed) return;
                            if (!ec) return self->DoReceived(count);
                            if (ec != asio::error::eof && ec != asio::error::connection_reset &&
                                ec != asio::error::operation_aborted)
                              Queue([self, message = ec.message()] {
                                if (self->OnExcept) self->OnExcept(*self, message);
                              });
                            self->Shutdown();
                          }));
}

// Every arrival restarts the read time-out and every complete request ends it:
// the table is changed once per arrival, with the outcome of both.
void THTTPServerClient::DoReceived(size_t count) {
  const uint64_t completed = FCompleted;
  FRequest.DoRead(FImpl->Buffer.data(), count);
  NoteProgress(count, FCompleted != completed);
  if (FCompleted != completed) {
    if (FRequest.State() == Http::TContent::TState::stNone && FRequest.Content.capacity() > kKeptBufferBytes)
      TBytes().swap(FRequest.Content);
  }
  if (!CountBuffered()) {
    // The server holds all it will of requests: this one is answered 503 and
    // the connection closed, its bytes dropped.
    FRequest.Reset();
    TBytes().swap(FRequest.Content);
    FPending.push_back({std::make_unique<Http::TRequest>(), 503});
    CountBuffered();
  }
  if (FCompleted == completed) {
    SetReadTimeout(ReadTimeout());
    FReadTimerSet = true;
  } else if (FReadTimerSet) {
    SetReadTimeout(0);
    FReadTimerSet = false;
  }
  Continue();
}

bool THTTPServerClient::CountBuffered() {
  int64_t bytes = int64_t(FRequest.Content.size());
  for (const TPendingRequest& pending : FPending) bytes += int64_t(pending.Request->Content.size());
  const int64_t grown = bytes - std::exchange(FBuffered, bytes);
  if (!FBufferedTotal) return true;
  const int64_t total = *FBufferedTotal += grown;
  // Only the connection that grew past the budget is refused.
  return grown <= 0 || total <= FBufferedBudget;
}

void THTTPServerClient::NoteProgress(size_t count, bool completed) {
  const Http::TContent::TState state = FRequest.State();
  const uint32_t now = FTimers.Now();
  // A head or body that began in this read began now, also after a request
  // that this read completed.
  if (state != Http::TContent::TState::stHeader) {
    FInHead = false;
  } else if (!FInHead || completed) {
    FInHead = true;
    FHeadStart = now;
  }
  if (state != Http::TContent::TState::stContentLength && state != Http::TContent::TState::stChunked) {
    FInBody = false;
    return;
  }
  if (!FInBody || completed) {
    FInBody = true;
    FBodyRate.Start(now);
  }
  FBodyRate.Add(now, int64_t(count));
}

uint32_t THTTPServerClient::ReadTimeout() {
  const uint32_t now = FTimers.Now();
  int64_t due = FReadTimeout;
  if (FInHead)
    due = int64_t(FHeadTimeout) - int64_t(uint32_t(now - FHeadStart));
  else if (FInBody)
    due = FBodyRate.Due(now);
  return uint32_t(std::clamp<int64_t>(due, 1, FReadTimeout));
}

// Hands the next request to the handlers, or refuses it here and ends the
// connection.
void THTTPServerClient::ProcessNext() {
  if (!FBusy && !FPending.empty() && !FClosing && !FClosed) {
    FCurrent = std::move(FPending.front().Request);
    int32_t refusal = FPending.front().Refusal;
    FPending.pop_front();
    CountBuffered();
    FCurrent->Merge();
    // Before any handler: a page that made a name of its own point here
    // learns nothing through it.
    if (refusal == 0 && FCurrent->Protocol == "HTTP/1.1" &&
        !IsOwnHost(FCurrent->Headers().GetValue("Host"), FLocalAddress, *FHostNames))
      refusal = 421;
    // Only an explicit "Connection: keep-alive" keeps the connection, and any
    // "close" among its Connection fields ends it. A refused
    // request leaves the stream at a place a front end may see otherwise, so
    // its connection always closes: nothing after it is read as a request.
    const bool refused = refusal != 0 || FCurrent->Protocol != "HTTP/1.1";
    FKeepConnection = FKeepAlive && FKeepAliveTimeout > 0 && !refused &&
                      FCurrent->Headers().ConnectionKeepAlive() && !FCurrent->Headers().ConnectionClose();
    if (FKeepConnection) {
      const int32_t asked = FCurrent->Headers().KeepAliveTimeout();
      FKeepAliveGranted = asked > 0 && asked < FKeepAliveTimeout ? asked : FKeepAliveTimeout;
      SetKeepAliveTimeout(FKeepAliveGranted);
    }
    if (!refused) {
      NoteOpen();
      if (FOnRequest) FOnRequest(*this);
      FBusy = true;
      // Busy before the handlers can run: a newcomer placed on the main thread
      // meanwhile must not make this connection give way while a handler
      // holds its reply.
      NoteWaiting();
      Queue([self = shared_from_this()] { self->RunHandlers(); });
      return;
    }
    // Answered here without a handler and without a body; a response of its
    // own, as the connection's may still be held by a handler of an earlier request.
    Http::TResponse response;
    response.Protocol = "HTTP/1.1";
    response.Headers().SetConnection(false, FKeepAliveTimeout);
    const auto status = kRefusals.find(refusal);
    if (status != kRefusals.end())
      response.SetResult(status->first, status->second);
    else
      response.SetResult(505, "HTTP Version Not Supported");
    const std::string head = response.Compose();
    QueueOutput(TBytes(head.begin(), head.end()));
    if (!FOpenNoted) FRefusedUnopened = true;
    if (FOnRefused) FOnRefused(*this, response);
    FCurrent.reset();
    FClosing = true;
    if (FOutput.empty()) Shutdown();
  }
}

void THTTPServerClient::RunHandlers() {
  bool failed = false;
  try {
    FResponse.Reset();
    FResponse.Protocol = "HTTP/1.1";
    FResponse.Headers().SetConnection(FKeepConnection, FKeepAliveTimeout);
    bool handled = false;
    for (IMiddleware* handler : FMiddlewares)
      if ((handled = handler->HandleRequest(*FCurrent, FResponse, *this))) break;
    if (!handled) {
      if (FCurrent->Method != "GET") {
        FResponse.SetResult(405, "Method Not Allowed");
      } else {
        FResponse.SetResult(404, "Not Found");
        FResponse.AddContentText(kNotFoundPage, GetMIMEType(".html"));
      }
    }
  } catch (...) {
    // Not answered; the connection stays open until one of its time-outs.
    HandleApplicationException();
    failed = true;
  }
  // A request waiting for its held reply is not idle: the keep-alive time-out
  // waits until the reply is sent.
  if (!failed && FResponse.FSuspended && FKeepConnection) FTimers.SetTimer(this, TTimers::kKeepAliveTimer, 0);
  TBytes reply;
  if (!failed && !FResponse.FSuspended) {
    FReply = &reply;
    FResponse.Send();
    FReply = nullptr;
  }
  // One hand-over to the strand: the reply, the close and the next request. A
  // held reply keeps the connection busy until it is sent: the next request
  // would reuse the response the handler still holds, and a close would lose it.
  asio::post(FImpl->Strand,
             [self = shared_from_this(), reply = std::move(reply), close = !failed && !FKeepConnection,
              held = !failed && FResponse.FSuspended]() mutable {
               if (!reply.empty()) self->QueueOutput(std::move(reply));
               if (held) {
                 self->FHeld = true;
                 self->FCloseAfterHeld = close;
                 // A connection's last request may be followed by the peer's half-close;
                 // only a kept connection reads on.
                 if (!close) self->Continue();
                 return;
               }
               self->EndRequest(close);
             });
}

void THTTPServerClient::EndRequest(bool close) {
  FBusy = false;
  FSpare = std::move(FCurrent);
  if (FSpare && FSpare->Content.capacity() > kKeptBufferBytes) FSpare.reset();
  if (close) {
    FClosing = true;
    if (FOutput.empty()) return Shutdown();
  }
  Continue();
}

void THTTPServerClient::DoSendResponse(Http::TResponse& response) {
  const std::string head = response.Compose();
  TBytes bytes;
  bytes.reserve(head.size() + response.Content.size());
  bytes.insert(bytes.end(), head.begin(), head.end());
  bytes.insert(bytes.end(), response.Content.begin(), response.Content.end());
  if (FReply)
    *FReply = std::move(bytes);
  else if (FImpl->Strand.running_in_this_thread())
    QueueOutput(std::move(bytes));
  else {
    if (&response == &FResponse && FKeepConnection) SetKeepAliveTimeout(FKeepAliveGranted);
    asio::post(FImpl->Strand, [self = shared_from_this(), bytes = std::move(bytes),
                               release = &response == &FResponse]() mutable {
      self->QueueOutput(std::move(bytes));
      if (release) self->ReleaseHeld();
    });
  }
  if (FOnResponse) FOnResponse(*this, response);
}

void THTTPServerClient::ReleaseHeld() {
  if (!FHeld) return;
  FHeld = false;
  EndRequest(FCloseAfterHeld);
}

// Each part is framed as a chunk here, so the main thread copies a part at a
// time and never the whole reply. The keep-alive time-out, which is for an idle
// connection, waits until the last part (see RunHandlers); the write time-out
// still closes a peer that takes nothing.
void THTTPServerClient::DoSendPart(Http::TResponse& response, std::string part,
                                   Http::TResponse::TStreamStep step, std::function<void()> onReady) {
  using enum Http::TResponse::TStreamStep;
  // A connection whose last owner is gone is being freed; nothing reaches its peer.
  auto self = weak_from_this().lock();
  if (!self) return;
  if (step == Abort) {
    asio::post(FImpl->Strand, [self] { self->Shutdown(); });
    return;
  }
  TBytes bytes;
  if (!response.FStreaming) {
    response.FStreaming = true;
    const std::string head = response.ComposeStreamed();
    bytes.assign(head.begin(), head.end());
  }
  AppendChunk(bytes, part);
  if (step == Last) {
    bytes.insert(bytes.end(), kLastChunk.begin(), kLastChunk.end());
    if (FKeepConnection) SetKeepAliveTimeout(FKeepAliveGranted);
  }
  asio::post(FImpl->Strand, [self = std::move(self), bytes = std::move(bytes), last = step == Last,
                             onReady = std::move(onReady)]() mutable {
    if (!self->FStreaming) {
      self->FStreaming = true;
      self->FStreamRate.Start(self->FTimers.Now());
    }
    if (last) {
      // The last part waits within the write time-out, as any reply does.
      self->FStreaming = false;
      self->FTimers.SetTimer(self.get(), TTimers::kStreamTimer, 0);
    }
    self->QueueOutput(std::move(bytes));
    if (last) return self->ReleaseHeld();
    if (self->FClosed) return;
    self->FOnReady = std::move(onReady);
    self->CheckReady();
  });
  if (step == Last && FOnResponse) FOnResponse(*this, response);
}

void THTTPServerClient::NoteStreamed(size_t count) {
  if (!FStreaming || FOutput.empty()) return FTimers.SetTimer(this, TTimers::kStreamTimer, 0);
  const uint32_t now = FTimers.Now();
  FStreamRate.Add(now, int64_t(count));
  FTimers.SetTimer(this, TTimers::kStreamTimer, std::max<uint32_t>(FStreamRate.Due(now), 1));
}

void THTTPServerClient::CheckReady() {
  if (FOnReady && FOutputSize < kStreamAheadBytes) Queue(std::exchange(FOnReady, nullptr));
}

void THTTPServerClient::QueueOutput(TBytes bytes) {
  if (FClosed) return;
  size_t sent = 0;
  if (FOutput.empty()) {
    // Most replies fit in the socket's buffer: written here at once, they cost
    // no asynchronous write and no time-out; only what the socket does not
    // take waits for the peer.
    asio::error_code ec;
    sent = FImpl->Socket.send(asio::buffer(bytes), 0, ec);
    if (ec && ec != asio::error::would_block && ec != asio::error::try_again) return Shutdown();
    if (sent == bytes.size()) return;
    // What waits for the peer from now is measured from now: a peer that took
    // all there was kept up.
    if (FStreaming) FStreamRate.Start(FTimers.Now());
  }
  FOutputSize += bytes.size() - sent;
  if (FOutputTotal) *FOutputTotal += int64_t(bytes.size() - sent);
  FOutput.push_back(std::move(bytes));
  if (FOutput.size() == 1) {
    FOutputOffset = sent;
    NoteStreamed(sent);
    WriteNext();
  }
}

// Writes what the socket takes of the output; the peer must take some of it
// within the write time-out, else the connection is closed and the rest dropped.
void THTTPServerClient::WriteNext() {
  FTimers.SetTimer(this, TTimers::kWriteTimer, FWriteTimeout);
  const TBytes& front = FOutput.front();
  FImpl->Socket.async_write_some(
      asio::buffer(front.data() + FOutputOffset, front.size() - FOutputOffset),
      asio::bind_executor(FImpl->Strand,
                          [self = shared_from_this()](const asio::error_code& ec, size_t count) {
                            if (self->FClosed) return;
                            if (ec) return self->Shutdown();
                            self->FOutputSize -= count;
                            if (self->FOutputTotal) *self->FOutputTotal -= int64_t(count);
                            self->FOutputOffset += count;
                            self->CheckReady();
                            if (self->FOutputOffset == self->FOutput.front().size()) {
                              self->FOutput.pop_front();
                              self->FOutputOffset = 0;
                            }
                            self->NoteStreamed(count);
                            if (!self->FOutput.empty()) return self->WriteNext();
                            self->FTimers.SetTimer(self.get(), TTimers::kWriteTimer, 0);
                            if (self->FClosing) return self->Shutdown();
                            self->Continue();
                          }));
}

THTTPCore::THTTPCore(TTimers& timers) : FTimers(timers), FRefusals(std::make_shared<TRefusalLog>(ApiLog)) {}

THTTPCore::~THTTPCore() {
  Stop();
  for (const auto& client : FConnections) {
    client->OnClose = nullptr;
    client->OnExcept = nullptr;
    client->FMiddlewares.clear();
    client->Close();
  }
  FConnections.clear();
}

void THTTPCore::Start(uint16_t port, const std::string& address) {
  Stop();
  try {
    auto listener = std::make_shared<TListener>(NetIOContext());
    const asio::ip::tcp::endpoint endpoint(
        address.empty() ? asio::ip::address(asio::ip::address_v4::any()) : asio::ip::make_address(address),
        port);
    listener->Acceptor.open(endpoint.protocol());
    listener->Acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    listener->Acceptor.bind(endpoint);
    listener->Acceptor.listen(asio::socket_base::max_listen_connections);
    listener->Port = listener->Acceptor.local_endpoint().port();
    listener->Address = listener->Acceptor.local_endpoint().address().to_string();
    listener->OpenSockets = FOpenSockets;
    listener->TakenSockets = FTakenSockets;
    listener->MaxConnections = FMaxConnections;
    FHostNamesTaken = std::make_shared<const std::vector<std::string>>(FHostNames);
    listener->Core = this;
    FListener = listener;
    asio::post(listener->Strand, [listener] { Listen(listener); });
    ApiLog("Server started: " + std::to_string(port));
  } catch (const std::exception& e) {
    ApiLog(std::string("Server not started: ") + e.what());
  }
}

void THTTPCore::Stop() {
  FRefusals->FlushAll(FTimers.Now());
  if (!FListener) return;
  FListener->Core = nullptr;
  // Closed before this returns: a server started again at once on the same
  // port (a network switch) finds it free.
  RunOnIOThreads(FListener->Strand, [listener = FListener] {
    asio::error_code ec;
    listener->Acceptor.close(ec);
  });
  FListener.reset();
}

uint16_t THTTPCore::Port() const { return FListener ? FListener->Port : 0; }

std::string THTTPCore::Address() const { return FListener ? FListener->Address : std::string(); }

bool IsAddressText(const std::string& text) {
  asio::error_code ec;
  asio::ip::make_address(text, ec);
  return !ec;
}

// Runs on the listener's strand; every accepted socket gets a strand of its own.
// The connection is set up on the main thread before it reads a byte.
void THTTPCore::Listen(const std::shared_ptr<TListener>& listener) {
  auto socket = std::make_shared<THTTPServerClient::TImpl>(NetIOContext());
  listener->Acceptor.async_accept(socket->Socket, [listener, socket](const asio::error_code& ec) {
    if (ec == asio::error::operation_aborted || !listener->Acceptor.is_open()) return;
    if (!ec) {
      // Far past the server's number of connections the newcomer is closed at
      // once, before it costs more than its socket; up to there the main thread
      // finds it a place (DoAccept).
      if (listener->OpenSockets->load() >= listener->MaxConnections + kAcceptedBeyondMax) {
        asio::error_code ignored;
        socket->Socket.close(ignored);
        ++*listener->TakenSockets;
        return Listen(listener);
      }
      ++*listener->OpenSockets;
      socket->OpenSockets = listener->OpenSockets;
      Queue([listener, socket] {
        if (listener->Core) listener->Core->DoAccept(socket);
      });
      return Listen(listener);
    }
    // Out of descriptors or a similar passing failure: try again a little later.
    auto delay = std::make_shared<asio::steady_timer>(listener->Strand, std::chrono::milliseconds(100));
    delay->async_wait([listener, delay](const asio::error_code&) {
      if (listener->Acceptor.is_open()) Listen(listener);
    });
  });
}

void THTTPCore::DoAccept(std::shared_ptr<THTTPServerClient::TImpl> socket) {
  ++*FTakenSockets;
  asio::error_code ec;
  const auto remote = socket->Socket.remote_endpoint(ec);
  if (ec) return;  // gone already; the socket closes with its last owner
  const std::string address = remote.address().to_string();
  const auto placesOf = FPlacesByAddress.find(address);
  const bool placed = (placesOf == FPlacesByAddress.end() || placesOf->second < FMaxConnectionsPerAddress ||
                       GiveWay(address)) &&
                      (FPlaces < FMaxConnections || GiveWay({}));
  FRefusals->Flush(FTimers.Now());
  if (!placed) {
    FRefusals->Refused(address, "No place for " + address, FTimers.Now());
    return;
  }
  std::shared_ptr<THTTPServerClient> client(new THTTPServerClient(std::move(socket), FTimers),
                                            DestroyOnMainThread);
  client->FWaitingSince = FTimers.Now();
  ++FPlaces;
  ++FPlacesByAddress[address];
  client->FKeepAliveTimeout = 10;
  client->FKeepAlive = true;
  client->FReadTimeout = FReadTimeout;
  client->FWriteTimeout = FWriteTimeout;
  client->FHeadTimeout = FHeadTimeout;
  client->FStreamRate = TRateWindow(FStreamRateWindow, FLeastStreamRate);
  client->FBufferedTotal = FBufferedTotal;
  client->FBufferedBudget = FBufferedBudget;
  client->FOutputTotal = FOutputTotal;
  client->FHostNames = FHostNamesTaken;
  client->FOnRequest = [](THTTPServerClient& c) {
    ApiLog(LogExcerpt(c.Request().Method + " " + c.Request().Resource + " " + c.Request().Protocol));
  };
  client->FOnResponse = [](THTTPServerClient&, const Http::TResponse& response) {
    ApiLog(std::to_string(response.ResultCode) + " " + response.ResultText);
  };
  client->FOnRefused = [refusals = FRefusals](THTTPServerClient& c, const Http::TResponse& response) {
    const Http::TRequest& request = c.Request();
    refusals->Refused(c.RemoteAddress(),
                      LogExcerpt("Refused " + std::to_string(response.ResultCode) + " " +
                                 response.ResultText + " from " + c.RemoteAddress() + ": " + request.Method +
                                 " " + request.Resource + " " + request.Protocol),
                      c.FTimers.Now());
  };
  client->OnClose = [this](THTTPServerClient& c) {
    c.NoteOpen();
    if (c.OpenNoted()) ApiLog(c.ToString() + " close");
    Release(c);
    FConnections.remove_if([&](const auto& item) { return item.get() == &c; });
  };
  client->OnExcept = [](THTTPServerClient& c, const std::string& message) {
    c.NoteOpen();
    ApiLog(c.ToString() + " " + message);
    c.Close();
  };
  client->FOnDestroy = [](THTTPServerClient& c) {
    if (c.OpenNoted()) ApiLog(c.ToString() + " destroy");
  };
  client->AddMiddleware(this);
  FConnections.push_back(client);
  client->SetReadTimeout(FReadTimeout);
  // The lines of the connection's start, as they stood when it was accepted.
  client->FOnOpen = [clients = FConnections.size()](THTTPServerClient& c) {
    ApiLog(c.ToString() + " open");
    ApiLog("Clients: " + std::to_string(clients));
    ApiLog("Remote Host: " + c.RemoteAddress() + ":" + std::to_string(c.RemotePort()));
  };
  asio::post(client->FImpl->Strand, [client] { client->StartReading(); });
}

bool THTTPCore::GiveWay(const std::string& address) {
  const uint32_t now = FTimers.Now();
  THTTPServerClient* oldest = nullptr;
  uint32_t longest = 0;
  for (const auto& client : FConnections) {
    if (client->FPlaceReleased || !client->FWaiting ||
        (!address.empty() && client->RemoteAddress() != address))
      continue;
    const uint32_t waited = now - client->FWaitingSince;
    if (oldest == nullptr || waited > longest) {
      oldest = client.get();
      longest = waited;
    }
  }
  if (oldest == nullptr) return false;
  oldest->NoteOpen();
  ApiLog(oldest->ToString() + " gives way");
  Release(*oldest);
  oldest->FImpl->Uncount();
  oldest->Abort();
  return true;
}

void THTTPCore::Release(THTTPServerClient& client) {
  if (std::exchange(client.FPlaceReleased, true)) return;
  --FPlaces;
  const auto places = FPlacesByAddress.find(client.RemoteAddress());
  if (places != FPlacesByAddress.end() && --places->second == 0) FPlacesByAddress.erase(places);
}

bool THTTPCore::HandleRequest(Http::TRequest& request, Http::TResponse& response, THTTPServerClient&) {
  return FOnApiRequest && FOnApiRequest(request, response);
}
