#pragma once
// The JSON of a chain's blocks, as the chains API and the data webhook send
// them: one object per block with "id", "hash" (the previous block's hash as
// stored), the members of the block's record and "time".

#include "Blockchain.Chain.h"
#include "Lib.JSON.h"

// Adds to `target` the member "name" (the chain's data name) and the member
// "data", an array with one object per block of the chain's current range, in
// range order. A chain without a block writer (the state chains) raises
// Exception `unserialized chain "<name>"` after "name" and an empty "data" were
// added and before any block is read. The range read's own errors pass.
void ChainToJSON(TChain& chain, TJSON& target);
