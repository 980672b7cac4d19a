#pragma once
// Times a reply as the node's server sends it to a client over loopback: a
// client thread asks for `resource` and reads the reply to its end as fast as
// it comes, while the main loop runs turn by turn; the longest turn is the
// longest the main thread was held at once, the socket's sends included.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Lib.PlainMainLoop.h"

class TStreamedReplyTurns {
 public:
  // The bytes of the reply, or -1 when it did not end with the last chunk of a
  // body ending in `end`.
  int64_t Run(TPlainMainLoop& loop, const char* address, uint16_t port, const std::string& resource,
              const std::string& end) {
    std::atomic<int64_t> received = 0;
    std::atomic<bool> done = false;
    std::thread client([&] {
      received = Read(address, port, resource, end);
      done = true;
    });
    while (!done) {
      const auto begin = std::chrono::steady_clock::now();
      loop.ProcessMessages();
      const std::chrono::duration<double, std::milli> turn = std::chrono::steady_clock::now() - begin;
      FLongestMs = std::max(FLongestMs, turn.count());
      // An idle turn gives the processor to the server's and the client's
      // threads, as a loop that waits for its next call would.
      if (turn.count() < 0.05) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    client.join();
    return received;
  }

  double LongestMs() const { return FLongestMs; }

  // Serves `resource` from `server` (a THTTPCore) on `address` once per
  // iteration of `state`, counting the bytes sent, with the longest turn as
  // the counter "longest_turn_ms".
  template <typename TServer>
  void Measure(benchmark::State& state, TServer& server, const char* address, const std::string& resource,
               const std::string& end) {
    TPlainMainLoop loop;
    server.Start(0, address);
    int64_t bytes = 0;
    for (auto _ : state) {
      const int64_t received = Run(loop, address, server.Port(), resource, end);
      if (received < 0) state.SkipWithError("wrong reply");
      bytes += received;
    }
    state.SetBytesProcessed(bytes);
    server.Stop();
    state.counters["longest_turn_ms"] = FLongestMs;
  }

 private:
  static int64_t Read(const char* host, uint16_t port, const std::string& resource, const std::string& end) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, host, &address.sin_addr);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(s);
      return -1;
    }
    const std::string request =
        "GET " + resource + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
    (void)::send(s, request.data(), request.size(), MSG_NOSIGNAL);
    std::vector<char> buffer(1 << 20);
    std::string tail;
    int64_t total = 0;
    for (ssize_t n; (n = ::recv(s, buffer.data(), buffer.size(), 0)) > 0;) {
      total += n;
      tail.append(buffer.data(), size_t(n));
      if (tail.size() > 64) tail.erase(0, tail.size() - 64);
    }
    ::close(s);
    return tail.ends_with(end + "\r\n0\r\n\r\n") ? total : -1;
  }

  double FLongestMs = 0;
};
