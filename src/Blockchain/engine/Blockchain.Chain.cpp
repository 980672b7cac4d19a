#include "Blockchain.Chain.h"

TChain::TChain(const std::string& fileName) : FChainFileName(fileName) {
  const auto separator = fileName.find_last_of('/');
  FDataName = separator == std::string::npos ? fileName : fileName.substr(separator + 1);
}

void TChain::CheckCachedUpdates() const { Require(FCachedUpdates, "not cached updates"); }

void TChain::ReadStreamBytes(TStream& stream, void* buffer, size_t count) const {
  try {
    stream.ReadBuffer(buffer, count);
  } catch (const EReadError&) {
    // A cut stream must not end as if its end marker had come, nor yield a
    // record made of whatever the buffer held.
    throw EReadError(FDataName + " truncated block stream");
  }
}
