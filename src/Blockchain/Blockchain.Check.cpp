// The check of a chain database on opening, with the roll-back of a torn
// tail it runs first, and the ways out of a damaged one: its state chains
// rebuilt from the data chains, a torn tail too long to cut by itself rolled
// back on request, or its folder set aside for a new download.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <utility>

#include "Blockchain.Aside.h"
#include "Blockchain.Core.h"
#include "Blockchain.Journal.h"
#include "Blockchain.Master.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "Lib.Exceptions.h"
#include "Lib.Log.h"

namespace fs = std::filesystem;

namespace {

// Records read at a time from a chain that is checked by position.
constexpr int64_t kCheckBatch = 10000;

// The first position a check of the last `depth` records reads; the initial
// record, which names nothing, is left out.
int64_t FirstChecked(int64_t count, int64_t depth) {
  return depth < 0 ? 1 : std::max<int64_t>(1, count - depth);
}

// Calls `visit` for the records of `chain` from position `first` on, up to
// `end` (excluded) or the file's end, read in batches through the journal's
// access to the file.
template <typename TBlock, typename TVisit>
void ForEachRecord(TChain& chain, int64_t first, const TVisit& visit, int64_t end = INT64_MAX) {
  const TDefer hold = chain.HoldFile();
  const int64_t count = std::min(end, chain.FileRecordCount());
  std::vector<TBlock> blocks;
  for (int64_t p = first; p < count;) {
    const int64_t n = std::min(kCheckBatch, count - p);
    blocks.resize(size_t(n));
    chain.ReadRecords(p, n, blocks.data());
    for (const TBlock& block : blocks) visit(block);
    p += n;
  }
}

}  // namespace

std::string AsideStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

std::string FreeAsideName(const std::string& path) {
  std::error_code error;
  std::string name = path;
  for (int n = 2; fs::exists(name, error) || error; ++n) {
    if (error) RaiseFileError(error.value(), name);
    name = path + "-" + std::to_string(n);
  }
  return name;
}

namespace {

// `path` renamed to `path` + `suffix` (with a number after it when that name
// is taken); nothing when `path` does not exist. The new path.
std::string MoveAside(const std::string& path, const std::string& suffix) {
  std::error_code error;
  if (!fs::exists(path, error)) return {};
  const std::string target = FreeAsideName(path + suffix);
  fs::rename(path, target, error);
  if (error) RaiseFileError(error.value(), path);
  return target;
}

}  // namespace

void TBlockchain::CheckOnOpen() { CheckAndMend(kMaxRolledBackBlocks); }

void TBlockchain::CheckAndMend(int64_t maxBlocks) {
  FOwnership.CheckAccess();
  // Open found chain files missing and registered nothing.
  if (FDamage && FChains.empty()) Refuse(*FDamage);
  CheckOpened();
  std::optional<TTailCut> cut;
  try {
    cut = FindTornTail();
  } catch (const Exception&) {
    // A chain that cannot be read is found below as the damage it is.
  }
  if (cut && !cut->Keep.empty()) {
    if (cut->Blocks > maxBlocks) {
      if (std::optional<TChainDamage> damage = FindDamage(true)) {
        damage->RollBackBlocks = cut->Blocks;
        Refuse(std::move(*damage));
      }
    } else {
      try {
        const std::string kept = CutTail(*cut);
        FRolledBack = TChainRollBack{cut->Blocks, kept};
        BlockchainLog("Roll Blockchain back " + FDataPath + ": " + std::to_string(cut->Blocks) +
                      " blocks cut, kept in " + kept);
      } catch (const Exception& e) {
        // What was not cut is found below as the damage it is.
        BlockchainLog("Roll Blockchain back " + FDataPath + " failed: " + e.what());
      }
      // The state chains are rebuilt only on data chains found sound.
      if (std::optional<TChainDamage> damage = FindDamage(true)) {
        if (!FRolledBack) damage->RollBackBlocks = cut->Blocks;
        Refuse(std::move(*damage));
      }
      if (FRolledBack) {
        try {
          RebuildStateChains();
        } catch (const Exception& e) {
          // The state chains are judged below.
          BlockchainLog("Rebuild Blockchain states " + FDataPath + " failed: " + e.what());
        }
      }
    }
  }
  if (std::optional<TChainDamage> damage = FindDamage()) Refuse(std::move(*damage));
  PlanFullCheck();
}

void TBlockchain::Refuse(TChainDamage damage) {
  BlockchainLog("Refuse Blockchain " + FDataPath + ": " + damage.Fault);
  FreeChains();
  FDamage = damage;
  throw EChainDamaged(std::move(damage));
}

bool TBlockchain::ChecksWhole() {
  int64_t bytes = 0;
  for (const auto& chain : FChains) bytes += chain->FileRecordCount() * chain->RecordSize();
  return bytes <= FWholeCheckBytes;
}

TChainDamage TBlockchain::DamageOf(TChain& chain, const Exception& e) const {
  const std::vector<TChain*> rebuilt = ReindexedStates();
  const bool rebuildable = std::find(rebuilt.begin(), rebuilt.end(), &chain) != rebuilt.end();
  return TChainDamage{chain.DataName(), e.what(), rebuildable};
}

std::optional<TChainDamage> TBlockchain::FindDamage(bool dataOnly) {
  const bool whole = ChecksWhole();
  const int64_t depth = whole ? -1 : FQuickCheckDepth;
  std::optional<TChainDamage> found;
  const auto check = [&](TChain& chain, const std::function<void()>& step) {
    if (found) return;
    try {
      step();
    } catch (const Exception& e) {
      // A short read or a record that does not fit is as much damage as a broken link.
      found = DamageOf(chain, e);
    }
  };
  for (const auto& chain : FChains)
    if (chain->Distributed()) check(*chain, [&] { chain->CheckFile(depth); });
  check(*FMasterChain, [&] { CheckMasterEntries(depth); });
  if (dataOnly) return found;
  for (const auto& chain : FChains)
    if (!chain->Distributed()) check(*chain, [&] { chain->CheckFile(depth); });
  check(*FStateTokenChain, [&] {
    CheckLastBalances(depth);
    if (whole) ValidateBalances();
  });
  return found;
}

void TBlockchain::CheckMasterEntries(int64_t depth) {
  const int64_t count = FMasterChain->FileRecordCount();
  CheckMasterEntries(FirstChecked(count, depth), count);
}

void TBlockchain::CheckMasterEntries(int64_t first, int64_t end) {
  TMasterChain& master = *FMasterChain;
  std::vector<uint8_t> record;
  // The block the last entry checked that names a chain names.
  std::map<const TChain*, int64_t> lastNamed;
  ForEachRecord<TMasterChain::TBlock>(
      master, first,
      [&](const TMasterChain::TBlock& entry) {
        // The messages are made only on failure: every entry is checked.
        const auto fail = [&entry](const std::string& what) {
          Panic(true, what + " of master entry " + std::to_string(entry.ID));
        };
        TChain& chain = ChainByID(entry.Data.ChainID);
        if (!chain.Distributed()) fail("no data chain has the ID " + std::to_string(entry.Data.ChainID));
        const int64_t index = entry.Data.BlockIndex;
        lastNamed[&chain] = index;
        if (chain.KeepsGaps()) return;
        if (index < 1 || index >= chain.FileRecordCount())
          fail(chain.DataName() + " lacks block " + std::to_string(index));
        record.resize(size_t(chain.RecordSize()));
        chain.ReadRecords(index, 1, record.data());
        if (TBlockHash::Create(record.data(), uint32_t(record.size())) != entry.Data.BlockHash)
          fail(chain.DataName() + " block " + std::to_string(index) + " differs from the hash");
      },
      end);
  // Every block is named by an entry: each data chain ends at the block the
  // last entry naming it names. Only a range that reaches the last entry can
  // tell; where entries were left unread (or discarded), a chain that none of
  // those read names is not judged.
  const int64_t entries = master.FileRecordCount();
  if (end < entries) return;
  TMasterChain::TBlock last;
  master.ReadRecords(entries - 1, 1, &last);
  const bool everyEntry = first == 1 && last.ID == entries - 1;
  for (const auto& chain : FChains) {
    if (!chain->Distributed() || chain.get() == &master) continue;
    const auto named = lastNamed.find(chain.get());
    if (named == lastNamed.end() && !everyEntry) continue;
    record.resize(size_t(chain->RecordSize()));
    chain->ReadRecords(chain->FileRecordCount() - 1, 1, record.data());
    int64_t lastID = 0;
    std::memcpy(&lastID, record.data(), sizeof lastID);
    const int64_t expected = named == lastNamed.end() ? 0 : named->second;
    if (lastID > expected)
      Panic(true, chain->DataName() + " block " + std::to_string(lastID) + " is named by no master entry");
    if (lastID < expected) Panic(true, chain->DataName() + " lacks block " + std::to_string(expected));
  }
}

void TBlockchain::CheckLastBalances(int64_t depth) {
  // The balance and the transfer each holding's last transfer in the window recorded.
  std::map<int64_t, std::pair<TAmount, int64_t>> last;
  ForEachRecord<TTransferChain::TBlock>(*FTransferChain,
                                        FirstChecked(FTransferChain->FileRecordCount(), depth),
                                        [&](const TTransferChain::TBlock& transfer) {
                                          for (const TTknFromTo& side : transfer.Data.Tkn)
                                            if (side.TokenID != 0)
                                              last[side.TokenID] = {side.Amount, transfer.ID};
                                        });
  TStateTokenChain& states = *FStateTokenChain;
  const TDefer hold = states.OpenDefer();
  const int64_t count = states.FileRecordCount();
  for (const auto& [tokenID, balance] : last) {
    const auto invalid = [id = tokenID] { Require(false, "invalid balance token_id=" + std::to_string(id)); };
    if (tokenID <= 0 || tokenID >= count) invalid();
    TStateTokenChain::TBlock state;
    states.ReadRecords(tokenID, 1, &state);
    if (state.Data.Amount != balance.first || state.Data.LastBlock != balance.second) invalid();
  }
}

void TBlockchain::RebuildStates() {
  FOwnership.CheckAccess();
  Require(FDamage.has_value() && FDamage->Rebuildable && FChains.empty(), "no state to rebuild");
  BlockchainLog("Rebuild Blockchain states " + FDataPath);
  const TChainDamage damage = *std::exchange(FDamage, std::nullopt);
  RegisterChains();
  FJournal = std::make_unique<TCommitJournal>(TFolder::Combine(FDataPath, kCommitJournalName), FIO);
  try {
    RebuildStateChains();
  } catch (...) {
    // Still refused: no chain is left to write to.
    FreeChains();
    FDamage = damage;
    throw;
  }
  CheckOnOpen();
}

void TBlockchain::RollBack() {
  FOwnership.CheckAccess();
  Require(FDamage.has_value() && FDamage->RollBackBlocks > 0 && FChains.empty(), "no tail to roll back");
  BlockchainLog("Roll Blockchain back on request " + FDataPath);
  FDamage.reset();
  RegisterChains();
  FJournal = std::make_unique<TCommitJournal>(TFolder::Combine(FDataPath, kCommitJournalName), FIO,
                                              std::vector<std::string>{kExecutedRequestsName});
  CheckAndMend(std::numeric_limits<int64_t>::max());
}

void TBlockchain::RebuildStateChains() {
  // Each state chain back to its initial record, then replayed from the first data block on.
  for (TChain* state : ReindexedStates()) {
    std::vector<uint8_t> initial(size_t(state->RecordSize()), 0);
    state->WriteRecords(0, 1, initial.data());
    state->TruncateRecords(1);
  }
  // A cut history is readable only once its chains know it.
  Discard();
  Reindex();
}

std::string TBlockchain::SetAside() {
  FOwnership.CheckAccess();
  if (!Opened()) return {};
  const std::string dataPath = FDataPath;
  const std::string partDataPath = FPartDataPath;
  // Nothing of the folder stays open; its lock goes with the folder and ends at Close.
  FreeChains();
  const std::string suffix = ".damaged-" + AsideStamp();
  const TDefer close([this] { Close(); });
  const std::string aside = MoveAside(dataPath, suffix);
  MoveAside(partDataPath, suffix);
  BlockchainLog("Set Blockchain aside " + aside);
  return aside;
}
