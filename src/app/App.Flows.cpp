#include "App.Flows.h"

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

void TSentRequests::Add(const std::string& digest) {
  if (!FDigests.insert(digest).second) return;
  FOrder.push_back(digest);
  while (FOrder.size() > kMaxKept) {
    FDigests.erase(FOrder.front());
    FOrder.pop_front();
  }
}

bool TSentRequests::Take(const std::string& digest) { return FDigests.erase(digest) != 0; }

void TSentRequests::Reset() {
  FOrder.clear();
  FDigests.clear();
}
