#pragma once
// A fresh folder under the system's temporary folder for one benchmark program's
// files; the program removes it when its benchmarks are done.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

inline std::filesystem::path MakeBenchFolder(const std::string& program) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("zt_bench_" + program + "_XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  return pattern;
}
