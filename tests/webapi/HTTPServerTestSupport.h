#pragma once
// A server on a free loopback port with a scripted handler, plain POSIX clients,
// and a timer table whose tick the test moves.

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../net/SocketTestSupport.h"
#include "TestBytes.h"
#include "Web.HTTPServer.h"

// A tick counter the test sets; the table's thread then never fires by itself
// within a test, so the test runs CheckTimers when it wants.
struct TManualTick {
  std::atomic<uint32_t> Now;
  explicit TManualTick(uint32_t start) : Now(start) {}
  TTickFunction Function() {
    return [this] { return Now.load(); };
  }
};

inline std::string Text(const TBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The length of the first complete response in `text`, 0 while incomplete.
inline size_t ResponseLength(const std::string& text) {
  const size_t end = text.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  const size_t at = text.find("Content-Length: ");
  size_t length = 0;
  if (at != std::string::npos && at < end) length = std::stoul(text.substr(at + 16));
  return text.size() >= end + 4 + length ? end + 4 + length : 0;
}

// Sends `request` on a new connection to the server on `port` and returns the
// first whole response, head and body; empty when none came in 30 s.
inline std::string HttpExchange(TPlainMainLoop& loop, uint16_t port, const std::string& request) {
  TRawSocket client = TRawSocket::ConnectTo(port);
  client.SendAll(BytesOf(request));
  size_t length = 0;
  const bool whole = WaitFor(
      loop,
      [&] {
        client.Poll();
        return (length = ResponseLength(Text(client.Received))) > 0;
      },
      30s);
  return whole ? Text(client.Received).substr(0, length) : std::string();
}

// The body of a POST of `body` to `target`, over a new connection.
inline std::string HttpPostBody(TPlainMainLoop& loop, uint16_t port, const std::string& target,
                                const std::string& body) {
  const std::string response = HttpExchange(
      loop, port,
      "POST " + target + " HTTP/1.1\r\nHost: localhost\r\nContent-Length: " + std::to_string(body.size()) +
          "\r\n\r\n" + body);
  const size_t end = response.find("\r\n\r\n");
  return end == std::string::npos ? response : response.substr(end + 4);
}

struct THTTPServerFixture {
  TPlainMainLoop Loop;
  THTTPCore Server;

  explicit THTTPServerFixture(TTimers& timers = Timers()) : Server(timers) {
    // The names the tests' requests give.
    Server.FHostNames = {"h", "m", "x"};
    Server.Start(0, "127.0.0.1");
    if (Server.Port() == 0) throw std::runtime_error("the test server did not start");
  }

  TRawSocket Connect() { return TRawSocket::ConnectTo(Server.Port()); }

  // Waits for the next complete response on `client` and takes it off Received.
  std::string NextResponse(TRawSocket& client) {
    size_t length = 0;
    WaitFor(Loop, [&] {
      client.Poll();
      return (length = ResponseLength(Text(client.Received))) > 0;
    });
    const std::string response = Text(client.Received).substr(0, length);
    client.Received.erase(client.Received.begin(), client.Received.begin() + static_cast<ptrdiff_t>(length));
    return response;
  }

  std::string Exchange(TRawSocket& client, const std::string& request) {
    client.SendAll(BytesOf(request));
    return NextResponse(client);
  }

  bool WaitClosed(TRawSocket& client, std::chrono::milliseconds timeout = 10s) {
    return WaitFor(
        Loop, [&] { return !client.Poll(); }, timeout);
  }

  // Lets every connection end and be freed.
  void Drain() {
    WaitFor(Loop, [&] { return Server.ConnectionCount() == 0; });
    RunFor(Loop, 50ms);
  }
};

// A plain POSIX connection to `address`:`port`, from the loopback address
// `from` when given (the server sees it as the peer's address); a
// `receiveBuffer` other than 0 keeps the socket's receive window that small, so
// that a peer that does not read fills it soon.
inline TRawSocket ConnectToAddress(const std::string& address, uint16_t port, int receiveBuffer = 0,
                                   const std::string& from = {}) {
  TRawSocket socket(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (receiveBuffer != 0)
    ::setsockopt(socket.Fd(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  if (!from.empty()) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
        ::bind(socket.Fd(), reinterpret_cast<sockaddr*>(&source), sizeof source) != 0)
      throw std::runtime_error("raw bind to " + from + " failed");
  }
  if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1 ||
      ::connect(socket.Fd(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
    throw std::runtime_error("raw connect to " + address + " failed");
  return socket;
}

// One whole response taken off the front of received bytes: its head and its
// body, a chunked one decoded.
struct TTakenResponse {
  std::string Head;
  std::string Body;
  bool Chunked = false;
};

// Takes the first whole response off `received`, framed by Content-Length or
// chunked transfer coding; nothing while it is incomplete.
inline std::optional<TTakenResponse> TakeResponse(std::string& received) {
  const size_t headEnd = received.find("\r\n\r\n");
  if (headEnd == std::string::npos) return std::nullopt;
  TTakenResponse taken;
  taken.Head = received.substr(0, headEnd + 4);
  size_t at = headEnd + 4;
  taken.Chunked = taken.Head.find("Transfer-Encoding: chunked\r\n") != std::string::npos;
  if (!taken.Chunked) {
    const size_t length = ResponseLength(received);
    if (length == 0) return std::nullopt;
    taken.Body = received.substr(at, length - at);
    received.erase(0, length);
    return taken;
  }
  // The chunks are found before any is copied: most calls find the body incomplete.
  std::vector<std::pair<size_t, size_t>> chunks;  // where each chunk's data starts, and its size
  for (;;) {
    const size_t line = received.find("\r\n", at);
    if (line == std::string::npos) return std::nullopt;
    const size_t size = std::stoul(received.substr(at, line - at), nullptr, 16);
    if (received.size() < line + 2 + size + 2) return std::nullopt;
    if (received.compare(line + 2 + size, 2, "\r\n") != 0) throw std::runtime_error("bad chunk");
    chunks.emplace_back(line + 2, size);
    at = line + 2 + size + 2;
    if (size == 0) break;
  }
  for (const auto& [start, size] : chunks) taken.Body.append(received, start, size);
  received.erase(0, at);
  return taken;
}

// Reads `client` until `count` whole responses came, at most `timeout`, running
// `loop` meanwhile.
inline std::vector<TTakenResponse> ReadResponses(TPlainMainLoop& loop, TRawSocket& client, size_t count,
                                                 std::chrono::milliseconds timeout = 30s) {
  std::vector<TTakenResponse> responses;
  std::string received;
  WaitFor(
      loop,
      [&] {
        const bool open = client.Poll();
        received.append(client.Received.begin(), client.Received.end());
        client.Received.clear();
        while (responses.size() < count)
          if (auto taken = TakeResponse(received))
            responses.push_back(std::move(*taken));
          else
            break;
        return responses.size() == count || !open;
      },
      timeout);
  return responses;
}
