/*
 * Tests the path, file and folder helpers on real files in temporary folders. Environment
 * variables are replaced for the length of a scope to steer the desktop folders, and child
 * processes are used where another process or another user matters. Failures are checked by
 * exception type and often by the exact message. Several tests also check what is left on disk
 * afterwards, such as temporary files or half-made folders. TWatchedFileIO stands between
 * ReplaceFile and the system to look at a file at the moment of its creation.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "Lib.ExceptionHook.h"
#include "Lib.Folders.h"
#include "Lib.Types.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The stream is a temporary that closes at the end of the statement, so the content can be read by
// the next call. An existing file is overwritten.
void WriteFile(const std::string& fileName, const std::string& content) {
  std::ofstream(fileName, std::ios::binary) << content;
}

}  // namespace

TEST(Folders, Combine) {
  const struct {
    // An empty part leaves the other one unchanged, and a file name that is itself absolute
    // replaces the path.
    const char *path, *fileName, *result;
  } cases[] = {
      {"", "x", "x"},      {"/a", "", "/a"},   {"/a/", "b", "/a/b"},
      {"/a", "b", "/a/b"}, {"/a", "/b", "/b"}, {"/a", "*.log", "/a/*.log"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFolder::Combine(c.path, c.fileName), c.result) << c.path << " + " << c.fileName;
  EXPECT_THROW(TFolder::Combine("/a", "b\tc"), EArgumentException);
  EXPECT_THROW(TFolder::Combine("/a\n", "b"), EArgumentException);
}

TEST(Folders, GetValidFileName) {
  const struct {
    // Slashes, "~" and control characters are dropped before the dots are judged: "/../" first
    // becomes "..", and only then "__". Just the names "." and ".." are rewritten; "..." and
    // ".hidden" stay.
    std::string raw, valid;
  } cases[] = {
      {"a/b~c\td", "abcd"},
      {"my file.v2\\x", "my file.v2\\x"},
      {"", ""},
      {std::string("a\0b\x1f", 4), "ab"},
      {"..", "__"},
      {".", "_"},
      {"/../", "__"},
      {"../../etc/passwd", "....etcpasswd"},
      {"...", "..."},
      {".hidden", ".hidden"},
      {"Фото.png", "Фото.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(TFolder::GetValidFileName(c.raw), c.valid) << c.raw;
}

TEST(Folders, BytesToKB) {
  const struct {
    // Sizes are rounded down, but 1 to 1023 bytes still count as 1 KB, and a negative number comes
    // back unchanged: 2047 gives 1, 2048 gives 2, -5 gives -5.
    int64_t bytes, kb;
  } cases[] = {{0, 0}, {-5, -5}, {1, 1}, {1023, 1}, {2047, 1}, {2048, 2}, {1LL << 40, 1LL << 30}};
  for (const auto& c : cases) EXPECT_EQ(BytesToKB(c.bytes), c.kb) << c.bytes;
}

TEST(Folders, FileSizeAndFreeSpace) {
  TTempFolder folder;
  WriteFile(folder / "f", std::string(3000, 'x'));
  EXPECT_EQ(GetFileSize(folder / "f"), 3000);
  // 3000 / 1024 is 2.9, rounded down.
  EXPECT_EQ(GetFileSizeKB(folder / "f"), 2);
  try {
    GetFileSize(folder / "missing");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "No such file or directory\r\n\r\n" + (folder / "missing"));
  }
  EXPECT_GT(GetDiskFreeKB(folder.Path()), 0);
  EXPECT_THROW(GetDiskFreeKB(folder / "missing"), Exception);
}

TEST(Folders, DataFolderFollowsDesktopBaseDirectories) {
  TTempFolder home;
  TScopedEnv homeEnv("HOME", home.Path().c_str());
  {
    TScopedEnv dataEnv("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(GetBundleDataPath("org.example.app"), home / ".local/share/org.example.app");
  }
  {
    // A relative XDG_DATA_HOME is passed over and the default below HOME is used.
    TScopedEnv dataEnv("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(TFolder::GetLibraryPath(), home / ".local/share");
  }
  TScopedEnv dataEnv("XDG_DATA_HOME", (home / "data").c_str());
  EXPECT_EQ(GetBundleDataPath("org.example.app"), home / "data/org.example.app");
  EXPECT_EQ(TFolder::GetDataPath("ignored").rfind(home / "data/", 0), 0u);
  try {
    GetBundleDataPath("");
    FAIL();
  } catch (const EPanicException& e) {
    EXPECT_EQ(e.Message(), "undefined CFBundleIdentifier");
    EXPECT_EQ(e.Code(), kPanicEnvironment);
  }
  // The path functions only compute names; they create no folder.
  EXPECT_FALSE(fs::exists(home / "data"));
}

TEST(Folders, UserFoldersFromUserDirsFile) {
  TTempFolder home;
  TScopedEnv homeEnv("HOME", home.Path().c_str());
  TScopedEnv configEnv("XDG_CONFIG_HOME", (home / "cfg").c_str());
  fs::create_directory(home / "cfg");
  // One entry uses $HOME, one is absolute, and pictures have no entry, so that folder falls back
  // to a name below HOME.
  WriteFile(home / "cfg/user-dirs.dirs",
            "# written by "
            "xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\nXDG_DOCUMENTS_DIR=\"/srv/"
            "docs\"\n");
  EXPECT_EQ(TFolder::GetHomePath(), home.Path());
  EXPECT_EQ(TFolder::GetDownloadsPath(), home / "Загрузки");
  EXPECT_EQ(TFolder::GetDocumentsPath(), "/srv/docs");
  EXPECT_EQ(TFolder::GetPicturesPath(), home / "Pictures");
  EXPECT_EQ(TFolder::GetShareDataPath(), home / "Загрузки");

  int calls = 0;
  std::string given;
  TFolder::GetPermissionsDownloadsPath([&](const std::string& path) {
    ++calls;
    given = path;
  });
  // The callback has already run, once, when the call returns; the test does not wait for it.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(given, home / "Загрузки");
}

// Run as its own program by the case below: writes what the program takes
// for its own path into the file that ZT_APP_PATH_OUT names.
TEST(Folders, AppPathOfThisProgram) {
  const char* out = std::getenv("ZT_APP_PATH_OUT");
  // In an ordinary run the variable is not set and the test skips itself.
  if (out == nullptr) GTEST_SKIP() << "started by the case below";
  WriteFile(out, TFolder::GetAppPath());
}

// Argument 0 is the starter's to choose: a bare name found on PATH named a
// file of the working folder, which another user could put there.
TEST(Folders, AppPathIsTheRunningFileWhateverArgumentZeroSays) {
  TTempFolder folder;
  // Read in the parent, the link gives the file of this test program, which is also the file
  // started below.
  const std::string self = fs::canonical("/proc/self/exe").string();
  for (const char* argument0 : {"zentalor", "./zentalor", "/nowhere/zentalor"}) {
    SCOPED_TRACE(argument0);
    // A file of that name in the working folder is not the running program.
    WriteFile(folder / "zentalor", "#!/bin/sh\n");
    const std::string out = folder / "app-path";
    const std::string filter = "--gtest_filter=Folders.AppPathOfThisProgram";
    const std::string env = "ZT_APP_PATH_OUT=" + out;
    // posix_spawn needs arrays that end in a null pointer, and they point into `filter` and `env`,
    // which must live until the call returns.
    std::vector<char*> argv = {const_cast<char*>(argument0), const_cast<char*>(filter.c_str()), nullptr};
    // The child gets this variable and no others, so PATH cannot help it find its own file.
    std::vector<char*> envp = {const_cast<char*>(env.c_str()), nullptr};
    const fs::path before = fs::current_path();
    // The child inherits the working folder, which is shared by the whole process; it is changed
    // just for the spawn and restored before the first assertion can leave the test.
    fs::current_path(folder.Path());
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data());
    fs::current_path(before);
    ASSERT_EQ(error, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A skipped test also exits with 0, so the status alone proves little; the file's content is
    // compared as well.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(out), self);
  }
}

TEST(Folders, CopyMoveAndDelete) {
  TTempFolder folder;
  WriteFile(folder / "tool", "#!/bin/sh\n");
  ::chmod((folder / "tool").c_str(), 0750);
  TFolder::CopyExecutableFile(folder / "tool", folder / "copy");
  // The copy takes over the mode of its source, execute bits included.
  EXPECT_EQ(fs::status(folder / "copy").permissions(), fs::perms(0750));
  // CopyExecutableFile refuses an existing target, while CopyFile below overwrites it.
  EXPECT_THROW(TFolder::CopyExecutableFile(folder / "tool", folder / "copy"), EInOutError);

  WriteFile(folder / "other", "new");
  TFolder::CopyFile(folder / "other", folder / "copy");
  EXPECT_EQ(ReadFile(folder / "copy"), "new");

  TFolder::DeleteFile(folder / "copy");
  EXPECT_FALSE(fs::exists(folder / "copy"));
  EXPECT_THROW(TFolder::DeleteFile(folder / "copy"), EInOutError);

  fs::create_directories(folder / "src/sub");
  WriteFile(folder / "src/sub/f", "1");
  fs::create_directory(folder / "dst");
  // The last argument decides what becomes of the source when the target exists: false leaves it
  // in place, true deletes it. The target keeps its own content either way, which is why "dst" is
  // still empty at the end.
  TFolder::MoveExists(folder / "src", folder / "dst", false);
  EXPECT_TRUE(fs::exists(folder / "src/sub/f"));
  EXPECT_TRUE(fs::is_empty(folder / "dst"));
  TFolder::MoveExists(folder / "src", folder / "moved", false);
  EXPECT_EQ(ReadFile(folder / "moved/sub/f"), "1");
  EXPECT_FALSE(fs::exists(folder / "src"));
  // "src" has already been moved away; a missing source is passed over without an error.
  TFolder::MoveExists(folder / "src", folder / "dst", true);
  TFolder::MoveExists(folder / "moved", folder / "dst", true);
  EXPECT_FALSE(fs::exists(folder / "moved"));
  EXPECT_TRUE(fs::is_empty(folder / "dst"));
}

TEST(Folders, ReplaceFileLeavesOldOrNewContent) {
  TTempFolder folder;
  const std::string fileName = folder / "value";
  const auto write = [](const std::string& text) {
    // The text is captured by value, because the returned function outlives the parameter it was
    // made from.
    return [text](TStream& file) { file.WriteBuffer(text.data(), text.size()); };
  };
  ReplaceFile(fileName, write("old"));
  EXPECT_EQ(ReadFile(fileName), "old");
  EXPECT_THROW(ReplaceFile(fileName,
                           [](TStream& file) {
                             // Some bytes are written before the exception, so the old content
                             // survives only if they went to another file.
                             file.WriteBuffer("torn", 4);
                             throw EWriteError("disk full");
                           }),
               EWriteError);
  EXPECT_EQ(ReadFile(fileName), "old");
  ReplaceFile(fileName, write("new"));
  EXPECT_EQ(ReadFile(fileName), "new");
  // No temporary file stays behind, after a failure or a success.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(Folders, ReplaceFileTakesNamesUpToTheLimit) {
  TTempFolder folder;
  std::string cyrillic;
  for (int i = 0; i < 127; ++i) cyrillic += "\xD0\xB6";  // 254 bytes
  // 255 bytes is the usual Linux limit for one name, so a temporary name made by adding to the
  // full name would be refused.
  for (const std::string& name : {std::string(241, 'k'), std::string(255, 'k'), cyrillic}) {
    const std::string fileName = folder / name;
    ReplaceFile(fileName, [](TStream& file) { file.WriteBuffer("v", 1); });
    EXPECT_EQ(ReadFile(fileName), "v") << name.size();
    // Removing the target leaves the folder empty unless a temporary file stayed behind.
    fs::remove(fileName);
  }
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// Whether another user could open the file that `fd` has just created at
// `path`. As root, a child process under another user tries it, as a watcher of
// a shared folder would the moment the name appears; otherwise the mode the file
// was created with tells it.
bool OthersCanRead(const std::string& path, int fd) {
  if (::geteuid() != 0) {
    struct stat info {};
    // Any permission for group or others counts, and so does a failed fstat: in doubt the file is
    // reported as readable, which makes the test fail.
    return ::fstat(fd, &info) != 0 || (info.st_mode & 0077) != 0;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to do
    // it. Exit code 2 keeps this failure apart from an open that was refused.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(::open(path.c_str(), O_RDONLY) >= 0 ? 0 : 1);
  }
  int status = 0;
  // A failed fork or wait, or a child ended by a signal, is taken as readable.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return true;
  // Only 1, the refused open, proves that the file is closed to others; 0 and 2 both give true.
  return WEXITSTATUS(status) != 1;
}

// Checks every file the moment it is created, and can put a link where the
// next new file is to be made, as a user who shares the folder would.
class TWatchedFileIO : public TFileIO {
 public:
  // While this is set, a link is tried at each open that may create a file; empty means none.
  std::string PlantLinkTo;
  // One entry for each successful open with O_CREAT, in the order of the calls.
  std::vector<bool> ReadableByOthers;
  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & O_CREAT) != 0 && !PlantLinkTo.empty()) {
      std::error_code ec;
      // The error code keeps a name that already exists from raising an exception here; the open
      // that follows then meets whatever is there.
      fs::create_symlink(PlantLinkTo, path, ec);
    }
    const int fd = TFileIO::Open(path, flags, mode);
    // The check runs before the descriptor is returned, so before any content can be written
    // through it.
    if (fd >= 0 && (flags & O_CREAT) != 0) ReadableByOthers.push_back(OthersCanRead(path, fd));
    return fd;
  }
};

TEST(Folders, ReplaceFileOwnerOnlyHidesTheContentFromOthers) {
  TTempFolder folder;
  // A folder every user may write and watch, as the temporary folder.
  const std::string shared = folder / "shared";
  fs::create_directory(shared);
  // Others need the execute bit to pass through to "shared"; without it the child's open would
  // fail whatever the mode of the file.
  fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const std::string fileName = shared + "/secret";
  TWatchedFileIO io;
  ReplaceFile(
      fileName, [](TStream& file) { file.WriteBuffer("s", 1); }, true, io);
  ReplaceFile(
      fileName, [](TStream& file) { file.WriteBuffer("public", 6); }, false, io);
  // Each ReplaceFile call creates one file through `io`, so the entries match the two calls in
  // order.
  ASSERT_EQ(io.ReadableByOthers.size(), 2u);
  EXPECT_FALSE(io.ReadableByOthers[0]) << "the secret could be read while it was written";
  // The public file shows that the watcher does notice a readable file, which gives the check on
  // the secret its worth.
  EXPECT_TRUE(io.ReadableByOthers[1]) << "an ordinary file is readable as before";
  // The target is now the public file; its wider mode must not carry over to the secret that
  // replaces it.
  ReplaceFile(
      fileName, [](TStream& file) { file.WriteBuffer("s", 1); }, true, io);
  struct stat info {};
  ASSERT_EQ(::stat(fileName.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadFile(fileName), "s");
}

TEST(Folders, ReplaceFileWritesNothingThroughALinkAtItsTemporaryName) {
  TTempFolder folder;
  const std::string victim = folder / "victim";
  WriteFile(victim, "victim's own");
  WriteFile(folder / "target", "old");
  TWatchedFileIO io;
  io.PlantLinkTo = victim;
  // The name is taken by the link, so creating the temporary file has to fail instead of following
  // the link to `victim`.
  EXPECT_THROW(ReplaceFile(
                   folder / "target", [](TStream& file) { file.WriteBuffer("secret", 6); }, true, io),
               EInOutError);
  EXPECT_EQ(ReadFile(victim), "victim's own");
  EXPECT_EQ(ReadFile(folder / "target"), "old");
}

TEST(Folders, PrivateFoldersAreTheOwnersAlone) {
  TTempFolder folder;
  // The umask belongs to the whole process, so it is fixed for the three calls and put back. With
  // 022 an ordinary folder gets 0755.
  const mode_t mask = ::umask(022);
  ForcePrivateDirectories(folder / "data/networks/local");
  ForceDirectories(folder / "public/a");
  ForcePrivateDirectories(folder / "public/a/b");
  ::umask(mask);
  const struct {
    // Folders made by the private call are 0700 at every level, but "public" and "public/a", which
    // existed before it, keep 0755.
    const char* path;
    unsigned mode;
  } cases[] = {
      {"data", 0700},   {"data/networks", 0700}, {"data/networks/local", 0700},
      {"public", 0755}, {"public/a", 0755},      {"public/a/b", 0700},
  };
  for (const auto& c : cases) {
    struct stat info {};
    ASSERT_EQ(::stat((folder / c.path).c_str(), &info), 0) << c.path;
    EXPECT_EQ(info.st_mode & 0777, c.mode) << c.path;
  }
  // A file in the way is an error.
  WriteFile(folder / "file", "x");
  // The second path has the file as a parent; both errors must name the file itself, not the path
  // asked for.
  for (const std::string& path : {folder / "file", folder / "file/sub"}) {
    try {
      ForcePrivateDirectories(path);
      ADD_FAILURE() << path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), "Not a directory: " + folder / "file") << "the entry in the way is named";
    }
  }
}

// A folder an earlier run left open to others is closed to them; its parents,
// which may be anyone's, and the files in it keep their modes.
TEST(Folders, AnExistingPrivateFolderIsMadeTheOwnersAlone) {
  TTempFolder folder;
  const auto mode = [](const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask 07777 takes in the set-id and sticky bits, so a change to those would show as well.
    return unsigned(info.st_mode & 07777);
  };
  const struct {
    const char* Path;
    // Rights of group and others are taken away, but none are given to the owner: 0500 stays 0500
    // and does not become 0700.
    unsigned Before, After;
  } cases[] = {
      {"data", 0755, 0700},      {"data/networks", 0775, 0700}, {"data/networks/local", 0777, 0700},
      {"data/keys", 0700, 0700}, {"data/closed", 0500, 0500},
  };
  // All modes are set before the first private call, so each folder starts as its row says.
  for (const auto& c : cases) {
    ForceDirectories(folder / c.Path);
    ASSERT_EQ(::chmod((folder / c.Path).c_str(), c.Before), 0) << c.Path;
  }
  WriteFile(folder / "data/secret", "key");
  ASSERT_EQ(::chmod((folder / "data/secret").c_str(), 0600), 0);
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
  for (const auto& c : cases) {
    ForcePrivateDirectories(folder / c.Path);
    EXPECT_EQ(mode(folder / c.Path), c.After) << c.Path;
  }
  EXPECT_EQ(mode(folder / "data/secret"), 0600u);
  EXPECT_EQ(mode(folder.Path()), 0755u);
}

TEST(Folders, CopyPrivateFileIsTheOwnersAlone) {
  TTempFolder folder;
  // The size is 204807 bytes, no multiple of 1024, so a copy made in such blocks must also handle
  // a short last one.
  const std::string big(200 * 1024 + 7, 'b');
  WriteFile(folder / "source", big);
  CopyPrivateFile(folder / "source", folder / "copy");
  EXPECT_EQ(ReadFile(folder / "copy"), big);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "copy").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_THROW(CopyPrivateFile(folder / "missing", folder / "copy"), EInOutError);
  // The failed copy has not touched the target that was already there.
  EXPECT_EQ(ReadFile(folder / "copy"), big);
}

TEST(Folders, ReadFileBytesRefusesAFileOverItsLimit) {
  TTempFolder folder;
  WriteFile(folder / "ten", "0123456789");
  // The limit is inclusive: ten bytes pass with 10 and are refused with 9.
  EXPECT_EQ(ReadFileBytes(folder / "ten", 10), TBytes({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  EXPECT_THROW(ReadFileBytes(folder / "ten", 9), EReadError);
}

TEST(Folders, ReadFileBytesReadsAPlainFileOnly) {
  TTempFolder folder;
  std::filesystem::create_directory(folder / "folder");
  // Opened, a pipe would wait for a writer that never comes.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  const struct {
    // The messages differ by kind, so each path must be refused for its own reason.
    std::string path, error;
  } cases[] = {
      {folder / "folder", "Is a directory: " + folder / "folder"},
      {folder / "pipe", "not a regular file: " + folder / "pipe"},
      {folder / "missing", "No such file or directory: " + folder / "missing"},
  };
  for (const auto& c : cases) {
    try {
      ReadFileBytes(c.path, 100);
      ADD_FAILURE() << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), c.error);
    }
  }
}

TEST(Folders, AllocateFileWritesEveryStep) {
  TTempFolder folder;
  const std::string head(5000, 'h');
  const struct {
    const char* name;
    std::string before;  // "-" for a file that does not exist yet
    int64_t sizeKB;
    std::string after;
  } cases[] = {
      {"new", "-", 10, std::string(10240, '\0')},
      {"grown", head, 16, head + std::string(16384 - 5000, '\0')},
      {"cut", std::string(9000, 'c'), 4, std::string(4096, 'c')},
      {"emptied", std::string(100, 'e'), 0, ""},
  };
  for (const auto& c : cases) {
    if (c.before != "-") WriteFile(folder / c.name, c.before);
    AllocateFile(folder / c.name, c.sizeKB);
    EXPECT_EQ(ReadFile(folder / c.name), c.after) << c.name;
    // Written steps take their blocks; a file only set to its size would stay sparse.
    struct stat info {};
    ASSERT_EQ(::stat((folder / c.name).c_str(), &info), 0);
    // st_blocks counts units of 512 bytes whatever the block size of the file system.
    EXPECT_GE(int64_t(info.st_blocks) * 512, info.st_size) << c.name;
  }
  EXPECT_THROW(AllocateFile(folder / "negative", -1), EInOutError);
  // This is the first number of KB whose size in bytes no longer fits in int64_t.
  EXPECT_THROW(AllocateFile(folder / "huge", INT64_MAX / 1024 + 1), EInOutError);
  EXPECT_FALSE(fs::exists(folder / "negative"));
}

TEST(Folders, AllocateFileAsyncReportsFailureToHook) {
  TTempFolder folder;
  std::promise<std::string> reported;
  SetExceptionHook([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const EInOutError& ex) {
      reported.set_value(ex.Message());
    } catch (...) {
      // Another exception still fills the promise, so the test fails on the text and not after the
      // full wait.
      reported.set_value("other exception");
    }
  });
  const std::string fileName = folder / "missing/storage";
  // The parent folder does not exist. The call itself must not throw; the error arrives through
  // the hook.
  AllocateFileAsync(fileName, 1);
  auto future = reported.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(future.get(), "No such file or directory: " + fileName + " " + fileName);
  // The hook refers to `reported`, so it has to go before the test returns.
  SetExceptionHook(nullptr);
}

TEST(Folders, DataDirectoryLockIsExclusive) {
  TTempFolder folder;
  // Returns true when a child process is refused the lock, which it reports with exit code 1. The
  // child leaves through _exit, so it does not go on with the tests or run the parent's exit
  // handlers.
  const auto lockedInChild = [&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int handle = kNoDataDirectoryLock;
      ::_exit(LockDataDirectory(folder.Path(), handle) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
  };

  int handle = kNoDataDirectoryLock;
  ASSERT_TRUE(LockDataDirectory(folder.Path(), handle));
  EXPECT_NE(handle, kNoDataDirectoryLock);
  EXPECT_TRUE(lockedInChild());
  int second = kNoDataDirectoryLock;
  // A second attempt in the same process is refused too. Classic fcntl record locks belong to the
  // process and would let it through.
  EXPECT_FALSE(LockDataDirectory(folder.Path(), second));
  EXPECT_EQ(second, kNoDataDirectoryLock);

  UnlockDataDirectory(handle);
  // Unlocking resets the caller's handle, so it cannot be mistaken for a held lock.
  EXPECT_EQ(handle, kNoDataDirectoryLock);
  EXPECT_FALSE(lockedInChild());
  EXPECT_TRUE(LockDataDirectory(folder.Path(), second));
  UnlockDataDirectory(second);
}

TEST(Folders, DataDirectoryLockReportsWhyTheLockFileCannotBeOpened) {
  TTempFolder folder;
  fs::create_directory(folder / kLockFileName);  // a folder where the lock file belongs
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {folder / "missing", "No such file or directory: " + (folder / "missing") + "/" + kLockFileName},
      {folder.Path(), "Is a directory: " + (folder / kLockFileName)},
  };
  for (const auto& c : cases) {
    int handle = kNoDataDirectoryLock;
    try {
      LockDataDirectory(c.path, handle);
      // Both a plain true and a plain false are wrong here: false would read as a lock held by
      // someone else.
      ADD_FAILURE() << c.path << " reported as locked or lockable";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(handle, kNoDataDirectoryLock);
  }
}

TEST(Folders, OpenerGetsArgumentsWithoutShell) {
  TTempFolder folder;
  // A stand-in opener that records its arguments.
  WriteFile(folder / "xdg-open",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done >> \"$(dirname \"$0\")/args\"\n");
  ::chmod((folder / "xdg-open").c_str(), 0755);
  TScopedEnv pathEnv("PATH", (folder.Path() + ":" + std::getenv("PATH")).c_str());

  const auto opened = [&](size_t length) {
    // The opener runs on its own, so its output is awaited: 3000 rounds of 10 ms, at most about 30
    // seconds, until the file has the expected length.
    for (int i = 0; i < 3000 && (!fs::exists(folder / "args") || fs::file_size(folder / "args") < length);
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadFile(folder / "args");
  };
  // Text without a scheme starts no opener; otherwise it would stand before the URL in the
  // recorded arguments.
  OpenURL("no scheme here");
  OpenURL("https://example.org/?q=1&r=$(touch${IFS}x);`id`");
  // The last "|" is the mark the script puts after each argument; a single one shows that the URL
  // arrived whole, with nothing expanded.
  const std::string url = "https://example.org/?q=1&r=$(touch${IFS}x);`id`|";
  EXPECT_EQ(opened(url.size()), url);
  EXPECT_TRUE(TryOpenFile("-report.pdf"));
  // The script appends, so the URL is still there. "./-report.pdf|" has 14 characters, and its
  // "./" keeps the opener from taking the name for an option.
  EXPECT_EQ(opened(url.size() + 14), url + "./-report.pdf|");
}

TEST(Folders, ProgramsAndDesktopFolders) {
  TTempFolder home;
  TScopedEnv homeEnv("HOME", home.Path().c_str());
  TScopedEnv configEnv("XDG_CONFIG_HOME", (home / "cfg").c_str());
  EXPECT_EQ(TFolder::GetProgramsPath(), home / ".local/opt");
  {
    TScopedEnv desktopEnv("XDG_DESKTOP_DIR", nullptr);
    // With no variable and no user-dirs.dirs file, the name below HOME is the fallback.
    EXPECT_EQ(TFolder::GetDesktopPath(), home / "Desktop");
  }
  TScopedEnv desktopEnv("XDG_DESKTOP_DIR", "/srv/desk");
  EXPECT_EQ(TFolder::GetDesktopPath(), "/srv/desk");
}

// The Exec line reads back, by the desktop entry rules, as the one path.
TEST(Folders, ShortcutStartsTheProgramByItsPathAsOneArgument) {
  TTempFolder desktop;
  TScopedEnv desktopEnv("XDG_DESKTOP_DIR", desktop.Path().c_str());
  const struct {
    const char* Path;
    // Two layers of escaping apply. Inside the quotes a backslash goes before a quote, backtick,
    // dollar sign or backslash, and then each backslash is doubled for the string value: "$"
    // becomes two backslashes and "$", and one backslash becomes four. "%" is doubled because it
    // starts a field code.
    const char* Exec;
  } cases[] = {
      {"/opt/zt/zentalor", R"(Exec="/opt/zt/zentalor")"},
      {"/home/a b/zentalor", R"(Exec="/home/a b/zentalor")"},
      {"/x/$HOME `id` \"q\"/zentalor", R"(Exec="/x/\\$HOME \\`id\\` \\"q\\"/zentalor")"},
      {"/x/back\\slash/zentalor", R"(Exec="/x/back\\\\slash/zentalor")"},
      {"/x/100%u; rm -rf ~/zentalor", R"(Exec="/x/100%%u; rm -rf ~/zentalor")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    // Each round writes the same desktop file, so a later shortcut replaces the earlier one.
    CreateShortcut(c.Path);
    const std::string entry = ReadFile(desktop / "zentalor.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    // The line breaks on both sides make the match cover the whole line, so nothing may follow the
    // closing quote.
    EXPECT_NE(entry.find(std::string("\n") + c.Exec + "\n"), std::string::npos) << entry;
  }
  struct stat info {};
  ASSERT_EQ(::stat((desktop / "zentalor.desktop").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST(Folders, ShortcutIsRefusedWithoutADesktopOrForAPathWithALineBreak) {
  TTempFolder home;
  TScopedEnv desktopEnv("XDG_DESKTOP_DIR", (home / "no-desktop").c_str());
  EXPECT_THROW(CreateShortcut("/opt/zt/zentalor"), EInOutError);
  // With the desktop folder in place, the next refusal can only be about the path. A line break in
  // it would start a new line in the entry.
  fs::create_directory(home / "no-desktop");
  EXPECT_THROW(CreateShortcut("/opt/zt/zen\ntalor"), EInOutError);
  // The path is refused before anything is written to the desktop.
  EXPECT_TRUE(fs::is_empty(home / "no-desktop"));
}
