#pragma once
// Nodes of a real network for the tests: each a node_harness process on its own
// loopback address and the protocol's port, with its own folder. A process is
// killed when its object goes, so that no node outlives a test, failed or not.
// Each test takes addresses of its own (127.0.0.2 .. 127.0.0.5, .12 .. .15, ...),
// apart from the 127.0.25.x of the node-core tests, so that tests run side by side.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LedgerFixture.h"
#include "Loopback.h"
#include "NetTestSupport.h"
#include "TempFolder.h"

extern char** environ;

// The genesis of the network tests: the accounts funded, and what each holds.
constexpr int kAccounts = 20;
constexpr TAmount kFunded = 1'000'000'000;

inline std::string LoopbackAddress(int host) { return Loopback(0, host); }

// What a node last wrote to its status file.
struct TNodeStatus {
  bool Read = false;
  int64_t Height = 0;
  std::string Server;
  bool IsServer = false;
  bool PartBlocks = true;
};

class TNodeProcess {
 public:
  // Starts a node at `address` on `folder` (its chain data in "data") that knows
  // `servers` and binds `account` (0: none).
  TNodeProcess(std::string address, std::string folder, const std::vector<std::string>& servers,
               int64_t account = 0)
      : Address(std::move(address)), Folder(std::move(folder)) {
    std::string list;
    for (const std::string& s : servers) list += (list.empty() ? "" : ",") + s;
    Start(list, account);
  }
  ~TNodeProcess() { Kill(SIGKILL); }
  TNodeProcess(const TNodeProcess&) = delete;
  TNodeProcess& operator=(const TNodeProcess&) = delete;

  // Sends `signal` and waits for the process to end: at most 20 s, then SIGKILL.
  void Kill(int signal) {
    if (FPid <= 0) return;
    ::kill(FPid, signal);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (::waitpid(FPid, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    FPid = 0;
  }
  bool Running() const { return FPid > 0; }
  pid_t Pid() const { return FPid; }

  TNodeStatus Status() const {
    TNodeStatus status;
    std::ifstream file(Folder + "/status");
    int isServer = 0, partBlocks = 1;
    if (file >> status.Height >> status.Server >> isServer >> partBlocks) status.Read = true;
    status.IsServer = isServer != 0;
    status.PartBlocks = partBlocks != 0;
    return status;
  }
  // Level with `height` and out of part-block mode.
  bool Synced(int64_t height) const {
    const TNodeStatus s = Status();
    return s.Read && !s.PartBlocks && s.Height == height;
  }
  // The node's address, status and last log lines, for a failure's message.
  std::string Report(size_t lines = 40) const {
    std::ifstream log(Folder + "/logs/net.log");
    std::vector<std::string> all;
    for (std::string line; std::getline(log, line);) all.push_back(line);
    const TNodeStatus s = Status();
    std::string text = "== " + Address + " height " + std::to_string(s.Height) + " server " + s.Server +
                       (s.PartBlocks ? " part blocks" : "") + "\n";
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) text += all[i] + "\n";
    return text;
  }
  // The lines of the node's log written so far that contain `text`.
  size_t LogLines(const std::string& text) const {
    std::ifstream log(Folder + "/logs/net.log");
    size_t count = 0;
    for (std::string line; std::getline(log, line);)
      if (line.find(text) != std::string::npos) ++count;
    return count;
  }
  // The chain files, read after the process ended.
  std::map<std::string, std::string> ChainFiles() const { return FolderFiles(Folder + "/data"); }

  const std::string Address;
  const std::string Folder;

 private:
  void Start(const std::string& servers, int64_t account) {
    const std::string output = Folder + "/output.txt", accountText = std::to_string(account);
    std::filesystem::create_directories(Folder);
    std::filesystem::remove(Folder + "/status");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // ZT_NODE_HARNESS in the environment names another build of the harness (a
    // Release one, say), else the one built beside the tests runs.
    const char* harness = std::getenv("ZT_NODE_HARNESS");
    if (harness == nullptr || *harness == 0) harness = ZT_NODE_HARNESS;
    const char* argv[] = {harness,         Address.c_str(),     Folder.c_str(),
                          servers.c_str(), accountText.c_str(), nullptr};
    const int failed = posix_spawn(&FPid, harness, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("node_harness did not start");
  }

  pid_t FPid = 0;
};

// A node for each of `servers`, each configured with all of them and bound to
// account i + 1, in the folders "<root>/n<i>"; the first starts on the chain
// data of `genesis`, the others empty.
inline std::vector<std::unique_ptr<TNodeProcess>> StartServerNodes(const TLedgerFixture& genesis,
                                                                   const std::string& root,
                                                                   const std::vector<std::string>& servers) {
  WriteFolderFiles(root + "/n0/data", genesis.DataFiles());
  std::vector<std::unique_ptr<TNodeProcess>> nodes;
  for (size_t i = 0; i < servers.size(); ++i) {
    nodes.push_back(
        std::make_unique<TNodeProcess>(servers[i], root + "/n" + std::to_string(i), servers, int64_t(i) + 1));
    // The others start once the first, which holds the chain, serves: a node that
    // finds no configured server before it reachable takes the role itself, and on
    // a slow machine the first could still be starting.
    if (i == 0) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!nodes[0]->Status().IsServer && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return nodes;
}

inline std::vector<TNodeProcess*> Pointers(const std::vector<std::unique_ptr<TNodeProcess>>& nodes) {
  std::vector<TNodeProcess*> pointers;
  for (const auto& n : nodes) pointers.push_back(n.get());
  return pointers;
}

// Runs the loop until every node is level with the first one and out of
// part-block mode, the first at `minimumHeight` or more.
inline std::string Reports(const std::vector<TNodeProcess*>& nodes) {
  std::string text;
  for (const TNodeProcess* n : nodes) text += n->Report();
  return text;
}

inline bool WaitLevel(TPlainMainLoop& loop, const std::vector<TNodeProcess*>& nodes, int64_t minimumHeight,
                      std::chrono::milliseconds timeout) {
  return WaitFor(
      loop,
      [&] {
        const TNodeStatus first = nodes.front()->Status();
        if (!first.Read || first.Height < minimumHeight) return false;
        for (const TNodeProcess* n : nodes)
          if (!n->Synced(first.Height)) return false;
        return true;
      },
      timeout);
}
