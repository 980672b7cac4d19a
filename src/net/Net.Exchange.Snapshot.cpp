// The facade's side of the chain snapshot, kept in this one unit: the workers
// that read the descriptor, download the archive and unpack it, and what the
// facade does at each of their events.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "Blockchain.Core.h"
#include "Lib.Exceptions.h"
#include "Net.DataDownload.h"
#include "Net.DataUnzip.h"
#include "Net.Exchange.h"
#include "Net.SnapshotSettings.h"
#include "Net.SourceDownload.h"

// Members are destroyed in reverse order, so the unpacking is aborted before the download's
// destructor deletes the archive it reads.
struct TNetExchange::TSnapshotWorkers {
  explicit TSnapshotWorkers(TBlockchain& blockchain) : NetDataUnzip(blockchain) {}

  TNetSourceDownload NetSourceDownload;
  TNetDataDownload NetDataDownload;
  TNetDataUnzip NetDataUnzip;
};

// The struct is complete only in this unit, so the delete has to be compiled here.
void TNetExchange::TSnapshotWorkersFree::operator()(TSnapshotWorkers* workers) const { delete workers; }

namespace {

// "<class name>: <message>" of a failure, as the net log shows it.
std::string Describe(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const Exception& error) {
    return std::string(error.ClassName()) + ": " + error.what();
  } catch (const std::exception& error) {
    return std::string("Exception: ") + error.what();
  } catch (...) {
    return "Exception: unknown error";
  }
}

}  // namespace

std::unique_ptr<TNetExchange::TSnapshotWorkers, TNetExchange::TSnapshotWorkersFree>
TNetExchange::CreateSnapshotWorkers() {
  // The handlers below keep references into this heap object. Moving the returned pointer leaves
  // the object where it is, so they stay valid as long as the workers live.
  std::unique_ptr<TSnapshotWorkers, TSnapshotWorkersFree> workers(new TSnapshotWorkers(Blockchain));
  TNetSourceDownload& source = workers->NetSourceDownload;
  TNetDataDownload& download = workers->NetDataDownload;
  TNetDataUnzip& unzip = workers->NetDataUnzip;
  // A failed download or unpacking: the archive goes, and the node waits for
  // blocks and networks again.
  const auto failed = [this, &download](std::exception_ptr e) {
    download.DeleteDownloadedFile();
    if (OnShowWaitingBlockchain) OnShowWaitingBlockchain();
    // Reverses the DoSetConnected(false) of DoDownload; without it a failed snapshot would leave
    // the node disconnected.
    DoSetConnected(true);
    HandleException(e);
  };
  source.OnReceived = [this, &source] {
    Log("Download information received: " + source.DataURL() + " (" + std::to_string(source.MasterCount()) +
        ")");
  };
  // Logging is enough: PartBlocksImported asks for the next part without waiting for the
  // descriptor.
  source.OnException = [this](std::exception_ptr e) { Log(Describe(e)); };
  download.OnReceiveData = [this](int64_t contentLength, int64_t readCount) {
    // Called even when nobody listens, since each call also records a sample. With 300 of 1,000
    // bytes read now and 100 two samples ago, the estimate is 700 / 200 = 3.5 times the time
    // between those samples; the first two calls give 0.
    const TDateTime remaining = EstimateRemaining(readCount, contentLength);
    if (OnSetWaitingReceivedFile) OnSetWaitingReceivedFile(readCount, contentLength, remaining);
  };
  download.OnReceived = [this, &download, &unzip] {
    Log("Unzipping blockchain");
    FWaitingTimes.clear();
    // The archive must stay on disk until the unpacking ends; OnUnziped and the shared failure
    // handler delete it.
    unzip.Unzip(download.DownloadedFileName(), Blockchain.DataPath());
  };
  download.OnException = [this, failed](std::exception_ptr e) {
    FWaitingTimes.clear();
    failed(e);
  };
  unzip.OnUnzip = [this](int64_t totalSize, int64_t position, const std::string& fileName, int64_t, int64_t) {
    if (OnSetWaitingProcess)
      OnSetWaitingProcess(position, totalSize, std::filesystem::path(fileName).filename().string());
  };
  unzip.OnUnziped = [this, &download] {
    Log("Blockchain unzipped");
    download.DeleteDownloadedFile();
    if (OnShowWaitingBlockchain) OnShowWaitingBlockchain();
    {
      // The replacement of the folder has already released the monitor, so it is taken again here,
      // and let go before the node reconnects.
      std::lock_guard<TMonitor> lock(Blockchain.Monitor());
      Blockchain.Discard();
    }
    DoSetConnected(true);
  };
  unzip.OnException = failed;
  return workers;
}

void TNetExchange::SwitchSnapshot(const nlohmann::json& jsConfig, const std::string& downloadPath) {
  const TSnapshotSettings settings = ReadSnapshotSettings(&jsConfig);
  Snapshot->NetSourceDownload.SetSettings(settings);
  Snapshot->NetDataDownload.SetSettings(settings);
  Snapshot->NetSourceDownload.DoSwitchNetwork(NetCore->Network);
  Snapshot->NetDataDownload.SetDownloadPath(downloadPath);
  // DoSwitchNetwork holds the blockchain monitor while this waits for the unpacking thread, so
  // Unpack must not take that monitor.
  Snapshot->NetDataUnzip.Abort();
}

int64_t TNetExchange::SnapshotMasterCount() const { return Snapshot->NetSourceDownload.MasterCount(); }

bool TNetExchange::SnapshotDownloadActive() const { return Snapshot->NetDataDownload.Active(); }

void TNetExchange::FetchSnapshotSource() { Snapshot->NetSourceDownload.GetSource(Blockchain.Sparse()); }

void TNetExchange::DoDownload() {
  // Earlier samples count blocks while the download counts bytes, and mixing them would spoil the
  // estimate.
  FWaitingTimes.clear();
  DoSetConnected(false);
  Log("Downloading blockchain " + Snapshot->NetSourceDownload.DataURL());
  // Returns at once; the node is connected again by the handlers set in CreateSnapshotWorkers.
  Snapshot->NetDataDownload.GetData(Snapshot->NetSourceDownload.DataURL());
  if (OnSetWaitingAvailableDownload) OnSetWaitingAvailableDownload(false);
}

void TNetExchange::Unzip(const std::string& dataPath) {
  if (!SnapshotDownloadActive()) return;
  // Aborting deletes the download's own file, so the path passed in must name a different archive.
  Snapshot->NetDataDownload.Abort();
  Log("Unzipping blockchain");
  FWaitingTimes.clear();
  Snapshot->NetDataUnzip.Unzip(dataPath, Blockchain.DataPath());
}
