#pragma once
// The chain-snapshot archive: a zip file of the chain files, every entry
// compressed with Deflate. It comes from outside, so it is checked whole before
// anything is written.

#include <cstdint>
#include <functional>
#include <string>

#include "Lib.Exceptions.h"

// An archive that cannot be read or may not be unpacked.
ZT_DECLARE_EXCEPTION(EZipException, Exception);

// Called after every piece unpacked: the declared size of all entries, the
// entry's name and declared size, and the bytes of the entry unpacked so far.
// It may raise to stop the unpacking.
using TUnpackProgress =
    std::function<void(int64_t totalSize, const std::string& name, int64_t size, int64_t position)>;

// The compression methods an archive's entries may use.
enum class TZipMethods { Deflate, DeflateOrStored };

// Unpacks `zipFile` into `folder` (created with its parents, for this user
// alone), keeping the entries' relative paths. Each entry is made a new file:
// a name that exists already (a link too) raises EInOutError. First every entry is checked: a method other
// than `methods` allow raises EZipException "Unsupported compression method <n> of entry
// "<name>"", an absolute name or a "." or ".." step "unsafe entry name
// "<name>"", a link or other special file "entry "<name>" is not a plain file";
// then the declared sizes against the free space of the folder's volume
// (EInOutError). An entry whose content differs from its declared size raises
// EZipException. After a failure the folder may hold part of the archive.
void UnpackArchive(const std::string& zipFile, const std::string& folder, const TUnpackProgress& progress,
                   TZipMethods methods = TZipMethods::Deflate);
