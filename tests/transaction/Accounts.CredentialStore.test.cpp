/*
 * Checks TFileCredentialStore against real files: a 64-character secret is made on first use, kept
 * under mode 0600 and returned again by later stores on the same path. The tests compare what
 * KeyFileSecret returns with the bytes they read back from the file. Concurrent first use, damaged
 * content and failing writes are covered too, the last through a TFaultyFileIO passed to the
 * store.
 */
#include "Accounts.CredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "FaultyFileIO.h"
#include "Lib.Exceptions.h"
#include "TempFolder.h"

TEST(CredentialStore, MakesTheSecretOnceAndKeepsItForTheUserAlone) {
  TTempFolder folder;
  const std::string fileName = folder / "app/credentials";  // the folder is made too
  const std::string secret = TFileCredentialStore(fileName).KeyFileSecret();
  EXPECT_EQ(secret.size(), 64u);
  EXPECT_EQ(ReadFile(fileName), secret);
  struct stat info {};
  ASSERT_EQ(::stat(fileName.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries, so just the permissions are
  // compared.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A later run finds the same secret; a store elsewhere makes another.
  EXPECT_EQ(TFileCredentialStore(fileName).KeyFileSecret(), secret);
  EXPECT_NE(TFileCredentialStore(folder / "other").KeyFileSecret(), secret);
  // Nothing but the secret file stays in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "app"), {}), 1);
}

TEST(CredentialStore, StoresThatMakeTheSecretAtOnceAgreeOnOne) {
  TTempFolder folder;
  std::vector<std::future<std::string>> secrets;
  // std::launch::async gives every call its own thread, so the eight may meet while the file does
  // not exist yet. They share the path but not a store object.
  for (int i = 0; i < 8; ++i)
    secrets.push_back(std::async(
        std::launch::async, [&] { return TFileCredentialStore(folder / "credentials").KeyFileSecret(); }));
  const std::string first = secrets[0].get();
  for (size_t i = 1; i < secrets.size(); ++i) EXPECT_EQ(secrets[i].get(), first);
  EXPECT_EQ(ReadFile(folder / "credentials"), first);
}

TEST(CredentialStore, ADamagedFileRaisesAndIsKept) {
  TTempFolder folder;
  // Lengths 0, 63 and 65 miss the expected 64; 64 times 'g' has the right length but is no
  // hexadecimal digit.
  for (const std::string& content :
       {std::string(), std::string(63, 'a'), std::string(64, 'g'), std::string(65, 'a')}) {
    std::ofstream(folder / "credentials", std::ios::binary | std::ios::trunc) << content;
    EXPECT_THROW(TFileCredentialStore(folder / "credentials").KeyFileSecret(), Exception) << content;
    // A fresh secret in place of the damaged one would leave key files written under the old
    // secret unreadable.
    EXPECT_EQ(ReadFile(folder / "credentials"), content);
  }
}

TEST(CredentialStore, AFailedWriteKeepsNoSecret) {
  TTempFolder folder;
  TFaultyFileIO io;
  const std::string fileName = folder / "credentials";
  const int writes = FailEachWrite(
      io, [&] { TFileCredentialStore(fileName, io).KeyFileSecret(); },
      [&](int k) {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 0) << "write " << k;
      });
  // The secret goes down in a single write. The checks below look at the run that went through:
  // the full 64 characters, and no helper file beside them.
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(ReadFile(fileName).size(), 64u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}
