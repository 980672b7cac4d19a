#include <gtest/gtest.h>

#include "LotteryFixture.h"

namespace {

class SystemRegistry : public TLotteryFixture {};

// Each URI of the table runs its own contract: a method none of them knows
// reaches its dispatch.
TEST_F(SystemRegistry, EveryTableURIRunsItsContract) {
  for (const char* uri :
       {"system://coin.games", "system://dice.games", "system://epic.lotto649", "system://epic.duzividudever",
        "system://epic.dadoruzid", "system://epic.zorizodur", "system://treasury", "system://zuduzaridu"}) {
    const int64_t contract = AddContract(kOwner, uri);
    EXPECT_EQ(Call(contract, "DoNothing", {"x"}), "unknown call DoNothing") << uri;
  }
  EXPECT_EQ(Call(Payments, "DoNothing", {"x"}, kAdministrator), "unknown call DoNothing");
}

}  // namespace
