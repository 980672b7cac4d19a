#pragma once
// Local file names as the storage commands use them, and the check of a local
// copy of a stored file against the SHA-256 the chain holds for it.

#include <string>

// The part of `fileName` after its last "/".
std::string FileNamePart(const std::string& fileName);
// The extension of the name part of `fileName` with its point ("a.tar.gz":
// ".gz"); empty when the name part holds no point.
std::string FileExtension(const std::string& fileName);
// `path` when it is a regular file whose SHA-256 is the hexadecimal
// `fileHash`; empty otherwise (missing, unreadable or different).
std::string VerifiedLocalCopy(const std::string& path, const std::string& fileHash);
