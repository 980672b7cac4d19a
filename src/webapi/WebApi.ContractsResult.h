#pragma once
// The feed of contract results: the blocks of "contracts-result" from a
// position to the end, each with its common members and, for the system
// contracts whose records it knows, its 64 result bytes decoded.

#include <cstdint>
#include <memory>
#include <string>

#include "WebApi.SlicedReply.h"

class TBlockchain;
class TQueriesContracts;

// The reply text (reply form) {"contracts_result":[...]} of the blocks from
// position `index` (below 1 reads as 1: the initial block is never listed) to
// the last one, in chain order. The text is written block by block as the
// chain is read, without a tree of the whole reply. A block of a contract that
// does not exist fails the whole reply with "unknown contract '%d'". The
// chain's enumeration bounds are left cleared.
std::string ContractsResultJSON(TBlockchain& blockchain, TQueriesContracts& contracts, int64_t index);

// The same reply text written a slice at a time.
class TContractsResultWriter {
 public:
  // Lists the blocks from position `index` (below 1 reads as 1) to the last one
  // at construction. `blockchain` and `contracts` are borrowed and must outlive
  // the writer.
  TContractsResultWriter(TBlockchain& blockchain, TQueriesContracts& contracts, int64_t index);
  ~TContractsResultWriter();
  TContractsResultWriter(const TContractsResultWriter&) = delete;
  TContractsResultWriter& operator=(const TContractsResultWriter&) = delete;

  // Appends the blocks of the next `limit.Records` positions of the chain
  // (fewer blocks where a sparse chain has gaps, or once the limit's time is
  // spent) to `out`; true once the reply is
  // whole. Raises as ContractsResultJSON; the chain's enumeration bounds are
  // cleared before it returns, so nothing of the reply stays on the chain
  // between slices. `whole` as in TSlicedReplies::TWriteSlice.
  bool WriteSlice(std::string& out, const TSliceLimit& limit, bool whole = true);

 private:
  struct TState;
  std::unique_ptr<TState> F;
};
