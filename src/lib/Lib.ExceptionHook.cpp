#include "Lib.ExceptionHook.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "Lib.Exceptions.h"

namespace {

std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

TExceptionHook& InstalledHook() {
  static TExceptionHook hook;
  return hook;
}

void WriteToStdErr(const std::string& className, const std::string& message) {
  // One call per report, so that reports of two threads never interleave.
  const std::string line = className + ": " + message + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

void SetExceptionHook(TExceptionHook hook) {
  std::lock_guard<std::mutex> guard(HookLock());
  InstalledHook() = std::move(hook);
}

void HandleApplicationException(std::exception_ptr e) noexcept {
  if (!e) return;
  // Sorted before any hook sees it, so that no hook has to: an abort is silent,
  // and a thrown object that is not an exception has only the default display.
  try {
    std::rethrow_exception(e);
  } catch (const EAbort&) {
    return;
  } catch (const std::exception&) {
  } catch (...) {
    return DefaultExceptionHook(e);
  }
  TExceptionHook hook;
  {
    // Called outside the lock: a hook may take time, report from several threads
    // at once or install another hook.
    std::lock_guard<std::mutex> guard(HookLock());
    hook = InstalledHook();
  }
  if (!hook) return DefaultExceptionHook(e);
  try {
    hook(e);
  } catch (...) {
    // A hook that breaks its contract must not end the process from a worker thread.
    DefaultExceptionHook(std::current_exception());
  }
}

void DefaultExceptionHook(std::exception_ptr e) noexcept {
  if (!e) return;
  try {
    std::rethrow_exception(e);
  } catch (const EAbort&) {
  } catch (const Exception& ex) {
    WriteToStdErr(ex.ClassName(), ex.Message());
  } catch (const std::exception& ex) {
    WriteToStdErr("std::exception", ex.what());
  } catch (...) {
    WriteToStdErr("unknown exception", "a thrown object that is not an exception");
  }
}
