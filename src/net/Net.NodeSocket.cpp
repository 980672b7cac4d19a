/*
 * Judges from a peer's recorded state whether it can be elected, and writes that state as one
 * colon-separated line.
 */
#include "Net.NodeSocket.h"

bool TNodeSocket::IsCandidate() const {
  return AccountID != 0 && !BindAddress.empty() && !Compromised && Connected();
}

std::string TNodeSocket::GetNetInfo() const {
  return RemoteAddress() + ":" + (BindAddress.empty() ? "0" : "1") + ":" + std::to_string(AccountID) + ":" +
         Name() + ":" + std::to_string(AcceptTime) + ":" + std::to_string(OS);
}
