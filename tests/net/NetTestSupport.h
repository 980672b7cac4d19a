#pragma once
// What the node tests share: a node core on its own loopback address that keeps
// its log lines, and scripted peers that connect from (or listen on) their own
// loopback address and keep every package they receive. Every node listens on
// the protocol's port; each test takes addresses of its own in 127.0.25.0/24, so
// tests and programs may run side by side.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Loopback.h"
#include "Net.Core.h"
#include "SocketTestSupport.h"

inline std::string TestAddress(int host) { return Loopback(25, host); }
// The addresses of the tests of the server role and of requests kept until they
// are seen through: 127.0.28.10 .. 127.0.28.39.
inline std::string RoleTestAddress(int host) { return Loopback(28, host); }

// The configuration of a node at `address` that knows `servers`.
inline nlohmann::json NodeConfig(const std::string& address, const std::vector<std::string>& servers,
                                 bool serverEnabled = true) {
  return {{"servers", servers}, {"net", {{"ip4", address}, {"server-enabled", serverEnabled}}}};
}

struct TNode {
  TNetCore Core{nullptr};
  std::vector<std::string> Lines;

  explicit TNode(const std::string& address) {
    Core.OnLog = [this](const std::string& text) { Lines.push_back(text); };
    Core.ListenAddress = address;
  }
  void Start(const nlohmann::json& config) { Core.DoSwitchNetwork("testnet", config); }
  size_t Count(const std::string& prefix) const {
    return size_t(std::count_if(Lines.begin(), Lines.end(),
                                [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

// The node's accepted connection from `address`; null when there is none.
inline TNodeSocket* ClientFrom(TNode& node, const std::string& address) {
  for (const auto& c : node.Core.Clients())
    if (c->RemoteAddress() == address) return c.get();
  return nullptr;
}

// A stream socket that keeps every package it receives, in order.
struct TPeer {
  std::unique_ptr<TStreamSocket> Socket;
  std::vector<TPackage> Received;

  explicit TPeer(std::unique_ptr<TStreamSocket> socket) : Socket(std::move(socket)) {
    Socket->OnReceived = [this](TTCPSocket&) {
      std::vector<TPackage> packages;
      Socket->DataStream->ReadPackages(packages);
      Received.insert(Received.end(), packages.begin(), packages.end());
    };
    // The scripts close connections on purpose; their resets are no failure.
    Socket->OnExcept = [](TTCPSocket&) {};
  }
  // A peer that connects from `from` to `to` on the protocol's port.
  static std::unique_ptr<TPeer> ConnectFrom(const std::string& from, const std::string& to) {
    auto peer = std::make_unique<TPeer>(std::make_unique<TStreamSocket>());
    peer->Socket->SourceAddress = from;
    peer->Socket->Connect(to, kNetPort);
    return peer;
  }
  void Send(int32_t code, const std::string& text) { Socket->SendPackage(text, code); }
  void Send(int32_t code, const TBytes& bytes) { Socket->SendPackage(bytes, code); }
  // The payloads of the packages of `code` received so far, as texts.
  std::vector<std::string> Texts(int32_t code) const {
    std::vector<std::string> texts;
    for (const TPackage& p : Received)
      if (p.typ == code) texts.push_back(PayloadText(p.obj));
    return texts;
  }
  std::vector<int32_t> Codes() const {
    std::vector<int32_t> codes;
    for (const TPackage& p : Received) codes.push_back(p.typ);
    return codes;
  }
};

// A listener on `address` and the protocol's port standing in for a server node.
struct TScriptedServer {
  TStreamSocket Listener;
  std::vector<std::unique_ptr<TPeer>> Accepted;

  explicit TScriptedServer(const std::string& address) {
    Listener.OnAccept = [this](TTCPSocket& listener) {
      auto peer = std::make_unique<TPeer>(std::make_unique<TStreamSocket>(listener.Accept()));
      peer->Socket->Connect();
      Accepted.push_back(std::move(peer));
    };
    Listener.Start(kNetPort, address);
    if (!Listener.Connected()) throw std::runtime_error("the scripted server did not start on " + address);
  }
};
