// A chain-snapshot archive (or an update package) checked and unpacked, with
// stored entries allowed so that their reading is reached too.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "Net.SnapshotArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TFuzzFolder folder;
  const std::string zipFile = folder.File("archive.zip");
  const std::string target = folder.File("out");
  std::ofstream(zipFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  try {
    UnpackArchive(
        zipFile, target, [](int64_t, const std::string&, int64_t, int64_t) {}, TZipMethods::DeflateOrStored);
  } catch (const Exception&) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(target, ignored);
  return 0;
}
