#pragma once
// The two accounts that collect the votes of a network, one per side: a vote
// is a transfer of the voter's whole balance of the voting token to the
// account of the side chosen.

#include <string>

// Account IDs as text, as a transfer names its receiver.
struct TVoteReceivers {
  std::string Support;
  std::string Oppose;
};

// "5" and "6" on "mainnet" (spelled exactly so), "135" and "136" on every
// other network.
TVoteReceivers VoteReceivers(const std::string& networkName);
