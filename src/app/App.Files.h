#pragma once
// Local file names as the storage commands use them, and the check of a local
// copy of a stored file against the SHA-256 the chain holds for it.

#include <cstdint>
#include <string>

#include "Lib.Folders.h"

// `path` when it is a regular file whose SHA-256 is the hexadecimal
// `fileHash`; empty otherwise (missing, unreadable or different).
std::string VerifiedLocalCopy(const std::string& path, const std::string& fileHash);

// The largest file fetched as a token's or an NFT's picture: an NFT's cover,
// the largest picture the program lets a file of the chain carry.
inline constexpr int64_t kMaxPictureFileKb = 5120;

// Whether the file at `path` begins as a picture the screens decode does:
// PNG, JPEG, GIF, WebP or BMP. False when it cannot be read.
bool IsPictureFile(const std::string& path);
