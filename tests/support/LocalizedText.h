#pragma once
// Expected numbers written with "." as they are shown with the user's decimal
// separator.

#include <algorithm>
#include <string>

#include "Lib.Format.h"

inline std::string Localized(std::string text) {
  std::replace(text.begin(), text.end(), '.', LocaleDecimalSeparator());
  return text;
}
