#include "UI.VoteReceivers.h"

#include "Lib.Networks.h"

TVoteReceivers VoteReceivers(const std::string& networkName) {
  if (IsMainNet(networkName)) return {"5", "6"};
  return {"135", "136"};
}
