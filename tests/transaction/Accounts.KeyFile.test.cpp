/*
 * Tests how key files are written, read, moved and replaced, using real RSA keys in a temporary
 * folder. WriteKeyFile enciphers a key under the secret of an ICredentialStore; ReadKeyFile takes
 * that form as well as the raw key bytes, and checks the key it gets. The fixture supplies the
 * folder, a fixed secret and a key, so a test can vary the content, the secret or the file
 * operations separately.
 */
#include "Accounts.KeyFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "ChainTestSupport.h"
#include "Crypto.RSA.h"
#include "Crypto.RSAKeyBytes.h"
#include "Lib.Exceptions.h"
#include "Lib.UIText.h"
#include "TempFolder.h"

namespace {

// Returns the secret it was built with, so a second object with other characters plays the part of
// a wrong secret.
class TFixedCredentials : public ICredentialStore {
 public:
  explicit TFixedCredentials(std::string secret) : FSecret(std::move(secret)) {}
  std::string KeyFileSecret() override { return FSecret; }

 private:
  std::string FSecret;
};

void WriteBytes(const std::string& fileName, const TBytes& bytes) {
  std::ofstream(fileName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class KeyFile : public ::testing::Test {
 protected:
  TTempFolder Folder;
  TFixedCredentials Credentials{std::string(64, 'a')};
  // GoogleTest builds the fixture anew for each test, so this key is not shared between tests.
  const TBytes Key = NewRSAKey();
};

}  // namespace

TEST_F(KeyFile, WritesTheKeyProtectedAndReadsItBack) {
  WriteKeyFile(Folder / "42", Key, Credentials);
  EXPECT_EQ(ReadKeyFile(Folder / "42", Credentials), Key);
  const std::string content = ReadFile(Folder / "42");
  // A run of 32 key bytes must not appear in the file, which would mean the key was stored in the
  // clear.
  EXPECT_EQ(content.find(std::string(Key.begin() + 8, Key.begin() + 40)), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat((Folder / "42").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(KeyFile, ReadsTheRawKeyOfEarlierInstallations) {
  WriteBytes(Folder / "7", Key);
  EXPECT_EQ(ReadKeyFile(Folder / "7", Credentials), Key);
}

TEST_F(KeyFile, ContentThatGivesNoKeyRaisesTheDecryptionText) {
  WriteKeyFile(Folder / "protected", Key, Credentials);
  TBytes withTail = Key;
  withTail.push_back(0);
  TBytes flipped = Key;
  // One changed bit keeps the length right, so the damage has to be found from the key's content.
  flipped[100] ^= 1;
  WriteBytes(Folder / "tail", withTail);
  WriteBytes(Folder / "flipped", flipped);
  WriteBytes(Folder / "empty", {});
  WriteBytes(Folder / "huge", TBytes(5000, 1));
  // The key and more bytes behind it, closed by a checksum that matches the whole.
  TBytes padded(Key.begin(), Key.end() - 2);
  // The extra bytes go where the key's own two checksum bytes were cut off; the new checksum then
  // covers them too.
  padded.insert(padded.end(), 16, 0xEE);
  const uint16_t checksum = PositionChecksum16(padded);
  // The low byte goes first: a checksum of 0x1234 is appended as 0x34, 0x12.
  padded.push_back(uint8_t(checksum));
  padded.push_back(uint8_t(checksum >> 8));
  WriteBytes(Folder / "padded", padded);
  // Written with the right secret, this one deciphers well, so the refusal must come from checking
  // the deciphered key.
  WriteKeyFile(Folder / "padded protected", padded, Credentials);
  TFixedCredentials otherSecret(std::string(64, 'b'));
  const struct {
    std::string file;
    ICredentialStore& credentials;
  } cases[] = {
      {"protected", otherSecret}, {"tail", Credentials},   {"flipped", Credentials},
      {"empty", Credentials},     {"padded", Credentials}, {"padded protected", Credentials},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageOf([&] { ReadKeyFile(Folder / c.file, c.credentials); }),
              GetUIText(TUIText::KeyDecryptionError) + "\n\n" + (Folder / c.file))
        << c.file;
  // An oversized file and a missing one are told apart by exception type, not by the decryption
  // text.
  EXPECT_THROW(ReadKeyFile(Folder / "huge", Credentials), EReadError);
  EXPECT_THROW(ReadKeyFile(Folder / "missing", Credentials), EInOutError);
}

TEST_F(KeyFile, MoveReplacesTheTarget) {
  WriteKeyFile(Folder / "a@b.c", Key, Credentials);
  // The target starts with a different key, so the comparison after the move shows that it was
  // replaced.
  WriteKeyFile(Folder / "5", NewRSAKey(), Credentials);
  MoveKeyFile(Folder / "a@b.c", Folder / "5");
  EXPECT_EQ(ReadKeyFile(Folder / "5", Credentials), Key);
  EXPECT_FALSE(std::filesystem::exists(Folder / "a@b.c"));
  // The first move took the source away, so a second has nothing to move.
  EXPECT_THROW(MoveKeyFile(Folder / "a@b.c", Folder / "6"), EInOutError);
}

TEST_F(KeyFile, AFailedWriteLeavesTheOldKeyWhole) {
  TFaultyFileIO io;
  const std::string fileName = Folder / "42";
  const TBytes newKey = NewRSAKey();
  // The second case writes over the key the first one wrote.
  const struct {
    const TBytes* before;
    const TBytes& after;
  } cases[] = {{nullptr, Key}, {&Key, newKey}};
  // With no earlier key, a failed write must leave the folder empty; with one, that key must still
  // be the single entry and still be readable. The cases depend on their order.
  for (const auto& c : cases) {
    const int writes = FailEachWrite(
        io, [&] { WriteKeyFile(fileName, c.after, Credentials, io); },
        [&](int k) {
          SCOPED_TRACE("write " + std::to_string(k));
          // Nothing but the key file (when there is one) is in the folder.
          EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder.Path()), {}), c.before ? 1 : 0);
          if (c.before) {
            EXPECT_EQ(ReadKeyFile(fileName, Credentials), *c.before);
          }
        });
    EXPECT_EQ(writes, 2);  // the marker, then the enciphered key
    EXPECT_EQ(ReadKeyFile(fileName, Credentials), c.after);
  }
}
