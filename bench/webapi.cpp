// GET /api/v over keep-alive connections, driven by wrk, against our HTTP server
// with the web API's router behind it and against nginx (one worker) serving the same JSON, in the same run.
// Prints both request rates, their ratio and both 99th-percentile latencies. nginx runs as a child process on
// the benchmark's loopback address with its configuration in a temporary folder and is stopped before the
// program ends.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../tests/webapi/WebAccessStub.h"
#include "Blockchain.Core.h"
#include "Lib.PlainMainLoop.h"
#include "Queries.Core.h"
#include "TempFolder.h"
#include "WebApi.Core.h"

namespace {

using namespace std::chrono_literals;

// The body nginx is configured to return. It is pasted between single quotes into the
// configuration, so it must not contain one, and it has to match what our own route sends for the
// comparison to be fair.
constexpr const char* kBody = "{\"version\":\"1.0\"}";
// Text rather than numbers, because both this and the connection count are passed to wrk as
// command-line arguments. Three rounds of two servers at 5s each make about 30 seconds of load.
constexpr const char* kDuration = "5s";
constexpr const char* kConnections = "64";

// Must be at least 1, since Median indexes into the runs. An odd count gives a true middle value.
constexpr int kRounds = 3;
// Both servers listen here, in turn.
constexpr char kAddress[] = "127.0.27.121";

// Zero in a field means it was not measured: wrk gave no such line, or the server did not come up.
struct TFigures {
  double RequestsPerSecond = 0;
  double P99Ms = 0;
  double CpuUsPerRequest = 0;  // the server's processor time, less sensitive to a busy machine
  // The total wrk reports for the run. It is not printed, but serves as the divisor for
  // CpuUsPerRequest.
  double Requests = 0;
};

// The median of each figure on its own.
TFigures Median(std::vector<TFigures> runs) {
  // With 3 runs this is index 1; an even count would take the upper of the two middle values.
  const size_t middle = runs.size() / 2;
  TFigures median;
  // Each nth_element reorders the runs for one figure, so the three medians may come from
  // different rounds. Rates of 90, 120 and 100 give 100, whatever latency that round had.
  std::nth_element(runs.begin(), runs.begin() + middle, runs.end(), [](const TFigures& a, const TFigures& b) {
    return a.RequestsPerSecond < b.RequestsPerSecond;
  });
  median.RequestsPerSecond = runs[middle].RequestsPerSecond;
  std::nth_element(runs.begin(), runs.begin() + middle, runs.end(),
                   [](const TFigures& a, const TFigures& b) { return a.P99Ms < b.P99Ms; });
  median.P99Ms = runs[middle].P99Ms;
  std::nth_element(runs.begin(), runs.begin() + middle, runs.end(), [](const TFigures& a, const TFigures& b) {
    return a.CpuUsPerRequest < b.CpuUsPerRequest;
  });
  median.CpuUsPerRequest = runs[middle].CpuUsPerRequest;
  return median;
}

// Runs `argv` as a child; its standard output is returned once it has ended.
std::string RunAndCapture(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // The pointers refer to the strings in argv, which outlive the call, and execvp needs the null
    // entry to find the end of the list.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string output;
  char buffer[4096];
  // Reads until the end of the stream, which comes once every write end is closed, hence the
  // parent's close above. Draining before waitpid matters: a child blocked on a full pipe would
  // not exit.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return output;
}

// wrk picks the unit by size, so 850us becomes 0.85 and 1.2s becomes 1200. Milliseconds, and any
// other unit, pass through unchanged.
double ToMs(double value, const std::string& unit) {
  if (unit == "us") return value / 1000;
  if (unit == "s") return value * 1000;
  if (unit == "m") return value * 60000;
  return value;
}

// Each figure is searched for separately and stays zero if its line is absent, as when wrk could
// not be run and the output is empty.
TFigures ParseWrk(const std::string& output) {
  TFigures figures;
  std::smatch m;
  if (std::regex_search(output, m, std::regex(R"(Requests/sec:\s+([0-9.]+))")))
    figures.RequestsPerSecond = std::stod(m[1]);
  if (std::regex_search(output, m, std::regex(R"(([0-9]+) requests in)"))) figures.Requests = std::stod(m[1]);
  // In the unit alternatives "ms" stands before "m"; otherwise "3.10ms" would be read as 3.10
  // minutes.
  if (std::regex_search(output, m, std::regex(R"(\s99%\s+([0-9.]+)(us|ms|s|m))")))
    figures.P99Ms = ToMs(std::stod(m[1]), m[2]);
  return figures;
}

// Blocks for the whole run, so a server that needs the main loop must be driven from another
// thread.
TFigures RunWrk(uint16_t port) {
  const std::string output = RunAndCapture(
      {"wrk", "-t2", "-c", kConnections, "-d", kDuration, "--latency", "-H", "Connection: keep-alive",
       "http://" + std::string(kAddress) + ":" + std::to_string(port) + "/api/v"});
  if (output.find("Non-2xx") != std::string::npos)
    std::fprintf(stderr, "wrk saw failures:\n%s\n", output.c_str());
  return ParseWrk(output);
}

// Processor seconds (user and system) this process has used, every thread.
double OwnCpuSeconds() {
  // RUSAGE_SELF leaves out child processes, so wrk's own processor time is not charged to our
  // server.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same for a running process, from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  // The command name may itself contain spaces or parentheses, so fields are counted from the last
  // closing one.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th of them.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i)
    if (i >= 12) ticks += std::stod(field);
  // The kernel counts in clock ticks: at 100 per second, 250 ticks are 2.5 seconds.
  return ticks / double(::sysconf(_SC_CLK_TCK));
}

// nginx's master and its worker, which serves.
double NginxCpuSeconds(pid_t master) {
  double seconds = ProcessCpuSeconds(master);
  std::ifstream children("/proc/" + std::to_string(master) + "/task/" + std::to_string(master) + "/children");
  for (pid_t child; children >> child;) seconds += ProcessCpuSeconds(child);
  return seconds;
}

// For example, 5 processor seconds over 500,000 requests are 10 us each. With no requests the
// figure stays zero instead of dividing by zero.
void SetCpuPerRequest(TFigures& figures, double cpuSeconds) {
  if (figures.Requests > 0) figures.CpuUsPerRequest = cpuSeconds * 1e6 / figures.Requests;
}

// Binding with port zero lets the kernel choose one, and getsockname tells which. The socket is
// closed again so that nginx can bind the number.
uint16_t FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = ::inet_addr(kAddress);
  socklen_t size = sizeof address;
  ::bind(s, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(s);
  return ntohs(address.sin_port);
}

// A single connection attempt, closed at once; it sends no request.
bool Accepts(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = ::inet_addr(kAddress);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

TFigures MeasureOurs() {
  TPlainMainLoop loop;
  TBlockchain blockchain;
  TQueriesCore queries(blockchain);
  TWebAccessStub webAccess;
  TAppCoreDouble appCore;
  TWebApiCore api(blockchain, queries, webAccess, appCore);
  THTTPCore& server = api.HTTPCore;
  // Port 0 asks for any free port; the load thread reads the actual one from Port().
  server.Start(0, kAddress);
  TFigures figures;
  std::atomic<bool> done = false;
  // wrk blocks its caller, so it runs on this thread while the main thread keeps turning the loop.
  // The processor time covers the whole process, the loop included.
  std::thread load([&] {
    const double cpu = OwnCpuSeconds();
    figures = RunWrk(server.Port());
    SetCpuPerRequest(figures, OwnCpuSeconds() - cpu);
    // Set before the post, so the turn it wakes already finds the condition true.
    done = true;
    loop.Post([] {});  // wakes the loop to see it
  });
  loop.RunUntil([&] { return done.load(); }, 120s);
  // The join also makes it valid to read figures here, as the load thread writes them without a
  // lock.
  load.join();
  server.Stop();
  return figures;
}

TFigures MeasureNginx() {
  TTempFolder folder("zt_bench_nginx");
  const uint16_t port = FreePort();
  const std::string conf = folder.Path() + "/nginx.conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // nginx starts. "daemon off" keeps the master as our direct child, whose pid can be signalled
  // and waited for, and the high keepalive_requests stops nginx from closing connections during
  // the run.
  std::ofstream(conf) << "worker_processes 1;\ndaemon off;\npid " << folder.Path() << "/nginx.pid;\n"
                      << "error_log " << folder.Path() << "/error.log;\n"
                      << "events { worker_connections 4096; }\n"
                      << "http {\n  access_log off;\n  keepalive_requests 100000000;\n"
                      << "  server {\n    listen " << kAddress << ":" << port << ";\n"
                      << "    location = /api/v {\n      default_type \"application/json; charset=utf-8\";\n"
                      << "      return 200 '" << kBody << "';\n    }\n  }\n}\n";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execlp("nginx", "nginx", "-p", folder.Path().c_str(), "-c", conf.c_str(), "-e",
             (folder.Path() + "/error.log").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  TFigures figures;
  // Polls for up to about 5 seconds (100 times 50 ms) until nginx listens.
  for (int i = 0; i < 100 && !Accepts(port); ++i) std::this_thread::sleep_for(50ms);
  if (Accepts(port)) {
    // Read after the start-up and the probes, so their cost is not counted.
    const double cpu = NginxCpuSeconds(pid);
    figures = RunWrk(port);
    SetCpuPerRequest(figures, NginxCpuSeconds(pid) - cpu);
  } else {
    std::fprintf(stderr, "nginx did not start\n");
  }
  ::kill(pid, SIGTERM);
  // Waiting here lets nginx finish before the folder holding its files goes away at return.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return figures;
}

}  // namespace

int main() {
  // The machine may be shared: both sides are measured in turn, several rounds,
  // and the medians compared.
  std::vector<TFigures> ours, nginx;
  std::printf("GET /api/v keep-alive, %s connections, %s each (wrk), %d rounds\n", kConnections, kDuration,
              kRounds);
  for (int round = 1; round <= kRounds; ++round) {
    ours.push_back(MeasureOurs());
    nginx.push_back(MeasureNginx());
    std::printf(
        "round %d: ours %9.0f req/s p99 %7.3f ms %5.1f us cpu   nginx %9.0f req/s p99 %7.3f ms %5.1f us "
        "cpu\n",
        round, ours.back().RequestsPerSecond, ours.back().P99Ms, ours.back().CpuUsPerRequest,
        nginx.back().RequestsPerSecond, nginx.back().P99Ms, nginx.back().CpuUsPerRequest);
  }
  // Median takes its vector by value, so its reordering does not touch these lists.
  const TFigures oursMedian = Median(ours), nginxMedian = Median(nginx);
  for (const auto& [name, median] :
       {std::pair{"ours", oursMedian}, std::pair{"nginx (1 worker)", nginxMedian}})
    std::printf("%-24s %12.0f req/s   p99 %8.3f ms   %6.1f us cpu per request (medians)\n", name,
                median.RequestsPerSecond, median.P99Ms, median.CpuUsPerRequest);
  // A side without a measured rate leaves the ratio out, which also avoids a division by zero.
  if (oursMedian.RequestsPerSecond > 0 && nginxMedian.RequestsPerSecond > 0)
    std::printf("%-44s %6.2fx nginx (target 1.5x)\n", "web API GET /api/v requests per second",
                oursMedian.RequestsPerSecond / nginxMedian.RequestsPerSecond);
  return 0;
}
