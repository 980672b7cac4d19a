/*
 * Checks the pair of receivers chosen for a network name: the exact string "mainnet" gives 5 and
 * 6, while the other strings tried, the empty one included, give 135 and 136.
 */
#include "UI.VoteReceivers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VoteReceivers, OnlyTheMainNetworkHasItsOwnAccounts) {
  struct TCase {
    std::string Network;
    std::string Support, Oppose;
  };
  const TCase cases[] = {
      {"mainnet", "5", "6"},
      {"testnet", "135", "136"},
      {"devnet", "135", "136"},
      // Another spelling is another network.
      {"Mainnet", "135", "136"},
      {"mainnet ", "135", "136"},
      {"", "135", "136"},
  };
  for (const TCase& c : cases) {
    // Puts the network's name into a failure message.
    SCOPED_TRACE(c.Network);
    const TVoteReceivers receivers = VoteReceivers(c.Network);
    EXPECT_EQ(receivers.Support, c.Support);
    EXPECT_EQ(receivers.Oppose, c.Oppose);
  }
}

}  // namespace
