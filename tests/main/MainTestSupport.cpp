/*
 * Runs the tests' outside world: it builds a local network by script, rewrites its address, and
 * starts and reaps child processes. A child from StartProgram has to be collected by WaitForExit,
 * which kills it at the timeout. Temporary folders carry their creator's pid in their name, so a
 * later run can parse it and delete the folders of processes that are gone.
 */
#include "MainTestSupport.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

std::string CreateLocalNetwork(const std::string& networksFolder) {
  // The single quotes keep a folder with spaces as one argument; the path itself must hold no
  // single quote.
  const std::string command = std::string(ZT_SOURCE_DIR) + "/scripts/local-network '" + networksFolder + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run scripts/local-network");
  std::string output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error("scripts/local-network failed: " + output);
  return output;
}

std::string ProgramPath() {
  const char* copy = std::getenv("ZT_PROGRAM");
  return copy != nullptr && copy[0] != '\0' ? copy : ZT_PROGRAM;
}

bool WalkHostIsLocked(int host) {
  const char* hosts = std::getenv("ZT_WALK_HOSTS");
  if (hosts == nullptr) return true;
  std::stringstream list(hosts);
  for (std::string item; std::getline(list, item, ',');)
    if (item == std::to_string(host)) return true;
  // Whole items are compared, so "118" does not match host 18; a variable set but empty lists no
  // host.
  return false;
}

std::string PrintedCode(const std::string& output) {
  const std::string label = "Administration code: ";
  const size_t at = output.find(label);
  if (at == std::string::npos) return "";
  const size_t start = at + label.size();
  // The code ends at the next space, or with the output when none follows: "Administration code:
  // 1234 x" gives "1234".
  return output.substr(start, output.find(' ', start) - start);
}

void MoveLocalNetwork(const std::string& networksFolder, const std::string& address) {
  const std::string config = networksFolder + "/local/config";
  std::ifstream in(config, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Each search starts from the beginning again, so `address` must not itself contain 127.0.0.1.
  for (size_t at; (at = text.find("127.0.0.1")) != std::string::npos;) text.replace(at, 9, address);
  std::ofstream(config, std::ios::binary | std::ios::trunc) << text;
}

pid_t StartProgram(const std::string& path, const std::map<std::string, std::optional<std::string>>& env,
                   const std::string& stderrFile, const std::vector<std::string>& arguments) {
  // Everything the child needs is made before the fork: only exec follows.
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // An inherited variable named in `env` is dropped here, so the child never sees both the old
    // and the new value.
    if (!env.contains(entry.substr(0, entry.find('=')))) entries.push_back(entry);
  }
  for (const auto& [name, value] : env)
    if (value) entries.push_back(name + "=" + *value);
  std::vector<char*> envp;
  // These pointers lead into the strings of `entries`, which must not change from here until the
  // exec.
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (err < 0) throw std::runtime_error("cannot open " + stderrFile);
  const pid_t pid = fork();
  if (pid == 0) {
    // The copy on descriptor 2 lacks the close-on-exec flag, so it outlives the exec while `err`
    // does not.
    dup2(err, STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve failed; _exit skips the exit handlers and stream buffers copied
    // from the test.
    _exit(127);
  }
  close(err);
  if (pid < 0) throw std::runtime_error("fork failed");
  return pid;
}

std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= until) {
      kill(pid, SIGKILL);
      // Waiting again after the kill reaps the child, so no zombie stays.
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // This is the raw status: exit code 127 arrives as 32512 until WEXITSTATUS decodes it.
  return status;
}

pid_t TempFolderProcess(const std::string& name, const std::string& prefix) {
  // "<prefix>_", the pid's digits, "_" and mkdtemp's six characters.
  const std::string head = prefix + "_";
  if (name.size() < head.size() + 8 || name.compare(0, head.size(), head) != 0) return 0;
  // For "walk_4711_AbCdEf", 16 characters, `end` is 9, the second underscore; the digits fill 5 to
  // 8.
  const size_t end = name.size() - 7;
  // Nine digits at most keep the number within a 32-bit pid_t.
  if (name[end] != '_' || end == head.size() || end - head.size() > 9) return 0;
  pid_t pid = 0;
  for (size_t i = head.size(); i < end; ++i) {
    if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

void RemoveTempFoldersOfEndedProcesses(const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
    const pid_t pid = TempFolderProcess(entry.path().filename().string(), prefix);
    if (pid <= 0 || pid == getpid()) continue;
    struct stat info {};
    // lstat does not follow a link, so a link to a folder fails the directory test.
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
      continue;
    // Only a process that is gone: one that runs, or that we may not ask about, keeps its folder.
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::filesystem::remove_all(entry.path(), ec);
  }
}

std::string ProcessTempPrefix(const std::string& prefix) {
  RemoveTempFoldersOfEndedProcesses(prefix);
  return prefix + "_" + std::to_string(getpid());
}

void FlipAnOldTransfer(const std::string& data) {
  const std::string transfers = data + "/tokens-transfer";
  std::fstream file(transfers, std::ios::binary | std::ios::in | std::ios::out);
  const auto middle = std::streamoff(std::filesystem::file_size(transfers) / 2);
  file.seekg(middle);
  const char byte = char(file.get() ^ 0x01);
  // Reading moved the position on by one, and a file stream needs a seek between a read and a
  // write.
  file.seekp(middle);
  file.put(byte);
}
