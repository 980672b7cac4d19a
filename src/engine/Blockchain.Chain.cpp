#include "Blockchain.Chain.h"

TChain::TChain(const std::string& fileName) : FChainFileName(fileName) {
  const auto separator = fileName.find_last_of('/');
  FDataName = separator == std::string::npos ? fileName : fileName.substr(separator + 1);
}

// The checks run for each request's transaction: their messages are made only
// when they fail.
void TChain::CheckCachedUpdates() const {
  if (!FCachedUpdates) throw ERequireException("not cached updates", 0);
}

void TSharedTransaction::CheckCanStart() const {
  if (Uncached != 0) throw ERequireException("not cached updates", 0);
  if (Depth != 0) throw ERequireException("transaction started", 0);
}

void TSharedTransaction::CheckStarted() const {
  if (Uncached != 0) throw ERequireException("not cached updates", 0);
  if (Depth == 0) throw ERequireException("transaction not started", 0);
}

void TSharedTransaction::CheckSavepoint() const {
  CheckStarted();
  if (Depth < 2) throw ERequireException("no savepoint", 0);
}

void TChain::ReadStreamBytes(TStream& stream, void* buffer, size_t count) const {
  try {
    stream.ReadBuffer(buffer, count);
  } catch (const EReadError&) {
    // A cut stream must not end as if its end marker had come, nor yield a
    // record made of whatever the buffer held.
    throw EReadError(FDataName + " truncated block stream");
  }
}
