// Framed messages between two stream sockets over loopback beside the same bytes
// between two plain TCP sockets, at 1 KiB and 64 KiB per message; the resident
// memory a connection costs when it is silent and when it announced the largest
// message and sent nothing; log lines beside plain buffered writes of the same
// bytes. Prints the ratios and figures.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "Lib.Log.h"
#include "Lib.PlainMainLoop.h"
#include "Net.StreamSocket.h"
#include "RatioReporter.h"
#include "TempFolder.h"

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

// A plain connection to a port of 127.0.0.1.
struct TPlainConnection {
  int Handle = -1;
  explicit TPlainConnection(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    Handle = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(Handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("plain connect failed");
  }
  ~TPlainConnection() {
    if (Handle >= 0) ::close(Handle);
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

int64_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

// KiB of resident memory per connection: silent, and with a 64 MiB message announced.
double gConnectionKiB[2] = {0, 0};

// A listener of stream sockets takes 500 connections from plain sockets, each
// silent or sending only the 8 bytes that announce the largest message.
void ConnectionMemory(benchmark::State& state) {
  constexpr int kConnections = 500;
  const bool announced = state.range(0) != 0;
  TPlainMainLoop loop;
  TStreamSocket listener;
  std::vector<std::unique_ptr<TStreamSocket>> accepted;
  int64_t received = 0;
  listener.OnAccept = [&](TTCPSocket& l) {
    auto socket = std::make_unique<TStreamSocket>(l.Accept());
    socket->OnLog = [&](const std::string& text) { received += text.rfind("Received ", 0) == 0; };
    socket->Connect();
    accepted.push_back(std::move(socket));
  };
  listener.Start(0, "127.0.0.1");
  uint8_t announcement[8];
  for (size_t i = 0; i < 8; ++i) announcement[i] = uint8_t(kMaxMessageSize >> (8 * i));
  for (auto _ : state) {
    const int64_t before = ResidentBytes();
    std::vector<int> peers;
    for (int i = 0; i < kConnections; ++i) {
      TPlainConnection connection(listener.Port());
      if (announced) ::send(connection.Handle, announcement, sizeof announcement, MSG_NOSIGNAL);
      peers.push_back(std::exchange(connection.Handle, -1));
    }
    loop.RunUntil([&] { return accepted.size() == kConnections && (!announced || received == kConnections); },
                  30s);
    gConnectionKiB[announced] = double(ResidentBytes() - before) / 1024 / kConnections;
    for (int peer : peers) ::close(peer);
    accepted.clear();
    received = 0;
  }
  state.counters["KiB_per_connection"] = gConnectionKiB[announced];
}

// A log line of a typical length, written by the log and by plain buffered writes.
const std::string kLogText(80, 'l');

void LogLines(benchmark::State& state) {
  const TTempFolder folder;
  SetLogFolder(folder.Path());
  for (auto _ : state) WriteLog("bench", kLogText);
  SetLogFolder("");
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BufferedWrites(benchmark::State& state) {
  const TTempFolder folder;
  FILE* file = std::fopen((folder / "plain.log").c_str(), "a");
  const std::string line = "[17.12.2026 08:00:00.000] " + kLogText + "\r\n";
  for (auto _ : state) std::fwrite(line.data(), 1, line.size(), file);
  std::fclose(file);
  state.SetItemsProcessed(int64_t(state.iterations()));
}

}  // namespace

BENCHMARK(ConnectionMemory)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime();
BENCHMARK(LogLines);
BENCHMARK(BufferedWrites);
BENCHMARK(PlainTCP)->Arg(1024)->Arg(65536)->UseRealTime();
BENCHMARK(FramedMessages)->Arg(1024)->Arg(65536)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("framed messages of 1 KiB (MB/s):", "FramedMessages/1024", "PlainTCP/1024", "none");
  reporter.PrintRatio("framed messages of 64 KiB (MB/s):", "FramedMessages/65536", "PlainTCP/65536",
                      ">= 0.7x");
  reporter.PrintRatio("log lines (lines/s):", "LogLines", "BufferedWrites", ">= 0.7x");
  std::printf("%-44s %6.1f KiB (target <= 64 KiB)\n",
              "resident memory per idle connection:", gConnectionKiB[0]);
  std::printf("%-44s %6.1f KiB (target <= 64 KiB)\n",
              "resident memory per announced 64 MiB message:", gConnectionKiB[1]);
  benchmark::Shutdown();
  return 0;
}
