// The program's start-up: from spawn to its first painted window on a virtual
// X server of the benchmark's own, beside a bare Qt Widgets window program
// measured the same way in the same run. A window counts as painted when the
// screen differs from the empty one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RatioReporter.h"

// Times how long a program takes from its spawn until the pixels of a private X screen change.
// main starts the display server first, points the environment at it and opens a Qt connection of
// its own, through which the screen is grabbed. Each benchmark iteration then spawns one program
// with an empty data folder, polls the screen, ends the program and reports the measured seconds
// as manual time. Without a display both benchmarks are skipped with an error.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// A virtual X server on a free display, for the whole run.
class TVirtualDisplay {
 public:
  // The server picks the display number itself and writes it to the inherited pipe end named by
  // -displayfd, so the read below also waits until it has one. Reading "99" and a newline gives
  // ":99"; on failure FDisplay stays empty, which main takes as no display.
  TVirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd",  fd,          "-screen",
                                     "0",    "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&FPid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) FPid = -1;
    // With this copy of the write end closed, a server that exits without writing ends the read
    // instead of blocking it forever.
    close(fds[1]);
    char number[16] = {};
    if (FPid > 0 && read(fds[0], number, sizeof number - 1) > 0)
      FDisplay = ":" + std::to_string(std::atoi(number));
    close(fds[0]);
  }
  ~TVirtualDisplay() {
    if (FPid > 0) {
      kill(FPid, SIGTERM);
      waitpid(FPid, nullptr, 0);
    }
  }
  const std::string& Display() const { return FDisplay; }

 private:
  pid_t FPid = -1;
  std::string FDisplay;
};

// Both point to locals of main and stay null when no display came up; Measure checks them before
// any grab.
TVirtualDisplay* GDisplay = nullptr;
QGuiApplication* GApplication = nullptr;

QImage Screen() { return GApplication->primaryScreen()->grabWindow(0).toImage(); }

// Starts `program` on the display and waits until the screen changes; the
// time taken. The program is ended afterwards.
double SecondsToFirstPaint(const std::string& program, const std::string& dataHome) {
  // Taken before the spawn, as the reference every later grab is compared with.
  const QImage empty = Screen();
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back("XDG_DATA_HOME=" + dataHome);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  // Stays -1 when nothing is painted within 30 s; Measure turns any negative result into a skip.
  double seconds = -1;
  while (std::chrono::steady_clock::now() - start < 30s) {
    if (Screen() != empty) {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(1ms);
  }
  // Waiting for the exit lets the caller delete the data folder after the program is gone.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return seconds;
}

void Measure(benchmark::State& state, const char* program) {
  if (GDisplay == nullptr || GApplication == nullptr) {
    state.SkipWithError("no virtual display (Xvfb)");
    return;
  }
  for (auto _ : state) {
    // A first start each time: an empty data folder.
    char pattern[] = "/tmp/zt_bench_startup_XXXXXX";
    const std::string dataHome = mkdtemp(pattern);
    const double seconds = SecondsToFirstPaint(program, dataHome);
    std::filesystem::remove_all(dataHome);
    if (seconds < 0) {
      state.SkipWithError("no window painted within 30 s");
      return;
    }
    // Only the time to first paint counts; making the folder and ending the program stay outside.
    state.SetIterationTime(seconds);
  }
}

void BM_StartupProgram(benchmark::State& state) { Measure(state, ZT_PROGRAM); }
void BM_StartupBareQtWindow(benchmark::State& state) { Measure(state, ZT_BARE_WINDOW); }
BENCHMARK(BM_StartupProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupBareQtWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TVirtualDisplay display;
  std::unique_ptr<QGuiApplication> application;
  if (!display.Display().empty()) {
    // Set before the QGuiApplication is built, which reads them, and inherited by the measured
    // programs through environ.
    setenv("DISPLAY", display.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    GDisplay = &display;
    // QGuiApplication keeps referring to argc and argv, so they must outlive it.
    static int qtArgc = 1;
    static char name[] = "bench_startup";
    static char* qtArgv[] = {name, nullptr};
    application = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    GApplication = application.get();
  }
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Time("BM_StartupProgram"), peer = reporter.Time("BM_StartupBareQtWindow");
  // Needs both times: 450 ms against 300 ms prints 1.50x.
  if (ours > 0 && peer > 0)
    std::printf("%-44s %6.0f ms, %5.2fx the bare window's %4.0f ms (target at most 1.5x and under 1000 ms)\n",
                "start-up to first painted window", ours, ours / peer, peer);
  GApplication = nullptr;
  return 0;
}
