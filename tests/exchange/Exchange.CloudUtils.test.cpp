/*
 * Checks the text, number, coin and date helpers of the cloud exchange by calling them with fixed
 * inputs and comparing the results. Amounts are read with either a comma or a point, while writing
 * has two forms: one follows the process locale, the other keeps the point. The Russian locale
 * test starts this same program a second time, and an environment variable tells the child to run
 * the checks instead of spawning again.
 */
#include "Exchange.CloudUtils.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <vector>

#include "Lib.Exceptions.h"
#include "Lib.Format.h"

extern char** environ;

TEST(CloudUtils, AmountsReadWithCommaOrPoint) {
  const struct {
    const char* text;
    long double value;
  } cases[] = {{"1.5", 1.5L}, {"1,5", 1.5L}, {"0,25", 0.25L}, {"-2", -2}, {"1e3", 1000}, {" 7 ", 7}};
  for (const auto& c : cases) EXPECT_EQ(CloudStrToAmount(c.text), c.value) << c.text;
  // A second separator, hexadecimal, inf, nan and a space between digits are refused, though
  // spaces around a number are accepted above. The Def form returns its fallback, 8, for the same
  // texts.
  for (const char* bad : {"", "abc", "1.2.3", "1,2,3", "inf", "nan", "0x10", "1 2"}) {
    EXPECT_THROW(CloudStrToAmount(bad), EConvertError) << bad;
    EXPECT_EQ(CloudStrToAmountDef(bad, 8), 8) << bad;
  }
  EXPECT_EQ(CloudStrToAmountDef("0,5", 8), 0.5L);
}

TEST(CloudUtils, AmountsWrittenWithPointAndTenDecimals) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {{1.5L, "1.5"},       {2, "2"},          {0.1L, "0.1"}, {0.12345678901L, "0.123456789"},
               {0.0001L, "0.0001"}, {-3.25L, "-3.25"}, {0, "0"},      {123456789.5L, "123456789.5"}};
  // 0.12345678901 has eleven decimals: cut to ten it is 0.1234567890, and the trailing zero is
  // dropped as well.
  for (const auto& c : cases) EXPECT_EQ(CloudAmountToStrInv(c.value, 10), c.text) << double(c.value);
  std::string local = "1.5";
  local[1] = LocaleDecimalSeparator();
  EXPECT_EQ(CloudAmountToStr(1.5L, 10), local);
}

// The locale is read once per process, so the Russian case runs in a child of
// this program with the locale set; the child is this same test.
TEST(CloudUtils, RussianLocaleWritesCommaAndReadsBoth) {
  if (const char* child = std::getenv("ZT_CLOUD_LOCALE_CHILD"); child != nullptr) {
    // A skipped test still exits with 0, so the parent passes on a system without this locale.
    if (LocaleDecimalSeparator() != ',') GTEST_SKIP() << "no Russian locale installed";
    EXPECT_EQ(CloudAmountToStr(0.1L, 10), "0,1");
    EXPECT_EQ(CloudAmountToStrInv(0.1L, 10), "0.1");
    EXPECT_EQ(CloudStrToAmount("1,5"), 1.5L);
    EXPECT_EQ(CloudStrToAmount("1.5"), 1.5L);
    EXPECT_EQ(CloudStrToAmountDef("2,25", 8), 2.25L);
    return;
  }
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // Inherited locale settings would compete with the LC_ALL added below, and GTEST_ variables
    // could hand the child options such as sharding.
    if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG=", 0) != 0 && entry.rfind("GTEST_", 0) != 0)
      env.push_back(entry);
  }
  env.push_back("LC_ALL=ru_RU.UTF-8");
  env.push_back("ZT_CLOUD_LOCALE_CHILD=1");
  std::vector<char*> envp;
  // These pointers refer into the strings of env, so env must stay unchanged until the spawn.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe",
              filter = "--gtest_filter=CloudUtils.RussianLocaleWritesCommaAndReadsBoth";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(CloudUtils, CoinTables) {
  EXPECT_EQ(CloudSymbolToPort("eth", "x"), "5555");
  EXPECT_EQ(CloudSymbolToPort("BTC", "x"), "18332");
  EXPECT_EQ(CloudSymbolToPort("tron_usdt", "x"), "TRON_USDT");
  // QVX has a symbol ID, 5, but no port, so the default comes back.
  EXPECT_EQ(CloudSymbolToPort("QVX", "x"), "x");
  EXPECT_EQ(CloudPortToSymbol("19332", "x"), "LTC");
  EXPECT_EQ(CloudPortToSymbol("USDT", "x"), "x");
  EXPECT_EQ(CloudSymbolToID("jxt", 0), 4);
  EXPECT_EQ(CloudSymbolToID("QVX", 0), 5);
  EXPECT_EQ(CloudSymbolToID("DOGE", -1), -1);
  EXPECT_EQ(CloudIDToSymbol(1, "x"), "BTC");
  EXPECT_EQ(CloudIDToSymbol(6, "x"), "x");
  EXPECT_EQ(CloudIDToSymbol(0, ""), "");
}

TEST(CloudUtils, TextHelpers) {
  EXPECT_EQ(CloudTextAfter("a b c d", " ", 2), "c d");
  EXPECT_EQ(CloudTextAfter("a b c d", " ", 4), "");
  EXPECT_EQ(CloudTextAfter("a b c d", " ", 3), "d");
  EXPECT_EQ(CloudTextAfter("a b c d", " ", 0), "a b c d");
  // The second argument is a set of separator characters: the '=' alone ends the first field here.
  EXPECT_EQ(CloudTextAfter("a=b c", " =", 1), "b c");
  const int64_t ids[] = {5, 7};
  EXPECT_EQ(CloudJoinIDs(ids, " "), "5 7");
  EXPECT_EQ(CloudJoinIDs({}, " "), "");
}

TEST(CloudUtils, Integers) {
  EXPECT_EQ(CloudStrToInt64("-12"), -12);
  EXPECT_EQ(CloudStrToInt64("+9223372036854775807"), INT64_MAX);
  EXPECT_THROW(CloudStrToInt64("9223372036854775808"), EConvertError);
  EXPECT_THROW(CloudStrToInt64("1.0"), EConvertError);
  EXPECT_THROW(CloudStrToInt64(""), EConvertError);
  EXPECT_EQ(CloudStrToInt32Def("2147483647", 0), INT32_MAX);
  EXPECT_EQ(CloudStrToInt32Def("2147483648", -1), -1);
  EXPECT_EQ(CloudStrToInt32Def("+-1", 3), 3);
  // Integers are stricter than amounts: a leading space already gives the default.
  EXPECT_EQ(CloudStrToInt64Def(" 1", 3), 3);
}

TEST(CloudUtils, DatesRoundTripThroughLocalTime) {
  // The two later moments fall in November and June, so zones with summer time are tried on both
  // offsets.
  for (const int64_t t : {int64_t(0), int64_t(1700000000), int64_t(1719000000)})
    EXPECT_EQ(CloudDateTimeToUnix(CloudUnixToDateTime(t)), t);
}
