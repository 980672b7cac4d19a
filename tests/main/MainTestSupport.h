#pragma once
// What the program's tests share: a temporary data folder, the local network
// of scripts/local-network moved to a test address, and a child process with
// its own environment.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempFolder.h"

// The pid in the name of a folder "<prefix>_<pid>_XXXXXX"; 0 for any other name.
pid_t TempFolderProcess(const std::string& name, const std::string& prefix);
// Deletes the folders "<prefix>_<pid>_XXXXXX" of this user under the system's
// temporary folder whose process has ended: what a crashed or killed run left.
// A folder whose process still runs (or whose pid was taken again), another
// user's, a link, or any other name stays.
void RemoveTempFoldersOfEndedProcesses(const std::string& prefix);
// The prefix of a temporary folder that a later run deletes when this one
// ends without doing so ("<prefix>_<pid>"); the folders that ended runs left
// under `prefix` are deleted first.
std::string ProcessTempPrefix(const std::string& prefix);

// The program's data, configuration and home folders in a fresh temporary
// folder for the life of the object; what runs that crashed or were killed
// left under the same prefix goes first.
struct TTempDataHome {
  explicit TTempDataHome(const std::string& prefix) : Temp(ProcessTempPrefix(prefix)) {}
  TTempFolder Temp;
  TScopedEnv DataHome{"XDG_DATA_HOME", Temp.Path().c_str()};
  TScopedEnv Home{"HOME", Temp.File("home").c_str()};
  TScopedEnv ConfigHome{"XDG_CONFIG_HOME", Temp.File("home/.config").c_str()};
};

// Runs scripts/local-network on `networksFolder`; its standard output.
std::string CreateLocalNetwork(const std::string& networksFolder);
// The code the script printed; empty when it printed none.
std::string PrintedCode(const std::string& output);
// Replaces the loopback address of the local network's configuration by `address`.
void MoveLocalNetwork(const std::string& networksFolder, const std::string& address);

// Whether the walk's CTest entry locks 127.0.29.`host`: ZT_WALK_HOSTS, the
// entry's hosts comma-separated, lists it. Run by hand (the variable unset),
// every host is the walk's.
bool WalkHostIsLocked(int host);

// The program under test: the build's, or the copy that ZT_PROGRAM names
// (the run from a copy under the temp folder).
std::string ProgramPath();

// A child process started with the test's environment changed by `env` (a
// null value removes the variable) and `arguments`; its standard error goes to
// `stderrFile`.
pid_t StartProgram(const std::string& path, const std::map<std::string, std::optional<std::string>>& env,
                   const std::string& stderrFile, const std::vector<std::string>& arguments = {});
// The child's wait status once it ended; nothing when it still runs after
// `timeout` (it is then killed).
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout);
// A bit flipped in the middle of the transfer chain of the chain folder
// `data`: damage that is no torn tail, in no state chain a rebuild mends.
void FlipAnOldTransfer(const std::string& data);
