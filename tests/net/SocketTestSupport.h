#pragma once
// What the socket tests share: a bounded wait that runs the main loop, a listener
// that wraps and starts every connection it accepts, and plain POSIX peers on
// 127.0.0.1 that show the exact bytes on the wire.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Lib.PlainMainLoop.h"
#include "Net.IOService.h"
#include "Net.StreamSocket.h"

using namespace std::chrono_literals;

// Runs the loop until `done` holds, at most `timeout`; `done` is also checked every
// 10 ms, for conditions no main-thread call announces (bytes at a plain peer).
inline bool WaitFor(TPlainMainLoop& loop, const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = 10s) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    loop.RunUntil(done, 10ms);
  }
  return true;
}

// Runs the loop until `done` holds; gives up only once `progress` (a count that
// grows while the work goes on) has stood still for `stall`: how long the work
// takes is the machine's business, a stop is the test's.
inline bool WaitWhileProgressing(TPlainMainLoop& loop, const std::function<bool()>& done,
                                 const std::function<size_t()>& progress,
                                 std::chrono::milliseconds stall = 30s) {
  size_t last = progress();
  auto since = std::chrono::steady_clock::now();
  while (!done()) {
    const size_t now = progress();
    if (now != last) {
      last = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since >= stall) {
      return false;
    }
    loop.RunUntil(done, 10ms);
  }
  return true;
}

// Runs the loop for `period` whatever happens: how a test shows that nothing does.
inline void RunFor(TPlainMainLoop& loop, std::chrono::milliseconds period) {
  loop.RunUntil([] { return false; }, period);
}

// Calls `ended` once when the connection of `socket` ends: with its close, or
// with the failure alone for one reset before its connect was reported or
// while it wrote, which raises no close.
inline void OnConnectionEnd(TTCPSocket& socket, std::function<void()> ended) {
  socket.OnClose = [ended](TTCPSocket&) { ended(); };
  socket.OnExcept = [ended](TTCPSocket& s) {
    if (!s.Connected()) ended();
  };
}

// The two I/O threads kept busy, as on a loaded machine, until Release or
// until `most` has passed.
class THeldIOThreads {
 public:
  explicit THeldIOThreads(std::chrono::milliseconds most) : FState(std::make_shared<TState>()) {
    for (int i = 0; i < 2; ++i)
      asio::post(NetIOContext(), [state = FState, most] {
        std::unique_lock lock(state->Mutex);
        ++state->Held;
        state->Wake.notify_all();
        state->Wake.wait_for(lock, most, [&] { return state->Released; });
      });
    std::unique_lock lock(FState->Mutex);
    FState->Wake.wait(lock, [&] { return FState->Held == 2; });
  }
  ~THeldIOThreads() { Release(); }
  void Release() {
    const std::lock_guard lock(FState->Mutex);
    FState->Released = true;
    FState->Wake.notify_all();
  }

 private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable Wake;
    int Held = 0;
    bool Released = false;
  };
  std::shared_ptr<TState> FState;
};

// A listener on a free port that wraps every accepted connection in a socket of
// type T, lets the test set its handlers, and starts it.
template <typename T = TStreamSocket>
struct TTestServer {
  T Listener;
  std::vector<std::unique_ptr<T>> Accepted;
  std::function<void(T&)> Setup;

  TTestServer() {
    Listener.OnAccept = [this](TTCPSocket& listener) {
      auto socket = std::make_unique<T>(listener.Accept());
      if (Setup) Setup(*socket);
      socket->Connect();
      Accepted.push_back(std::move(socket));
    };
    Listener.Start(0);
    if (!Listener.Connected()) throw std::runtime_error("the test listener did not start");
  }
  uint16_t Port() const { return Listener.Port(); }
};

// Room for `count` descriptors in this process, which holds both ends of its
// connections: the soft limit is raised as far as the hard one allows.
inline void AllowDescriptors(rlim_t count) {
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur >= count) return;
  limit.rlim_cur = std::min(count, limit.rlim_max);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// A blocking-free POSIX connection or listener on 127.0.0.1.
class TRawSocket {
 public:
  TRawSocket() = default;
  explicit TRawSocket(int fd) : FFd(fd) {}
  TRawSocket(TRawSocket&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
  TRawSocket& operator=(TRawSocket&& other) noexcept {
    Close();
    FFd = std::exchange(other.FFd, -1);
    return *this;
  }
  ~TRawSocket() { Close(); }

  static TRawSocket Listen() {
    TRawSocket s(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address = LocalHost(0);
    if (::bind(s.FFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s.FFd, 16) != 0)
      throw std::runtime_error("raw listen failed");
    return s;
  }
  static TRawSocket ConnectTo(uint16_t port) {
    TRawSocket s(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address = LocalHost(port);
    if (::connect(s.FFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("raw connect failed");
    return s;
  }
  uint16_t Port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
  }
  // The waiting connection, or an empty socket when none waits.
  TRawSocket TryAccept() {
    pollfd p{FFd, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1) return {};
    return TRawSocket(::accept(FFd, nullptr, nullptr));
  }
  void SendAll(const TBytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(FFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("raw send failed");
      done += size_t(n);
    }
  }
  // Appends what has arrived to Received; returns false once the peer has closed.
  bool Poll() {
    uint8_t buffer[65536];
    for (;;) {
      const ssize_t n = ::recv(FFd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        Received.insert(Received.end(), buffer, buffer + n);
        continue;
      }
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
  void Close() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }
  bool Valid() const { return FFd >= 0; }
  int Fd() const { return FFd; }

  TBytes Received;

 private:
  static sockaddr_in LocalHost(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  int FFd = -1;
};

inline TBytes operator+(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The 8-byte little-endian length and the body.
inline TBytes Framed(const TBytes& body) {
  TBytes bytes;
  for (size_t i = 0; i < 8; ++i) bytes.push_back(uint8_t(uint64_t(body.size()) >> (8 * i)));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}
