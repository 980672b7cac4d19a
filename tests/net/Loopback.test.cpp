#include "Loopback.h"

#include <gtest/gtest.h>

#include "ScopedEnv.h"

TEST(Loopback, MovesTheFixedAddressesByTheOffsetTheVariableNames) {
  const struct {
    const char* value;  // null: the variable is unset
    const char* expected;
  } cases[] = {
      {nullptr, "127.0.28.91"},  // unset: the addresses as written
      {"", "127.0.28.91"},       // set empty: the same
      {"0", "127.0.28.91"},      // the default named
      {"7", "127.7.28.91"},      // another run's block
      {"255", "127.255.28.91"},  // the last block
      {"007", "127.7.28.91"},    // leading zeros are still the number
  };
  for (const auto& c : cases) {
    const TScopedEnv offset("ZT_TEST_LOOPBACK", c.value);
    EXPECT_EQ(Loopback(28, 91), c.expected) << (c.value ? c.value : "unset");
  }
}

TEST(Loopback, RefusesAnOffsetThatIsNoWholeNumberFrom0To255) {
  for (const char* value : {"256", "-1", "+7", " 7", "7 ", "7x", "x", "1.5", "99999999999999999999"}) {
    const TScopedEnv offset("ZT_TEST_LOOPBACK", value);
    try {
      Loopback(28, 91);
      ADD_FAILURE() << value << " was taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(e.what(),
                "ZT_TEST_LOOPBACK must be a whole number from 0 to 255, not \"" + std::string(value) + "\"");
    }
  }
}
