#pragma once
// How a service calls one of the reports it was given.

#include <utility>

// Calls `report` with `args` unless it is empty (nobody listens).
template <typename TReport, typename... TArgs>
void Report(const TReport& report, TArgs&&... args) {
  if (report) report(std::forward<TArgs>(args)...);
}
