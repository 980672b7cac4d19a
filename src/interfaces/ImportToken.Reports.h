#pragma once
// What the native-coin import reports to the screens.

#include <functional>

// The wizard's steps on the screens; each may be empty.
struct TImportTokenReports {
  std::function<void()> ShowImportQVX2fa;
  std::function<void()> ShowImportQVX3;
  std::function<void()> ShowImportQVX5;
};
