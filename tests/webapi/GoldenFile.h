#pragma once
// Replies kept under tests/fixtures, compared byte for byte: a change of a
// reply's text shows as a change of its file.

#include <fstream>
#include <sstream>
#include <string>

// The bytes of the golden file `name`; empty when there is none.
inline std::string GoldenFile(const std::string& name) {
  std::ifstream file(std::string(ZT_TEST_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}
