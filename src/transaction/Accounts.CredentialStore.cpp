#include "Accounts.CredentialStore.h"

#include <openssl/rand.h>

#include <cerrno>
#include <filesystem>

#include "Crypto.Hex.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"

namespace {

constexpr size_t kSecretBytes = 32;
// The size of a valid file: reading a foreign file stays bounded.
constexpr int64_t kMaxFileSize = 2 * kSecretBytes;

std::string NewSecret() {
  TBytes random(kSecretBytes);
  if (RAND_bytes(random.data(), int(random.size())) != 1) RaiseError("random source failed");
  return BytesToHex(random);
}

// The secret in the file; empty when there is no file.
std::string ReadSecret(const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return {};
  const TBytes content = ReadFileBytes(fileName, kMaxFileSize);
  const std::string secret(content.begin(), content.end());
  if (secret.size() != 2 * kSecretBytes || !IsHexText(secret))
    RaiseError("invalid credential file " + fileName);
  return secret;
}

// Keeps `secret` in `fileName` unless a file is already there; the secret in the
// file either way.
std::string KeepSecret(const std::string& fileName, const std::string& secret, TFileIO& io) {
  ForcePrivateDirectories(std::filesystem::path(fileName).parent_path().string());
  // Named by the new secret, so that no other store, in this process or another, uses the same name.
  const std::string temporaryName = fileName + ".new-" + secret.substr(0, 16);
  ReplaceFile(
      temporaryName, [&](TStream& file) { file.WriteBuffer(secret.data(), secret.size()); }, true, io);
  // A hard link never replaces an existing name, so that a secret another store
  // made first, and which may already protect key files, wins.
  const int linked = io.Link(temporaryName.c_str(), fileName.c_str());
  const int linkError = errno;
  io.Unlink(temporaryName.c_str());
  if (linked != 0 && linkError != EEXIST) RaiseFileError(linkError, fileName);
  return ReadSecret(fileName);
}

}  // namespace

std::string TFileCredentialStore::KeyFileSecret() {
  const std::lock_guard<std::mutex> guard(FLock);
  if (FSecret.empty()) FSecret = ReadSecret(FFileName);
  if (FSecret.empty()) FSecret = KeepSecret(FFileName, NewSecret(), FIO);
  return FSecret;
}
