#pragma once
// The pieces of the server election that need no node: the choice among the
// electable candidates by their rolls, and the reachability probe.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The index chosen among candidates with these rolls, in list order: their sum,
// wrapping around at 32 bits, modulo their number; -1 when there are none.
int ChooseByRolls(const std::vector<uint32_t>& rolls);

// Whether a TCP connection to the address and port opens within `timeout`.
// Blocks the calling thread for at most about `timeout`; run it on a worker.
bool ProbeServer(const std::string& address, uint16_t port, std::chrono::milliseconds timeout);
