/*
 * Recognises the main network and accepts names without a backslash that TFolder::GetValidFileName
 * leaves unchanged.
 */
#include "Lib.Networks.h"

#include "Lib.Folders.h"

bool IsMainNet(const std::string& networkName) { return networkName == kMainNet; }

bool IsNetworkName(const std::string& name) {
  return !name.empty() && name.find('\\') == std::string::npos && TFolder::GetValidFileName(name) == name;
}
