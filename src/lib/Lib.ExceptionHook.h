#pragma once
// The process-wide hook that receives every exception no caller handled: those
// escaping worker threads, timers and queued calls. The application core installs
// its own hook; until then, and whenever the hook is cleared, the default one
// writes the exception to standard error.

#include <exception>
#include <functional>

// Receives one unhandled exception. It is called from any thread, must report
// the exception and return, and must not raise.
using TExceptionHook = std::function<void(std::exception_ptr)>;

// Installs `hook` for the whole process; an empty hook restores the default.
void SetExceptionHook(TExceptionHook hook);

// Hands `e` (by default the exception being handled in the current catch block)
// to the installed hook. EAbort is dropped and a thrown object that is not a
// std::exception goes to the default display, whatever hook is installed. Safe
// from any thread; never raises.
void HandleApplicationException(std::exception_ptr e = std::current_exception()) noexcept;

// The default display: the class name and the message on standard error. EAbort
// is silent; a thrown object that is not an exception is named as unknown.
void DefaultExceptionHook(std::exception_ptr e) noexcept;
