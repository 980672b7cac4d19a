#include "Lib.Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "Lib.ExceptionHook.h"
#include "Lib.Exceptions.h"
#include "Lib.Stream.h"
#include "Lib.Types.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int64_t kAllocationStep = 4096;
constexpr size_t kCopyChunk = 64 * 1024;
// The longest name of a folder entry, in bytes, that file systems take.
constexpr size_t kMaxFileNameBytes = NAME_MAX;

// The longest start of `text` of at most `maxBytes` bytes that does not end
// inside a multi-byte character.
std::string CutUtf8(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool IsControlChar(char c) { return static_cast<unsigned char>(c) < 0x20; }

bool HasControlChar(const std::string& text) { return std::any_of(text.begin(), text.end(), IsControlChar); }

std::string EnvironmentPath(const char* name) {
  const char* value = std::getenv(name);
  // Relative values are invalid in the desktop's base-directory rules and are ignored.
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// A folder from the desktop's user-dirs file ("XDG_<name>_DIR="$HOME/..."" lines);
// `fallback` under the home folder when the file does not name it.
std::string UserDirectory(const std::string& name, const std::string& fallback) {
  const std::string home = TFolder::GetHomePath();
  std::string configHome = EnvironmentPath("XDG_CONFIG_HOME");
  if (configHome.empty()) configHome = TFolder::Combine(home, ".config");
  std::ifstream file(TFolder::Combine(configHome, "user-dirs.dirs"));
  const std::string prefix = "XDG_" + name + "_DIR=\"";
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
    const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    if (value.rfind("$HOME/", 0) == 0 && value.size() > 6) return TFolder::Combine(home, value.substr(6));
    if (!value.empty() && value[0] == '/') return value;
  }
  return TFolder::Combine(home, fallback);
}

// Starts the desktop opener on `argument` without a shell and without waiting for it.
void StartOpener(const std::string& argument) {
  std::string program = "xdg-open";
  std::string arg = argument;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return;
  try {
    // Reaped on a thread of its own, so that the caller never waits for the desktop.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  } catch (const std::system_error&) {
  }
}

// One argument of a desktop entry's Exec key: in double quotes with the
// characters reserved there escaped, then escaped as a string value (the
// backslash doubled) and with "%" doubled, so that no field code is read.
std::string DesktopExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (const char c : quoted) {
    if (c == '\\') {
      value += "\\\\";
    } else if (c == '%') {
      value += "%%";
    } else {
      value += c;
    }
  }
  return value;
}

bool IsUrlWithScheme(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == 0 || colon == std::string::npos || !std::isalpha(static_cast<unsigned char>(url[0])))
    return false;
  for (size_t i = 1; i < colon; ++i) {
    const unsigned char c = url[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return IsControlChar(c) || c == ' ' || c == 0x7F; });
}

// Calls `proc` with `shared()` when the storage permission is granted, else with `own()`.
void PassPermittedFolder(const TPathCallback& proc, std::string (*shared)(), std::string (*own)()) {
  RequestStoragePermission([&](bool granted) { proc(granted ? shared() : own()); });
}

}  // namespace

std::string TemporaryNameBeside(const std::string& fileName) {
  static std::atomic<uint64_t> counter{0};
  const std::filesystem::path target(fileName);
  // Hidden and unique per process and call, so that concurrent writers and the
  // readers of the folder never meet it. The target's name only helps a person
  // tell temporary files apart, so it is cut to keep within the name limit.
  const std::string suffix = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  return (target.parent_path() /
          ("." + CutUtf8(target.filename().string(), kMaxFileNameBytes - 1 - suffix.size()) + suffix))
      .string();
}

void ReplaceFile(const std::string& fileName, const std::function<void(TStream&)>& write, bool ownerOnly,
                 TFileIO& io) {
  const std::string temporaryName = TemporaryNameBeside(fileName);
  bool renamed = false;
  const TDefer removeTemporary = Defer([&] {
    if (!renamed) io.Unlink(temporaryName.c_str());
  });
  {
    // A temporary name that exists already, or is a link, was put there by
    // someone else: it is refused rather than written through or truncated.
    TFileStream file(temporaryName, TFileMode::fmCreateNew, io, ownerOnly ? 0600 : 0644);
    write(file);
    file.Flush();
  }
  if (io.Rename(temporaryName.c_str(), fileName.c_str()) != 0) RaiseFileError(errno, fileName);
  renamed = true;
}

void CopyPrivateFile(const std::string& sourceFileName, const std::string& destFileName) {
  TFileStream input(sourceFileName, TFileMode::fmOpenRead);
  ReplaceFile(
      destFileName,
      [&input](TStream& output) {
        std::vector<char> chunk(kCopyChunk);
        while (const size_t count = input.Read(chunk.data(), chunk.size())) output.Write(chunk.data(), count);
      },
      true);
}

TBytes ReadFileBytes(const std::string& fileName, int64_t maxSize) {
  // Only a plain file: a folder has no content, and opening a pipe or a device
  // could wait for ever.
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) RaiseFileError(errno, fileName);
  if (S_ISDIR(info.st_mode)) RaiseFileError(EISDIR, fileName);
  if (!S_ISREG(info.st_mode)) throw EInOutError("not a regular file: " + fileName);
  TFileStream file(fileName, TFileMode::fmOpenRead);
  const int64_t size = file.Size();
  if (size > maxSize) throw EReadError("file too large: " + fileName);
  TBytes bytes(static_cast<size_t>(size));
  file.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void ForceDirectories(const std::string& path, mode_t mode) {
  if (path.empty()) RaiseFileError(ENOENT, path);
  std::error_code ec;
  if (fs::is_directory(path, ec)) return;
  // Made one level at a time, so that each folder has its mode from the start.
  const fs::path folder = fs::path(path).lexically_normal();
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (part.empty() || part == "/" || fs::is_directory(made, ec)) continue;
    if (::mkdir(made.c_str(), mode) == 0) continue;
    const int error = errno;
    if (fs::is_directory(made, ec)) continue;
    // A file in the way is named itself.
    if (error == EEXIST) RaiseFileError(ENOTDIR, made.string());
    RaiseFileError(error, path);
  }
}

void ForcePrivateDirectories(const std::string& path) {
  ForceDirectories(path, S_IRWXU);
  // One an earlier run (or another program) left open to others is closed to
  // them; what lies in it keeps its own mode. One that another user owns is
  // not this user's to change: it stays as its owner made it.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) RaiseFileError(errno, path);
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(path.c_str(), info.st_mode & S_IRWXU) != 0 &&
      errno != EPERM)
    RaiseFileError(errno, path);
}

std::string TFolder::Combine(const std::string& path, const std::string& fileName) {
  if (path.empty()) return fileName;
  if (fileName.empty()) return path;
  if (HasControlChar(path) || HasControlChar(fileName))
    throw EArgumentException("Illegal characters in path");
  if (fileName[0] == '/') return fileName;
  return path.back() == '/' ? path + fileName : path + "/" + fileName;
}

std::string TFolder::GetAppPath() {
  // The kernel's own name of the running file: argument 0 is whatever the
  // starter chose (a bare name found on PATH, or any text at all).
  std::error_code error;
  const fs::path running = fs::read_symlink("/proc/self/exe", error);
  if (error || !running.is_absolute()) return {};
  // A file removed or replaced since the start has its name, if any, on another file.
  struct stat named {
  }, own{};
  if (::stat(running.c_str(), &named) != 0 || ::stat("/proc/self/exe", &own) != 0) return {};
  if (named.st_dev != own.st_dev || named.st_ino != own.st_ino) return {};
  return running.string();
}

std::string TFolder::GetDataPath(const std::string& appName) {
  return GetBundleDataPath(ZT_BUNDLE_IDENTIFIER);
}

std::string GetBundleDataPath(const std::string& bundleIdentifier) {
  Panic(bundleIdentifier.empty(), "undefined CFBundleIdentifier", kPanicEnvironment);
  return TFolder::Combine(TFolder::GetLibraryPath(), bundleIdentifier);
}

std::string TFolder::GetLibraryPath() {
  const std::string dataHome = EnvironmentPath("XDG_DATA_HOME");
  return dataHome.empty() ? Combine(GetHomePath(), ".local/share") : dataHome;
}

std::string TFolder::GetTempPath() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  return ec ? std::string("/tmp") : temp.string();
}

std::string TFolder::GetHomePath() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return found->pw_dir;
  return {};
}

std::string TFolder::GetDocumentsPath() { return UserDirectory("DOCUMENTS", "Documents"); }
std::string TFolder::GetPicturesPath() { return UserDirectory("PICTURES", "Pictures"); }
std::string TFolder::GetDownloadsPath() { return UserDirectory("DOWNLOAD", "Downloads"); }

std::string TFolder::GetDesktopPath() {
  const std::string desktop = EnvironmentPath("XDG_DESKTOP_DIR");
  return desktop.empty() ? UserDirectory("DESKTOP", "Desktop") : desktop;
}

std::string TFolder::GetProgramsPath() { return Combine(GetHomePath(), ".local/opt"); }

void TFolder::GetPermissionsHomePath(const TPathCallback& proc) {
  PassPermittedFolder(proc, GetSharedHomePath, GetHomePath);
}

void TFolder::GetPermissionsDocumentsPath(const TPathCallback& proc) {
  PassPermittedFolder(proc, GetSharedDocumentsPath, GetDocumentsPath);
}

void TFolder::GetPermissionsPicturesPath(const TPathCallback& proc) {
  PassPermittedFolder(proc, GetSharedPicturesPath, GetPicturesPath);
}

void TFolder::GetPermissionsDownloadsPath(const TPathCallback& proc) {
  PassPermittedFolder(proc, GetSharedDownloadsPath, GetDownloadsPath);
}

void TFolder::CopyExecutableFile(const std::string& sourceFileName, const std::string& destFileName) {
  std::error_code ec;
  fs::copy_file(sourceFileName, destFileName, fs::copy_options::none, ec);
  if (ec) RaiseFileError(ec.value(), sourceFileName + " -> " + destFileName);
  // Read apart from the change: a failed status reports every permission bit.
  const fs::perms permissions = fs::status(sourceFileName, ec).permissions();
  if (ec) RaiseFileError(ec.value(), sourceFileName);
  fs::permissions(destFileName, permissions, ec);
  if (ec) RaiseFileError(ec.value(), destFileName);
}

void TFolder::CopyFile(const std::string& sourceFileName, const std::string& destFileName) {
  SetFileAttributesNormal(destFileName);
  std::error_code ec;
  fs::copy_file(sourceFileName, destFileName, fs::copy_options::overwrite_existing, ec);
  if (ec) RaiseFileError(ec.value(), sourceFileName + " -> " + destFileName);
}

void TFolder::MoveExists(const std::string& sourceDirectory, const std::string& destDirectory,
                         bool deleteSource) {
  std::error_code ec;
  if (!fs::exists(sourceDirectory, ec)) return;
  if (!fs::exists(destDirectory, ec)) {
    if (TFileIO::Default().Rename(sourceDirectory.c_str(), destDirectory.c_str()) != 0)
      RaiseFileError(errno, sourceDirectory + " -> " + destDirectory);
  } else if (deleteSource) {
    fs::remove_all(sourceDirectory, ec);
    if (ec) RaiseFileError(ec.value(), sourceDirectory);
  }
}

void TFolder::DeleteFile(const std::string& fileName) {
  SetFileAttributesNormal(fileName);
  if (TFileIO::Default().Unlink(fileName.c_str()) != 0) RaiseFileError(errno, fileName);
}

std::string TFolder::GetValidFileName(const std::string& rawFileName) {
  std::string result;
  result.reserve(rawFileName.size());
  for (const char c : rawFileName)
    if (!IsControlChar(c) && c != '/' && c != '~') result += c;
  // These two name the folder itself and its parent.
  if (result == "." || result == "..") std::replace(result.begin(), result.end(), '.', '_');
  return result;
}

void RequestStoragePermission(const TPermissionCallback& callback) { callback(true); }

void CreateShortcut(const std::string& appPath) {
  // A line break would end the Exec line and start a key of its own.
  if (HasControlChar(appPath)) throw EInOutError("the program's path holds a control character: " + appPath);
  const std::string desktop = TFolder::GetDesktopPath();
  std::error_code ec;
  if (!fs::is_directory(desktop, ec)) RaiseFileError(ENOENT, desktop);
  // The desktop starts it from a folder of its own choosing.
  const fs::path absolute = fs::absolute(appPath, ec);
  const std::string program = ec ? appPath : absolute.lexically_normal().string();
  const std::string entry =
      "[Desktop Entry]\nType=Application\nName=Zentalor\nExec=" + DesktopExecArgument(program) +
      "\nTerminal=false\n";
  const std::string fileName = TFolder::Combine(desktop, fs::path(appPath).filename().string() + ".desktop");
  ReplaceFile(fileName, [&](TStream& file) { file.WriteBuffer(entry.data(), entry.size()); });
  // Desktops start only launchers their owner may execute.
  if (::chmod(fileName.c_str(), 0755) != 0) RaiseFileError(errno, fileName);
}

std::string GetAppVersion() { return ZT_APP_VERSION; }

void OpenFile(const std::string& fileName) {
  if (fileName.empty()) return;
  // A name that begins with "-" would be taken for an option of the opener.
  StartOpener(fileName[0] == '-' ? "./" + fileName : fileName);
}

void OpenURL(const std::string& url) {
  if (IsUrlWithScheme(url)) StartOpener(url);
}

int64_t GetDiskFreeKB(const std::string& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) RaiseError(std::generic_category().message(errno));
  const uint64_t freeBytes = uint64_t(info.f_bavail) * info.f_frsize;
  // Any remainder counts as a whole KiB.
  return int64_t((freeBytes + 1023) / 1024);
}

int64_t GetFileSize(const std::string& fileName) {
  struct stat info {};
  if (::lstat(fileName.c_str(), &info) != 0)
    RaiseError(std::generic_category().message(errno) + "\r\n\r\n" + fileName);
  return info.st_size;
}

int64_t BytesToKB(int64_t bytes) {
  if (bytes <= 0) return bytes;
  return std::max<int64_t>(bytes / 1024, 1);
}

void AllocateFile(const std::string& fileName, int64_t sizeKB) {
  std::error_code ec;
  // The size comes from settings; one that has no byte count is refused before the file is touched.
  if (sizeKB < 0 || sizeKB > INT64_MAX / 1024) RaiseFileError(EINVAL, fileName);
  TFileStream file(fileName, fs::exists(fileName, ec) ? TFileMode::fmOpenReadWrite : TFileMode::fmCreate);
  int64_t position = file.Size();
  const int64_t target = sizeKB * 1024;
  if (position != target && TFileIO::Default().FTruncate(file.Handle(), target) != 0)
    RaiseFileError(errno, fileName);
  // Setting the size alone leaves a sparse file; a byte in every step takes the space.
  const uint8_t zero = 0;
  while (position < target) {
    position += kAllocationStep;
    file.SetPosition(std::min(position, target) - 1);
    file.WriteBuffer(&zero, 1);
  }
}

void AllocateFileAsync(const std::string& fileName, int64_t sizeKB) {
  try {
    std::thread([fileName, sizeKB] {
      try {
        AllocateFile(fileName, sizeKB);
      } catch (const Exception& e) {
        HandleApplicationException(std::make_exception_ptr(EInOutError(e.Message() + " " + fileName)));
      } catch (...) {
        HandleApplicationException();
      }
    }).detach();
  } catch (const std::system_error&) {
    HandleApplicationException();
  }
}

bool LockDataDirectory(const std::string& path, int& handle) {
  UnlockDataDirectory(handle);
  const std::string lockFileName = TFolder::Combine(path, kLockFileName);
  const int fd = ::open(lockFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A folder that cannot hold the lock file is not locked by anyone: its own
  // reason (permissions, a missing folder) is what the user must see.
  if (fd < 0) RaiseFileError(errno, lockFileName);
  // The lock belongs to this open file description: it ends with the descriptor,
  // also when the process dies, and a second opening is refused like another process.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) RaiseFileError(error, lockFileName);
    return false;
  }
  handle = fd;
  return true;
}

void UnlockDataDirectory(int& handle) {
  if (handle == kNoDataDirectoryLock) return;
  ::close(handle);
  handle = kNoDataDirectoryLock;
}

std::string FileNamePart(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string FileExtension(const std::string& fileName) {
  const std::string name = FileNamePart(fileName);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}
