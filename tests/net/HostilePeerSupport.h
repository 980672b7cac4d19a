#pragma once
// Peers that behave as an attacker would, for the tests of the node's bounds:
// plain connections from a loopback address of their own that send what the
// test gives them and read nothing unless asked. The bounds tests use the
// addresses 127.0.28.40 .. 127.0.28.89.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "Lib.PlainMainLoop.h"
#include "Loopback.h"
#include "Net.Protocol.h"
#include "Net.Stream.h"
#include "SocketTestSupport.h"

inline std::string BoundsAddress(int host) { return Loopback(28, host); }

class THostileConnection {
 public:
  // Connects without waiting; a `receiveBuffer` above 0 makes the peer's window
  // that small, so that the node's replies pile up on its side.
  THostileConnection(const std::string& from, const std::string& to, int receiveBuffer = 0,
                     uint16_t port = kNetPort) {
    FHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (FHandle < 0) return;
    if (receiveBuffer > 0) ::setsockopt(FHandle, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in source = Address(from, 0), target = Address(to, port);
    ::bind(FHandle, reinterpret_cast<sockaddr*>(&source), sizeof source);
    ::connect(FHandle, reinterpret_cast<sockaddr*>(&target), sizeof target);
  }
  ~THostileConnection() {
    if (FHandle >= 0) ::close(FHandle);
  }
  THostileConnection(THostileConnection&& other) noexcept : FHandle(std::exchange(other.FHandle, -1)) {}
  THostileConnection(const THostileConnection&) = delete;
  THostileConnection& operator=(const THostileConnection&) = delete;

  bool Valid() const { return FHandle >= 0; }
  // Whether the node has closed the connection (reset it or ended it).
  bool Closed() const {
    char byte = 0;
    const ssize_t n = ::recv(FHandle, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }

  // Sends what the connection takes of `bytes` now; the count sent.
  size_t SendSome(const uint8_t* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::send(FHandle, bytes + done, size - done, MSG_NOSIGNAL);
      if (n <= 0) break;
      done += size_t(n);
    }
    return done;
  }

  // Sends all of `bytes`, running `loop` (when given) while the node has no room
  // for them; false when the connection failed or `timeout` passed.
  bool Send(const TBytes& bytes, TPlainMainLoop* loop = nullptr,
            std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    size_t done = 0;
    while (done < bytes.size()) {
      if (std::chrono::steady_clock::now() > until) return false;
      const ssize_t n = ::send(FHandle, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n > 0) {
        done += size_t(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
      if (loop) {
        RunFor(*loop, std::chrono::milliseconds(5));
      } else {
        pollfd p{FHandle, POLLOUT, 0};
        ::poll(&p, 1, 10);
      }
    }
    return true;
  }

 private:
  static sockaddr_in Address(const std::string& dotted, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, dotted.c_str(), &address.sin_addr);
    return address;
  }

  int FHandle = -1;
};

// Sends `wire` on every one of `peers` as far as the other side takes it: until
// all of it went, or no peer got a byte through for `quiet` (a side that stopped
// reading leaves the rest in the system's buffers). Returns the bytes sent.
inline size_t SendToAll(std::vector<THostileConnection>& peers, const TBytes& wire, TPlainMainLoop& loop,
                        std::chrono::milliseconds quiet = std::chrono::seconds(1)) {
  std::vector<size_t> sent(peers.size(), 0);
  size_t total = 0;
  for (auto progress = std::chrono::steady_clock::now();
       total < peers.size() * wire.size() && std::chrono::steady_clock::now() - progress < quiet;) {
    for (size_t i = 0; i < peers.size(); ++i) {
      const size_t n = peers[i].SendSome(wire.data() + sent[i], wire.size() - sent[i]);
      sent[i] += n;
      total += n;
      if (n > 0) progress = std::chrono::steady_clock::now();
    }
    RunFor(loop, std::chrono::milliseconds(5));
  }
  return total;
}

// One message of packages of `code`, each payload one of `payloads`, framed.
inline TBytes FramedPackages(int32_t code, const std::vector<TBytes>& payloads) {
  TNetStream body;
  body.WriteHeader(int32_t(payloads.size()));
  for (const TBytes& payload : payloads) body.WritePackage(int32_t(payload.size()), code, payload.data());
  return Framed(body.Bytes());
}

// The 8 bytes that announce a body of `length` bytes.
inline TBytes Announcement(uint64_t length) {
  TBytes bytes;
  for (size_t i = 0; i < 8; ++i) bytes.push_back(uint8_t(length >> (8 * i)));
  return bytes;
}
