#include "UI.QtMainLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <thread>

#include "Lib.ExceptionHook.h"
#include "Lib.Types.h"

namespace {

using namespace std::chrono_literals;

TEST(QtMainLoop, RunsCallsFromAnyThreadInOrderAndTimersUntilStopped) {
  TQtMainLoop loop;
  EXPECT_TRUE(IsMainThread());
  std::vector<std::string> failures;
  SetExceptionHook([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      failures.push_back(x.what());
    }
  });
  std::vector<int> order;
  bool workerIsMain = true;
  std::thread worker([&] {
    workerIsMain = IsMainThread();
    for (int i = 0; i < 100; ++i) Queue([&order, i] { order.push_back(i); });
    Queue([] { RaiseError("queued call failed"); });
  });
  worker.join();
  int ticks = 0;
  uint64_t id = 0;
  id = MainLoop().StartTimer(1ms, [&] {
    // Stopped from its own tick: never called again.
    if (++ticks == 3) {
      MainLoop().StopTimer(id);
      QTimer::singleShot(30, [] { QCoreApplication::quit(); });
    }
  });
  QCoreApplication::exec();
  SetExceptionHook({});
  EXPECT_FALSE(workerIsMain);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(failures, (std::vector<std::string>{"queued call failed"}));
}

TEST(QtMainLoop, SynchronizeWaitsForTheMainThread) {
  TQtMainLoop loop;
  int value = 0;
  std::thread worker([&] {
    Synchronize([&] { value = 42; });
    EXPECT_EQ(value, 42);
    Queue([] { QCoreApplication::quit(); });
  });
  QCoreApplication::exec();
  worker.join();
  EXPECT_EQ(value, 42);
}

}  // namespace
