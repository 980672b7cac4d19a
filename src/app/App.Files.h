#pragma once
// Local file names as the storage commands use them, and the check of a local
// copy of a stored file against the SHA-256 the chain holds for it.

#include <string>

#include "Lib.Folders.h"

// `path` when it is a regular file whose SHA-256 is the hexadecimal
// `fileHash`; empty otherwise (missing, unreadable or different).
std::string VerifiedLocalCopy(const std::string& path, const std::string& fileHash);
