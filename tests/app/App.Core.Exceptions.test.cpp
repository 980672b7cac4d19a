/*
 * Checks how the core reports failures, from a plain error message to a panic that ends the
 * application. HandleException picks the reaction by the type and code of the exception, while
 * failures on worker threads reach the screens through the main loop, directly or by way of the
 * application's exception hook. The later tests release the core while work is queued, a worker is
 * inside the hook or a dialog is open, and require that nothing touches it afterwards. The loop
 * runs only when a test pumps it, which lets the tests fix the order of the threads.
 */
#include <thread>

#include "AppCoreFixture.h"
#include "Blockchain.Core.h"
#include "Lib.ExceptionHook.h"
#include "Lib.UIText.h"

namespace {

using TAppCoreExceptions = TAppCoreFixture;

TEST_F(TAppCoreExceptions, EachPanicCodeHasItsReaction) {
  // Codes 0 and 4 are fatal: held requests are refused, networking is destroyed and the panic
  // dialog opens, with 4 putting its own text before the message. Code 3 only disconnects and
  // keeps the network object, and 1 and 5 are shown like ordinary errors.
  struct TCase {
    int32_t Code;
    std::vector<std::string> Calls;
  } cases[] = {
      {0, {"Net.RefuseHeld boom", "Net.Destroy", "UI.ShowConnected false ", "UI.ShowMessagePanic boom"}},
      {1, {"UI.ShowException boom"}},
      {3,
       {"Net.DoSetConnected false", "UI.ShowMessage " + GetUIText(TUIText::VersionTooOld), "UI.WaitUnlock"}},
      {4,
       {"Net.RefuseHeld " + GetUIText(TUIText::CannotStartServer) + "\n\nboom", "Net.Destroy",
        "UI.ShowConnected false ",
        "UI.ShowMessagePanic " + GetUIText(TUIText::CannotStartServer) + "\n\nboom"}},
      {5, {"UI.ShowException boom"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    // Started again for each row, because a fatal code leaves the core without networking.
    StartOn("testnet");
    FCore->HandleException(EPanicException("boom", c.Code));
    EXPECT_EQ(FLog.Calls, c.Calls);
  }
}

TEST_F(TAppCoreExceptions, AfterAFatalErrorTheDialogEndsTheApplicationAndShutdownIsClean) {
  StartOn("testnet");
  FCore->HandleException(EPanicException("boom", kPanicEnvironment));
  EXPECT_EQ(FCore->NetExchange(), nullptr);
  EXPECT_FALSE(FCore->IsConnected());
  ASSERT_TRUE(FUI.PanicProc);
  // Plays the user closing the dialog; the application ends here and not when the error is
  // handled.
  FUI.PanicProc();
  EXPECT_EQ(FLog.Calls.back(), "UI.Terminate");
  // With networking gone a request is refused with an exception instead of being dropped silently.
  EXPECT_THROW(FCore->SendRequest({1, 2}), ERequireException);
  FCore->Shutdown();
  FCore.reset();
  EXPECT_FALSE(FLog.Has("Net.Destroy Net.Destroy"));
  // Neither Shutdown nor the release destroys networking a second time.
  EXPECT_EQ(FLog.Count("Net.Destroy"), 1);
}

// Where no other server is known, the question says that the chain cannot be
// loaded again rather than promise it.
TEST_F(TAppCoreExceptions, ACorruptedChainMayBeDeletedBeforeTheApplicationEnds) {
  const struct {
    bool Ok;
    bool OnlyServer;
    TUIText Said;
  } cases[] = {{true, false, TUIText::BlockchainReloadedAtStart},
               {false, false, TUIText::BlockchainReloadedAtStart},
               {true, true, TUIText::ChainCannotBeLoadedAgain}};
  for (const auto& c : cases) {
    const bool ok = c.Ok;
    SCOPED_TRACE(std::to_string(ok) + " " + std::to_string(c.OnlyServer));
    StartOn(ok ? "testnet" : "mainnet");
    auto* net = dynamic_cast<TRecordingNetExchange*>(FCore->NetExchange());
    ASSERT_NE(net, nullptr);
    // Has to be set before the failure is handled, since that destroys the network object and the
    // text of the question depends on this flag.
    net->OnlyServer = c.OnlyServer;
    const std::string chainFile = FCore->Blockchain()->DataPath() + "/accounts";
    ASSERT_TRUE(std::filesystem::exists(chainFile));
    FCore->HandleException(EPanicException("bad block", kPanicCorruptedChain));
    EXPECT_EQ(FLog.Calls.back(),
              "UI.ShowMessageOKCancel blockchain is corrupted: bad block\n\n" + GetUIText(c.Said));
    EXPECT_TRUE(FLog.Has("Net.Destroy"));
    ASSERT_TRUE(FUI.OKCancelProc);
    // Either answer ends the application; only a yes deletes the chain files first.
    FUI.OKCancelProc(ok);
    EXPECT_EQ(FLog.Calls.back(), "UI.Terminate");
    EXPECT_EQ(std::filesystem::exists(chainFile), !ok);
  }
}

TEST_F(TAppCoreExceptions, ACorruptedChainWhileTheDatabaseIsClosedEndsAtOnce) {
  FCore->Start();
  FLog.Clear();
  // No network was opened, so there is no chain to delete: the question is skipped and the
  // application ends at once.
  FCore->HandleException(EPanicException("bad block", kPanicCorruptedChain));
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"Net.RefuseHeld bad block", "Net.Destroy",
                                                  "UI.ShowConnected false ", "UI.Terminate"}));
}

TEST_F(TAppCoreExceptions, TheMessageShownIsTheInnermostOneThatHasText) {
  // Builds an exception that carries another one inside. Throwing the outer one while the inner is
  // being handled links the two, and current_exception keeps the pair alive after the function
  // returns.
  auto nestedIn = [](const std::string& outer, const std::string& inner) {
    try {
      try {
        throw EConvertError(inner);
      } catch (...) {
        std::throw_with_nested(Exception(outer));
      }
    } catch (const std::exception& e) {
      return std::current_exception();
    }
    return std::exception_ptr();
  };
  struct TCase {
    std::exception_ptr E;
    std::string Shown;
  } cases[] = {
      {std::make_exception_ptr(ERequireException("must logged in", 7)), "must logged in"},
      {std::make_exception_ptr(EInOutError("disk full")), "disk full"},
      {nestedIn("outer", "inner"), "inner"},
      {nestedIn("outer", ""), "outer"},
  };
  FCore->Start();
  for (const auto& c : cases) {
    FLog.Clear();
    try {
      // Rethrowing and catching by reference keeps the real type, which HandleException needs to
      // reach the nested exception. In the last row the inner text is empty, so the outer one is
      // shown.
      std::rethrow_exception(c.E);
    } catch (const std::exception& e) {
      FCore->HandleException(e);
    }
    EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"UI.ShowException " + c.Shown}));
  }
}

TEST_F(TAppCoreExceptions, AWorkerHoldingTheChainMonitorNeverWaitsForTheMainThread) {
  StartOn("testnet");
  std::thread worker([this] {
    // The worker holds the lock the main thread may need, so DoException must queue the text and
    // return at once; waiting here could leave both threads stuck.
    std::lock_guard lock(FCore->Blockchain()->Monitor());
    FCore->DoException("import failed");
    // Reported through the hook: handed to the main thread as well.
    try {
      throw ERequireException("import stopped", 0);
    } catch (...) {
      HandleApplicationException();
    }
  });
  worker.join();  // would never end if the worker waited for the main thread
  // Both failures are only queued so far. They appear, in the order they were raised, once the
  // loop runs.
  EXPECT_TRUE(FUI.Exceptions.empty());
  FLoop.ProcessMessages();
  EXPECT_EQ(FUI.Exceptions, (std::vector<std::string>{"import failed", "import stopped"}));
}

TEST_F(TAppCoreExceptions, AnotherThreadWaitsUntilTheMainThreadShowedTheText) {
  FCore->Start();
  std::atomic<bool> returned = false;
  std::thread worker([this, &returned] {
    FCore->DoException("download failed");
    returned = true;
  });
  // This worker holds no chain lock, so DoException waits for the main thread. The loop therefore
  // has to run before the join, for five seconds at most.
  ASSERT_TRUE(FLoop.RunUntil([this] { return !FUI.Exceptions.empty(); }, std::chrono::seconds(5)));
  worker.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(FUI.Exceptions, (std::vector<std::string>{"download failed"}));
}

}  // namespace

namespace {

TEST_F(TAppCoreExceptions, ALogThatCannotBeWrittenDoesNotHideTheFailure) {
  StartOn("testnet");
  std::filesystem::remove_all(FCore->NetDataPath() + "/logs");
  // With a plain file in the place of the folder, no log file can be created under that path, yet
  // the error must still reach the screen.
  std::ofstream(FCore->NetDataPath() + "/logs") << "a file where the folder was";
  FCore->HandleException(ERequireException("wrong amount", 0));
  EXPECT_EQ(FUI.Exceptions, (std::vector<std::string>{"wrong amount"}));
}

}  // namespace

namespace {

TEST_F(TAppCoreExceptions, WhatIsQueuedForAReleasedCoreIsNotRunOnIt) {
  StartOn("testnet");
  int ran = 0;
  FCore->RunWhenChainReady([&ran] { ++ran; });
  FCore->BlocksReceived();  // queues the action
  // A failure on a thread of its own goes through the hook and is queued beside the action, as the
  // loop has not run yet.
  std::thread([] {
    try {
      throw ERequireException("late failure", 0);
    } catch (...) {
      HandleApplicationException();
    }
  }).join();
  FCore->Shutdown();
  FCore.reset();
  // Both queued entries still run, but they must notice that the core is gone and do nothing.
  FLoop.ProcessMessages();
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(FUI.Exceptions.empty());
}

// The process's main loop, which holds a worker thread that asks whether it is
// the main thread until the test lets it go on.
class TGateLoop : public IMainLoop {
 public:
  explicit TGateLoop(TPlainMainLoop& loop) : Loop(loop) {}
  // The worker sets Entered to show that it has arrived, and the test sets Released to let it go
  // on. Both are atomic because two threads use them without a lock.
  std::atomic<bool> Entered = false, Released = false;

  void Post(TThreadProcedure proc) override { Loop.Post(std::move(proc)); }
  bool IsMainThread() const override {
    // The main thread is answered at once; if it were held too, nobody could set Released.
    if (Loop.IsMainThread()) return true;
    // The interface makes this method const, so the cast is needed to set the flag.
    const_cast<TGateLoop*>(this)->Entered = true;
    while (!Released) std::this_thread::yield();
    return false;
  }
  uint64_t StartTimer(std::chrono::milliseconds interval, TThreadProcedure tick) override {
    return Loop.StartTimer(interval, std::move(tick));
  }
  void StopTimer(uint64_t id) override { Loop.StopTimer(id); }

 private:
  // Only a reference, so the wrapped loop has to outlive the gate.
  TPlainMainLoop& Loop;
};

TEST_F(TAppCoreExceptions, AWorkerFailingWhileTheCoreIsReleasedTouchesNothingOfIt) {
  StartOn("testnet");
  TGateLoop gate(FLoop);
  // Must be in place before the worker starts, so that the hook's question about the main thread
  // arrives at the gate.
  SetMainLoop(&gate);
  std::thread worker([] {
    try {
      throw ERequireException("late failure", 0);
    } catch (...) {
      HandleApplicationException();
    }
  });
  while (!gate.Entered) std::this_thread::yield();
  // The worker is inside the core's hook now.
  SetAppCore(nullptr);
  // The core is released while the worker is stopped inside the hook; once let go, the worker may
  // not rely on anything the core owned.
  FCore.reset();
  gate.Released = true;
  worker.join();
  // The gate is a local object, so the plain loop is put back before it goes out of scope.
  SetMainLoop(&FLoop);
  FLoop.ProcessMessages();
  EXPECT_TRUE(FUI.Exceptions.empty());
}

TEST_F(TAppCoreExceptions, ADialogAnsweredAfterTheCoreIsReleasedDoesNothing) {
  const std::pair<const char*, std::function<void(TAppCore&)>> dialogs[] = {
      {"delete storage", [](TAppCore& core) { core.DoDeleteStorage(); }},
      {"corrupted chain",
       [](TAppCore& core) { core.HandleException(EPanicException("bad", kPanicCorruptedChain)); }},
      {"fatal error",
       [](TAppCore& core) { core.HandleException(EPanicException("boom", kPanicEnvironment)); }},
  };
  for (const auto& [name, ask] : dialogs) {
    SCOPED_TRACE(name);
    // Each row needs a new core, since the one before was released.
    SetAppCore(nullptr);
    FCore = std::make_shared<TTestAppCore>(MakeRecordingFactories(FDoubles));
    SetAppCore(FCore);
    StartOn("testnet");
    // Clears the answers left by the row before, so that only the dialog opened by this row is
    // answered below.
    FUI.OKCancelProc = nullptr;
    FUI.PanicProc = nullptr;
    ask(*FCore);
    SetAppCore(nullptr);
    FCore.reset();
    // Cleared after the release, so that only calls made by the late answer can appear.
    FLog.Clear();
    if (FUI.OKCancelProc) FUI.OKCancelProc(true);
    if (FUI.PanicProc) FUI.PanicProc();
    FLoop.ProcessMessages();
    EXPECT_TRUE(FLog.Calls.empty());
  }
}

TEST_F(TAppCoreExceptions, ATooOldProgramAfterAFatalErrorIsStillReported) {
  StartOn("testnet");
  FCore->HandleException(EPanicException("boom", kPanicEnvironment));
  FLog.Clear();
  FCore->HandleException(EPanicException("version 6", kPanicVersionTooOld));
  // Networking is already destroyed, so there is no Net.DoSetConnected line as there is for code 3
  // on a running core, but the message and the unlock still come.
  EXPECT_EQ(FLog.Calls, (std::vector<std::string>{"UI.ShowMessage " + GetUIText(TUIText::VersionTooOld),
                                                  "UI.WaitUnlock"}));
}

}  // namespace
