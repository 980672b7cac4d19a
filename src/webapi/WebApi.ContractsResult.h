#pragma once
// The feed of contract results: the blocks of "contracts-result" from a
// position to the end, each with its common members and, for the system
// contracts whose records it knows, its 64 result bytes decoded.

#include <cstdint>
#include <string>

class TBlockchain;
class TQueriesContracts;

// The reply text (reply form) {"contracts_result":[...]} of the blocks from
// position `index` (below 1 reads as 1: the initial block is never listed) to
// the last one, in chain order. The text is written block by block as the
// chain is read, without a tree of the whole reply. A block of a contract that
// does not exist fails the whole reply with "unknown contract '%d'". The
// chain's enumeration bounds are left cleared.
std::string ContractsResultJSON(TBlockchain& blockchain, TQueriesContracts& contracts, int64_t index);
