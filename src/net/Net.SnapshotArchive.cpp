/*
 * Unpacks a zip archive in two passes over its entries. The first reads the declared names, sizes
 * and methods into a list and raises at the first entry that breaks a rule, before the target
 * folder is even created. The second walks that list, creates folders and new files, and copies
 * the content piece by piece while holding each entry to its declared size. The sum of sizes from
 * the first pass serves both the free-space check and the progress calls.
 */
#include "Net.SnapshotArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Lib.Folders.h"
#include "Lib.Stream.h"
#include "Lib.Types.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kPieceSize = 64 * 1024;

struct TEntry {
  zip_uint64_t Index = 0;
  std::string Name;
  int64_t Size = 0;
  bool Folder = false;
};

using TArchive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using TArchiveFile = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

TArchive OpenArchive(const std::string& fileName) {
  int code = 0;
  // ZIP_CHECKCONS makes libzip run stricter consistency checks on opening, so a damaged archive
  // fails here.
  zip_t* archive = zip_open(fileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string because zip_error_fini releases the text the error object owns.
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw EZipException(text + ": " + fileName);
  }
  // zip_discard closes the archive without writing anything back.
  return TArchive(archive, zip_discard);
}

// A name that stays inside the folder: relative, without "." or ".." steps and
// without control characters. Both "/" and "\" count as delimiters.
bool SafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  size_t start = 0;
  for (;;) {
    const size_t end = name.find_first_of("/\\", start);
    // "a/../b" gives the steps "a" and "..", and is refused at the second. "dir/" gives "dir" and
    // an empty step, which passes, so folder entries are accepted; so does "a..b", a single step.
    const std::string step = name.substr(start, end == std::string::npos ? end : end - start);
    if (step == "." || step == "..") return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as negative and
  // be refused.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// True when the entry was made on a Unix system from anything but a plain file
// or a folder (a link above all).
bool SpecialEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // Attributes that cannot be read count as special, so the entry is refused.
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return true;
  if (system != ZIP_OPSYS_UNIX) return false;
  // Unix entries keep their mode in the upper 16 bits. For a link, 0xA1FF0000 shifts to 0xA1FF
  // (octal 0120777), whose type is S_IFLNK. A type of 0 means none was recorded and is accepted.
  const mode_t type = (attributes >> 16) & S_IFMT;
  return type != 0 && type != S_IFREG && type != S_IFDIR;
}

// Every entry of the archive, checked; `total` gets the sum of their sizes.
std::vector<TEntry> ReadEntries(zip_t* archive, TZipMethods methods, int64_t& total) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<TEntry> entries;
  total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0) throw EZipException(zip_strerror(archive));
    const zip_uint64_t wanted = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
    // libzip fills a field only when its bit is set in `valid`, so all three are required before
    // use.
    if ((stat.valid & wanted) != wanted) throw EZipException("incomplete entry in the archive");
    TEntry entry{zip_uint64_t(i), stat.name, 0, false};
    const bool stored = stat.comp_method == ZIP_CM_STORE && methods == TZipMethods::DeflateOrStored;
    if (stat.comp_method != ZIP_CM_DEFLATE && !stored)
      throw EZipException("Unsupported compression method " + std::to_string(stat.comp_method) +
                          " of entry \"" + entry.Name + "\"");
    if (!SafeEntryName(entry.Name)) throw EZipException("unsafe entry name \"" + entry.Name + "\"");
    if (SpecialEntry(archive, entry.Index))
      throw EZipException("entry \"" + entry.Name + "\" is not a plain file");
    // Comparing with the room left, instead of adding first, keeps the sum from overflowing, and
    // makes the cast to int64_t below lossless.
    if (stat.size > zip_uint64_t(INT64_MAX - total)) throw EZipException("archive too large");
    entry.Size = int64_t(stat.size);
    entry.Folder = entry.Name.back() == '/' || entry.Name.back() == '\\';
    if (entry.Folder && entry.Size != 0) throw EZipException("unsafe entry name \"" + entry.Name + "\"");
    total += entry.Size;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

void UnpackArchive(const std::string& zipFile, const std::string& folder, const TUnpackProgress& progress,
                   TZipMethods methods) {
  const TArchive archive = OpenArchive(zipFile);
  int64_t totalSize = 0;
  const std::vector<TEntry> entries = ReadEntries(archive.get(), methods, totalSize);
  ForcePrivateDirectories(folder);
  // The declared total is compared in bytes; the free space comes in KB.
  if (totalSize > GetDiskFreeKB(folder) * 1024)
    throw EInOutError("not enough disk space to unpack " + std::to_string(totalSize) + " bytes");

  std::vector<char> piece(kPieceSize);
  for (const TEntry& entry : entries) {
    const std::string path = TFolder::Combine(folder, entry.Name);
    if (entry.Folder) {
      ForcePrivateDirectories(path);
      continue;
    }
    // An archive may list "a/b.dat" without an entry for "a/", so the parents are made here too.
    ForcePrivateDirectories(fs::path(path).parent_path().string());
    // Every entry is a new file: a name met twice, or a link someone put in
    // the folder, is refused instead of written through.
    TFileStream file(path, TFileMode::fmCreateNew);
    const TArchiveFile source(zip_fopen_index(archive.get(), entry.Index, 0), zip_fclose);
    if (!source) throw EZipException(std::string(zip_strerror(archive.get())) + ": " + entry.Name);
    int64_t position = 0;
    for (;;) {
      const zip_int64_t read = zip_fread(source.get(), piece.data(), piece.size());
      if (read < 0) throw EZipException(std::string(zip_file_strerror(source.get())) + ": " + entry.Name);
      if (read == 0) break;
      // The declared sizes were checked against the free space: no entry may exceed its own.
      if (read > entry.Size - position) throw EZipException("entry \"" + entry.Name + "\" exceeds its size");
      file.Write(piece.data(), size_t(read));
      position += read;
      progress(totalSize, entry.Name, entry.Size, position);
    }
    // Content that ends early leaves `position` below the declared size. An empty entry passes
    // with 0 on both sides, without a progress call.
    if (position != entry.Size) throw EZipException("entry \"" + entry.Name + "\" is cut short");
    file.Flush();
  }
}
