// The roll-back of a torn tail: what a write cut short leaves at the ends of
// the distributed chains (a last record cut short, records after the last
// sound one that do not link, blocks no master entry names yet, master entries
// naming blocks that are not whole) is cut back to the last master entry whose
// blocks are all whole and linked, as a database drops the incomplete end of
// its log. Damage anywhere else is no torn tail and is left to the check.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Blockchain.Aside.h"
#include "Blockchain.Core.h"
#include "Blockchain.Master.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Stream.h"

namespace fs = std::filesystem;

namespace {

// Records read at a time from a chain's tail.
constexpr int64_t kTailBatch = 1000;
// Bytes copied at a time into the file of what was cut.
constexpr size_t kKeptCopyBuffer = size_t(1) << 20;

// What the roll-back reads of a distributed chain: its last kQuickCheckDepth
// records by file position, up to the first one that is not sound (placed at
// its index and linked to the one before it).
struct TTail {
  TChain* Chain = nullptr;
  int64_t Whole = 0;   // whole records in the file
  int64_t Bytes = 0;   // the file's length
  int64_t First = 0;   // the first position read
  int64_t Sound = 0;   // the position after the sound records read; 0: not even the initial one
  int64_t LastID = 0;  // the ID of the last sound record
  // A record after the first unsound one carries an index of its own: the
  // chain is broken before its end, not torn at it.
  bool BrokenInside = false;
  // Whether every record read sits at the position of its index (no discard).
  bool Contiguous = true;
  std::vector<int64_t> IDs;  // of the sound records from First on
  std::vector<TBlockHash> Hashes;

  bool Pristine() const { return Sound == Whole && Bytes == Whole * Chain->RecordSize(); }
  // The position of the sound record of ID `id` read; -1 when none is.
  int64_t PositionOf(int64_t id) const {
    const auto found = std::lower_bound(IDs.begin(), IDs.end(), id);
    return found != IDs.end() && *found == id ? First + (found - IDs.begin()) : -1;
  }
};

int64_t RecordID(const uint8_t* record) {
  int64_t id = 0;
  std::memcpy(&id, record, sizeof id);
  return id;
}

TTail ReadTail(TChain& chain) {
  TTail tail;
  tail.Chain = &chain;
  const TDefer hold = chain.HoldFile();
  tail.Whole = chain.FileRecordCount();
  tail.Bytes = chain.FileBytes();
  if (tail.Whole == 0) return tail;
  const auto size = size_t(chain.RecordSize());
  std::vector<uint8_t> records(size);
  chain.ReadRecords(0, 1, records.data());
  if (std::any_of(records.begin(), records.end(), [](uint8_t b) { return b != 0; })) return tail;
  tail.First = std::max<int64_t>(1, tail.Whole - kQuickCheckDepth);
  // The record before the first one read, which that one links to.
  chain.ReadRecords(tail.First - 1, 1, records.data());
  int64_t previousID = RecordID(records.data());
  TBlockHash previousHash = TBlockHash::Create(records.data(), uint32_t(size));
  tail.Contiguous = previousID == tail.First - 1;
  tail.LastID = previousID;
  tail.Sound = tail.First;
  bool broken = false;
  for (int64_t p = tail.First; p < tail.Whole;) {
    const int64_t n = std::min(kTailBatch, tail.Whole - p);
    records.resize(size_t(n) * size);
    chain.ReadRecords(p, n, records.data());
    for (int64_t i = 0; i < n; ++i, ++p) {
      const uint8_t* record = records.data() + size_t(i) * size;
      const int64_t id = RecordID(record);
      const bool placed = chain.KeepsGaps() ? id > previousID && id >= p : id == p;
      if (broken) {
        tail.BrokenInside = tail.BrokenInside || placed;
        continue;
      }
      // Placed, the ID is above the one before, so that one less cannot overflow.
      if (placed && (id - 1 != previousID || std::memcmp(record + 8, previousHash.Data, 32) == 0)) {
        previousID = id;
        previousHash = TBlockHash::Create(record, uint32_t(size));
        tail.IDs.push_back(id);
        tail.Hashes.push_back(previousHash);
        tail.Contiguous = tail.Contiguous && id == p;
        tail.LastID = id;
        tail.Sound = p + 1;
        continue;
      }
      broken = true;
      tail.BrokenInside = placed;
    }
  }
  return tail;
}

}  // namespace

std::optional<TBlockchain::TTailCut> TBlockchain::FindTornTail() {
  std::map<TChain*, TTail> tails;
  for (const auto& chain : FChains) {
    if (!chain->Distributed()) continue;
    TTail tail = ReadTail(*chain);
    if (tail.Sound == 0 || tail.BrokenInside) return std::nullopt;
    tails.emplace(chain.get(), std::move(tail));
  }
  const TTail& master = tails.at(FMasterChain);
  std::map<int32_t, const TTail*> byID;
  for (const auto& [chain, tail] : tails)
    if (chain != FMasterChain) byID.emplace(chain->ID(), &tail);
  std::vector<TMasterChain::TBlock> entries(size_t(master.Sound - master.First));
  if (!entries.empty()) FMasterChain->ReadRecords(master.First, int64_t(entries.size()), entries.data());

  // The position of the block that `entry` names when it is whole and carries
  // the entry's hash; -1 for one older than what was read of a chain that may
  // have gaps (which the check passes over too); nothing when it is not whole.
  std::vector<uint8_t> record;
  const auto wholeBlock = [&](const TTail& tail, int64_t id,
                              const TBlockHash& hash) -> std::optional<int64_t> {
    if (id < 1 || id > tail.LastID) return std::nullopt;
    int64_t position = tail.PositionOf(id);
    if (position >= 0) {
      if (tail.Hashes[size_t(position - tail.First)] != hash) return std::nullopt;
      return position;
    }
    // Within what was read but not there.
    if (!tail.IDs.empty() && id >= tail.IDs.front()) return std::nullopt;
    if (tail.Chain->KeepsGaps()) return -1;
    position = id;
    record.resize(size_t(tail.Chain->RecordSize()));
    tail.Chain->ReadRecords(position, 1, record.data());
    if (TBlockHash::Create(record.data(), uint32_t(record.size())) != hash) return std::nullopt;
    return position;
  };

  // The master keeps its entries up to the first whose block is not whole.
  int64_t keepMaster = master.Sound;
  std::map<const TChain*, int64_t> lastNamed;  // a block position, or -1 as above
  for (size_t i = 0; i < entries.size(); ++i) {
    const TMasterChain::TBlock& entry = entries[i];
    const auto tail = byID.find(entry.Data.ChainID);
    const std::optional<int64_t> position =
        tail == byID.end() ? std::nullopt
                           : wholeBlock(*tail->second, entry.Data.BlockIndex, entry.Data.BlockHash);
    if (!position) {
      keepMaster = master.First + int64_t(i);
      break;
    }
    lastNamed[tail->second->Chain] = *position;
  }
  // The blocks that the entries that go name: they are counted once, as entries.
  std::set<std::pair<int32_t, int64_t>> namedByCut;
  for (int64_t p = keepMaster; p < master.Sound; ++p) {
    const TMasterChain::TBlock& entry = entries[size_t(p - master.First)];
    namedByCut.emplace(entry.Data.ChainID, entry.Data.BlockIndex);
  }
  // Every entry was read when the master holds all of them from its first on.
  const bool everyEntry = master.First == 1 && master.Contiguous;

  TTailCut cut;
  cut.Blocks = master.Sound - keepMaster;
  if (!(keepMaster == master.Whole && master.Pristine())) cut.Keep.emplace_back(FMasterChain, keepMaster);
  // In Chains order, so that the file of what was cut lists them so.
  for (const auto& owned : FChains) {
    TChain* chain = owned.get();
    if (!chain->Distributed() || chain == FMasterChain) continue;
    const TTail& tail = tails.at(chain);
    const auto named = lastNamed.find(chain);
    int64_t keep = 0;
    if (named != lastNamed.end() && named->second >= 0) {
      keep = named->second + 1;
    } else if (named == lastNamed.end() && everyEntry) {
      keep = 1;
    } else {
      // Which of its blocks an entry names is not known here: it must not lose any.
      if (!tail.Pristine()) return std::nullopt;
      continue;
    }
    // More than was read would go: that is no torn tail.
    if (keep < tail.First) return std::nullopt;
    if (keep == tail.Whole && tail.Pristine()) continue;
    for (int64_t p = keep; p < tail.Sound; ++p)
      if (namedByCut.count({chain->ID(), tail.IDs[size_t(p - tail.First)]}) == 0) ++cut.Blocks;
    cut.Keep.emplace_back(chain, keep);
  }
  return cut;
}

std::string TBlockchain::CutTail(const TTailCut& cut) {
  const std::string kept = FreeAsideName(FDataPath + ".rolled-back-" + AsideStamp());
  // Each chain's cut bytes after a line "<data name> <offset> <length>".
  ReplaceFile(
      kept,
      [&](TStream& stream) {
        std::vector<char> buffer(kKeptCopyBuffer);
        for (const auto& [chain, keep] : cut.Keep) {
          const int64_t from = keep * chain->RecordSize();
          const int64_t length = chain->FileBytes() - from;
          const std::string head =
              chain->DataName() + " " + std::to_string(from) + " " + std::to_string(length) + "\n";
          stream.WriteBuffer(head.data(), head.size());
          std::ifstream file(chain->ChainFileName(), std::ios::binary);
          file.seekg(from);
          for (int64_t left = length; left > 0;) {
            const auto n = size_t(std::min<int64_t>(left, int64_t(buffer.size())));
            if (!file.read(buffer.data(), std::streamsize(n))) RaiseFileError(EIO, chain->ChainFileName());
            stream.WriteBuffer(buffer.data(), n);
            left -= int64_t(n);
          }
        }
      },
      true, FIO);
  // The master first: cut short part-way, the chains still find the same cut.
  for (const auto& [chain, keep] : cut.Keep) chain->TruncateRecords(keep);
  // The parts served from now on must hold only entries that stay.
  const int64_t entries = FMasterChain->FileRecordCount();
  std::error_code error;
  for (fs::directory_iterator part(FPartDataPath, error), end; !error && part != end; part.increment(error)) {
    const std::string name = part->path().filename().string();
    const size_t dash = name.find('-');
    if (dash == std::string::npos) continue;
    const int64_t last = std::strtoll(name.c_str() + dash + 1, nullptr, 10);
    if (last >= entries) fs::remove(part->path(), error);
    if (error) RaiseFileError(error.value(), part->path().string());
  }
  return kept;
}
