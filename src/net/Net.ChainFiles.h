#pragma once
// Keeping the chain files of a database open over a stretch of work: without a
// hold, every read of a chain opens and closes its file, which a batch of
// requests does thousands of times.

#include <vector>

#include "Lib.Types.h"

class TBlockchain;

// Holds every chain file of the open database open until the holders go.
std::vector<TDefer> HoldChainFiles(TBlockchain& blockchain);
