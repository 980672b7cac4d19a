#pragma once
// Where the background check of a chain database stands (TBlockchain::
// FullCheckStep), and the progress file that keeps it over a restart.

#include <cstdint>
#include <optional>
#include <vector>

#include "Blockchain.BalanceSums.h"
#include "Blockchain.Core.h"
#include "Lib.Types.h"

// What the progress file says: the check belongs to the master entry at file
// position MasterIndex, whose record hashes to MasterHash, and has checked
// every record before Position of its part Stage, whose chain's data name
// hashes to Chain (FullCheckChainTag).
struct TFullCheckProgress {
  int64_t MasterIndex = 0;
  TBlockHash MasterHash;
  uint32_t Stage = 0;
  TBlockHash Chain;
  int64_t Position = 0;
};

// The progress file's name for `chain`: the hash of its data name (chain IDs
// are not unique: the state chains have none).
TBlockHash FullCheckChainTag(const TChain& chain);

// The file's bytes: a tag, the fields and a hash of both, so that a file cut
// short, garbled or of something else is told apart from progress.
TBytes EncodeFullCheckProgress(const TFullCheckProgress& progress);
// The progress `bytes` hold; nothing when they are not a progress file.
std::optional<TFullCheckProgress> DecodeFullCheckProgress(const TBytes& bytes);

// One part of the check: the records of a chain, the master entries, the
// balances summed from the transfers, or the balances compared with the sums.
struct TFullCheckStage {
  enum TKind { Records, MasterEntries, BalanceSums, BalanceStates };
  TKind Kind;
  TChain* Chain;  // the chain read; for the balances, the one judged
  // Where the check on opening began in it; for the balances, as far as the
  // part's position may go.
  int64_t End;
};

struct TFullCheck {
  TFullCheckProgress Progress;
  // Per chain, in the database's order: the first file position that the
  // check on opening read.
  std::vector<int64_t> QuickStart;
  // The balance parts: sums over the transfers before Summed.
  TBalanceSums Sums;
  int64_t Summed = 0;
  // Read since the progress file was last written.
  int64_t Unsaved = 0;
};
