#pragma once
// The exception classes every subsystem raises. `Exception` carries the message;
// its descendants tell the kind of failure apart, and `ClassName` is what the
// exception hook logs.

#include <stdexcept>
#include <string>
#include <system_error>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
  virtual const char* ClassName() const { return "Exception"; }
};

#define ZT_DECLARE_EXCEPTION(Name, Base)                     \
  class Name : public Base {                                 \
   public:                                                   \
    using Base::Base;                                        \
    const char* ClassName() const override { return #Name; } \
  }

// A text that is not a number, a date or a value of the wanted kind.
ZT_DECLARE_EXCEPTION(EConvertError, Exception);
// A file or device operation failed.
ZT_DECLARE_EXCEPTION(EInOutError, Exception);
// An argument outside what the operation accepts.
ZT_DECLARE_EXCEPTION(EArgumentException, Exception);
// An internal consistency check failed.
ZT_DECLARE_EXCEPTION(EAssertionFailed, Exception);
// A silent abort: the exception hook ignores it.
ZT_DECLARE_EXCEPTION(EAbort, Exception);
// A byte stream could not be read or written as asked.
ZT_DECLARE_EXCEPTION(EStreamError, Exception);
ZT_DECLARE_EXCEPTION(EReadError, EStreamError);
ZT_DECLARE_EXCEPTION(EWriteError, EStreamError);
// A call to the operating system failed.
ZT_DECLARE_EXCEPTION(EOSError, Exception);
// Division or reduction by zero ("Division by zero").
ZT_DECLARE_EXCEPTION(EDivByZero, Exception);
// An operation undefined for its operand ("Invalid operation").
ZT_DECLARE_EXCEPTION(EInvalidOp, Exception);
// The operation is not supported by this object.
ZT_DECLARE_EXCEPTION(ENotSupportedException, Exception);

// Raises EInOutError with the reason of the system error `errorCode` and the path.
[[noreturn]] inline void RaiseFileError(int errorCode, const std::string& path) {
  throw EInOutError(std::generic_category().message(errorCode) + ": " + path);
}
