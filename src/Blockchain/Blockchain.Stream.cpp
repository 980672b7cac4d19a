// The database block stream and the part blocks of TBlockchain.

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "Blockchain.Core.h"
#include "Blockchain.Journal.h"
#include "Blockchain.Master.h"
#include "Lib.Exceptions.h"
#include "Lib.Log.h"
#include "Lib.Types.h"
#include "Lib.Utils.h"

namespace {

// The copy buffer of a cached part file.
constexpr size_t kPartCopyBuffer = 1 << 20;

// Master indexes come from peers; no entry lies below 0.
void CheckMasterIndex(int64_t index) {
  Require(index >= 0, "invalid master index: " + std::to_string(index));
}

}  // namespace

void TBlockchain::WriteTo(TStream& stream) {
  for (const auto& chain : FChains) {
    if (!chain->Distributed() || !chain->ExistRangeData()) continue;
    WriteStringToStream(stream, chain->DataName());
    chain->WriteTo(stream);
  }
}

void TBlockchain::ReadFrom(TStream& stream) {
  CheckOpened();
  std::vector<TChain*> cached;
  if (FCachedUpdates) {
    ReadSections(stream, cached);
    return;
  }
  CommitStep(
      [&] {
        // The blocks are checked and linked in the caches, then written with one
        // write per chain.
        const TDefer uncache = Defer([&] {
          for (TChain* chain : cached) chain->SetCachedUpdates(false);
        });
        ReadSections(stream, cached);
        FJournal->Protect(cached);
        for (TChain* chain : cached) chain->ApplyUpdates();
      },
      false);
}

void TBlockchain::ReadSections(TStream& stream, std::vector<TChain*>& cached) {
  while (stream.Position() < stream.Size()) {
    const std::string name = ReadStringFromStream(stream);
    TChain& chain = ChainByDataName(name);
    // State chains are derived by every node itself; a peer never sets them.
    if (!chain.Distributed()) RaiseError("chain not distributed: " + name);
    if (!chain.CachedUpdates()) {
      chain.SetCachedUpdates(true);
      cached.push_back(&chain);
    }
    try {
      chain.ReadFrom(stream);
    } catch (const EChainFork& fork) {
      Panic(true, "chain fork at master index " + std::to_string(MasterIndexOf(chain, fork.Index())));
    }
  }
}

int64_t TBlockchain::MasterIndexOf(TChain& chain, int64_t index) {
  if (&chain == FMasterChain) return index;
  for (auto entries = MasterChain()->GetEnumerator(); entries.MoveNext();) {
    const TMasterChain::TBlock entry = entries.GetCurrent();
    if (entry.Data.ChainID == chain.ID() && entry.Data.BlockIndex == index) return entries.Index();
  }
  // The entry went with a discard: the fork lies before the master chain's end.
  return MasterChain()->Count();
}

void TBlockchain::IncludeReferencedBlocks() {
  for (const TMasterChain::TBlock& entry : *MasterChain())
    ChainByID(entry.Data.ChainID).RangeInclude(entry.Data.BlockIndex);
}

void TBlockchain::GetBlocks(int64_t masterStartIndex, TStream& stream) {
  CheckOpened();
  CheckMasterIndex(masterStartIndex);
  RememberCount();
  MasterChain()->SetEnumerationStartIndex(masterStartIndex);
  MasterChain()->RangeInclude(masterStartIndex);
  MasterChain()->SetRangeEnd(MasterChain()->Count());
  IncludeReferencedBlocks();
  WriteTo(stream);
}

void TBlockchain::PrepareGetPartBlocks(int64_t masterStartIndex, int64_t masterEndIndex) {
  CheckOpened();
  CheckMasterIndex(masterStartIndex);
  CheckMasterIndex(masterEndIndex);
  RememberCount();
  MasterChain()->SetEnumerationStartIndex(masterStartIndex);
  MasterChain()->SetEnumerationEndIndex(masterEndIndex);
  MasterChain()->RangeInclude(masterStartIndex);
  MasterChain()->RangeInclude(masterEndIndex);
  IncludeReferencedBlocks();
}

void TBlockchain::WritePartBlocks(int64_t masterStartIndex, int64_t masterEndIndex, TStream& stream) {
  PrepareGetPartBlocks(masterStartIndex, masterEndIndex);
  WriteTo(stream);
  BlockchainLog("Created PartBlocks Data");
}

void TBlockchain::GetPartBlocks(int64_t masterStartIndex, TStream& stream) {
  CheckOpened();
  CheckMasterIndex(masterStartIndex);
  const int64_t count = MasterChain()->Count();
  // The start comes from a peer: the part's last index must not overflow.
  const int64_t last = masterStartIndex > std::numeric_limits<int64_t>::max() - (kPartSize - 1)
                           ? std::numeric_limits<int64_t>::max()
                           : masterStartIndex + kPartSize - 1;
  const int64_t end = std::min(count, last);
  stream.WriteValue<int64_t>(count);
  if (count <= last || end % kPartSize != 0) {
    WritePartBlocks(masterStartIndex, end, stream);
    return;
  }
  try {
    ForcePrivateDirectories(FPartDataPath);
  } catch (const EInOutError&) {
    Panic(true, "can't create part-data directory \n\n" + FPartDataPath, kPanicEnvironment);
  }
  const std::string fileName =
      TFolder::Combine(FPartDataPath, std::to_string(masterStartIndex) + "-" + std::to_string(end));
  // The file appears only once complete, so a file that exists is a whole part.
  std::error_code error;
  if (std::filesystem::file_size(fileName, error) == 0 || error)
    ReplaceFile(
        fileName, [&](TStream& file) { WritePartBlocks(masterStartIndex, end, file); }, false, FIO);
  TFileStream file(fileName, TFileMode::fmOpenRead);
  std::vector<uint8_t> buffer(kPartCopyBuffer);
  for (size_t n; (n = file.Read(buffer.data(), buffer.size())) > 0;) stream.WriteBuffer(buffer.data(), n);
}
