/*
 * Checks that both log functions write to one net.log in the order of the calls.
 */
#include <gtest/gtest.h>

#include "Blockchain.Log.h"
#include "Lib.Log.h"
#include "Net.Log.h"
#include "TempFolder.h"

TEST(BlockchainLog, SharesTheNetLogInCallOrder) {
  TTempFolder folder;
  SetLogFolder(folder.Path());
  NetLog("first");
  BlockchainLog("second");
  NetLog("third");
  SetLogFolder("");

  const std::string text = ReadFile(folder / "net.log");
  const size_t first = text.find("] first\r\n"), second = text.find("] second\r\n"),
               third = text.find("] third\r\n");
  // npos is the largest value, so the comparisons below also fail if an earlier line is missing.
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}
