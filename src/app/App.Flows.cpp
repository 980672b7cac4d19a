/*
 * Ends the core's flows and counts what each report still waits for. TSentRequests opens a report
 * for each new digest or held step, and Take closes it again for a digest. When the count falls to
 * zero, the handler runs with the first non-empty refusal; Abandon instead ends the report at once
 * with its own text.
 */
#include "App.Flows.h"

#include <utility>

#include "Transaction.Core.h"

TSigningKey::TSigningKey() = default;
TSigningKey::~TSigningKey() = default;

void TSigningKey::Set(int64_t signerID, const TBytes& key) {
  // Marked first: a key the chain refuses still stays set in the builder.
  FSigned = !key.empty();
  Builder->SetPrivateKey(signerID, key);
}

void TSigningKey::Reset() {
  if (Builder != nullptr) Builder->SetPrivateKey(0, {});
  FSigned = false;
  Owners.clear();
}

void TRegistrationWait::Reset() {
  Flags = 0;
  Timer.SetEnabled(false);
}

void TNftCreation::ClearUploads() {
  DataIdentity.clear();
  PromoIdentity.clear();
  CoverIdentity.clear();
  UploadedFileIDs.clear();
  AfterUploaded = nullptr;
  Timer.SetEnabled(false);
}

void TNftCreation::Reset() {
  ClearUploads();
  DataFileID = PromoFileID = CoverFileID = 0;
  AwaitedDataFileID = NftScanFrom = 0;
  RequestDigests.clear();
  FeeSymbol.clear();
  FeeTotal = 0;
}

void TCloudExchange::Reset() {
  Waiting = false;
  Agreements.Clear();
}

void TAddTokenRun::Reset() {
  if (const TRequestReportPtr left = std::exchange(Report, nullptr)) left->Close("");
  Timer.SetEnabled(false);
  Holdings.clear();
  Symbol.clear();
  Index = 0;
}

void TConfirmations::Reset() {
  NftForge = nullptr;
  NftBurn = nullptr;
  CloudExchange = nullptr;
}

void TRequestReport::Refuse(const std::string& refusal) {
  if (FRefusal.empty()) FRefusal = refusal;
}

void TRequestReport::Close(const std::string& refusal) {
  Refuse(refusal);
  // With two open, Close("x") keeps "x" and leaves one; Close("") then reaches zero and ends the
  // report with "x". The check for zero keeps a late Close from wrapping the unsigned count.
  if (FOpen > 0 && --FOpen == 0) Abandon(FRefusal);
}

void TRequestReport::Abandon(const std::string& refusal) {
  FOpen = 0;
  // Once: the screen may send again from its handler.
  if (TEnded ended = std::exchange(FEnded, nullptr)) ended(refusal);
}

void TSentRequests::Add(const std::string& digest, const TRequestReportPtr& report,
                        const std::string& forgotten) {
  // A digest already held does not open its report again, because Take closes it only once.
  if (!FDigests.emplace(digest, report).second) return;
  if (report) report->Open();
  FOrder.push_back(digest);
  while (FOrder.size() > kMaxKept) {
    const std::string oldest = std::move(FOrder.front());
    FOrder.pop_front();
    Take(oldest, forgotten);
  }
}

bool TSentRequests::Take(const std::string& digest, const std::string& refusal) {
  const auto it = FDigests.find(digest);
  if (it == FDigests.end()) return false;
  // Moved out and erased before Close, whose handler may add requests and so change the map.
  const TRequestReportPtr report = std::move(it->second);
  FDigests.erase(it);
  if (report) report->Close(refusal);
  return true;
}

void TSentRequests::Hold(const TRequestReportPtr& report) {
  if (!report) return;
  report->Open();
  // Reports that ended are swept out here, so the list does not grow with each step.
  std::erase_if(FHeld, [](const TRequestReportPtr& held) { return held->Ended(); });
  FHeld.push_back(report);
}

void TSentRequests::Reset(const std::string& ended) {
  std::vector<TRequestReportPtr> open;
  for (auto& [digest, report] : FDigests)
    if (report) open.push_back(std::move(report));
  for (TRequestReportPtr& held : FHeld) open.push_back(std::move(held));
  FOrder.clear();
  FDigests.clear();
  FHeld.clear();
  // The containers are empty by now, so a handler may send again. A report with several digests is
  // listed several times, but only its first Abandon runs the handler.
  for (const TRequestReportPtr& report : open) report->Abandon(ended);
}
