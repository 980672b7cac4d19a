#pragma once
// Replies compared byte for byte with files under tests/fixtures/webapi. With
// ZT_UPDATE_GOLDEN set in the environment the files are written instead; a
// rewritten file is read over before it is committed.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

inline void ExpectGolden(const std::string& fileName, const std::string& text) {
  const std::string path = std::string(ZT_TEST_FIXTURES) + "/webapi/" + fileName;
  if (std::getenv("ZT_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << text;
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file.is_open()) << "missing " << path;
  const std::string expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(expected, text) << "differs from " << path;
}
