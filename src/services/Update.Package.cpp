#include "Update.Package.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>

#include "Crypto.Base64.h"
#include "Crypto.Hex.h"
#include "Lib.Folders.h"
#include "Lib.Stream.h"
#include "Lib.Types.h"
#include "Net.SnapshotArchive.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using TKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using TDigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

TKey ReadPublisherKey(const std::string& pem) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), int(pem.size())), BIO_free);
  TKey key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
  if (!key) RaiseError("invalid publisher key");
  return key;
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

}  // namespace

std::string FileSHA256Hex(const std::string& fileName) {
  TFileStream file(fileName, TFileMode::fmOpenRead);
  const TDigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
    RaiseError("digest unavailable");
  std::vector<uint8_t> buffer(64 * 1024);
  while (const size_t count = file.Read(buffer.data(), buffer.size()))
    EVP_DigestUpdate(context.get(), buffer.data(), count);
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(context.get(), digest, &size);
  return BytesToHex(digest, size);
}

std::string PackageSignedText(const std::string& packageKey, const std::string& version,
                              const std::string& packageFile) {
  return packageKey + "\n" + version + "\n" + FileSHA256Hex(packageFile);
}

void VerifyPackage(const std::string& packageFile, const std::string& packageKey, const std::string& version,
                   const std::string& signatureBase64, const std::string& publisherKeyPem) {
  if (signatureBase64.empty()) RaiseError("package not signed");
  const TKey key = ReadPublisherKey(publisherKeyPem);
  const TBytes signature = DecodeBase64(signatureBase64);
  const std::string text = PackageSignedText(packageKey, version, packageFile);
  const TDigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Ed25519 hashes the message itself; the other kinds sign its SHA-256.
  const EVP_MD* digest = EVP_PKEY_is_a(key.get(), "ED25519") ? nullptr : EVP_sha256();
  const bool valid = context &&
                     EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) == 1 &&
                     EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                                      reinterpret_cast<const uint8_t*>(text.data()), text.size()) == 1;
  if (!valid) RaiseError("invalid package signature");
}

namespace {

bool OwnedByUserOrSystem(const struct stat& info) { return info.st_uid == ::geteuid() || info.st_uid == 0; }

// Whether a user other than this one (or the system's) may write a folder of
// status `info`, or may give itself the right to at any time as its owner; with
// `stickyCounts` the sticky bit, which keeps others from renaming what they do
// not own, makes a folder others may write safe.
bool OthersMayWrite(const struct stat& info, bool stickyCounts) {
  const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return !OwnedByUserOrSystem(info) || (othersWrite && !(stickyCounts && (info.st_mode & S_ISVTX) != 0));
}

bool OthersMayWrite(const fs::path& folder, bool stickyCounts) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) RaiseFileError(errno, folder.string());
  return OthersMayWrite(info, stickyCounts);
}

// Whether others may rename a folder on the way from the root to `folder`.
bool OthersMayWriteAbove(fs::path folder) {
  while (folder.has_relative_path()) {
    folder = folder.parent_path();
    if (OthersMayWrite(folder, true)) return true;
  }
  return false;
}

// Whether a name on the way to `path` (or `path` itself) is a link of another
// user's: its owner may point it elsewhere at any time, whoever owns the
// folders it leads to.
bool ForeignLinkOnTheWay(const fs::path& path) {
  fs::path named;
  for (const fs::path& part : path) {
    named /= part;
    struct stat info {};
    if (::lstat(named.c_str(), &info) != 0) RaiseFileError(errno, named.string());
    if (S_ISLNK(info.st_mode) && !OwnedByUserOrSystem(info)) return true;
  }
  return false;
}

// A descriptor closed at the end of its scope.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : FFd(fd) {}
  ~TDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TDescriptor(TDescriptor&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return FFd; }

 private:
  int FFd;
};

// The folder of `appPath`, opened: every name below it is then reached through
// the descriptor, so that no link re-pointed after the checks can lead a
// write elsewhere. Raises when the opened folder is one others may write.
TDescriptor OpenProgramFolder(const fs::path& appPath) {
  const fs::path folder = fs::absolute(appPath).lexically_normal().parent_path();
  TDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) RaiseFileError(errno, folder.string());
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) RaiseFileError(errno, folder.string());
  if (OthersMayWrite(info, false))
    throw EInOutError("other users may write the program's folder: " + folder.string());
  return fd;
}

// The path of `name` in the folder `fd` opened, through that descriptor.
std::string InOpenedFolder(const TDescriptor& fd, const std::string& name) {
  return "/proc/self/fd/" + std::to_string(fd.Get()) + "/" + name;
}

}  // namespace

bool OthersMayWriteFolderOf(const std::string& appPath) {
  const fs::path program = fs::absolute(fs::path(appPath)).lexically_normal();
  const fs::path folder = program.parent_path();
  if (OthersMayWrite(folder, false)) return true;
  if (ForeignLinkOnTheWay(program)) return true;
  // The folders the path names, and those it leads to through links.
  std::error_code error;
  const fs::path real = fs::canonical(folder, error);
  if (error) RaiseFileError(error.value(), folder.string());
  return OthersMayWriteAbove(folder) || OthersMayWriteAbove(real);
}

namespace {

// The running program's mode, but never set-user-ID or set-group-ID, and
// writable by its owner alone.
mode_t NewProgramMode(mode_t runningMode) { return runningMode & 0777 & ~mode_t(S_IWGRP | S_IWOTH); }

}  // namespace

void UnpackExecutable(const std::string& packageFile, const std::string& appPath) {
  const fs::path app(appPath);
  const std::string name = app.filename().string();
  const std::string target = name + ".new";
  struct stat running {};
  if (appPath.empty() || ::stat(appPath.c_str(), &running) != 0 || !S_ISREG(running.st_mode))
    throw EInOutError("no program file to replace: " + appPath);
  if (OthersMayWriteFolderOf(appPath))
    throw EInOutError("other users may write the program's folder: " + app.parent_path().string());
  const TDescriptor folder = OpenProgramFolder(app);
  // Made for this user alone: what is unpacked in it is no one else's to open.
  std::string unpackFolder = InOpenedFolder(folder, name + ".unpack-XXXXXX");
  if (::mkdtemp(unpackFolder.data()) == nullptr) RaiseFileError(errno, appPath + ".unpack");
  const std::string unpackName = fs::path(unpackFolder).filename().string();
  const auto removeTarget = [&] { ::unlinkat(folder.Get(), target.c_str(), 0); };
  removeTarget();
  const TDefer cleanUp([&] { RemoveQuietly(unpackFolder); });
  try {
    // A file stored as it is unpacks within the same size checks as a deflated one.
    UnpackArchive(
        packageFile, unpackFolder, [](int64_t, const std::string&, int64_t, int64_t) {},
        TZipMethods::DeflateOrStored);
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(unpackFolder)) entries.push_back(entry);
    if (entries.size() != 1 || entries[0].path().filename() != name || !entries[0].is_regular_file() ||
        entries[0].is_symlink())
      RaiseError("the package must hold the one file \"" + name + "\"");
    if (::chmod(entries[0].path().c_str(), NewProgramMode(running.st_mode)) != 0)
      RaiseFileError(errno, entries[0].path().string());
    const std::string unpacked = unpackName + "/" + name;
    if (::renameat(folder.Get(), unpacked.c_str(), folder.Get(), target.c_str()) != 0)
      RaiseFileError(errno, appPath + ".new");
  } catch (const fs::filesystem_error& e) {
    removeTarget();
    throw EInOutError(e.what());
  } catch (...) {
    removeTarget();
    throw;
  }
}

void ReplaceExecutable(const std::string& appPath) {
  const std::string name = fs::path(appPath).filename().string();
  const std::string old = name + ".old";
  const std::string fresh = name + ".new";
  const TDescriptor folder = OpenProgramFolder(appPath);
  const int fd = folder.Get();
  if (::renameat(fd, name.c_str(), fd, old.c_str()) != 0) RaiseFileError(errno, appPath);
  if (::renameat(fd, fresh.c_str(), fd, name.c_str()) != 0) {
    const int error = errno;
    ::renameat(fd, old.c_str(), fd, name.c_str());
    RaiseFileError(error, appPath + ".new");
  }
}

namespace {

// The write ends of the pipes of started programs, closed at this process's end.
std::vector<int>& StartedProgramPipes() {
  static std::vector<int> pipes;
  return pipes;
}

}  // namespace

void StartProgram(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  // Both ends close on exec; the child gets the read end again as its own descriptor.
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) RaiseFileError(errno, args[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const TDefer freeActions([&] {
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
  });
  int error = posix_spawn_file_actions_adddup2(&actions, ends[0], kPreviousProgramFd);
  // Open files, the data folder's lock and listening sockets stay with this process.
  if (error == 0) error = posix_spawn_file_actions_addclosefrom_np(&actions, kPreviousProgramFd + 1);
  pid_t pid = 0;
  if (error == 0) error = ::posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  if (error != 0) {
    ::close(ends[1]);
    RaiseFileError(error, args[0]);
  }
  StartedProgramPipes().push_back(ends[1]);
  // Reaped on a thread of its own; the new program normally outlives this one.
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

void ReleaseStartedPrograms() {
  for (const int fd : StartedProgramPipes()) ::close(fd);
  StartedProgramPipes().clear();
}

bool WaitForPreviousProgram(std::vector<std::string>& arguments, int timeoutMs, int fd) {
  const auto found = std::find(arguments.begin(), arguments.end(), kAfterUpdateArgument);
  if (found == arguments.end()) return true;
  arguments.erase(found);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool ended = false;
  char buffer[256];
  while (!ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) break;
    pollfd waiting{fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    // Nothing is ever written: only the end (or a descriptor that is no pipe) counts.
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    ended = count <= 0;
  }
  ::close(fd);
  return ended;
}
