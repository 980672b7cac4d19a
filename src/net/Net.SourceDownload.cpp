/*
 * Fetches the snapshot descriptor on a background job and keeps what it says about one network.
 * GetSource's work lambda fills a shared TResult and leaves the descriptor members alone; Ended
 * then copies it into them. DoSwitchNetwork calls Abort before it clears the old values, so a
 * running fetch cannot bring them back.
 */
#include "Net.SourceDownload.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "Lib.JsonErrors.h"
#include "Lib.Types.h"
#include "Net.HTTPSClient.h"

void ReadSnapshotDescriptor(const std::string& body, const std::string& networkName, bool sparse,
                            std::string& dataURL, int64_t& masterCount) {
  dataURL.clear();
  masterCount = 0;
  nlohmann::json descriptor;
  try {
    descriptor = nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception& e) {
    throw EConvertError("invalid snapshot descriptor: " + JsonErrorText(e));
  }
  if (!descriptor.is_object()) return;
  const auto entry = descriptor.find(networkName);
  if (entry == descriptor.end() || !entry->is_object()) return;
  const auto url = entry->find(sparse ? "path-sparse" : "path");
  if (url != entry->end() && url->is_string()) dataURL = url->get<std::string>();
  const auto count = entry->find("master-count");
  if (count != entry->end() && count->is_number_integer()) {
    // An unsigned value above INT64_MAX would turn negative in the conversion, so the count stays
    // 0 while the address found above is kept.
    if (count->is_number_unsigned() && count->get<uint64_t>() > uint64_t(INT64_MAX)) return;
    masterCount = count->get<int64_t>();
  }
}

void TNetSourceDownload::DoSwitchNetwork(const std::string& NetworkName) {
  Abort();
  FDataURL.clear();
  FMasterCount = -1;
  FNetworkName = NetworkName;
}

void TNetSourceDownload::GetSource(bool Sparse) {
  if (FActive) return;
  FActive = true;
  FAborted = false;
  auto result = std::make_shared<TResult>();
  FJob.Start(
      [this, result, settings = FSettings, network = FNetworkName, Sparse] {
        const THttpAnswer answer =
            THTTPSClient(settings.CAFile).Get(settings.DescriptorURL(), [this] { return FAborted.load(); });
        if (answer.Status != 200) RaiseError(std::to_string(answer.Status) + " " + answer.StatusText);
        // Set before parsing: a 200 answer that is not JSON still replaces the old values, with an
        // empty address and 0, whereas a 404 leaves them as they were.
        result->Read = true;
        ReadSnapshotDescriptor(answer.Body, network, Sparse, result->DataURL, result->MasterCount);
      },
      [this, result](std::exception_ptr failure) { Ended(*result, failure); });
}

void TNetSourceDownload::Ended(const TResult& result, std::exception_ptr failure) {
  // Cleared before the report, so that Active() is already false inside the handlers.
  FActive = false;
  if (result.Read) {
    FDataURL = result.DataURL;
    FMasterCount = result.MasterCount;
  }
  ReportJobEnd(failure, OnException, OnReceived);
}

void TNetSourceDownload::Abort() {
  // Set before Cancel, because the request polls this flag to stop early.
  FAborted = true;
  FJob.Cancel();
  FActive = false;
}
