#pragma once
// An environment variable set for the life of the object.

#include <cstdlib>
#include <string>

class TScopedEnv {
 public:
  // A null `value` removes the variable for the scope.
  TScopedEnv(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) FOld = old, FHadOld = true;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  TScopedEnv(const char* name, const std::string& value) : TScopedEnv(name, value.c_str()) {}
  ~TScopedEnv() { FHadOld ? ::setenv(FName, FOld.c_str(), 1) : ::unsetenv(FName); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* FName;
  std::string FOld;
  bool FHadOld = false;
};
