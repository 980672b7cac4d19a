#pragma once
// The I/O side of a TTCPSocket: one TConnectionSession per connection and
// one TListenerSession per listener, each owned jointly by its socket and by the
// operations pending for it, so that it outlives a socket destroyed after
// Terminate. Everything they report travels as TSocketEvent, in order, to the
// socket on the main thread; nothing reaches a socket whose lock is terminated.

#include <asio.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <mutex>

#include "Net.Socket.h"

struct TPlatformSocket {
  explicit TPlatformSocket(asio::ip::tcp::socket socket) : Socket(std::move(socket)) {}
  asio::ip::tcp::socket Socket;
};

struct TSocketEvent {
  enum class TKind { Open, Received, Log, Exception, Accepted, Closed };
  TKind Kind;
  TBytes Data;
  std::string Text;
  std::exception_ptr Error;
  TPlatformSocketRef Accepted;
};

class TSocketChannel : public std::enable_shared_from_this<TSocketChannel> {
 public:
  TSocketChannel(TTCPSocket* owner, std::shared_ptr<ILock> lock) : FOwner(owner), FLock(std::move(lock)) {}
  virtual ~TSocketChannel();

  // On the strand: closes the platform socket at once (a forced close for a connection).
  virtual void Close() = 0;
  // Main thread: Close on the strand, returned from once it has run (see
  // RunOnIOThreads): a closed listener's address is free at once.
  void CloseNow();
  // Runs `proc` on the I/O threads, after every other handler of this channel:
  // a channel's handlers never run at the same time.
  void Post(std::function<void()> proc) { asio::post(Executor(), std::move(proc)); }
  bool Terminated() const { return FLock->GetTerminated(); }
  // On the strand: the main thread has taken the data of a pause.
  virtual void Resume() {}
  // On the strand: the part of a message this channel holds was held past
  // kMaxHeldPartWait while the budget was exceeded; the connection ends.
  virtual void DropHeldPart() {}
  // Main thread, before the channel starts: the bytes of unfinished units that
  // the channels of `address` bound so may hold together (0: no bound).
  void BoundHeldBytes(const std::string& address, size_t bytes) {
    FAddress = address;
    FAddressBound = bytes;
  }

  // Set on the strand once connected; cleared by whoever closes the socket.
  std::atomic<bool> Connected = false;
  // Set by the main thread when the channel starts: whether its socket has a
  // log. Without one no log line is made, nor wakes the main thread.
  std::atomic<bool> HasLog = true;
  // Main thread: whether the connection was started, whether its Closed has been
  // handled, and what starts then.
  bool Started = false;
  bool Finished = false;
  std::function<void()> AfterFinish;
  // Main thread: a socket error of the receive handler ended this connection.
  bool ReadEnded = false;

 protected:
  // Queues `event` for the main thread. Returns true when so much received data
  // waits there that reading should pause until Resume (inside a batch: when
  // the budget is exceeded; EndBatch tells the rest).
  bool Emit(TSocketEvent event);
  // On the strand: the events emitted until EndBatch reach the main thread
  // together, waking it once: a read's log line with the units it completed.
  void BeginBatch() { FBatching = true; }
  // Returns true when reading should pause until Resume.
  bool EndBatch();
  void EmitLog(std::string text);
  void EmitException(std::exception_ptr error);
  // On the strand: sets the bytes this channel holds outside its queue (part of a
  // unit); true when they take the total past kMaxUnhandledBytes, or its
  // address's past its bound, so that reading should pause until Resume.
  bool HoldBytes(size_t bytes);
  size_t HeldBytes() const { return FHeldBytes; }
  // The strand of this channel's handlers.
  virtual asio::any_io_executor Executor() = 0;

 private:
  // Moves `events` (`bytes` of received data) to the queue for the main thread;
  // true when reading should pause until Resume.
  bool Enqueue(std::span<TSocketEvent> events, size_t bytes, bool overBudget);
  void Drain();

  TTCPSocket* const FOwner;  // touched on the main thread only while not terminated
  const std::shared_ptr<ILock> FLock;
  std::mutex FMutex;
  std::vector<TSocketEvent> FEvents;
  bool FDrainPosted = false;
  size_t FQueuedBytes = 0;
  bool FPaused = false;
  // Set before the channel starts.
  std::string FAddress;
  size_t FAddressBound = 0;
  // On the strand.
  size_t FHeldBytes = 0;
  bool FBatching = false, FBatchPause = false;
  std::vector<TSocketEvent> FBatch;
  size_t FBatchBytes = 0;
};

// A socket of the networking I/O threads with a strand of its own.
asio::ip::tcp::socket NewSocket();

class TConnectionSession final : public TSocketChannel, private IReceiveSink {
 public:
  // `socket` must have a strand of its own as executor (NewSocket or an accepted one).
  TConnectionSession(TTCPSocket* owner, std::shared_ptr<ILock> lock, asio::ip::tcp::socket socket);

  // On the strand; a non-empty `source` is the local address to connect from.
  void Connect(const asio::ip::tcp::endpoint& endpoint, const std::string& source);
  // On the strand: reports the open connection and starts reading.
  void Open();
  void Close() override;
  // Main thread, while connected: TCP keep-alive after `idleMs` of silence, then
  // a probe every `intervalMs` (0: the system's interval).
  bool SetKeepAlive(uint32_t idleMs, uint32_t intervalMs = 0);
  // On the strand: ends reading, keeping the connection counted as connected.
  void EndReading();

  // Main thread, before Open or Connect: a socket's filter cannot be made while
  // its constructor runs.
  void SetFilter(std::unique_ptr<TReceiveFilter> filter) { FFilter = std::move(filter); }

  // Main thread: hands bytes to the writer; false (and `bytes` left as they
  // were) when the pending output would pass kMaxPendingOutput.
  bool Queue(TBytes&& bytes);
  // Any thread: the bytes queued and not yet written.
  size_t PendingOutput() const;

  // The peer's and our own endpoint: written before Connected is set, stable after.
  std::string PeerAddress, LocalAddress;
  uint16_t PeerPort = 0, LocalPort = 0;

 private:
  std::array<asio::mutable_buffer, 2> ReadBuffers();
  void Read();
  void OnRead(asio::error_code error, size_t count);
  void Resume() override;
  void DropHeldPart() override;
  asio::any_io_executor Executor() override { return FSocket.get_executor(); }
  void Finish();
  void Flush();
  void WriteSome();
  void OnWrite(const asio::error_code& error, size_t count);
  void CheckStall();
  void FailSend(const std::string& message);
  std::shared_ptr<TConnectionSession> Self();

  void Deliver(TBytes unit) override;
  void Hold(size_t bytes) override;
  void Log(const std::string& text) override;
  bool Logging() const override { return HasLog; }
  const std::string& RemoteAddress() const override { return PeerAddress; }

  asio::ip::tcp::socket FSocket;
  std::unique_ptr<TReceiveFilter> FFilter;
  // On the strand only.
  bool FClosed = false, FConnecting = false, FReading = false, FFinished = false;
  bool FReadEnded = false, FPauseWanted = false;
  std::deque<TBytes> FWriting;
  size_t FHeadSent = 0;
  bool FWriteActive = false, FStallArmed = false;
  std::chrono::steady_clock::time_point FLastProgress;
  asio::steady_timer FStallTimer;
  // Shared with the main thread under FOutMutex.
  mutable std::mutex FOutMutex;
  std::deque<TBytes> FOutbox;
  size_t FPendingBytes = 0;
  bool FFlushPosted = false;
};

class TListenerSession final : public TSocketChannel {
 public:
  TListenerSession(TTCPSocket* owner, std::shared_ptr<ILock> lock);

  // Main thread, before any I/O: listens on `address` (empty: every IPv4
  // address); raises asio::system_error.
  void Listen(const std::string& address, uint16_t port);
  uint16_t Port() const { return FPort; }
  // On the strand: waits for the next connection.
  void Accept();
  void Close() override;

 private:
  asio::any_io_executor Executor() override { return FAcceptor.get_executor(); }
  void RetryAccept(const asio::error_code& error);
  void Finish();

  asio::ip::tcp::acceptor FAcceptor;
  asio::steady_timer FRetryTimer;
  uint16_t FPort = 0;
  bool FClosed = false, FAccepting = false, FFinished = false;
  int64_t FFailedAccepts = 0;
};
