/*
 * Checks that a failed Assert throws EAssertionFailed with its text and source position, and that
 * a true condition passes.
 */
#include "Lib.Assert.h"

#include <gtest/gtest.h>

#include "Lib.Exceptions.h"

TEST(Assert, RaisesWithMessageAndSourcePosition) {
  EXPECT_NO_THROW(Assert(true));
  try {
    Assert(false, "BufSize must be multiple of 64 bytes");
    FAIL();
  } catch (const EAssertionFailed& e) {
    // rfind from position 0 can match only at the start, so this tests the beginning of the
    // message.
    EXPECT_EQ(e.Message().rfind("BufSize must be multiple of 64 bytes (", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find("Lib.Assert.test.cpp, line "), std::string::npos) << e.Message();
  }
  try {
    Assert(false);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message().rfind("Assertion failure (", 0), 0u) << e.Message();
  }
}
