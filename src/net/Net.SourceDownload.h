#pragma once
// The fetch of the chain-snapshot descriptor: a JSON object on the snapshot
// service with one member per network, naming the archive's address and the
// master-chain blocks it covers. The fetch runs on a thread of its own and
// reports its end on the main thread; every member is used on the main thread.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "Net.BackgroundJob.h"
#include "Net.SnapshotSettings.h"

class TNetSourceDownload {
 public:
  TNetSourceDownload() = default;
  // Aborts a running fetch.
  ~TNetSourceDownload() { Abort(); }
  TNetSourceDownload(const TNetSourceDownload&) = delete;
  TNetSourceDownload& operator=(const TNetSourceDownload&) = delete;

  // The service asked by the next fetch.
  void SetSettings(const TSnapshotSettings& settings) { FSettings = settings; }
  // Aborts, forgets the descriptor (MasterCount -1) and keeps the network's name.
  void DoSwitchNetwork(const std::string& NetworkName);
  // Starts a fetch of the network's entry, with the archive of the nodes that
  // discard history when `Sparse`; nothing while a fetch runs. A fetch that
  // read the descriptor sets DataURL (empty when the entry has none) and
  // MasterCount (0 when none) and calls OnReceived; a failure (an answer other
  // than 200 raises "<status> <status text>") goes to OnException, or to the
  // exception hook without one.
  void GetSource(bool Sparse);
  // Ends a running fetch without a report and waits for its thread.
  void Abort();

  const std::string& DataURL() const { return FDataURL; }
  // -1 until a descriptor was read for the network.
  int64_t MasterCount() const { return FMasterCount; }
  bool Active() const { return FActive; }

  std::function<void()> OnReceived;
  std::function<void(std::exception_ptr)> OnException;

 private:
  // What a fetch learnt; applied on the main thread at its end.
  struct TResult {
    bool Read = false;  // the answer was 200: the old values are gone
    std::string DataURL;
    int64_t MasterCount = 0;
  };

  void Ended(const TResult& result, std::exception_ptr failure);

  TSnapshotSettings FSettings;
  bool FActive = false;
  std::atomic<bool> FAborted{true};
  std::string FNetworkName;
  std::string FDataURL;
  int64_t FMasterCount = -1;
  TBackgroundJob FJob;
};

// The network's entry of a descriptor `body`: the address under "path-sparse"
// when `sparse`, else under "path", and "master-count"; a missing or mistyped
// member reads as empty or 0. A body that is not JSON raises EConvertError.
void ReadSnapshotDescriptor(const std::string& body, const std::string& networkName, bool sparse,
                            std::string& dataURL, int64_t& masterCount);
