#pragma once
// The name under which a stored file's download is written in the download
// folder: the one rule the download and the screens that look for the copy
// share.

#include <cstdint>
#include <string>

// The local name of a stored file: the name part of the chain's `fileName`
// without control characters, or the decimal `fileID` when nothing of it is
// left or what is left is "." or "..".
std::string StorageLocalName(const std::string& fileName, int64_t fileID);
