#include "App.Files.h"

#include <filesystem>
#include <system_error>

#include "Blockchain.DataTypes.h"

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
