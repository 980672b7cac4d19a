#pragma once
// The cloud service's side of a test: accepts one connection at a time on
// 127.0.0.1 (an ephemeral port) and keeps what each connection received.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Net.Socket.h"

class TLineServer {
 public:
  TLineServer() {
    FListener.OnAccept = [this](TTCPSocket& listener) {
      Peer = std::make_unique<TTCPSocket>(listener.Accept());
      Peer->OnReceived = [this](TTCPSocket& peer) {
        const TBytes bytes = peer.Receive();
        Received.append(bytes.begin(), bytes.end());
      };
      // The client ends its connection with a forced close, which reaches this
      // side as a reset: the service's own business, never the application's.
      Peer->OnExcept = [](TTCPSocket&) {};
      Received.clear();
      Peer->Connect();
      ++Accepted;
    };
    FListener.Start(0, "127.0.0.1");
  }
  uint16_t Port() const { return FListener.Port(); }
  void Send(const std::string& text) { Peer->Send(text); }
  // Closes the connection from the service's side.
  void Close() {
    if (Peer) Peer->Disconnect();
  }
  // The complete request lines received so far (each ends with CR), in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = Received.find('\r'); end != std::string::npos; end = Received.find('\r', start)) {
      lines.push_back(Received.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  std::unique_ptr<TTCPSocket> Peer;
  std::string Received;
  int Accepted = 0;

 private:
  TTCPSocket FListener;
};
