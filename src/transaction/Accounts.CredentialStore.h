#pragma once
// The secret with which the local accounts protect their key files at rest, and
// where it is kept: behind an interface, so that tests hand in their own, and on
// this platform in one file that only the user may read.

#include <mutex>
#include <string>

#include "Lib.FileIO.h"

// Name of the credential file in the application's data folder.
constexpr char kCredentialFileName[] = "credentials";

class ICredentialStore {
 public:
  virtual ~ICredentialStore() = default;
  // The secret that protects key files: made on the first use ever, then the same
  // for every call and every later run. Raises when it cannot be read or kept.
  virtual std::string KeyFileSecret() = 0;
};

// Keeps the secret, 64 lower-case hexadecimal digits of 32 random bytes, in one
// file of mode 0600. Two stores (also of two processes) that make the secret at
// the same time agree on one: the file, once there, is never replaced. A file
// that does not hold such a secret raises and is left as it is.
class TFileCredentialStore : public ICredentialStore {
 public:
  // `fileName` is where the secret is kept; its folder is made when missing. The
  // file is written through `io`, which must outlive the store.
  explicit TFileCredentialStore(std::string fileName, TFileIO& io = TFileIO::Default())
      : FFileName(std::move(fileName)), FIO(io) {}

  std::string KeyFileSecret() override;

 private:
  std::mutex FLock;
  std::string FFileName;
  TFileIO& FIO;
  std::string FSecret;  // empty until read or made
};
