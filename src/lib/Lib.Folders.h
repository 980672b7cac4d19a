#pragma once
// Where the system's folders are, file copy, move and delete, file names, free
// space and file sizes, disk reservation on a worker thread, the data-directory
// lock and the desktop shell. Paths are UTF-8 texts with "/" as delimiter; sizes
// are signed 64-bit byte counts, sizes in KiB counts of 1024 bytes.

#include <cstdint>
#include <functional>
#include <string>

#include "Lib.Stream.h"

// Receives a folder path.
using TPathCallback = std::function<void(const std::string&)>;
// Receives whether a permission was granted.
using TPermissionCallback = std::function<void(bool)>;

struct TFolder {
  // `path` and `fileName` joined with one "/"; an empty part gives the other one
  // and an absolute `fileName` wins. A control character (U+0000 to U+001F) in
  // either part raises EArgumentException.
  static std::string Combine(const std::string& path, const std::string& fileName);

  // The absolute path of the running program's file as the kernel names it
  // (never argument 0 of the command line, which the starter chooses); empty
  // when that file has been removed or another file has taken its name.
  static std::string GetAppPath();
  // The per-user data folder of the application (not created here); `appName` is
  // not used: the build's bundle identifier names the folder.
  static std::string GetDataPath(const std::string& appName);
  // The per-user folder of application data: $XDG_DATA_HOME, else ~/.local/share.
  static std::string GetLibraryPath();
  // The per-user programs folder: ~/.local/opt.
  static std::string GetProgramsPath();
  static std::string GetTempPath();
  // $HOME, else the home folder of the user's account.
  static std::string GetHomePath();
  static std::string GetDocumentsPath();
  static std::string GetPicturesPath();
  static std::string GetDownloadsPath();
  // $XDG_DESKTOP_DIR when absolute, else the user-dirs file's desktop, else ~/Desktop.
  static std::string GetDesktopPath();
  // The machine has no shared folders apart from the user's own.
  static std::string GetSharedHomePath() { return GetHomePath(); }
  static std::string GetSharedDocumentsPath() { return GetDocumentsPath(); }
  static std::string GetSharedPicturesPath() { return GetPicturesPath(); }
  static std::string GetSharedDownloadsPath() { return GetDownloadsPath(); }
  static std::string GetShareDataPath() { return GetSharedDownloadsPath(); }

  // Each calls `proc` once, before returning, with the shared folder when the
  // storage permission is granted and with the user's own folder otherwise.
  static void GetPermissionsHomePath(const TPathCallback& proc);
  static void GetPermissionsDocumentsPath(const TPathCallback& proc);
  static void GetPermissionsPicturesPath(const TPathCallback& proc);
  static void GetPermissionsDownloadsPath(const TPathCallback& proc);

  static void SetFileAttributesNormal(const std::string& fileName) {}
  // Copies without overwriting, then gives the copy the source's permission bits.
  // File errors raise EInOutError.
  static void CopyExecutableFile(const std::string& sourceFileName, const std::string& destFileName);
  // Copies, replacing the target. File errors raise EInOutError.
  static void CopyFile(const std::string& sourceFileName, const std::string& destFileName);
  // Moves the source folder to the target path when the target does not exist;
  // otherwise deletes the source with its content when `deleteSource` is true.
  // A missing source does nothing.
  static void MoveExists(const std::string& sourceDirectory, const std::string& destDirectory,
                         bool deleteSource);
  // Raises EInOutError when the file cannot be deleted (a missing file too).
  static void DeleteFile(const std::string& fileName);
  // `rawFileName` without control characters, "/" and "~"; a result of "." or ".."
  // gets underscores for its dots, so that the name never leaves its folder.
  static std::string GetValidFileName(const std::string& rawFileName);
};

// The data folder of an application bundle with the identifier `bundleIdentifier`;
// an empty identifier panics (code 0) with "undefined CFBundleIdentifier".
std::string GetBundleDataPath(const std::string& bundleIdentifier);

// Calls `callback` before returning, with true: nothing here needs a storage permission.
void RequestStoragePermission(const TPermissionCallback& callback);
inline bool IsStoragePermissionGranted() { return true; }
inline bool IsAppStoreBuild() { return false; }
// Writes a desktop entry that starts the program `appPath` (its path quoted
// as one argument, never read by a shell) into the desktop folder, named after
// the program, replacing an earlier one. Raises EInOutError when the desktop
// folder is missing or the file cannot be written, or when the path holds a
// control character.
void CreateShortcut(const std::string& appPath);
// The version of the running program (a build setting).
std::string GetAppVersion();

// Hand a file or a link to the desktop's default application (xdg-open, started
// without a shell). The answer is not awaited and failures are not reported; a
// link without a scheme is not opened.
void OpenFile(const std::string& fileName);
void OpenURL(const std::string& url);
inline bool TryOpenFile(const std::string& fileName) {
  OpenFile(fileName);
  return true;
}

// Free space of the volume that holds `path`, in KiB rounded up. Raises Exception
// with the system's reason when the volume cannot be queried.
int64_t GetDiskFreeKB(const std::string& path);
// Size in bytes of the entry `fileName` (a link is not followed). Raises Exception
// with the system's reason, CR LF CR LF and the path when there is no such entry.
int64_t GetFileSize(const std::string& fileName);
// 0 and below unchanged; otherwise whole KiB rounded down, but at least 1.
int64_t BytesToKB(int64_t bytes);
inline int64_t GetFileSizeKB(const std::string& fileName) { return BytesToKB(GetFileSize(fileName)); }

// Makes the file (created when missing, its content kept) exactly `sizeKB` × 1024
// bytes long and writes a zero byte at every 4096th byte from its former end and
// at its last byte, so that the space is taken on disk. Raises the file error.
void AllocateFile(const std::string& fileName, int64_t sizeKB);
// AllocateFile on a thread of its own; returns at once. A failure goes to the
// exception hook with " " and the file name appended to its message.
void AllocateFileAsync(const std::string& fileName, int64_t sizeKB);

// The file in a data folder whose lock marks the folder as in use.
constexpr char kLockFileName[] = ".lock";
// No lock is held in a handle of this value.
constexpr int kNoDataDirectoryLock = -1;
// Takes an exclusive lock of the data folder `path` (a lock file in it) and keeps
// it in `handle` (a lock it held before is released first). False when another
// holder has the folder locked; EInOutError with the system's reason and the
// lock file's path when the lock file cannot be opened or locked. Unless true is
// returned, `handle` holds no lock.
bool LockDataDirectory(const std::string& path, int& handle);
// Releases the lock in `handle`, if any, and leaves `handle` without one.
void UnlockDataDirectory(int& handle);

// The updater's replacement of the installed program: nothing here, false.
inline bool ReplaceAppFile(const std::string& sourceFileName, const std::string& destFileName) {
  return false;
}
inline void PlatformStartHookA() {}
inline void PlatformStartHookB() {}

// Creates the folder with every missing parent, each with `mode` (less the
// process's mask); folders that exist are left as they are. Raises
// EInOutError with the system's reason and the path.
void ForceDirectories(const std::string& path, mode_t mode = 0755);
// ForceDirectories for the program's own folders (the data folder and what
// lies in it): only their owner may list or enter what it creates, and the
// folder itself, when it exists open to others, is made its owner's alone
// (its parents and its files keep their modes).
void ForcePrivateDirectories(const std::string& path);
// A hidden name beside `fileName`, unique in this process, for a file that is
// written whole and then renamed over `fileName`.
std::string TemporaryNameBeside(const std::string& fileName);
// Writes `fileName` whole through `io`: `write` fills a temporary file beside
// it, which is flushed to the disk and renamed over `fileName`. On any failure
// the temporary file is removed and `fileName` is left as it was; after a crash
// it is either the old or the new file, never a torn one. The temporary file
// is made new (an existing name or a link there is refused). With `ownerOnly`
// the new file may be read and written by its owner alone (mode 0600) from
// its creation on.
void ReplaceFile(const std::string& fileName, const std::function<void(TStream&)>& write,
                 bool ownerOnly = false, TFileIO& io = TFileIO::Default());
// Copies `sourceFileName` whole over `destFileName` with ReplaceFile, the copy
// readable by its owner alone (mode 0600). File errors raise EInOutError.
void CopyPrivateFile(const std::string& sourceFileName, const std::string& destFileName);
// The whole content of `fileName`. Raises EInOutError when it is not a regular
// file or cannot be opened or read, EReadError when it shrinks while being read
// or holds more than `maxSize` bytes (checked before anything is read).
TBytes ReadFileBytes(const std::string& fileName, int64_t maxSize = INT64_MAX);

// The part of `fileName` after its last "/".
std::string FileNamePart(const std::string& fileName);
// The extension of the name part of `fileName` with its point ("a.tar.gz":
// ".gz"); empty when the name part holds no point.
std::string FileExtension(const std::string& fileName);
