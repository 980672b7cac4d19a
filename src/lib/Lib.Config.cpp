#include "Lib.Config.h"

#include <filesystem>

#include "Lib.Exceptions.h"
#include "Lib.Folders.h"

std::string TValuesStorage::FileOf(const std::string& uniqueName) const {
  // A key is a file name of the values folder; it may never reach outside it, and
  // a leading dot is kept free for the store's own temporary files.
  if (uniqueName.empty() || uniqueName[0] == '.' ||
      uniqueName.find_first_of(std::string("/\0", 2)) != std::string::npos)
    throw EArgumentException("invalid value key \"" + uniqueName + "\"");
  return TFolder::Combine(FValuesPath, uniqueName);
}

void TValuesStorage::Save(const std::string& uniqueName, const TBytes& b) {
  const std::string fileName = FileOf(uniqueName);
  ForcePrivateDirectories(FValuesPath);
  ReplaceFile(
      fileName, [&](TStream& file) { file.WriteBuffer(b.data(), b.size()); }, false, FIO);
}

TBytes TValuesStorage::Get(const std::string& uniqueName) const {
  const std::string fileName = FileOf(uniqueName);
  // A store not yet pointed at a network holds no values (and must not read the working folder).
  if (FValuesPath.empty()) return {};
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return {};
  return ReadFileBytes(fileName);
}
