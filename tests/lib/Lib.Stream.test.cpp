/*
 * Writes values to memory and file streams and reads them back, checking sizes, positions and the
 * errors raised past the end. The file tests work in a TTempFolder, so they leave the rest of the
 * disk alone. The last one covers fmCreateNew, which must refuse a taken name and must not follow
 * a link.
 */
#include "Lib.Stream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Lib.Exceptions.h"
#include "TempFolder.h"

TEST(MemoryStream, WriteSeekRead) {
  TMemoryStream s;
  s.WriteValue<int64_t>(7);
  s.Write("ab", 2);
  // Eight bytes of the integer and two of the text make 10.
  EXPECT_EQ(s.Size(), 10);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadValue<int64_t>(), 7);
  EXPECT_EQ(s.Remaining(), 2);
  char buf[3];
  // Two bytes remain and three are asked for: a short read raises instead of filling part of the
  // buffer.
  EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
}

TEST(FileStream, CreateWriteReopen) {
  const TTempFolder folder;
  const std::filesystem::path path = folder / "stream.bin";
  {
    TFileStream f(path.string(), TFileMode::fmCreate);
    f.WriteValue<uint32_t>(0xA1B2C3D4);
  }
  {
    TFileStream f(path.string(), TFileMode::fmOpenRead);
    EXPECT_EQ(f.Size(), 4);
    EXPECT_EQ(f.ReadValue<uint32_t>(), 0xA1B2C3D4u);
    EXPECT_THROW(f.ReadValue<uint8_t>(), EReadError);
  }
  std::filesystem::remove(path);
  EXPECT_THROW(TFileStream(path.string(), TFileMode::fmOpenRead), EInOutError);
}

TEST(FileStream, CreateNewRefusesANameThatExistsOrIsALink) {
  const TTempFolder folder;
  namespace fs = std::filesystem;
  std::ofstream(folder / "victim") << "victim's own";
  fs::create_symlink(folder / "victim", folder / "link");
  fs::create_symlink(folder / "nowhere", folder / "dangling");
  const struct {
    const char* Name;
    bool Refused;
  } cases[] = {{"victim", true}, {"link", true}, {"dangling", true}, {"new", false}};
  for (const auto& c : cases) {
    const std::string path = folder / c.Name;
    if (c.Refused) {
      EXPECT_THROW(TFileStream(path, TFileMode::fmCreateNew), EInOutError) << c.Name;
      continue;
    }
    TFileStream file(path, TFileMode::fmCreateNew, TFileIO::Default(), 0600);
    file.WriteBuffer("n", 1);
    struct stat info {};
    ASSERT_EQ(::fstat(file.Handle(), &info), 0);
    // The mask drops the file type bits from st_mode and keeps the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  EXPECT_EQ(ReadFile(folder / "victim"), "victim's own");
  // A create that followed the dangling link would have made this file.
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
}
