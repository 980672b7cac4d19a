#pragma once
// The node's TCP connection and listener. All waiting, reading and writing runs
// on the networking I/O threads; every event reaches its handler on the main
// thread, in order, through the main loop. Send never waits on the peer: it hands
// the bytes to the connection, which writes them; a connection whose writes make
// no progress for kSendTimeoutMs, or whose pending output passes kMaxPendingOutput,
// is closed and reported through OnExcept. Terminate is final: no event of the
// socket runs after it, so the owner may destroy the socket at once.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.Stream.h"

// A failure of the connection itself: connecting, reading, writing, listening.
ZT_DECLARE_EXCEPTION(ESocketError, Exception);
// A listener asked for an address that is not one of this machine's.
ZT_DECLARE_EXCEPTION(EAddressNotAvailable, ESocketError);

// The largest message body a connection accepts, and the output it lets pile up
// (one such message with its length).
constexpr uint64_t kMaxMessageSize = 64ull * 1024 * 1024;
constexpr size_t kMaxPendingOutput = kMaxMessageSize + sizeof(uint64_t);
// Writes that make no progress for this long close the connection.
constexpr int kSendTimeoutMs = 1000;
// The read buffer a new connection starts with; it grows as reads fill it.
constexpr size_t kInitialReadSize = 4 * 1024;
// Bytes received on all connections together that wait for the main thread or
// belong to a message not complete yet; past it every connection stops reading
// until the main thread has caught up or connections have gone.
constexpr size_t kMaxUnhandledBytes = 128ull * 1024 * 1024;
// While the total is past kMaxUnhandledBytes, a connection that has held part of
// a message for this long is closed: peers that send most of a message and stop
// would otherwise keep every other connection from reading.
constexpr auto kMaxHeldPartWait = std::chrono::seconds(30);

// The terminated flag a socket shares with the work still pending for it; the
// work outlives the socket, so it asks the flag before touching the socket.
class ILock {
 public:
  virtual ~ILock() = default;
  virtual void SetTerminated(bool value) = 0;
  virtual bool GetTerminated() const = 0;
};

class TLock final : public ILock {
 public:
  void SetTerminated(bool value) override { FTerminated = value; }
  bool GetTerminated() const override { return FTerminated; }

 private:
  std::atomic<bool> FTerminated = false;
};

// Where a receive filter puts what it makes of the bytes read.
class IReceiveSink {
 public:
  virtual ~IReceiveSink() = default;
  // One unit for the socket's DoReceived, in order.
  virtual void Deliver(TBytes unit) = 0;
  virtual void Log(const std::string& text) = 0;
  // Whether Log is heard: lines no one reads are not made.
  virtual bool Logging() const { return true; }
  virtual const std::string& RemoteAddress() const = 0;
  // The filter holds `bytes` of a unit not complete yet (0: none); they count in
  // kMaxUnhandledBytes like the units waiting for the main thread.
  virtual void Hold(size_t bytes) { (void)bytes; }
};

// Turns the bytes a connection reads into the units its socket receives. Runs on
// the I/O threads, one read at a time; each connection gets a fresh filter.
class TReceiveFilter {
 public:
  virtual ~TReceiveFilter() = default;
  // Where the next read puts its bytes; never empty.
  virtual std::span<uint8_t> ReadBuffer() = 0;
  // Asked right after ReadBuffer: where the same read may go on once
  // ReadBuffer is full (may be empty).
  virtual std::span<uint8_t> ReadBufferAfter() { return {}; }
  // `count` bytes were read into ReadBuffer and, past its end, ReadBufferAfter.
  // Raises ESocketError for bytes that end the connection.
  virtual void Commit(size_t count, IReceiveSink& sink) = 0;
};

// A connected platform socket handed from Accept to the TTCPSocket that wraps it.
struct TPlatformSocket;
using TPlatformSocketRef = std::shared_ptr<TPlatformSocket>;

class TSocketChannel;
class TConnectionSession;
class TListenerSession;
struct TSocketEvent;

class TTCPSocket {
 public:
  using TNotifyEvent = std::function<void(TTCPSocket& sender)>;

  TTCPSocket();
  // Wraps a connection returned by Accept; Connect() starts its reading.
  explicit TTCPSocket(TPlatformSocketRef socket);
  virtual ~TTCPSocket();
  TTCPSocket(const TTCPSocket&) = delete;
  TTCPSocket& operator=(const TTCPSocket&) = delete;

  // Marks the shared lock terminated, drops it and disconnects. Final. A
  // listener has freed its address once this (or Disconnect) returns.
  void Terminate();
  // Resolves `address` (the first IPv4 address) and connects; returns at once.
  void Connect(const std::string& address, uint16_t port);
  // "host:port".
  void Connect(const std::string& url);
  // Starts reading a connection made by Accept.
  void Connect();
  // Listens on `address`, every address when empty (port 0: a free one), and
  // accepts through OnAccept. A failure reaches OnExcept as ESocketError,
  // EAddressNotAvailable for an address that is not this machine's.
  void Start(uint16_t port, const std::string& address = {});
  void Disconnect();
  bool Connected() const;
  // The connection waiting in OnAccept; raises ESocketError outside OnAccept.
  TPlatformSocketRef Accept();
  // Switches on TCP keep-alive probes after `idleMs` of silence on the current
  // connection, then every `intervalMs` (0: the system's interval); false when it
  // is not connected or the system refuses.
  bool SetKeepAlive(uint32_t idleMs, uint32_t intervalMs = 0);
  // Every byte received and not yet taken.
  TBytes Receive();
  std::string ReceiveString();
  // Hands `count` bytes to the connection; returns `count`, or 0 when nothing was sent.
  int Send(const void* buf, int count);
  int Send(const TBytes& bytes);
  // The same without copying the bytes; when nothing was sent, `bytes` keeps them.
  int Send(TBytes&& bytes);
  int Send(const std::string& text);
  // The bytes handed to the current connection that it has not written yet.
  size_t PendingOutput() const;

  const std::string& Name() const { return FName; }
  const std::string& RemoteAddress() const { return FRemoteAddress; }
  // The peer's port of the current connection (0 before one); for a connection
  // made by Accept, known from the start.
  uint16_t RemotePort() const;
  // The dotted address and the port of the socket's own endpoint.
  std::string Address() const;
  uint16_t Port() const;
  static std::string LocalHost();
  std::string LocalAddress() const;
  // The exception being reported, set only while OnExcept runs.
  std::exception_ptr E() const { return FException; }

  TNotifyEvent OnConnect, OnAfterConnect, OnClose, OnAccept, OnReceived, OnExcept;
  std::function<void(const std::string&)> OnLog;
  // The local address outgoing connections start from; empty: the system's choice.
  std::string SourceAddress;
  // For a connection made by Accept, read by Connect(): the bytes of unfinished
  // messages that the connections from its peer's address so bound may hold
  // together (0: no bound but kMaxUnhandledBytes). Past it one of them reads on
  // to its message's end and the others wait; one that held a part for
  // kMaxHeldPartWait while its address stayed past the bound is closed.
  size_t MaxHeldBytesPerAddress = 0;
  intptr_t Tag = 0;
  void* TagObject = nullptr;
  std::string TagString;

 protected:
  virtual void DoConnected();
  virtual void DoOpen();
  // A unit received (for this class every chunk of bytes read).
  virtual void DoReceived(TBytes unit);
  virtual void DoDisconnected();
  virtual void DoException(std::exception_ptr e);
  virtual void DoExcept();
  // The filter of each new connection; this class passes chunks unchanged.
  virtual std::unique_ptr<TReceiveFilter> CreateReceiveFilter() const;

  void Log(const std::string& text);

 private:
  friend class TSocketChannel;

  // Makes `session` the current connection and runs `start` on its strand once
  // the previous connection has reported its end.
  void StartSession(std::shared_ptr<TConnectionSession> session, std::function<void()> start);
  void ConnectResolved(const std::string& address, uint16_t port);
  void HandleEvent(TSocketChannel& channel, TSocketEvent& event);
  void HandleClosed(TSocketChannel& channel);
  void FailSend(const std::string& message);
  // Closes the listener; one that was `listening` before this returns.
  void CloseListener(bool listening);

  std::string FName;
  std::string FRemoteAddress;
  std::exception_ptr FException;
  std::shared_ptr<ILock> FLock;
  std::shared_ptr<TConnectionSession> FSession;  // the current or last connection
  std::shared_ptr<TListenerSession> FListener;
  TPlatformSocketRef FAccepted;  // the pending socket while OnAccept runs
  TBytes FReceived;
};
