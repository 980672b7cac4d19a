// The facade's side of the chain snapshot, kept in this one unit: the snapshot
// workers are joined here.
#include <nlohmann/json.hpp>

#include "Net.Exchange.h"

struct TNetExchange::TSnapshotWorkers {};

void TNetExchange::TSnapshotWorkersFree::operator()(TSnapshotWorkers* workers) const { delete workers; }

std::unique_ptr<TNetExchange::TSnapshotWorkers, TNetExchange::TSnapshotWorkersFree>
TNetExchange::CreateSnapshotWorkers() {
  return std::unique_ptr<TSnapshotWorkers, TSnapshotWorkersFree>(new TSnapshotWorkers);
}

void TNetExchange::SwitchSnapshot(const nlohmann::json& jsConfig, const std::string& downloadPath) {}

int64_t TNetExchange::SnapshotMasterCount() const { return -1; }

bool TNetExchange::SnapshotDownloadActive() const { return false; }

void TNetExchange::FetchSnapshotSource() {}

void TNetExchange::DoDownload() {}

void TNetExchange::Unzip(const std::string& dataPath) {}
