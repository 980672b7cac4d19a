/*
 * Judges a local file by its content: one check compares its hash with an expected one, the other
 * its first bytes with picture signatures, and a failed read gives a negative answer.
 */
#include "App.Files.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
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

bool IsPictureFile(const std::string& path) {
  std::array<char, 12> head{};
  std::ifstream file(path, std::ios::binary);
  // A file shorter than 12 bytes fails here, even one that begins with BM.
  if (!file.read(head.data(), head.size())) return false;
  const std::string_view bytes(head.data(), head.size());
  // RIFF opens other formats too, so bytes 8 to 11 decide.
  return bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.starts_with("\xFF\xD8\xFF") ||
         bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a") ||
         (bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") || bytes.starts_with("BM");
}
