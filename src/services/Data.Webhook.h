#pragma once
// Mirrors the network's chain data to one HTTP endpoint of the operator's
// choice: the master entries it has not confirmed yet, at most
// kDataWebhookWindow at a time, with the blocks of every distributed chain
// they list, POSTed as one JSON document. The position (the next master index
// to send) is saved per network and advances only on the endpoint's success,
// so every entry arrives at least once and in order. The body is built a slice
// of entries per main-loop turn; the POST, and the save of the position it
// confirms, run on their own thread, and the POST is aborted within about a
// second by a switch, a new address or destruction.
// Main thread only.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services.Intf.h"

class TBlockchain;
class TValuesStorage;

constexpr int64_t kDataWebhookWindow = 10001;  // master entries per delivery
// A slice of master entries is built per main-loop turn, sized from the last
// one's time to take about kDataWebhookTurn.
constexpr int64_t kDataWebhookFirstSlice = 16;
constexpr int64_t kDataWebhookMaxSlice = 4096;
constexpr std::chrono::microseconds kDataWebhookTurn{4000};

class TDataWebhook : public IDataWebhook {
 public:
  // `caFile`: authorities to trust instead of the system's; empty: the system's.
  TDataWebhook(TBlockchain& blockchain, TValuesStorage& valuesStorage, std::string caFile = {});
  ~TDataWebhook() override;
  TDataWebhook(const TDataWebhook&) = delete;
  TDataWebhook& operator=(const TDataWebhook&) = delete;

  // After the chains and the value store point at the new network.
  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override;
  // Starts the next delivery when one is due and none is being built or sent.
  void DoWebhook() override;
  // Refuses an address that is neither empty (off) nor http or https ("invalid
  // webhook url") and a negative index ("invalid master index") before
  // anything is stored.
  void SetWebhook(const std::string& url, int64_t masterIndex) override;

  const std::string& Webhook() const { return FWebhook; }
  int64_t MasterIndex() const { return FMasterIndex; }
  // A delivery is being built or sent.
  bool Busy() const { return FBuilding || FPost != nullptr; }
  // The document is being built, a slice a turn.
  bool Building() const { return FBuilding; }

 private:
  struct TPost;
  void Stop();
  void BuildSlice(uint64_t generation);
  void StartPost();
  void PostEnded(const std::shared_ptr<TPost>& post);

  TBlockchain& FBlockchain;
  TValuesStorage& FValuesStorage;
  std::string FCAFile;
  std::string FWebhook;
  int64_t FMasterIndex = 0;
  int64_t FReadMasterIndex = 0;
  // The delivery being built: the next master index to add, and for each chain
  // (by its place in the chains) the text of its blocks so far, a piece per slice.
  bool FBuilding = false;
  int64_t FSliceStart = 0;
  int64_t FSliceEntries = kDataWebhookFirstSlice;
  std::vector<std::vector<std::string>> FChainData;
  // Counts Stop calls: a slice or completion queued before one is dropped.
  uint64_t FGeneration = 0;
  std::shared_ptr<TPost> FPost;
  // Held by queued calls, so that none runs after destruction.
  std::shared_ptr<TDataWebhook*> FSelf;
};
