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

// Whether a user other than this one (or the system's) may write `folder`, or
// may give itself the right to at any time as its owner; with `stickyCounts`
// the sticky bit, which keeps others from renaming what they do not own,
// makes a folder others may write safe.
bool OthersMayWrite(const fs::path& folder, bool stickyCounts) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) RaiseFileError(errno, folder.string());
  const bool foreignOwner = info.st_uid != ::geteuid() && info.st_uid != 0;
  const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return foreignOwner || (othersWrite && !(stickyCounts && (info.st_mode & S_ISVTX) != 0));
}

// Whether others may rename a folder on the way from the root to `folder`.
bool OthersMayWriteAbove(fs::path folder) {
  while (folder.has_relative_path()) {
    folder = folder.parent_path();
    if (OthersMayWrite(folder, true)) return true;
  }
  return false;
}

}  // namespace

bool OthersMayWriteFolderOf(const std::string& appPath) {
  const fs::path folder = fs::absolute(fs::path(appPath)).lexically_normal().parent_path();
  if (OthersMayWrite(folder, false)) return true;
  // The folders the path names, and those it leads to through links.
  std::error_code error;
  const fs::path real = fs::canonical(folder, error);
  if (error) RaiseFileError(error.value(), folder.string());
  return OthersMayWriteAbove(folder) || OthersMayWriteAbove(real);
}

void UnpackExecutable(const std::string& packageFile, const std::string& appPath) {
  const fs::path app(appPath);
  const fs::path target = appPath + ".new";
  if (OthersMayWriteFolderOf(appPath))
    throw EInOutError("other users may write the program's folder: " + app.parent_path().string());
  std::string pattern = appPath + ".unpack-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) RaiseFileError(errno, pattern);
  const fs::path folder = pattern;
  RemoveQuietly(target);
  const TDefer cleanUp([&] { RemoveQuietly(folder); });
  try {
    // A file stored as it is unpacks within the same size checks as a deflated one.
    UnpackArchive(
        packageFile, folder.string(), [](int64_t, const std::string&, int64_t, int64_t) {},
        TZipMethods::DeflateOrStored);
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) entries.push_back(entry);
    if (entries.size() != 1 || entries[0].path().filename() != app.filename() ||
        !entries[0].is_regular_file() || entries[0].is_symlink())
      RaiseError("the package must hold the one file \"" + app.filename().string() + "\"");
    const fs::perms mode = fs::status(app).permissions();
    fs::permissions(entries[0].path(), mode);
    fs::rename(entries[0].path(), target);
  } catch (const fs::filesystem_error& e) {
    RemoveQuietly(target);
    throw EInOutError(e.what());
  } catch (...) {
    RemoveQuietly(target);
    throw;
  }
}

void ReplaceExecutable(const std::string& appPath) {
  const std::string old = appPath + ".old";
  const std::string fresh = appPath + ".new";
  if (std::rename(appPath.c_str(), old.c_str()) != 0) RaiseFileError(errno, appPath);
  if (std::rename(fresh.c_str(), appPath.c_str()) != 0) {
    const int error = errno;
    std::rename(old.c_str(), appPath.c_str());
    RaiseFileError(error, fresh);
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
