#pragma once
// Sets the locale variables of the environment for one test and puts back what
// they held when it ends.

#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

class TLocaleEnvironment {
 public:
  TLocaleEnvironment() {
    for (const char* name : kNames) {
      const char* value = ::getenv(name);
      FSaved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~TLocaleEnvironment() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (FSaved[i])
        ::setenv(kNames[i], FSaved[i]->c_str(), 1);
      else
        ::unsetenv(kNames[i]);
    }
  }
  TLocaleEnvironment(const TLocaleEnvironment&) = delete;
  TLocaleEnvironment& operator=(const TLocaleEnvironment&) = delete;

  // Clears every locale variable, then sets those given (null leaves one unset).
  static void Set(const char* lcAll, const char* lcNumeric, const char* lcMessages, const char* lang) {
    for (const char* name : kNames) ::unsetenv(name);
    const char* values[] = {lcAll, lcNumeric, lcMessages, lang};
    for (size_t i = 0; i < std::size(kNames); ++i)
      if (values[i]) ::setenv(kNames[i], values[i], 1);
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> FSaved;
};
