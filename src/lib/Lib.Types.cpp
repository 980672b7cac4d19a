/*
 * Turns failed checks into values or exceptions, and runs cleanup at scope end. The formatting
 * Require builds its text and hands it to the plain one; RunGuarded passes whatever message it
 * caught to Panic, so the original exception type and its own code are lost.
 */
#include "Lib.Types.h"

TBoolean TBoolean::Create(bool valid, const std::string& errorMessage, int32_t errorCode) {
  TBoolean result;
  result.Valid = valid;
  if (!valid) {
    result.ErrorCode = errorCode;
    result.ErrorMessage = errorMessage.empty() ? "unknown error" : errorMessage;
  }
  return result;
}

void Require(bool condition, const std::string& message, int32_t code) {
  if (!condition) throw ERequireException(message, code);
}

void Require(bool condition, std::string_view format, std::initializer_list<TFormatArg> args, int32_t code) {
  Require(condition, FormatString(format, args), code);
}

void Require(const TBoolean& result) {
  if (!result.Valid) throw ERequireException(result.ErrorMessage, result.ErrorCode);
}

void Panic(bool condition, const std::string& message, int32_t code) {
  if (condition) throw EPanicException(message, code);
}

void RunGuarded(const std::function<void()>& proc, int32_t code) {
  try {
    proc();
  } catch (const std::exception& e) {
    // The standard library's errors too (a failed bind, memory, files, JSON):
    // they must become the panic of the given code like the system's own.
    Panic(true, e.what(), code);
  }
}

void RaiseError(const std::string& message) { throw Exception(message); }

void RaiseError(std::string_view format, std::initializer_list<TFormatArg> args) {
  throw Exception(FormatString(format, args));
}

TDefer& TDefer::operator=(TDefer&& other) noexcept {
  if (this != &other) {
    Release();
    FReleaseObject = std::move(other.FReleaseObject);
    FFinallyProc = std::move(other.FFinallyProc);
    // A moved-from std::function has an unspecified state; without this, `other` could run the
    // procedure a second time.
    other.FFinallyProc = nullptr;
  }
  return *this;
}

TDefer::~TDefer() { Release(); }

void TDefer::Release() noexcept {
  // The object goes before the procedure runs.
  FReleaseObject.reset();
  if (FFinallyProc) {
    // Emptied before the call, so a repeated Release finds nothing to run. As Release is noexcept,
    // an exception from the procedure ends the program.
    auto proc = std::move(FFinallyProc);
    FFinallyProc = nullptr;
    proc();
  }
}
