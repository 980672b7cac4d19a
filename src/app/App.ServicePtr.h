#pragma once
// TServicePtr: the owner of one of the application core's services. It is a
// std::unique_ptr whose dereference refuses, with a clear error, a service
// that the core has not made: a command that reaches the core before its
// start has made every service (the install screen shows instead of the
// wallet, or a start that failed on the way) is answered by that error,
// never by a null dereference.

#include <memory>
#include <utility>

#include "Lib.Types.h"

// The error of a command that needs a service the core has not made.
inline constexpr char kTextNotStarted[] = "the program has not started";

template <class T>
class TServicePtr : public std::unique_ptr<T> {
 public:
  using std::unique_ptr<T>::unique_ptr;
  using std::unique_ptr<T>::operator=;
  TServicePtr() = default;
  TServicePtr(std::unique_ptr<T>&& owned) noexcept : std::unique_ptr<T>(std::move(owned)) {}  // NOLINT

  T* operator->() const { return &**this; }
  T& operator*() const {
    Require(this->get() != nullptr, kTextNotStarted);
    return *this->get();
  }
};
