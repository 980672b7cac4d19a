/*
 * Checks how long a connection may go on before its sliding window of received bytes falls below
 * the least rate. Each case starts a window, adds arrivals, may start it again, and then asks for
 * the time left; zero means it is due now.
 */
#include "Web.RateWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

TEST(RateWindow, IsDueWhenAWindowWouldHoldLessThanTheLeastRate) {
  struct TArrival {
    uint32_t Tick;
    int64_t Bytes;
  };
  struct TCase {
    const char* Name;
    uint32_t Start;
    std::vector<TArrival> Arrivals;
    std::optional<uint32_t> Restart;  // started again after the arrivals
    uint32_t Now;
    // Milliseconds left from Now. With 5000 bytes at 1000 and 5240 at 3000 the sum is exactly
    // 10240; the first sample leaves at 11000, so at 4000 there are 7000 left.
    uint32_t Due;
  };
  // A window of 10 s at 1024 bytes a second: 10240 bytes a window.
  const TCase cases[] = {
      {"nothing yet: the first window is a grace", 0, {}, {}, 0, 10000},
      {"nothing in the grace", 0, {}, {}, 4000, 6000},
      {"a burst lasts a window, not its bytes' worth", 0, {{0, 16 << 20}}, {}, 5000, 5000},
      {"enough bytes last until they leave the window", 0, {{1000, 10240}}, {}, 2000, 9000},
      {"the sample that leaves it short decides", 0, {{1000, 5000}, {3000, 5240}}, {}, 4000, 7000},
      {"too few after the grace", 0, {{1000, 100}}, {}, 20000, 0},
      {"a byte short", 0, {{12000, 10239}}, {}, 15000, 0},
      {"reads close together count as one, at the later", 0, {{1000, 6000}, {1200, 4240}}, {}, 2000, 9200},
      {"across the wrap of the tick", 0xFFFFFC17u, {{0xFFFFFE0Bu, 20000}}, {}, 500, 8999},
      {"a restart forgets the bytes before it", 0, {{29000, 20000}}, 30000, 35000, 5000},
  };
  for (const TCase& c : cases) {
    TRateWindow window(10000, 1024);
    window.Start(c.Start);
    for (const TArrival& a : c.Arrivals) window.Add(a.Tick, a.Bytes);
    if (c.Restart) window.Start(*c.Restart);
    EXPECT_EQ(window.Due(c.Now), c.Due) << c.Name;
  }
}
