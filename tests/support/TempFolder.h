#pragma once
// A fresh folder under the system's temporary folder, deleted with its content
// when the test ends, and the whole content of a file as text. Tests and
// benchmarks make their folders here and nowhere else.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

inline std::string ReadFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// Makes a new, empty folder "<prefix>_XXXXXX" under the system's temporary
// folder; raises std::runtime_error when it cannot.
inline std::string MakeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  return pattern;
}

class TTempFolder {
 public:
  explicit TTempFolder(const std::string& prefix = "zt_test") : FPath(MakeTempFolder(prefix)) {}
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return FPath; }
  std::string File(const std::string& name) const { return FPath + "/" + name; }
  std::string operator/(const std::string& name) const { return File(name); }

 private:
  std::string FPath;
};
