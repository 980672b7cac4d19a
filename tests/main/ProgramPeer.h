#pragma once
// A client of the program's node over the peer protocol, from a test: it
// sends signed requests and keeps every package the node sends back.

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Lib.PlainMainLoop.h"
#include "Net.Protocol.h"
#include "Net.Stream.h"
#include "Net.StreamSocket.h"

// A peer of the program's node that keeps every package it receives.
struct TProgramPeer {
  TStreamSocket Socket;
  std::vector<TPackage> Received;

  TProgramPeer(const std::string& from, const std::string& to) {
    Socket.OnReceived = [this](TTCPSocket&) {
      std::vector<TPackage> packages;
      Socket.DataStream->ReadPackages(packages);
      Received.insert(Received.end(), packages.begin(), packages.end());
    };
    // The node closes as it ends; that is no failure.
    Socket.OnExcept = [](TTCPSocket&) {};
    Socket.SourceAddress = from;
    Socket.Connect(to, kNetPort);
  }
  bool Got(std::initializer_list<int32_t> codes) const {
    for (const TPackage& p : Received)
      for (int32_t code : codes)
        if (p.typ == code) return true;
    return false;
  }
  // The requests in one message, and an echo behind them: its answer comes in
  // the turn in which the node took them.
  void SendRequests(const std::vector<TBytes>& requests) {
    TNetStream body;
    body.WriteHeader(int32_t(requests.size() + 1));
    for (const TBytes& r : requests) body.WritePackage(int32_t(r.size()), UNCONFIRMED_TRANSACTIONS, r.data());
    const std::string echo = "taken";
    body.WritePackage(int32_t(echo.size()), ECHO, echo.data());
    Socket.SendStream(body);
  }
};

// Connects from `from` to the program's node at `to` and sends `requests`,
// connecting and sending again whenever the connection is lost or never came
// (the program may still be starting), until `done` holds; false when it did
// not within `timeout`. `peer` holds the last connection.
inline bool SendUntil(TPlainMainLoop& loop, std::unique_ptr<TProgramPeer>& peer, const std::string& from,
                      const std::string& to, const std::vector<TBytes>& requests,
                      const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  using namespace std::chrono_literals;
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    if (peer == nullptr || !peer->Socket.Connected()) {
      peer = std::make_unique<TProgramPeer>(from, to);
      loop.RunUntil([&] { return peer->Socket.Connected(); }, 1s);
      if (peer->Socket.Connected()) peer->SendRequests(requests);
    }
    loop.RunUntil(done, 500ms);
  }
  return true;
}
