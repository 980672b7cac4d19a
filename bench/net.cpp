// Framed messages between two stream sockets over loopback beside the same bytes
// between two plain TCP sockets, at 1 KiB and 64 KiB per message. Prints the ratio.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include "Lib.PlainMainLoop.h"
#include "Net.StreamSocket.h"
#include "RatioReporter.h"

namespace {

using namespace std::chrono_literals;

// Messages per iteration: enough to keep both ends busy.
constexpr int64_t kBatch = 256;

// A connected pair of plain TCP sockets on 127.0.0.1, TCP_NODELAY like ours.
struct TPlainPair {
  int Sender = -1, Receiver = -1;

  TPlainPair() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("plain listener failed");
    Sender = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(Sender, reinterpret_cast<sockaddr*>(&address), size) != 0)
      throw std::runtime_error("plain connect failed");
    Receiver = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    const int one = 1;
    ::setsockopt(Sender, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(Receiver, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~TPlainPair() {
    ::close(Sender);
    ::close(Receiver);
  }
};

// The peer: a sending thread writes each message with its own send, the
// benchmark's thread reads them all.
void PlainTCP(benchmark::State& state) {
  const size_t size = size_t(state.range(0));
  TPlainPair pair;
  const TBytes message(size, 0x5A);
  TBytes buffer(256 * 1024);
  std::counting_semaphore<> go(0);
  bool stop = false;
  std::thread sender([&] {
    for (;;) {
      go.acquire();
      if (stop) return;
      for (int64_t i = 0; i < kBatch; ++i)
        for (size_t done = 0; done < size;) {
          const ssize_t n = ::send(pair.Sender, message.data() + done, size - done, MSG_NOSIGNAL);
          if (n <= 0) return;
          done += size_t(n);
        }
    }
  });
  for (auto _ : state) {
    go.release();
    for (size_t left = size * kBatch; left > 0;) {
      const ssize_t n = ::recv(pair.Receiver, buffer.data(), std::min(buffer.size(), left), 0);
      if (n <= 0) break;
      left -= size_t(n);
    }
  }
  stop = true;
  go.release();
  sender.join();
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
  state.SetBytesProcessed(int64_t(state.iterations()) * kBatch * int64_t(size));
}

// Ours: the main thread hands each message (a one-package body of `size` bytes)
// to the client; the server receives it whole on the main thread.
void FramedMessages(benchmark::State& state) {
  const size_t size = size_t(state.range(0));
  TPlainMainLoop loop;
  TStreamSocket listener, client;
  std::unique_ptr<TStreamSocket> server;
  int64_t received = 0;
  listener.OnAccept = [&](TTCPSocket& l) {
    server = std::make_unique<TStreamSocket>(l.Accept());
    server->OnReceived = [&](TTCPSocket&) { ++received; };
    server->Connect();
  };
  listener.Start(0);
  client.Connect("127.0.0.1", listener.Port());
  if (!loop.RunUntil([&] { return client.Connected() && server && server->Connected(); }, 10s))
    return state.SkipWithError("no connection");
  // The body is exactly `size` bytes: the 13-byte header and one 8-byte package header.
  const TBytes payload(size - 21, 0x5A);
  for (auto _ : state) {
    received = 0;
    for (int64_t i = 0; i < kBatch; ++i) client.SendPackage(payload, 502);
    if (!loop.RunUntil([&] { return received == kBatch; }, 30s)) return state.SkipWithError("messages lost");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kBatch);
  state.SetBytesProcessed(int64_t(state.iterations()) * kBatch * int64_t(size));
}

}  // namespace

BENCHMARK(PlainTCP)->Arg(1024)->Arg(65536)->UseRealTime();
BENCHMARK(FramedMessages)->Arg(1024)->Arg(65536)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("framed messages of 1 KiB (MB/s):", "FramedMessages/1024", "PlainTCP/1024", "none");
  reporter.PrintRatio("framed messages of 64 KiB (MB/s):", "FramedMessages/65536", "PlainTCP/65536", ">= 0.7x");
  benchmark::Shutdown();
  return 0;
}
