#include "WebApi.Core.Replay.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Lib.Exceptions.h"
#include "TempFolder.h"

namespace {
const std::string kDigest(64, 'a');
}

TEST(ReplayStore, ReadsOnlyItsOwnLines) {
  struct TCase {
    std::string Text;
    bool Valid;
  };
  const TCase cases[] = {
      {"", true},
      {"S 100 " + kDigest + "\nP 7\nP -3\n", true},
      {"S 100 " + kDigest, true},
      {"S x " + kDigest + "\n", false},
      {"S 100 " + std::string(63, 'a') + "\n", false},
      {"S 100 " + std::string(64, 'G') + "\n", false},
      {"S 100 " + kDigest + " extra\n", false},
      {"P\n", false},
      {"P 1 2\n", false},
      {"Q 1\n", false},
      {"\n", false},
  };
  for (const TCase& c : cases) {
    TReplayStore store;
    bool valid = true;
    try {
      store.Parse(c.Text, 100);
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "invalid used commands file");
      valid = false;
    }
    EXPECT_EQ(valid, c.Valid) << c.Text;
    if (!valid) {
      EXPECT_EQ(store.Text(), "");
    }
  }
}

TEST(ReplayStore, KeepsSignsForThirtyDaysAndPaymentsForGood) {
  TTempFolder folder;
  const int64_t now = 1'800'000'000;
  const TBytes sign{1, 2, 3};
  {
    TReplayStore store;
    store.Open(folder.Path(), now);
    store.UseSign(sign, now);
    EXPECT_THROW(store.UseSign(sign, now + 1), Exception);
    store.UsePayment(42);
    EXPECT_THROW(store.CheckPayment(42), Exception);
    store.CheckPayment(43);
  }
  TReplayStore store;
  store.Open(folder.Path(), now + kReplayKeepSeconds - 1);
  EXPECT_THROW(store.UseSign(sign, now + kReplayKeepSeconds - 1), Exception);
  store.Open(folder.Path(), now + kReplayKeepSeconds);
  EXPECT_THROW(store.CheckPayment(42), Exception);
  store.UseSign(sign, now + kReplayKeepSeconds);

  // A file not written here stops the switch rather than forgetting what was used.
  std::ofstream(folder.File(kReplayFileName)) << "garbage\n";
  EXPECT_THROW(store.Open(folder.Path(), now), EReadError);
  EXPECT_THROW(store.UseSign({9}, now), Exception);
}
