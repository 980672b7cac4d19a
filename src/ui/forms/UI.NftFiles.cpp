#include "UI.NftFiles.h"

#include <filesystem>

#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Stream.h"

namespace {

constexpr char kFolderName[] = "nft-files";

}  // namespace

std::string NftFilesFolder() { return TFolder::Combine(TFolder::GetDataPath(""), kFolderName); }

std::string PlainFileName(const std::string& chainName) {
  const size_t cut = chainName.find_last_of("/\\");
  std::string name = cut == std::string::npos ? chainName : chainName.substr(cut + 1);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  }
  if (name.empty() || name == "." || name == "..") return "file";
  return name;
}

std::string CopyNftFile(const std::string& source, const std::string& chainName) {
  namespace fs = std::filesystem;
  const std::string folder = NftFilesFolder();
  ForcePrivateDirectories(folder);
  // Others may not even list what the user opened.
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  if (error) RaiseFileError(error.value(), folder);
  const std::string target = TFolder::Combine(folder, PlainFileName(chainName));
  // Written beside and renamed, so that a failed copy leaves the old one.
  CopyPrivateFile(source, target);
  return target;
}
