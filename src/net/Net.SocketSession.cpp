#include "Net.SocketSession.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lib.FormatString.h"
#include "Lib.MainLoop.h"
#include "Net.IOService.h"
#include "Net.MessageBuffers.h"

namespace {

// Received data waiting for the main thread beyond which a connection stops
// reading, so that a fast peer cannot take the whole of kMaxUnhandledBytes.
constexpr size_t kPauseReadingBytes = 4 * 1024 * 1024;
// A failed accept (out of descriptors, say) is tried again after this pause.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

// How often the parts held are looked at while the budget is exceeded.
constexpr auto kHeldPartCheck = std::chrono::milliseconds(250);

using TSteadyClock = std::chrono::steady_clock;

// The parts of messages that the connections from one peer address hold, for
// connections bound per address (TTCPSocket::MaxHeldBytesPerAddress); past the
// bound, as past the whole budget, one of them reads on and the others wait.
struct TAddressHolds {
  size_t Bytes = 0, Bound = 0;
  const TSocketChannel* Holder = nullptr;
  std::vector<std::weak_ptr<TSocketChannel>> Waiting;
  TSteadyClock::time_point OverSince;
  bool Over = false;
};

// The received bytes of every connection that wait for the main thread, and the
// connections that paused while they were over kMaxUnhandledBytes.
struct TReceiveBudget {
  std::mutex Mutex;
  size_t Bytes = 0;
  std::vector<std::weak_ptr<TSocketChannel>> Waiting;
  // The one connection that reads on past the budget while it holds part of a
  // message, so that the parts held never block each other for good.
  const TSocketChannel* Holder = nullptr;
  // The connections that hold part of a message, since when; and since when the
  // total is past the budget (while it is), watched by one timer at a time.
  struct THold {
    std::weak_ptr<TSocketChannel> Channel;
    TSteadyClock::time_point Since;
    std::string Address;  // empty when its address is not bound
  };
  std::unordered_map<const TSocketChannel*, THold> Holding;
  TSteadyClock::time_point OverSince;
  bool Over = false, Watched = false;
  std::unordered_map<std::string, TAddressHolds> Addresses;
  size_t AddressesOver = 0;
};

// Never destroyed: at exit, I/O threads may still read connections, and the
// I/O service's teardown frees the last of them, after statics made later
// than it are gone.
TReceiveBudget& Budget() {
  static auto& budget = *new TReceiveBudget;
  return budget;
}

void WatchHeldParts(TReceiveBudget& budget);

// Starts the watch of the parts held while the budget or an address's bound is
// exceeded; the caller holds the budget's lock.
void Watch(TReceiveBudget& budget) {
  if ((budget.Over || budget.AddressesOver > 0) && !budget.Holding.empty() && !budget.Watched) {
    budget.Watched = true;
    WatchHeldParts(budget);
  }
}

// Notes a total that may have passed the budget; the caller holds its lock.
void NoteTotal(TReceiveBudget& budget) {
  const bool over = budget.Bytes > kMaxUnhandledBytes;
  if (over && !budget.Over) budget.OverSince = TSteadyClock::now();
  budget.Over = over;
  Watch(budget);
}

// The same for an address's bound.
void NoteAddress(TReceiveBudget& budget, TAddressHolds& address) {
  const bool over = address.Bytes > address.Bound;
  if (over && !address.Over) {
    address.OverSince = TSteadyClock::now();
    ++budget.AddressesOver;
  } else if (!over && address.Over) {
    --budget.AddressesOver;
  }
  address.Over = over;
  Watch(budget);
}

// Whether a part held since `since` has waited its time while a total that
// passed its bound at `overSince` stayed past it.
bool HeldTooLong(TSteadyClock::time_point now, TSteadyClock::time_point since,
                 TSteadyClock::time_point overSince) {
  return now - std::max(since, overSince) >= kMaxHeldPartWait;
}

// While the budget is exceeded, the connections that have held part of a
// message for kMaxHeldPartWait (counted from when the budget was passed at
// the earliest) are ended; the budget they free lets the others read again.
// The same holds for the connections of an address past its bound.
void WatchHeldParts(TReceiveBudget& budget) {
  auto timer = std::make_shared<asio::steady_timer>(NetIOContext(), kHeldPartCheck);
  timer->async_wait([timer, &budget](const asio::error_code& error) {
    std::vector<std::shared_ptr<TSocketChannel>> dropped;
    {
      std::lock_guard lock(budget.Mutex);
      if (error || !(budget.Over || budget.AddressesOver > 0) || budget.Holding.empty()) {
        budget.Watched = false;
        return;
      }
      const auto now = TSteadyClock::now();
      for (const auto& [key, hold] : budget.Holding) {
        bool overdue = budget.Over && HeldTooLong(now, hold.Since, budget.OverSince);
        if (!overdue && !hold.Address.empty()) {
          const auto address = budget.Addresses.find(hold.Address);
          overdue = address != budget.Addresses.end() && address->second.Over &&
                    HeldTooLong(now, hold.Since, address->second.OverSince);
        }
        if (overdue)
          if (std::shared_ptr<TSocketChannel> channel = hold.Channel.lock())
            dropped.push_back(std::move(channel));
      }
      WatchHeldParts(budget);
    }
    for (const std::shared_ptr<TSocketChannel>& channel : dropped)
      channel->Post([channel] { channel->DropHeldPart(); });
  });
}

// Takes `bytes` off the total, after adding `waiting` (when set) to the paused
// connections; once the total is back within the budget, they read again together.
void ReleaseBudget(size_t bytes, std::weak_ptr<TSocketChannel> waiting = {}) {
  std::vector<std::shared_ptr<TSocketChannel>> resumed;
  {
    TReceiveBudget& budget = Budget();
    std::lock_guard lock(budget.Mutex);
    budget.Bytes -= bytes;
    NoteTotal(budget);
    if (!waiting.expired()) budget.Waiting.push_back(std::move(waiting));
    if (budget.Bytes <= kMaxUnhandledBytes) {
      for (const std::weak_ptr<TSocketChannel>& paused : budget.Waiting)
        if (std::shared_ptr<TSocketChannel> channel = paused.lock()) resumed.push_back(std::move(channel));
      budget.Waiting.clear();
    }
  }
  for (const std::shared_ptr<TSocketChannel>& channel : resumed)
    channel->Post([channel] { channel->Resume(); });
}

// Takes `bytes` that `channel` held off its address's total, `done` when it holds
// nothing more; returns the connections to resume. The caller holds the budget's lock.
std::vector<std::shared_ptr<TSocketChannel>> ReleaseAddress(TReceiveBudget& budget, const std::string& key,
                                                            const TSocketChannel* channel, size_t bytes,
                                                            bool done) {
  std::vector<std::shared_ptr<TSocketChannel>> resumed;
  const auto it = budget.Addresses.find(key);
  if (it == budget.Addresses.end()) return resumed;
  TAddressHolds& address = it->second;
  address.Bytes -= bytes;
  NoteAddress(budget, address);
  const bool holderDone = done && address.Holder == channel;
  if (holderDone) address.Holder = nullptr;
  std::vector<std::weak_ptr<TSocketChannel>>& waiting = address.Waiting;
  if (!address.Over) {
    for (const std::weak_ptr<TSocketChannel>& paused : waiting)
      if (std::shared_ptr<TSocketChannel> next = paused.lock()) resumed.push_back(std::move(next));
    waiting.clear();
  } else if (holderDone) {
    // Still past the bound: the next that waits goes on in its place.
    while (!waiting.empty() && resumed.empty()) {
      if (std::shared_ptr<TSocketChannel> next = waiting.front().lock()) {
        address.Holder = next.get();
        resumed.push_back(std::move(next));
      }
      waiting.erase(waiting.begin());
    }
  }
  if (address.Bytes == 0 && address.Holder == nullptr && waiting.empty()) budget.Addresses.erase(it);
  return resumed;
}

// Reads made at once after one that completed, before the connection waits
// again: bounded so that one busy connection does not hold an I/O thread.
constexpr size_t kMaxReadsPerTurn = 16;
constexpr size_t kMaxBytesPerTurn = 1024 * 1024;

// Chunks handed to one gathered write.
constexpr size_t kMaxWriteBuffers = 64;

std::exception_ptr SocketError(const std::string& message) {
  return std::make_exception_ptr(ESocketError(message));
}

}  // namespace

asio::ip::tcp::socket NewSocket() { return asio::ip::tcp::socket(asio::make_strand(NetIOContext())); }

bool TSocketChannel::Emit(TSocketEvent event) {
  const size_t size = event.Data.size();
  bool overBudget = false;
  if (size > 0) {
    TReceiveBudget& budget = Budget();
    std::lock_guard lock(budget.Mutex);
    budget.Bytes += size;
    NoteTotal(budget);
    overBudget = budget.Over;
  }
  if (FBatching) {
    FBatch.push_back(std::move(event));
    FBatchBytes += size;
    FBatchPause = FBatchPause || overBudget;
    return overBudget;
  }
  return Enqueue({&event, 1}, size, overBudget);
}

bool TSocketChannel::EndBatch() {
  FBatching = false;
  if (FBatch.empty()) return false;
  const bool pause = Enqueue(FBatch, FBatchBytes, FBatchPause);
  FBatch.clear();
  FBatchBytes = 0;
  FBatchPause = false;
  return pause;
}

bool TSocketChannel::Enqueue(std::span<TSocketEvent> events, size_t bytes, bool overBudget) {
  bool post = false, pause = false;
  {
    std::lock_guard lock(FMutex);
    FQueuedBytes += bytes;
    for (TSocketEvent& event : events) FEvents.push_back(std::move(event));
    post = !FDrainPosted;
    FDrainPosted = true;
    if (FQueuedBytes > kPauseReadingBytes || overBudget) pause = FPaused = true;
  }
  if (post) ForceQueue([self = shared_from_this()] { self->Drain(); });
  return pause;
}

TSocketChannel::~TSocketChannel() {
  HoldBytes(0);
  // Units the main thread never took (its loop ended first) leave the budget too.
  if (FQueuedBytes > 0) ReleaseBudget(FQueuedBytes);
}

bool TSocketChannel::HoldBytes(size_t bytes) {
  TReceiveBudget& budget = Budget();
  if (bytes <= FHeldBytes) {
    std::vector<std::shared_ptr<TSocketChannel>> resumed;
    if (bytes < FHeldBytes || bytes == 0) {
      std::lock_guard lock(budget.Mutex);
      if (bytes == 0) {
        if (budget.Holder == this) budget.Holder = nullptr;
        budget.Holding.erase(this);
      }
      if (FAddressBound > 0) resumed = ReleaseAddress(budget, FAddress, this, FHeldBytes - bytes, bytes == 0);
    }
    if (bytes < FHeldBytes) ReleaseBudget(FHeldBytes - bytes);
    FHeldBytes = bytes;
    for (const std::shared_ptr<TSocketChannel>& channel : resumed)
      channel->Post([channel] { channel->Resume(); });
    return false;
  }
  std::lock_guard lock(budget.Mutex);
  if (FHeldBytes == 0)
    budget.Holding[this] = {weak_from_this(), TSteadyClock::now(),
                            FAddressBound > 0 ? FAddress : std::string()};
  const size_t added = bytes - FHeldBytes;
  budget.Bytes += added;
  FHeldBytes = bytes;
  NoteTotal(budget);
  // Past a bound the first holder goes on, up to its message's end, which
  // frees room for the others; they wait. So the total stays below the bound
  // and one message.
  const auto goesOn = [this](const TSocketChannel*& holder,
                             std::vector<std::weak_ptr<TSocketChannel>>& waiting) {
    if (holder == nullptr || holder == this) {
      holder = this;
      return true;
    }
    waiting.push_back(weak_from_this());
    return false;
  };
  if (FAddressBound > 0) {
    TAddressHolds& address = budget.Addresses[FAddress];
    address.Bytes += added;
    address.Bound = FAddressBound;
    NoteAddress(budget, address);
    if (address.Over && !goesOn(address.Holder, address.Waiting)) return true;
  }
  return budget.Over && !goesOn(budget.Holder, budget.Waiting);
}

void TSocketChannel::CloseNow() {
  RunOnIOThreads(Executor(), [self = shared_from_this()] { self->Close(); });
}

void TSocketChannel::EmitLog(std::string text) {
  if (!HasLog) return;
  Emit({TSocketEvent::TKind::Log, {}, std::move(text), nullptr, nullptr});
}

void TSocketChannel::EmitException(std::exception_ptr error) {
  Emit({TSocketEvent::TKind::Exception, {}, {}, std::move(error), nullptr});
}

void TSocketChannel::Drain() {
  std::vector<TSocketEvent> events;
  size_t drained = 0;
  bool paused = false;
  {
    std::lock_guard lock(FMutex);
    events.swap(FEvents);
    FDrainPosted = false;
    std::swap(drained, FQueuedBytes);
    std::swap(paused, FPaused);
  }
  ReleaseBudget(drained, paused ? weak_from_this() : std::weak_ptr<TSocketChannel>());
  for (TSocketEvent& event : events) {
    // A handler may terminate and destroy the socket; its lock tells.
    if (Terminated()) return;
    FOwner->HandleEvent(*this, event);
  }
}

TConnectionSession::TConnectionSession(TTCPSocket* owner, std::shared_ptr<ILock> lock,
                                       asio::ip::tcp::socket socket)
    : TSocketChannel(owner, std::move(lock)),
      FSocket(std::move(socket)),
      FStallTimer(FSocket.get_executor()) {
  if (!FSocket.is_open()) return;
  asio::error_code ignored;
  const auto peer = FSocket.remote_endpoint(ignored);
  if (ignored) return;
  PeerAddress = peer.address().to_string();
  PeerPort = peer.port();
  Connected = true;
}

std::shared_ptr<TConnectionSession> TConnectionSession::Self() {
  return std::static_pointer_cast<TConnectionSession>(shared_from_this());
}

void TConnectionSession::Connect(const asio::ip::tcp::endpoint& endpoint, const std::string& source) {
  if (FClosed) return Finish();
  if (!source.empty()) {
    asio::error_code error;
    FSocket.open(asio::ip::tcp::v4(), error);
    if (!error) FSocket.bind(asio::ip::tcp::endpoint(asio::ip::make_address_v4(source, error), 0), error);
    if (error) {
      EmitException(SocketError(error.message()));
      return Finish();
    }
  }
  FConnecting = true;
  FSocket.async_connect(endpoint, [self = Self()](const asio::error_code& error) {
    self->FConnecting = false;
    if (self->FClosed) return self->Finish();
    if (error) {
      self->EmitException(SocketError(error.message()));
      return self->Finish();
    }
    self->Open();
  });
}

void TConnectionSession::Open() {
  if (FClosed) return Finish();
  asio::error_code ignored;
  FSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
  // Reads made at once, beside the waiting ones, must not wait.
  FSocket.non_blocking(true, ignored);
  const auto peer = FSocket.remote_endpoint(ignored);
  const auto local = FSocket.local_endpoint(ignored);
  PeerAddress = peer.address().to_string();
  PeerPort = peer.port();
  LocalAddress = local.address().to_string();
  LocalPort = local.port();
  Connected = true;
  Emit({TSocketEvent::TKind::Open, {}, PeerAddress, nullptr, nullptr});
  Read();
}

bool TConnectionSession::SetKeepAlive(uint32_t idleMs, uint32_t intervalMs) {
  // Options of the descriptor itself: safe beside the strand's reads and writes.
  const int fd = FSocket.native_handle();
  const int on = 1, idle = int(std::max<uint32_t>(idleMs / 1000, 1));
  const int interval = int(std::max<uint32_t>(intervalMs / 1000, 1));
  return ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
         ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
         (intervalMs == 0 || ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0);
}

std::array<asio::mutable_buffer, 2> TConnectionSession::ReadBuffers() {
  const std::span<uint8_t> buffer = FFilter->ReadBuffer(), after = FFilter->ReadBufferAfter();
  return {asio::buffer(buffer.data(), buffer.size()), asio::buffer(after.data(), after.size())};
}

void TConnectionSession::Read() {
  FReading = true;
  FSocket.async_read_some(ReadBuffers(), [self = Self()](const asio::error_code& error, size_t count) {
    self->OnRead(error, count);
  });
}

void TConnectionSession::OnRead(asio::error_code error, size_t count) {
  FReading = false;
  if (FClosed || FReadEnded) return Finish();
  FPauseWanted = false;
  bool failed = false;
  BeginBatch();
  // What arrived meanwhile is read at once, within bounds that leave the thread
  // to the other connections: one wake of the main thread then carries several
  // reads, and a run of large messages, each read into its own buffer, costs no
  // round through the I/O threads per message.
  size_t reads = 0, batched = 0;
  while (!error) {
    try {
      FFilter->Commit(count, *this);
    } catch (...) {
      EmitException(std::current_exception());
      failed = true;
      break;
    }
    batched += count;
    if (FPauseWanted || ++reads == kMaxReadsPerTurn || batched >= kMaxBytesPerTurn) break;
    count = FSocket.read_some(ReadBuffers(), error);
  }
  if (EndBatch()) FPauseWanted = true;
  if (failed) return Finish();
  if (error && error != asio::error::would_block) {
    // End of stream is the peer's orderly close, not a failure.
    if (error != asio::error::eof) EmitException(SocketError(error.message()));
    return Finish();
  }
  if (!FPauseWanted) Read();
}

void TConnectionSession::Resume() {
  if (!FClosed && !FReadEnded && !FReading && !FFinished) Read();
}

void TConnectionSession::DropHeldPart() {
  if (FClosed || FReadEnded || FFinished || HeldBytes() == 0) return;
  EmitException(SocketError(FormatString("Held %d bytes of a message for %d s while reading was paused",
                                         {HeldBytes(), kMaxHeldPartWait.count()})));
  EndReading();
}

void TConnectionSession::Deliver(TBytes unit) {
  if (Emit({TSocketEvent::TKind::Received, std::move(unit), {}, nullptr, nullptr})) FPauseWanted = true;
}

void TConnectionSession::Hold(size_t bytes) {
  if (HoldBytes(bytes)) FPauseWanted = true;
}

void TConnectionSession::Log(const std::string& text) { EmitLog(text); }

void TConnectionSession::Finish() {
  if (FFinished) return;
  FFinished = true;
  // The part of a message the connection will never complete.
  HoldBytes(0);
  Emit({TSocketEvent::TKind::Closed, {}, {}, nullptr, nullptr});
}

void TConnectionSession::Close() {
  if (FClosed) return;
  FClosed = true;
  Connected = false;
  asio::error_code ignored;
  if (FSocket.is_open()) {
    // A forced close: the connection is dropped without draining.
    FSocket.set_option(asio::socket_base::linger(true, 0), ignored);
    FSocket.close(ignored);
  }
  FStallTimer.cancel();
  // A pending connect or read reports the close itself.
  if (!FConnecting && !FReading) Finish();
}

void TConnectionSession::EndReading() {
  FReadEnded = true;
  asio::error_code ignored;
  FSocket.shutdown(asio::socket_base::shutdown_receive, ignored);
  if (!FConnecting && !FReading) Finish();
}

bool TConnectionSession::Queue(TBytes&& bytes) {
  bool post = false;
  {
    std::lock_guard lock(FOutMutex);
    if (FPendingBytes + bytes.size() > kMaxPendingOutput) return false;
    FPendingBytes += bytes.size();
    FOutbox.push_back(std::move(bytes));
    post = !FFlushPosted;
    FFlushPosted = true;
  }
  if (post) Post([self = Self()] { self->Flush(); });
  return true;
}

size_t TConnectionSession::PendingOutput() const {
  std::lock_guard lock(FOutMutex);
  return FPendingBytes;
}

void TConnectionSession::Flush() {
  {
    std::lock_guard lock(FOutMutex);
    FFlushPosted = false;
    for (TBytes& chunk : FOutbox) FWriting.push_back(std::move(chunk));
    FOutbox.clear();
  }
  if (FWriteActive || FClosed) return;
  FLastProgress = std::chrono::steady_clock::now();
  WriteSome();
}

void TConnectionSession::WriteSome() {
  if (FWriting.empty()) {
    FWriteActive = false;
    return;
  }
  FWriteActive = true;
  std::vector<asio::const_buffer> buffers;
  buffers.reserve(std::min(FWriting.size(), kMaxWriteBuffers));
  size_t offset = FHeadSent;
  for (const TBytes& chunk : FWriting) {
    buffers.emplace_back(chunk.data() + offset, chunk.size() - offset);
    offset = 0;
    if (buffers.size() == kMaxWriteBuffers) break;
  }
  if (!FStallArmed) CheckStall();
  FSocket.async_write_some(
      buffers, [self = Self()](const asio::error_code& error, size_t count) { self->OnWrite(error, count); });
}

void TConnectionSession::OnWrite(const asio::error_code& error, size_t count) {
  if (FClosed) return;
  if (error) return FailSend(error.message());
  FLastProgress = std::chrono::steady_clock::now();
  {
    std::lock_guard lock(FOutMutex);
    FPendingBytes -= count;
    for (TBytes& chunk : FOutbox) FWriting.push_back(std::move(chunk));
    FOutbox.clear();
  }
  while (count > 0) {
    const size_t left = FWriting.front().size() - FHeadSent;
    if (count < left) {
      FHeadSent += count;
      break;
    }
    count -= left;
    FHeadSent = 0;
    KeepMessageBuffer(std::move(FWriting.front()));
    FWriting.pop_front();
  }
  WriteSome();
}

// Runs while a write is active and fails the connection once no byte has gone out
// for kSendTimeoutMs.
void TConnectionSession::CheckStall() {
  const auto deadline = FLastProgress + std::chrono::milliseconds(kSendTimeoutMs);
  if (std::chrono::steady_clock::now() >= deadline) {
    const TBytes& head = FWriting.front();
    return FailSend(
        FormatString("Error sending data: send %d bytes, sending %d bytes", {head.size(), FHeadSent}));
  }
  FStallArmed = true;
  FStallTimer.expires_at(deadline);
  FStallTimer.async_wait([self = Self()](const asio::error_code& error) {
    self->FStallArmed = false;
    if (error || self->FClosed || !self->FWriteActive) return;
    self->CheckStall();
  });
}

void TConnectionSession::FailSend(const std::string& message) {
  // Not counted as connected any more, so the close raises no OnClose: the owner
  // learns of the failure through OnExcept.
  Connected = false;
  EmitLog("Exception send: " + message);
  EmitException(SocketError(message));
  Close();
}

TListenerSession::TListenerSession(TTCPSocket* owner, std::shared_ptr<ILock> lock)
    : TSocketChannel(owner, std::move(lock)),
      FAcceptor(asio::make_strand(NetIOContext())),
      FRetryTimer(FAcceptor.get_executor()) {}

void TListenerSession::Listen(const std::string& address, uint16_t port) {
  const asio::ip::tcp::endpoint endpoint(
      address.empty() ? asio::ip::address_v4::any() : asio::ip::make_address_v4(address), port);
  FAcceptor.open(endpoint.protocol());
  FAcceptor.set_option(asio::socket_base::reuse_address(true));
  FAcceptor.bind(endpoint);
  FAcceptor.listen(asio::socket_base::max_listen_connections);
  FPort = FAcceptor.local_endpoint().port();
  Connected = true;
}

void TListenerSession::Accept() {
  if (FClosed) return Finish();
  FAccepting = true;
  FAcceptor.async_accept(
      asio::make_strand(NetIOContext()),
      [self = std::static_pointer_cast<TListenerSession>(shared_from_this())](const asio::error_code& error,
                                                                              asio::ip::tcp::socket socket) {
        self->FAccepting = false;
        if (self->FClosed) return self->Finish();
        if (error) return self->RetryAccept(error);
        if (self->FFailedAccepts > 0) {
          self->EmitLog(FormatString("Accepting again after %d failed accepts", {self->FFailedAccepts}));
          self->FFailedAccepts = 0;
        }
        asio::error_code ignored;
        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        self->Emit({TSocketEvent::TKind::Accepted,
                    {},
                    {},
                    nullptr,
                    std::make_shared<TPlatformSocket>(std::move(socket))});
      });
}

void TListenerSession::RetryAccept(const asio::error_code& error) {
  // Descriptors run out, a connection goes before it is taken: the listener
  // keeps listening. One line per run of failures keeps the log small.
  if (FFailedAccepts++ == 0) EmitLog("Accept failed: " + error.message());
  FAccepting = true;
  FRetryTimer.expires_after(kAcceptRetry);
  FRetryTimer.async_wait(
      [self = std::static_pointer_cast<TListenerSession>(shared_from_this())](const asio::error_code&) {
        self->FAccepting = false;
        self->Accept();
      });
}

void TListenerSession::Close() {
  if (FClosed) return;
  FClosed = true;
  Connected = false;
  asio::error_code ignored;
  FAcceptor.close(ignored);
  FRetryTimer.cancel();
  if (!FAccepting) Finish();
}

void TListenerSession::Finish() {
  if (FFinished) return;
  FFinished = true;
  Emit({TSocketEvent::TKind::Closed, {}, {}, nullptr, nullptr});
}
