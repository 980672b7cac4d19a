#pragma once
// What the fuzz targets share: a temporary folder for the process, removed at
// exit, and a reader that splits the input into parts.

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "Lib.Stream.h"

class TFuzzFolder {
 public:
  TFuzzFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zt_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ::abort();
    FPath = pattern;
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  std::string File(const std::string& name) const { return (FPath / name).string(); }

 private:
  std::filesystem::path FPath;
};

// Takes the input apart from the front: single bytes, then length-prefixed parts.
class TFuzzInput {
 public:
  TFuzzInput(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

  uint8_t Byte() { return FSize > 0 ? (--FSize, *FData++) : 0; }
  // A part of at most 255 bytes, its length taken from the input.
  TBytes Part() {
    const size_t n = std::min<size_t>(Byte(), FSize);
    TBytes part(FData, FData + n);
    FData += n;
    FSize -= n;
    return part;
  }
  TBytes Rest() {
    TBytes rest(FData, FData + FSize);
    FData += FSize;
    FSize = 0;
    return rest;
  }

 private:
  const uint8_t* FData;
  size_t FSize;
};
