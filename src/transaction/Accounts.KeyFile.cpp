#include "Accounts.KeyFile.h"

#include <cerrno>
#include <cstring>

#include "Crypto.Encrypt.h"
#include "Crypto.RSAKeyBytes.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"

namespace {

// Starts every protected file; a raw key starts with its key size (512) instead.
constexpr uint8_t kProtectedMarker[8] = {'Z', 'T', 'K', 'E', 'Y', 0, 0, 1};
// Far above any key, so that a foreign file is refused before it is read.
constexpr int64_t kMaxKeyFileSize = 4096;

bool IsProtected(const TBytes& content) {
  return content.size() >= sizeof kProtectedMarker &&
         std::memcmp(content.data(), kProtectedMarker, sizeof kProtectedMarker) == 0;
}

// The length of the serialised private key at the start of `bytes`: its key size,
// three blocks behind their lengths and the checksum; 0 when a block runs past the end.
size_t SerialisedKeyLength(const TBytes& bytes) {
  size_t position = 4;
  for (int block = 0; block < 3; ++block) {
    int32_t length;
    if (bytes.size() < position + 4) return 0;
    std::memcpy(&length, bytes.data() + position, 4);
    position += 4;
    if (length < 0 || bytes.size() - position < size_t(length)) return 0;
    position += size_t(length);
  }
  return position + 2;
}

// The bytes are one private key and nothing else: they parse, they end with the
// key's checksum, and its checksum is of the rest. The cipher has no check of its
// own, so this is also what tells a wrong secret.
bool IsPrivateKey(const TBytes& bytes) {
  if (bytes.size() < 18 || SerialisedKeyLength(bytes) != bytes.size()) return false;
  const TBytes body(bytes.begin(), bytes.end() - 2);
  const uint16_t checksum = uint16_t(bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8);
  if (PositionChecksum16(body) != checksum) return false;
  try {
    TRSAPrivateKey key;
    BytesToPrivateKey(bytes, key);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

TBytes ReadKeyFile(const std::string& fileName, ICredentialStore& credentials) {
  TBytes key = ReadFileBytes(fileName, kMaxKeyFileSize);
  if (IsProtected(key))
    key = DecryptBytes(TBytes(key.begin() + sizeof kProtectedMarker, key.end()), credentials.KeyFileSecret());
  if (!IsPrivateKey(key)) RaiseError(GetUIText(TUIText::KeyDecryptionError) + "\n\n" + fileName);
  return key;
}

void WriteKeyFile(const std::string& fileName, const TBytes& privateKey, ICredentialStore& credentials,
                  TFileIO& io) {
  const TBytes enciphered = EncryptBytes(privateKey, credentials.KeyFileSecret());
  ReplaceFile(
      fileName,
      [&](TStream& file) {
        file.WriteBuffer(kProtectedMarker, sizeof kProtectedMarker);
        file.WriteBuffer(enciphered.data(), enciphered.size());
      },
      true, io);
}

void MoveKeyFile(const std::string& fromName, const std::string& toName, TFileIO& io) {
  if (io.Rename(fromName.c_str(), toName.c_str()) != 0) RaiseFileError(errno, fromName + " -> " + toName);
}
