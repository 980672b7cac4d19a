#include "Crypto.Encrypt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Lib.Exceptions.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

TBytes Pattern(size_t length) {
  TBytes bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 13 + 5);
  return bytes;
}

class CipherFiles : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return FFolder / name; }
  static void Write(const std::string& path, const TBytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static TBytes Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(file), {});
  }
  // Names in the folder, to show that no temporary file stays behind.
  size_t FileCount() const {
    return size_t(std::distance(fs::directory_iterator(FFolder.Path()), fs::directory_iterator()));
  }

  TTempFolder FFolder;
};

}  // namespace

TEST(CipherBytes, RoundTripsKeepLength) {
  for (const size_t length : {0, 1, 2, 31, 32, 33, 63, 64, 65, 1000}) {
    const TBytes plain = Pattern(length);
    const TBytes cipher = EncryptBytes(plain, "secret");
    EXPECT_EQ(cipher.size(), length);
    // Only full blocks: the transform of a short last block can leave it unchanged.
    if (length >= 32) {
      EXPECT_NE(cipher, plain) << length;
    }
    EXPECT_EQ(EncryptBytes(plain, "secret"), cipher) << length;  // deterministic
    EXPECT_EQ(DecryptBytes(cipher, "secret"), plain) << length;
  }
}

TEST(CipherBytes, WrongPasswordGivesOtherBytesWithoutError) {
  const TBytes plain = Pattern(48);
  const TBytes cipher = EncryptBytes(plain, "secret");
  const TBytes wrong = DecryptBytes(cipher, "Secret");
  EXPECT_EQ(wrong.size(), plain.size());
  EXPECT_NE(wrong, plain);
  EXPECT_NE(EncryptBytes(plain, ""), cipher);  // the empty password is a password too
}

TEST_F(CipherFiles, RoundTripIncludingEmptyFile) {
  for (const size_t length : {0, 33, 70000}) {
    Write(Path("plain"), Pattern(length));
    EncryptFile(Path("cipher"), Path("plain"), "secret");
    EXPECT_EQ(Read(Path("cipher")), EncryptBytes(Pattern(length), "secret")) << length;
    DecryptFile(Path("cipher"), Path("back"), "secret");
    EXPECT_EQ(Read(Path("back")), Pattern(length)) << length;
    // Deciphered, the content is the user's alone.
    EXPECT_EQ(std::filesystem::status(Path("back")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(FileCount(), 3u);
  }
}

TEST_F(CipherFiles, ReplacesALongerDestinationWhole) {
  Write(Path("plain"), Pattern(10));
  Write(Path("cipher"), Pattern(100));
  EncryptFile(Path("cipher"), Path("plain"), "secret");
  EXPECT_EQ(Read(Path("cipher")), EncryptBytes(Pattern(10), "secret"));
}

// Source and destination may be one file: it is read whole before it is replaced.
TEST_F(CipherFiles, InPlaceLosesNothing) {
  Write(Path("data"), Pattern(100));
  EncryptFile(Path("data"), Path("data"), "secret");
  EXPECT_EQ(Read(Path("data")), EncryptBytes(Pattern(100), "secret"));
  DecryptFile(Path("data"), Path("data"), "secret");
  EXPECT_EQ(Read(Path("data")), Pattern(100));
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(CipherFiles, FailureLeavesDestinationUntouched) {
  Write(Path("plain"), Pattern(64));
  Write(Path("kept"), Pattern(5));
  // The source is missing: nothing is created or emptied.
  EXPECT_THROW(EncryptFile(Path("kept"), Path("missing"), "secret"), EInOutError);
  EXPECT_EQ(Read(Path("kept")), Pattern(5));
  // The destination's folder is missing.
  EXPECT_THROW(DecryptFile(Path("plain"), Path("no/such/file"), "secret"), EInOutError);
  // The result is complete but cannot replace the destination (a folder).
  fs::create_directory(Path("folder"));
  EXPECT_THROW(EncryptFile(Path("folder"), Path("plain"), "secret"), EInOutError);
  EXPECT_TRUE(fs::is_directory(Path("folder")));
  EXPECT_EQ(FileCount(), 3u);
}
