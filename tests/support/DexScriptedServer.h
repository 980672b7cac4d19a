/*
 * The constructor binds a listener and starts a thread that polls it together with the current
 * client, collecting connections and bytes while the test calls Send, Received or CloseClient from
 * its own thread. FLock guards the client's descriptor and the received bytes, which both threads
 * touch. A new connection replaces the current one and empties the received text.
 */
#pragma once
// A DEX server stand-in on loopback: accepts connections one after another,
// keeps every byte the current one sends and writes what the test scripts.
// Its thread polls in short steps, so the server ends in bounded time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class TDexScriptedServer {
 public:
  explicit TDexScriptedServer(const std::string& address) : FAddress(address) {
    FListener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The zeroed structure leaves the port 0, so the system picks a free one, which getsockname
    // reads back below.
    sockaddr_in in{};
    in.sin_family = AF_INET;
    ::inet_pton(AF_INET, address.c_str(), &in.sin_addr);
    if (::bind(FListener, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0 || ::listen(FListener, 4) != 0)
      throw std::runtime_error("cannot listen on " + address);
    socklen_t length = sizeof in;
    ::getsockname(FListener, reinterpret_cast<sockaddr*>(&in), &length);
    FPort = ntohs(in.sin_port);
    FThread = std::thread([this] { Serve(); });
  }
  ~TDexScriptedServer() {
    // The thread sees the flag after at most one 20 ms poll. It must have ended before the sockets
    // it uses are closed.
    FStop = true;
    FThread.join();
    CloseClient();
    ::close(FListener);
  }
  TDexScriptedServer(const TDexScriptedServer&) = delete;
  TDexScriptedServer& operator=(const TDexScriptedServer&) = delete;

  const std::string& Address() const { return FAddress; }
  uint16_t Port() const { return FPort; }
  int Accepted() const { return FAccepted; }
  // Everything the current (or last) connection sent.
  std::string Received() {
    const std::lock_guard lock(FLock);
    return FReceived;
  }
  // The lines received so far, CR removed.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    const std::string text = Received();
    // Only text ended by a CR counts: "A\rB" gives just "A" until the CR after B arrives.
    for (size_t start = 0, end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  void Send(const std::string& bytes) {
    const std::lock_guard lock(FLock);
    // Without a client the bytes are dropped. MSG_NOSIGNAL turns a write to a closed peer into an
    // error instead of a SIGPIPE.
    if (FClient >= 0) ::send(FClient, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  void CloseClient() {
    const std::lock_guard lock(FLock);
    if (FClient >= 0) ::close(FClient);
    FClient = -1;
  }

 private:
  void Serve() {
    char buffer[65536];
    while (!FStop) {
      pollfd fds[2] = {{FListener, POLLIN, 0}, {-1, POLLIN, 0}};
      {
        const std::lock_guard lock(FLock);
        // Copied under the lock, so that poll waits without holding it; poll skips an entry whose
        // descriptor is -1.
        fds[1].fd = FClient;
      }
      if (::poll(fds, 2, 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int client = ::accept(FListener, nullptr, nullptr);
        const std::lock_guard lock(FLock);
        if (FClient >= 0) ::close(FClient);
        FClient = client;
        FReceived.clear();
        ++FAccepted;
        continue;
      }
      if (fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
        const std::lock_guard lock(FLock);
        // The test may have closed this client since the poll.
        if (FClient != fds[1].fd) continue;
        const ssize_t n = ::recv(FClient, buffer, sizeof buffer, 0);
        // An orderly end gives 0, an error -1; either drops the client but keeps its text.
        if (n > 0) {
          FReceived.append(buffer, size_t(n));
        } else {
          ::close(FClient);
          FClient = -1;
        }
      }
    }
  }

  std::string FAddress;
  int FListener = -1;
  uint16_t FPort = 0;
  std::mutex FLock;
  int FClient = -1;
  std::string FReceived;
  std::atomic<int> FAccepted = 0;
  std::atomic<bool> FStop = false;
  std::thread FThread;
};
