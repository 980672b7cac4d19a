#pragma once
// A peer connection of the node: the outgoing connection to its server, or one
// that it accepted, with what the node knows of the peer at the other end.

#include <cstdint>
#include <string>

#include "Net.StreamSocket.h"

class TNodeSocket : public TStreamSocket {
 public:
  using TStreamSocket::TStreamSocket;

  // May this peer be elected: it has an account and a bound address, it was not
  // found compromised, and it is connected.
  bool IsCandidate() const;
  // "<remote address>:<1 bound, 0 not>:<account>:<socket name>:<accept time>:<platform>".
  std::string GetNetInfo() const;

  // Platform number: the node's own on the outgoing connection, the peer's on an accepted one.
  int32_t OS = 0;
  int64_t AcceptTime = 0;  // Unix seconds (UTC)
  int64_t AccountID = 0;
  // An accepted peer's own address once bound; on the outgoing connection the
  // node's external address.
  std::string BindAddress;
  bool Compromised = false;
  uint32_t Roll = 0;
};
