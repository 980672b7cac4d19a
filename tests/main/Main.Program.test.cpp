// The program itself, started as a child process on a temporary data folder:
// without a display it says so and exits 2; on a display it paints its first
// window and ends cleanly on SIGTERM, its chain folder unlocked, and a start
// that fails shows its box until it is closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "Lib.Folders.h"
#include "Loopback.h"
#include "MainTestSupport.h"
#include "TempFolder.h"

using namespace std::chrono_literals;

namespace {

std::string DataFolder(const TTempFolder& temp) { return temp.File("data/" ZT_BUNDLE_IDENTIFIER); }

TEST(Program, WithoutADisplayItSaysSoAndExits2) {
  TTempFolder temp("zt_main_program");
  const pid_t pid = StartProgram(ProgramPath(),
                                 {{"DISPLAY", std::nullopt},
                                  {"WAYLAND_DISPLAY", std::nullopt},
                                  {"QT_QPA_PLATFORM", std::nullopt},
                                  {"XDG_DATA_HOME", temp.File("data")},
                                  {"HOME", temp.File("home")}},
                                 temp.File("stderr"));
  const std::optional<int> status = WaitForExit(pid, 60s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_EQ(ReadFile(temp.File("stderr")),
            "zentalor: no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset); "
            "start it on a desktop or under xvfb-run -a\n");
  EXPECT_FALSE(std::filesystem::exists(temp.File("data"))) << "nothing is written";
}

// The visible top-level windows of the process on the X display.
std::vector<unsigned long> WindowsOf(pid_t pid) {
  std::vector<unsigned long> windows;
  const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    unsigned long id = 0;
    while (fscanf(pipe, "%lu", &id) == 1) windows.push_back(id);
    pclose(pipe);
  }
  return windows;
}

// More than one colour: something was drawn, not only the background.
bool Painted(const QImage& image) {
  std::set<QRgb> colors;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      colors.insert(image.pixel(x, y) | 0xFF000000);
      if (colors.size() > 1) return true;
    }
  return false;
}

// On the Xvfb fixture only (ctest's ui.xvfb): the child needs a real X server
// to be looked at from here.
class ProgramOnDisplay : public testing::Test {
 protected:
  void SetUp() override {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::string(platform) != "xcb" || std::getenv("DISPLAY") == nullptr)
      GTEST_SKIP() << "needs an X display (the Xvfb fixture)";
    FApplication = std::make_unique<QGuiApplication>(FArgc, FArgv);
  }
  // A case that failed half-way leaves no program behind: it would keep the
  // test's output open and its window on the shared display.
  void TearDown() override {
    for (pid_t pid : FStarted) WaitForExit(pid, 0s);  // kills what still runs
  }
  pid_t Start(const std::vector<std::string>& arguments = {}) {
    const pid_t pid =
        StartProgram(ProgramPath(), {{"XDG_DATA_HOME", FTemp.File("data")}, {"HOME", FTemp.File("home")}},
                     FTemp.File("stderr"), arguments);
    FStarted.push_back(pid);
    return pid;
  }
  // Waits for the program's first painted window and keeps its picture as
  // `artifact`; the window, 0 when none was painted within 60 s.
  unsigned long WaitForPaintedWindow(pid_t pid, const std::string& artifact) {
    QImage shot;
    unsigned long painted = 0;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (painted == 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(100ms);
      for (unsigned long window : WindowsOf(pid)) {
        shot = FApplication->primaryScreen()->grabWindow(WId(window)).toImage();
        if (Painted(shot)) {
          painted = window;
          break;
        }
      }
    }
    std::filesystem::create_directories(ZT_ARTIFACTS);
    if (!shot.isNull()) shot.save(QString::fromStdString(std::string(ZT_ARTIFACTS) + "/" + artifact));
    return painted;
  }
  std::string Stderr() const { return ReadFile(FTemp.File("stderr")); }
  // Ends the program as closing its window does: exit status 0.
  void EndOnSIGTERM(pid_t pid) const {
    kill(pid, SIGTERM);
    const std::optional<int> status = WaitForExit(pid, 60s);
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Stderr();
  }
  QImage Shot(unsigned long window) const {
    return FApplication->primaryScreen()->grabWindow(WId(window)).toImage();
  }

  TTempFolder FTemp{"zt_main_program"};
  int FArgc = 1;
  char FName[10] = "test_main";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QGuiApplication> FApplication;
  std::vector<pid_t> FStarted;
};

TEST_F(ProgramOnDisplay, PaintsItsFirstWindowAndEndsCleanlyOnSIGTERM) {
  // The local network as scripts/run leaves it, on this test's address, and
  // chosen before: the chain database is open while the program runs.
  const std::string networks = DataFolder(FTemp) + "/networks";
  CreateLocalNetwork(networks);
  MoveLocalNetwork(networks, Loopback(29, 2));
  std::ofstream(networks + "/use", std::ios::binary) << "local";

  const pid_t pid = Start();
  EXPECT_NE(WaitForPaintedWindow(pid, "first-window.png"), 0u) << "no painted window; stderr: " << Stderr();
  kill(pid, SIGTERM);
  const std::optional<int> status = WaitForExit(pid, 60s);
  ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0) << Stderr();
  int lock = kNoDataDirectoryLock;
  EXPECT_TRUE(LockDataDirectory(networks + "/local/data", lock)) << "the chain folder stays locked";
  UnlockDataDirectory(lock);
}

// Where the X server has `window` (its content's top left on the screen).
std::optional<QPoint> WindowPosition(unsigned long window) {
  const std::string command = "xdotool getwindowgeometry " + std::to_string(window) + " 2>/dev/null";
  std::optional<QPoint> position;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[256];
    int x = 0, y = 0;
    while (fgets(line, sizeof line, pipe) != nullptr)
      if (sscanf(line, "  Position: %d,%d", &x, &y) == 2) position = QPoint(x, y);
    pclose(pipe);
  }
  return position;
}

// The window's place outlives the program: it comes back where it was left,
// and the program wrote it into its settings file.
TEST_F(ProgramOnDisplay, ItsWindowComesBackWhereItWasLeftAfterARestart) {
  if (std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") != 0)
    GTEST_SKIP() << "needs a window manager on the display (the Xvfb fixture starts openbox)";
  const pid_t first = Start();
  const unsigned long window = WaitForPaintedWindow(first, "placed.png");
  ASSERT_NE(window, 0u) << Stderr();
  const std::optional<QPoint> shown = WindowPosition(window);
  ASSERT_TRUE(shown.has_value());
  const QPoint target = *shown == QPoint(211, 137) ? QPoint(223, 149) : QPoint(211, 137);
  ASSERT_EQ(std::system(("xdotool windowmove " + std::to_string(window) + " " + std::to_string(target.x()) +
                         " " + std::to_string(target.y()))
                            .c_str()),
            0);
  std::optional<QPoint> left = shown;
  for (auto until = std::chrono::steady_clock::now() + 30s;
       left == shown && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms))
    left = WindowPosition(window);
  ASSERT_NE(left, shown) << "the window did not move";
  // Closed through the window manager, whose close request reaches the
  // program after the move did.
  ASSERT_EQ(
      std::system(("xdotool windowactivate --sync " + std::to_string(window) + " key --clearmodifiers alt+F4")
                      .c_str()),
      0);
  const std::optional<int> status = WaitForExit(first, 60s);
  ASSERT_TRUE(status.has_value()) << "still running after its window was closed";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0) << Stderr();
  const std::string settings = ReadFile(DataFolder(FTemp) + "/settings.json");
  EXPECT_NE(settings.find("\"window\""), std::string::npos) << settings;

  const pid_t second = Start();
  const unsigned long again = WaitForPaintedWindow(second, "placed-again.png");
  ASSERT_NE(again, 0u) << Stderr();
  EXPECT_EQ(WindowPosition(again), left);
  EndOnSIGTERM(second);
}

TEST_F(ProgramOnDisplay, AFirstStartShowsTheWelcomePages) {
  // No network chosen yet: the welcome pages, a screen rather than a notice, so
  // the key that closes a notice leaves the program running.
  const pid_t pid = Start();
  const unsigned long window = WaitForPaintedWindow(pid, "first-start.png");
  ASSERT_NE(window, 0u) << Stderr();
  const std::string id = std::to_string(window);
  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " key --clearmodifiers Return").c_str()), 0);
  EXPECT_FALSE(WaitForExit(pid, 3s).has_value()) << "ended on a key of the welcome pages";
  EndOnSIGTERM(pid);
}

TEST_F(ProgramOnDisplay, AStartFailureShowsABoxOfItsOwnAndEndsWhenItIsClosed) {
  // A file where the networks folder belongs: no screen can be shown.
  std::filesystem::create_directories(DataFolder(FTemp));
  std::ofstream(DataFolder(FTemp) + "/networks") << "x";
  const pid_t pid = Start();
  const unsigned long window = WaitForPaintedWindow(pid, "start-failure.png");
  ASSERT_NE(window, 0u) << "no window; stderr: " << Stderr();
  const std::string id = std::to_string(window);
  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + id + " key --clearmodifiers Return").c_str()), 0);
  const std::optional<int> status = WaitForExit(pid, 60s);
  ASSERT_TRUE(status.has_value()) << "still running after its box was closed";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_NE(Stderr().find("Not a directory: " + DataFolder(FTemp) + "/networks"), std::string::npos)
      << Stderr();
}

// The middle of the lowest blue button of a screen, where a user taps it: the
// last band of rows that are mostly the accent colour; nothing when none shows.
std::optional<QPoint> LowestBlueButton(const QImage& shot) {
  constexpr QRgb kAccent = 0xFF1167E7;
  int bandEnd = -1;
  int bandStart = -1;
  int sumX = 0;
  for (int y = shot.height() - 1; y >= 0; --y) {
    int count = 0;
    int rowSum = 0;
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) | 0xFF000000) == kAccent) ++count, rowSum += x;
    const bool blue = count > shot.width() / 2;
    if (blue && bandEnd < 0) bandEnd = y, sumX = rowSum / count;
    if (blue) bandStart = y;
    if (!blue && bandEnd >= 0) break;
  }
  if (bandEnd < 0) return std::nullopt;
  return QPoint(sumX, (bandStart + bandEnd) / 2);
}

TEST_F(ProgramOnDisplay, StartedWithMoveItMovesItselfIntoTheProposedFolder) {
  // The proposed folder is the user's programs folder, here in the test's
  // home, which does not exist yet.
  const std::string moved =
      FTemp.File("home/.local/opt/zlnode/") + std::filesystem::path(ProgramPath()).filename().string();
  const pid_t pid = Start({"move"});
  const unsigned long window = WaitForPaintedWindow(pid, "install.png");
  ASSERT_NE(window, 0u) << Stderr();
  const auto copied = [&] {
    std::error_code movedError, programError;
    const auto size = std::filesystem::file_size(moved, movedError);
    return !movedError && size == std::filesystem::file_size(ProgramPath(), programError);
  };
  // Other tests' windows share the display and may lie over this one when the
  // click comes, so the window is raised first and the click made again
  // until the copy has begun.
  const std::string id = std::to_string(window);
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    // The pointer may still rest where an earlier test clicked, and a button
    // under it shows its hover look instead of the accent.
    ASSERT_EQ(std::system("xdotool mousemove 0 0"), 0);
    std::optional<QPoint> move;
    for (auto until = std::chrono::steady_clock::now() + 30s;
         !move && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms))
      move = LowestBlueButton(Shot(window));
    ASSERT_TRUE(move.has_value()) << "no Move button";
    const std::string click = "xdotool windowraise " + id + " mousemove --sync --window " + id + " " +
                              std::to_string(move->x()) + " " + std::to_string(move->y()) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    for (auto until = std::chrono::steady_clock::now() + 10s;
         !started && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(100ms))
      started = std::filesystem::exists(std::filesystem::path(moved).parent_path());
  }
  ASSERT_TRUE(started) << "the copy did not begin; stderr: " << Stderr();
  // The copy is whole, and then the result page offers Launch, a blue button again.
  const auto until = std::chrono::steady_clock::now() + 120s;
  while (!copied() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(200ms);
  std::optional<QPoint> launch;
  ASSERT_EQ(std::system("xdotool mousemove 0 0"), 0);
  while (!launch && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(200ms);
    launch = LowestBlueButton(Shot(window));
  }
  std::filesystem::create_directories(ZT_ARTIFACTS);
  Shot(window).save(QString::fromStdString(std::string(ZT_ARTIFACTS) + "/install-moved.png"));
  ASSERT_TRUE(launch.has_value()) << "no result page; stderr: " << Stderr();
  EXPECT_TRUE(copied());
  EXPECT_TRUE(std::filesystem::status(moved).permissions() ==
              std::filesystem::status(ProgramPath()).permissions());
  EXPECT_FALSE(std::filesystem::exists(DataFolder(FTemp) + "/networks")) << "nothing else started";
  EndOnSIGTERM(pid);
}

}  // namespace
