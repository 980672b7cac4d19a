/*
 * Cuts the name after its last slash of either kind, then filters it: "a/b\c.txt" gives "c.txt",
 * while "docs/" leaves nothing and gives the ID.
 */
#include "Storage.LocalName.h"

std::string StorageLocalName(const std::string& fileName, int64_t fileID) {
  const size_t slash = fileName.find_last_of("/\\");
  std::string name;
  for (const char c : slash == std::string::npos ? fileName : fileName.substr(slash + 1))
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) name += c;
  if (name.empty() || name == "." || name == "..") return std::to_string(fileID);
  return name;
}
