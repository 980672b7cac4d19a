#include "App.Files.h"

#include <filesystem>
#include <system_error>

#include "Blockchain.DataTypes.h"

std::string FileNamePart(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string FileExtension(const std::string& fileName) {
  const std::string name = FileNamePart(fileName);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string VerifiedLocalCopy(const std::string& path, const std::string& fileHash) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return {};
  try {
    return TFileHash::Create(path) == TFileHash::FromString(fileHash) ? path : std::string();
  } catch (const std::exception&) {
    // A copy that cannot be read counts as no copy.
    return {};
  }
}
