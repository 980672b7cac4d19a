// The tests' temporary folders: a run that crashed or was killed leaves its
// folder, and the next one of the same kind deletes it, and nothing else.
#include "MainTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The pid of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST(TempFolders, AFolderLeftByAnEndedProcessIsDeletedAndNothingElse) {
  // Of this run alone: the suite may run beside itself in another build.
  const std::string prefix = "zt_sweep" + std::to_string(getpid());
  const fs::path temp = fs::temp_directory_path();
  auto folder = [&](const std::string& name) {
    fs::create_directories(temp / name / "inner");
    std::ofstream(temp / name / "inner" / "file") << "left";
    return temp / name;
  };
  const pid_t ended = EndedProcess();
  const fs::path left = folder(prefix + "_" + std::to_string(ended) + "_aB3xYz");
  const std::vector<fs::path> kept = {
      folder(prefix + "_" + std::to_string(getppid()) + "_aB3xYz"),  // its process still runs
      folder(prefix + "_" + std::to_string(getpid()) + "_aB3xYz"),   // this one's
      folder(prefix + "_" + std::to_string(ended) + "_aB3xY"),       // not a name of ours
      folder(prefix + "_x" + std::to_string(ended) + "_aB3xYz"),    folder(prefix + "__aB3xYz"),
      folder(prefix + "x_" + std::to_string(ended) + "_aB3xYz"),  // another prefix
  };
  const fs::path file = temp / (prefix + "_" + std::to_string(ended) + "_fileXX");
  std::ofstream(file) << "a file";
  const fs::path link = temp / (prefix + "_" + std::to_string(ended) + "_linkXX");
  fs::create_directory_symlink(kept.back(), link);

  {
    TTempFolder fresh(ProcessTempPrefix(prefix));
    EXPECT_EQ(TempFolderProcess(fs::path(fresh.Path()).filename().string(), prefix), getpid())
        << fresh.Path();
    EXPECT_FALSE(fs::exists(left));
    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(path / "inner" / "file")) << path;
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::is_symlink(link));
  }
  std::error_code ec;
  for (const fs::path& path : kept) fs::remove_all(path, ec);
  fs::remove(file, ec);
  fs::remove(link, ec);
}

}  // namespace
