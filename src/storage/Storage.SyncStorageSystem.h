#pragma once
// Makes an active storage's block store hold every block the chain assigns to
// it: a pass compares the assigned blocks with the held ones and fetches each
// missing block (800) from white storages drawn at random, a storage that
// failed once in a pass not being asked again in it. The first pass comes
// `firstMs` after creation, each later one `periodMs` after the previous
// ended. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Lib.Timer.h"
#include "Queries.Storage.Types.h"
#include "Storage.BlockServer.h"
#include "Storage.Requester.h"

class TQueriesCore;
class TDistributedStorage;

// Orders blocks by FileId, then BlockIndex.
struct TStorageBlockComparer {
  int Compare(const Queries::TStorageBlock& left, const Queries::TStorageBlock& right) const {
    if (left.FileId != right.FileId) return left.FileId < right.FileId ? -1 : 1;
    if (left.BlockIndex != right.BlockIndex) return left.BlockIndex < right.BlockIndex ? -1 : 1;
    return 0;
  }
  bool operator()(const Queries::TStorageBlock& left, const Queries::TStorageBlock& right) const {
    return Compare(left, right) < 0;
  }
};

struct TSyncSettings {
  uint32_t FirstMs = 20'000;
  uint32_t PeriodMs = 1'800'000;
  std::chrono::milliseconds ReplyTimeout = kStorageReplyTimeout;
  // A uniform position in [0, n); one seeded generator when not set.
  std::function<size_t(size_t n)> Random;
};

class TSyncStorageSystem {
 public:
  // `queries` and `store` are borrowed and must outlive the object.
  TSyncStorageSystem(const Queries::TStorage& thisStorage, TQueriesCore& queries, TDistributedStorage& store,
                     TSyncSettings settings = {});
  ~TSyncStorageSystem();
  TSyncStorageSystem(const TSyncStorageSystem&) = delete;
  TSyncStorageSystem& operator=(const TSyncStorageSystem&) = delete;

  // Raised through the main loop when a pass that found missing blocks has ended.
  std::function<void()> OnEndSynchronization;

  // Runs a pass now, as the timer does.
  void SynchronizeStorage();
  bool Waiting() const { return FTimer.Enabled(); }
  uint32_t Interval() const { return FTimer.Interval(); }
  const std::vector<Queries::TStorageBlock>& MissingBlocks() const { return FMissingBlocks; }
  // The white storages asked in the running or last pass, in order.
  const std::vector<int32_t>& Asked() const { return FAsked; }

 private:
  void StartTimer(uint32_t ms);
  // Connects to a white storage not yet bad in this pass; false when none is left.
  bool ConnectToRandomWhiteStorage();
  void AskMissingBlock();
  void Received(TStoragePackage& package);
  void SaveBlock(const TStoragePackage& package);
  // The chain's record of the file; an empty one when it has none.
  Queries::TStorageFile FileOf(int32_t fileID);
  // The storage being asked failed: another one is asked for the same block.
  void NextStorage(const std::string& reason);

  Queries::TStorage ThisStorage;
  TQueriesCore& QueriesCore;
  TDistributedStorage& Store;
  TBlockServer Server;
  TSyncSettings FSettings;
  TStorageRequester FClient;
  std::mt19937_64 FEngine;
  std::vector<Queries::TStorage> FStoragesList;
  std::vector<Queries::TStorageBlock> FMissingBlocks;
  int32_t FNumLoadIndex = -1;
  int32_t FNumStorage = -1;
  std::vector<int32_t> FBadStorageList;
  std::vector<int32_t> FAsked;
  TTimer FTimer;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
