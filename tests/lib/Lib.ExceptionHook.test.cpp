/*
 * Checks where HandleApplicationException sends an exception: to the installed hook or, without
 * one, to stderr as text. The hook is shared by the whole process, so each test sets the state it
 * needs and puts nullptr back at its end. Two of the hooks refer to local variables of their test
 * and must not outlive it.
 */
#include <gtest/gtest.h>

#include <future>
#include <new>
#include <thread>

#include "Lib.ExceptionHook.h"
#include "Lib.Exceptions.h"

namespace {

// Returns just what this one call wrote to stderr; an empty result means that nothing was
// displayed.
std::string DefaultOutputOf(std::exception_ptr e) {
  testing::internal::CaptureStderr();
  HandleApplicationException(e);
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(ExceptionHook, DefaultWritesClassAndMessage) {
  SetExceptionHook(nullptr);
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(EInOutError("disk full"))), "EInOutError: disk full\n");
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(std::runtime_error("bad"))), "std::exception: bad\n");
  // EAbort is silent: it is neither displayed nor, as the next test shows, given to a hook.
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(EAbort("quiet"))), "");
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(42)),
            "unknown exception: a thrown object that is not an exception\n");
}

TEST(ExceptionHook, AbortAndNonExceptionsNeverReachAnInstalledHook) {
  int calls = 0;
  SetExceptionHook([&](std::exception_ptr) { ++calls; });
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(EAbort("quiet"))), "");
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(42)),
            "unknown exception: a thrown object that is not an exception\n");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(std::bad_alloc())), "");
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(EInOutError("disk full"))), "");
  // Only bad_alloc and EInOutError reached the hook, and neither was displayed as well.
  EXPECT_EQ(calls, 2);
  SetExceptionHook(nullptr);
}

TEST(ExceptionHook, InstalledHookReceivesExceptionsOfAnyThread) {
  std::promise<std::string> received;
  SetExceptionHook([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const Exception& ex) {
      // A promise takes one value only, so this hook is good for a single exception.
      received.set_value(ex.Message());
    }
  });
  std::thread([] {
    try {
      throw EInOutError("worker failed");
    } catch (...) {
      // Without an argument the exception being handled is used, so the call has to stand inside
      // the catch block.
      HandleApplicationException();
    }
  }).join();
  EXPECT_EQ(received.get_future().get(), "worker failed");

  // A hook that raises anyway does not end the process: its exception is displayed.
  SetExceptionHook([](std::exception_ptr) { throw EAssertionFailed("hook broke"); });
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(EInOutError("x"))), "EAssertionFailed: hook broke\n");

  SetExceptionHook(nullptr);
  EXPECT_EQ(DefaultOutputOf(std::make_exception_ptr(EInOutError("back"))), "EInOutError: back\n");
}
