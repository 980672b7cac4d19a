// A block store opened on files of any content: its two chain files and its
// payload file come from the input; every indexed block is read and one more
// is put.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "Storage.DistributedStorage.h"

namespace {

void WriteFile(const std::string& name, const TBytes& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Record counts up to 255 records of each file, then the payload.
TBytes Records(TFuzzInput& input, size_t recordSize) {
  TBytes bytes;
  const size_t count = input.Byte();
  for (size_t i = 0; i < count; ++i) {
    TBytes part = input.Part();
    part.resize(recordSize);
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFuzzFolder folder;
  const std::string path = folder.File("store");
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  std::filesystem::create_directories(path);
  TFuzzInput input(data, size);
  WriteFile(path + "/" + kStorageFilesName, Records(input, 32));
  WriteFile(path + "/" + kStorageBlocksName, Records(input, 96));
  WriteFile(path + "/" + kStoragePayloadName, input.Rest());
  try {
    TDistributedStorage store(path);
    for (const auto& block : store.GetBlockDescriptors()) {
      try {
        if (store.Get(block.FileId, block.BlockIndex).size() > size_t(kMaxStoredBlockSize)) std::abort();
      } catch (const Exception&) {
      }
    }
    const TBytes block(100, 7);
    store.Put(1, 1, block);
    if (store.Get(1, 1) != block) std::abort();
  } catch (const Exception&) {
  }
  return 0;
}
