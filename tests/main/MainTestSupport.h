#pragma once
// What the program's tests share: the local network of scripts/local-network
// moved to a test address, and a child process with its own environment.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

// Runs scripts/local-network on `networksFolder`; its standard output.
std::string CreateLocalNetwork(const std::string& networksFolder);
// The code the script printed; empty when it printed none.
std::string PrintedCode(const std::string& output);
// Replaces the loopback address of the local network's configuration by `address`.
void MoveLocalNetwork(const std::string& networksFolder, const std::string& address);

// A child process started with the test's environment changed by `env` (a
// null value removes the variable); its standard error goes to `stderrFile`.
pid_t StartProgram(const std::string& path, const std::map<std::string, std::optional<std::string>>& env,
                   const std::string& stderrFile);
// The child's wait status once it ended; nothing when it still runs after
// `timeout` (it is then killed).
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout);
