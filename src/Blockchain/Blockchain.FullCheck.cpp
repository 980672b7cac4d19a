// The background check of a chain database too large for the check on
// opening to read whole: the same checks, over what that check left out, in
// steps of a bounded size that the caller runs when the node has time.

#include "Blockchain.FullCheck.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "Blockchain.Master.h"
#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "Lib.Stream.h"

const char* const kFullCheckName = "full-check";

namespace {

constexpr char kTag[8] = {'Z', 'T', 'F', 'C', 'H', 'K', '0', '1'};
// The tag, the fields, and the hash of both.
constexpr size_t kBodySize = sizeof kTag + 8 + 32 + 4 + 32 + 8;
constexpr size_t kFileSize = kBodySize + sizeof(TBlockHash);

template <typename T>
void Put(TBytes& bytes, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof value);
}

template <typename T>
T Take(const TBytes& bytes, size_t& offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  offset += sizeof value;
  return value;
}

// The hash of the record at file position `index` of `chain`.
TBlockHash RecordHash(TChain& chain, int64_t index) {
  std::vector<uint8_t> record(size_t(chain.RecordSize()));
  chain.ReadRecords(index, 1, record.data());
  return TBlockHash::Create(record.data(), uint32_t(record.size()));
}

// Records of `size` bytes that fit in `bytes`; one at least.
int64_t RecordsIn(int64_t bytes, int64_t size) {
  return std::max<int64_t>(1, bytes / std::max<int64_t>(1, size));
}

// The records of `chain` from file position `first` up to `end`, excluded.
template <typename TBlock>
std::vector<TBlock> ReadRange(TChain& chain, int64_t first, int64_t end) {
  std::vector<TBlock> blocks(size_t(std::max<int64_t>(0, end - first)));
  if (!blocks.empty()) chain.ReadRecords(first, int64_t(blocks.size()), blocks.data());
  return blocks;
}

}  // namespace

TBlockHash FullCheckChainTag(const TChain& chain) {
  return TBlockHash::Create(chain.DataName().data(), uint32_t(chain.DataName().size()));
}

TBytes EncodeFullCheckProgress(const TFullCheckProgress& progress) {
  TBytes bytes(kTag, kTag + sizeof kTag);
  Put(bytes, progress.MasterIndex);
  Put(bytes, progress.MasterHash);
  Put(bytes, progress.Stage);
  Put(bytes, progress.Chain);
  Put(bytes, progress.Position);
  Put(bytes, TBlockHash::Create(bytes.data(), uint32_t(bytes.size())));
  return bytes;
}

std::optional<TFullCheckProgress> DecodeFullCheckProgress(const TBytes& bytes) {
  if (bytes.size() != kFileSize || std::memcmp(bytes.data(), kTag, sizeof kTag) != 0) return std::nullopt;
  size_t offset = kBodySize;
  if (Take<TBlockHash>(bytes, offset) != TBlockHash::Create(bytes.data(), uint32_t(kBodySize)))
    return std::nullopt;
  offset = sizeof kTag;
  TFullCheckProgress progress;
  progress.MasterIndex = Take<int64_t>(bytes, offset);
  progress.MasterHash = Take<TBlockHash>(bytes, offset);
  progress.Stage = Take<uint32_t>(bytes, offset);
  progress.Chain = Take<TBlockHash>(bytes, offset);
  progress.Position = Take<int64_t>(bytes, offset);
  if (progress.MasterIndex < 0 || progress.Position < 0) return std::nullopt;
  return progress;
}

std::vector<TFullCheckStage> TBlockchain::FullCheckStages() const {
  std::vector<TFullCheckStage> stages;
  const std::vector<int64_t>& quick = FFullCheck->QuickStart;
  const auto records = [&](bool distributed) {
    for (size_t i = 0; i < FChains.size(); ++i)
      if (FChains[i]->Distributed() == distributed)
        stages.push_back({TFullCheckStage::Records, FChains[i].get(), quick[i]});
  };
  records(true);
  for (size_t i = 0; i < FChains.size(); ++i)
    if (FChains[i].get() == FMasterChain)
      stages.push_back({TFullCheckStage::MasterEntries, FMasterChain, quick[i]});
  records(false);
  // The balances follow the chains as they grow: every transfer (counted
  // apart, the part's position stays 0) and every state.
  stages.push_back({TFullCheckStage::BalanceSums, FStateTokenChain, 0});
  stages.push_back({TFullCheckStage::BalanceStates, FStateTokenChain, FStateTokenChain->FileRecordCount()});
  return stages;
}

void TBlockchain::PlanFullCheck() {
  FFullCheck.reset();
  if (ChecksWhole()) return;
  auto check = std::make_unique<TFullCheck>();
  for (const auto& chain : FChains)
    check->QuickStart.push_back(std::max<int64_t>(0, chain->FileRecordCount() - FQuickCheckDepth));
  FFullCheck = std::move(check);
  const std::vector<TFullCheckStage> stages = FullCheckStages();
  TFullCheckProgress& progress = FFullCheck->Progress;
  const std::string file = TFolder::Combine(FDataPath, kFullCheckName);
  std::optional<TFullCheckProgress> saved;
  try {
    std::error_code error;
    if (std::filesystem::exists(file, error)) saved = DecodeFullCheckProgress(ReadFileBytes(file, 4096));
  } catch (const Exception&) {
    // A file that cannot be read is no progress: the check starts over.
  }
  const int64_t masterCount = FMasterChain->FileRecordCount();
  // Trusted only while its master entry is the one the chain holds there and
  // it names a part of this database, no further than the part goes.
  if (saved && saved->MasterIndex < masterCount &&
      RecordHash(*FMasterChain, saved->MasterIndex) == saved->MasterHash && saved->Stage < stages.size() &&
      FullCheckChainTag(*stages[saved->Stage].Chain) == saved->Chain &&
      saved->Position <= stages[saved->Stage].End) {
    progress = *saved;
    // The sums are not kept: the balances are summed again from the first transfer.
    if (stages[progress.Stage].Kind >= TFullCheckStage::BalanceSums) {
      progress.Stage = uint32_t(stages.size() - 2);
      progress.Position = 0;
    }
    BlockchainLog("Resume the full check of Blockchain " + FDataPath + " at " +
                  stages[progress.Stage].Chain->DataName() + " " + std::to_string(progress.Position));
    return;
  }
  progress.MasterIndex = masterCount - 1;
  progress.MasterHash = RecordHash(*FMasterChain, progress.MasterIndex);
  progress.Chain = FullCheckChainTag(*stages[0].Chain);
  BlockchainLog("Start the full check of Blockchain " + FDataPath);
}

bool TBlockchain::FullCheckStep(int64_t bytes) {
  FOwnership.CheckAccess();
  // A batch's updates are not in the files yet, and a refusal would drop them.
  if (FFullCheck == nullptr || FCachedUpdates || FTransaction.Depth > 0) return FFullCheck != nullptr;
  const std::vector<TFullCheckStage> stages = FullCheckStages();
  TFullCheckProgress& progress = FFullCheck->Progress;
  const TFullCheckStage& stage = stages[progress.Stage];
  bool over = false;
  try {
    over = RunFullCheckStage(stage, bytes);
  } catch (const Exception& e) {
    Refuse(DamageOf(*stage.Chain, e));
  }
  if (over) {
    ++progress.Stage;
    progress.Position = 0;
    if (progress.Stage < stages.size()) progress.Chain = FullCheckChainTag(*stages[progress.Stage].Chain);
  }
  if (progress.Stage == stages.size()) {
    SaveFullCheck();
    BlockchainLog("Full check of Blockchain " + FDataPath + " passed");
    FFullCheck.reset();
    return false;
  }
  // Most parts are small: a write at each part's end would cost more than
  // reading it again.
  if (FFullCheck->Unsaved >= FFullCheckSaveBytes) SaveFullCheck();
  return true;
}

bool TBlockchain::RunFullCheckStage(const TFullCheckStage& stage, int64_t bytes) {
  TFullCheck& check = *FFullCheck;
  int64_t& position = check.Progress.Position;
  TChain& chain = *stage.Chain;
  const auto advance = [&](int64_t end, int64_t recordSize) {
    check.Unsaved += (end - position) * recordSize;
    position = end;
  };
  switch (stage.Kind) {
    case TFullCheckStage::Records: {
      const int64_t end = std::min(stage.End, position + RecordsIn(bytes, chain.RecordSize()));
      chain.CheckRecords(position, end);
      advance(end, chain.RecordSize());
      return position >= stage.End;
    }
    case TFullCheckStage::MasterEntries: {
      // An entry reads its own record and the block it names.
      int32_t largest = 0;
      for (const auto& c : FChains) largest = std::max(largest, c->RecordSize());
      const int64_t size = FMasterChain->RecordSize() + largest;
      const int64_t first = std::max<int64_t>(position, 1);
      const int64_t end = std::max(first, std::min(stage.End, first + RecordsIn(bytes, size)));
      CheckMasterEntries(first, end);
      advance(end, size);
      return position >= stage.End;
    }
    case TFullCheckStage::BalanceSums:
    case TFullCheckStage::BalanceStates: {
      // Every transfer in the file is summed before a state is compared, so
      // that each state is judged by all the transfers it has seen.
      TChain& transfers = *FTransferChain;
      const int64_t count = transfers.FileRecordCount();
      const int64_t summedEnd = std::min(count, check.Summed + RecordsIn(bytes, transfers.RecordSize()));
      check.Sums.SetHoldings(FOwnedTokenChain->FileRecordCount());
      for (const auto& transfer : ReadRange<TTransferChain::TBlock>(transfers, check.Summed, summedEnd))
        check.Sums.Add(transfer);
      const int64_t summed = summedEnd - check.Summed;
      check.Summed = summedEnd;
      check.Unsaved += summed * transfers.RecordSize();
      if (stage.Kind == TFullCheckStage::BalanceSums) return check.Summed >= count;
      if (check.Summed < count) return false;
      const int64_t left = bytes - summed * transfers.RecordSize();
      const int64_t states = chain.FileRecordCount();
      const int64_t end = std::min(states, position + (left > 0 ? RecordsIn(left, chain.RecordSize()) : 0));
      for (const auto& state : ReadRange<TStateTokenChain::TBlock>(chain, position, end))
        check.Sums.Compare(state);
      advance(end, chain.RecordSize());
      return position >= states;
    }
  }
  return true;
}

void TBlockchain::SaveFullCheck() {
  TFullCheck& check = *FFullCheck;
  check.Unsaved = 0;
  const std::string file = TFolder::Combine(FDataPath, kFullCheckName);
  try {
    if (check.Progress.Stage == FullCheckStages().size()) {
      // The next opening checks the whole database again.
      std::error_code error;
      std::filesystem::remove(file, error);
      return;
    }
    const TBytes bytes = EncodeFullCheckProgress(check.Progress);
    ReplaceFile(
        file, [&bytes](TStream& stream) { stream.WriteBuffer(bytes.data(), bytes.size()); }, false, FIO);
  } catch (const Exception& e) {
    // Without its progress the check only starts over after a restart.
    BlockchainLog("Cannot keep the progress of the full check: " + std::string(e.what()));
  }
}
