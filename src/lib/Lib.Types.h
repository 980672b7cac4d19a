#pragma once
// The vocabulary through which every subsystem reports failure: the validation
// result TBoolean, the exceptions ERequireException and EPanicException with
// their guards Require and Panic, RunGuarded, RaiseError, and the scope-end
// holder TDefer.

#include <functional>
#include <memory>
#include <string>

#include "Lib.Exceptions.h"
#include "Lib.FormatString.h"

// Days since 1899-12-30 as a float; the fraction is the time of day.
using TDateTime = double;

// Result of a check that travels as a value. An invalid result always has a
// message ("unknown error" when none was given); a valid one has none and code 0.
struct TBoolean {
  bool Valid = false;
  std::string ErrorMessage;
  int32_t ErrorCode = 0;

  static TBoolean Create(bool valid, const std::string& errorMessage = {}, int32_t errorCode = 0);

  operator bool() const { return Valid; }
  bool operator!() const { return !Valid; }
};

// A precondition of the operation was not met.
class ERequireException : public Exception {
 public:
  ERequireException(const std::string& msg, int32_t code) : Exception(msg), FCode(code) {}
  int32_t Code() const { return FCode; }
  const char* ClassName() const override { return "ERequireException"; }

 private:
  int32_t FCode;
};

// Panic codes: how the application core reacts to an EPanicException.
enum : int32_t {
  kPanicEnvironment = 0,     // fatal condition of the environment
  kPanicCorruptedChain = 2,  // corrupted chain database (the default)
  kPanicVersionTooOld = 3,   // program version too old for the network
  kPanicServerStart = 4,     // the node server cannot start
};

// The system found its own data or its environment in a state it cannot go on from.
class EPanicException : public Exception {
 public:
  EPanicException(const std::string& msg, int32_t code) : Exception(msg), FCode(code) {}
  int32_t Code() const { return FCode; }
  const char* ClassName() const override { return "EPanicException"; }

 private:
  int32_t FCode;
};

// Raises ERequireException(message, code) when `condition` is false.
void Require(bool condition, const std::string& message, int32_t code = 0);
// The message is formatted on every call, whether or not the condition holds.
void Require(bool condition, std::string_view format, std::initializer_list<TFormatArg> args,
             int32_t code = 0);
// Raises the result's message and code when it is invalid.
void Require(const TBoolean& result);

// Raises EPanicException(message, code) when `condition` is true.
void Panic(bool condition, const std::string& message, int32_t code = kPanicCorruptedChain);

// Runs `proc`; an exception it raises (an Exception or any other std::exception)
// becomes an EPanicException with the same message and `code`. Thrown objects
// that are not exceptions pass unchanged.
void RunGuarded(const std::function<void()>& proc, int32_t code);

[[noreturn]] void RaiseError(const std::string& message);
[[noreturn]] void RaiseError(std::string_view format, std::initializer_list<TFormatArg> args);

// Frees an object through its destructor; nullptr is ignored.
template <typename T>
void FreeObject(T* object) {
  delete object;
}

// Holder that, when it goes out of scope (also by an exception), frees the object
// it owns and then calls its procedure. Movable, not copyable.
class TDefer {
 public:
  TDefer() = default;
  explicit TDefer(std::function<void()> finallyProc) : FFinallyProc(std::move(finallyProc)) {}
  template <typename T>
  explicit TDefer(std::unique_ptr<T> releaseObject)
      : FReleaseObject(releaseObject.release(), [](void* p) { delete static_cast<T*>(p); }) {}
  TDefer(TDefer&& other) noexcept { *this = std::move(other); }
  TDefer& operator=(TDefer&& other) noexcept;
  TDefer(const TDefer&) = delete;
  TDefer& operator=(const TDefer&) = delete;
  ~TDefer();

 private:
  void Release() noexcept;

  std::unique_ptr<void, void (*)(void*)> FReleaseObject{nullptr, [](void*) {}};
  std::function<void()> FFinallyProc;
};

[[nodiscard]] inline TDefer Defer(std::function<void()> finallyProc) {
  return TDefer(std::move(finallyProc));
}
template <typename T>
[[nodiscard]] TDefer Defer(std::unique_ptr<T> releaseObject) {
  return TDefer(std::move(releaseObject));
}
