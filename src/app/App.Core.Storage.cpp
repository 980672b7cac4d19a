// Storage commands: the node's storage on chain, uploads with their fee,
// downloads of the account's own files and of token images, and the storage
// clients' progress passed on to the screens.

#include <algorithm>
#include <filesystem>

#include "Accounts.Core.h"
#include "App.Core.h"
#include "App.Files.h"
#include "Blockchain.Core.h"
#include "Blockchain.DataTypes.h"
#include "Blockchain.Storage.h"
#include "Crypto.Address.h"
#include "Lib.Folders.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "Smartcontract.Storage.Payments.h"
#include "Storage.LocalName.h"
#include "Transaction.Core.h"
#include "Transaction.Types.h"
#include "UI.Intf.h"

namespace {

// Copies that may wait to be hashed; the poster waits beyond.
constexpr size_t kWaitingFileChecks = 64;

// The smallest storage, and the free space a storage must leave on the disk.
constexpr int64_t kMinStorageSizeKb = 102400;
constexpr int64_t kDiskReserveKb = 102400;
constexpr int64_t kMaxFileSizeKb = 102400;
constexpr size_t kMaxFilesPerAccount = 20;
constexpr char kStoragePort[] = "7777";
// Uploads are paid in NUBX.
constexpr uint8_t kUploadPayCategory = 1;
// Flags of a storage's settings.
constexpr int32_t kKeepFlags = -1;
constexpr int32_t kStorageEnabled = 0;
constexpr int32_t kStorageDisabled = 1;
constexpr int32_t kStorageDeleted = 2;

void RequireStorageSize(int64_t sizeKb, int64_t minimum, int64_t maximum) {
  Require(minimum <= sizeKb && sizeKb <= maximum,
          "wrong size " + FormatFileSize(minimum) + ".." + FormatFileSize(maximum));
}

std::string TrimmedText(const std::string& text) {
  const auto blank = [](unsigned char c) { return c <= ' '; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

// The name a file is registered under: `name` trimmed, with the extension of
// `fileName` when it has none; the name part of `fileName` when it is empty.
std::string UploadDisplayName(const std::string& name, const std::string& fileName) {
  const std::string trimmed = TrimmedText(name);
  if (trimmed.empty()) return FileNamePart(fileName);
  return FileExtension(trimmed).empty() ? trimmed + FileExtension(fileName) : trimmed;
}

}  // namespace

int64_t TAppCore::GetDiskFreeSpace() { return GetDiskFreeKB(FDataPath); }

void TAppCore::CreateStorage(const std::string& name, int64_t sizeKb) {
  RequireStorageSize(sizeKb, kMinStorageSizeKb, GetDiskFreeSpace() - kDiskReserveKb);
  std::string endPoint = Net().GetExternalAddress();
  // Without an external address the storage is a gray one, reached through others.
  if (!endPoint.empty()) endPoint += std::string(":") + kStoragePort;
  SendOwnRequest(Signer().GetRequestAddStorage(FAccountsCore->AccountID(), StorageCore->StorageIdentity(),
                                               name, endPoint, sizeKb));
  StorageCore->StorageCreating();
}

void TAppCore::ChangeStorageSize(int64_t sizeKb) {
  const std::string identity = StorageCore->StorageIdentity();
  const Queries::TStorage storage = QueriesCore->Storage().GetStorage(identity);
  RequireStorageSize(sizeKb, std::max(storage.UsedKb, kMinStorageSizeKb),
                     storage.SizeKb + GetDiskFreeSpace() - kDiskReserveKb);
  SendOwnRequest(Signer().GetRequestChangeStorage(FAccountsCore->AccountID(), identity, sizeKb, kKeepFlags));
}

void TAppCore::SetStorageEnabled(bool enabled) {
  SendOwnRequest(Signer().GetRequestChangeStorage(FAccountsCore->AccountID(), StorageCore->StorageIdentity(),
                                                  0, enabled ? kStorageEnabled : kStorageDisabled));
}

void TAppCore::DoDeleteStorage() {
  // The screen's report waits for the answer and the deletion it sends.
  const TRequestReportPtr report = HoldReport();
  UI().ShowMessageOKCancel(
      GetUIText(TUIText::RemoveStorage), WhileAlive([this, report](bool ok) {
        if (!ok) {
          if (report) report->Close(GetUIText(TUIText::RequestNotSent));
          return;
        }
        ForceQueue(WhileAlive([this, report] {
          RunReported(report, [this] {
            SendOwnRequest(Signer().GetRequestChangeStorage(
                FAccountsCore->AccountID(), StorageCore->StorageIdentity(), 0, kStorageDeleted));
          });
        }));
      }),
      false);
}

std::string TAppCore::UploadFile(const std::string& identity, const std::string& fileName,
                                 const std::string& password, const std::string& displayName,
                                 const std::string& description, int64_t size, uint8_t category) {
  StorageCore->AddFile(identity, fileName, password);
  return SendOwnRequest(Signer().GetRequestAddFile(FAccountsCore->AccountID(), identity, displayName,
                                                   description, size, TFileHash::Create(fileName).ToString(),
                                                   category));
}

TFee TAppCore::GetUploadFee(int64_t fileSize) {
  return {GetStoragePrice(fileSize, kUploadPayCategory), GetStoragePaySymbol(kUploadPayCategory)};
}

void TAppCore::DoAddFile(const std::string& fileName, const std::string& name, const std::string& description,
                         const std::string& password, uint8_t category, std::string& identity) {
  const size_t files = QueriesCore->Storage().GetFiles(static_cast<int32_t>(GetAccountID())).size();
  Require(files < kMaxFilesPerAccount, "limit on the number of uploaded files (%d)",
          {static_cast<int64_t>(kMaxFilesPerAccount)});
  const int64_t size = GetFileSize(fileName);
  const int64_t sizeKb = BytesToKB(size);
  identity = RandomIdString(kIdentityLength);
  Require(sizeKb <= kMaxFileSizeKb, "too big file: %s (limit %s)",
          {FormatFileSize(sizeKb), FormatFileSize(kMaxFileSizeKb)});
  const std::string uploadIdentity = identity;
  const TFee fee = GetUploadFee(size);
  AfterFeeAccepted(
      fee.Amount, fee.Symbol,
      [this, fileName, name, description, password, category, size, uploadIdentity] {
        UploadFile(uploadIdentity, fileName, password, UploadDisplayName(name, fileName), description, size,
                   category);
        UI().DoAddUploadFile(uploadIdentity);
      },
      // The screen that waits for this upload's end learns that none comes.
      [] { UI().WaitCancel(); });
}

std::string TAppCore::DownloadedFilePath(const std::string& fileName, int64_t fileID) {
  // The name the download writes under: a copy is found where it was made.
  return TFolder::Combine(StorageCore->GetDownloadPath(), StorageLocalName(fileName, fileID));
}

void TAppCore::CheckLocalCopy(Queries::TFileItem item, const std::string& path,
                              std::function<void(const Queries::TFileItem&, bool current)> done) {
  if (!FFileChecker) FFileChecker = std::make_unique<TSerialWorker>(kWaitingFileChecks);
  // The job touches nothing of the core: its answer is queued, and dropped there when the core is gone.
  FFileChecker->Post([this, alive = std::weak_ptr<int>(FAliveToken), item = std::move(item), path,
                      done = std::move(done), run = FSessionRun]() mutable {
    item.LocalFilePath = VerifiedLocalCopy(path, item.FileHash);
    ForceQueue([this, alive, item = std::move(item), done = std::move(done), run] {
      if (!alive.expired()) done(item, run == FSessionRun);
    });
  });
}

void TAppCore::ShowStorageFile(int32_t fileID) {
  Queries::TFileItem item = QueriesCore->Storage().GetFileItem(fileID);
  const std::string path = DownloadedFilePath(item.FileName, fileID);
  // The screen waits while the copy is hashed.
  UI().WaitLock();
  CheckLocalCopy(std::move(item), path, [](const Queries::TFileItem& checked, bool current) {
    UI().WaitUnlock();
    if (current) UI().ShowStorageFile(checked);
  });
}

void TAppCore::DownloadFile(int64_t fileID, const std::string& password) {
  RequireLoggedIn();
  // The file downloaded is the one whose owner is checked: no ID is cut.
  Require(FitsWireID(fileID), "forbidden file");
  const Queries::TFileItem item = QueriesCore->Storage().GetFileItem(static_cast<int32_t>(fileID));
  Require(item.OwnerID == GetAccountID(), "forbidden file");
  StorageCore->Download(fileID, password);
}

void TAppCore::DownloadCacheFile(int64_t fileID, const std::string& password) {
  StorageCore->DownloadCache(fileID, password);
}

std::string TAppCore::GetCacheFileName(int64_t fileID) {
  return TFolder::Combine(StorageCore->GetCachePath(), std::to_string(fileID));
}

void TAppCore::CancelDownload(int64_t fileID) { StorageCore->CancelDownload(fileID); }
void TAppCore::CancelDownloadCache(int64_t fileID) { StorageCore->CancelDownloadCache(fileID); }
bool TAppCore::IsDownloadingCache(int64_t fileID) { return StorageCore->IsDownloadingCache(fileID); }

void TAppCore::LoadSymbolImage(const std::string& symbol, int64_t fileID) {
  if (fileID == 0) fileID = QueriesCore->Tokens().GetBySymbol(symbol).ImageID;
  // Blocks made before pictures were checked may name a file the chain does
  // not hold: such a token has no picture. Nor has one that names a file too
  // large to be a picture: any file of the chain may be named.
  if (!FBlockchain->FilesChain()->HasFile(fileID) || !FitsWireID(fileID) ||
      QueriesCore->Storage().GetFileItem(static_cast<int32_t>(fileID)).FileSize > kMaxPictureFileKb * 1024)
    fileID = 0;
  const auto known = std::find(MapSymbols.begin(), MapSymbols.end(), symbol);
  if (known == MapSymbols.end()) {
    MapSymbols.push_back(symbol);
    MapFiles.push_back(fileID);
  } else {
    MapFiles[static_cast<size_t>(known - MapSymbols.begin())] = fileID;
  }
  if (fileID != 0) {
    DownloadCacheFile(fileID, "");
  } else {
    UI().DoEndDownloadSymbolImage(symbol, "");
  }
}

void TAppCore::DoEndDownloadFile(int64_t fileID, const std::string& fileName) {
  // No file has an ID past the wire's 32 bits: cut, it would name another file.
  if (fileID == 0 || !FitsWireID(fileID)) return;
  // A copy that differs from the chain's hash still ends the download, without a path.
  CheckLocalCopy(QueriesCore->Storage().GetFileItem(static_cast<int32_t>(fileID)), fileName,
                 [this, fileID](const Queries::TFileItem& item, bool current) {
                   if (!current) return;
                   UI().DoEndDownloadFile(item);
                   // A file that is no picture is shown as none.
                   const std::string picture = IsPictureFile(item.LocalFilePath) ? item.LocalFilePath : "";
                   for (size_t i = 0; i < MapFiles.size(); ++i) {
                     if (MapFiles[i] == fileID) UI().DoEndDownloadSymbolImage(MapSymbols[i], picture);
                   }
                 });
}

void TAppCore::DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) {
  NftCore->DoChangeUploadFiles(uploadFiles);
}

void TAppCore::DoUploadFileIdentity(const std::string& identity, int64_t fileID) {
  UI().DoUploadFileIdentity(identity, fileID);
  TNftCreation& creation = FNftCreation;
  if (!creation.UploadPending()) return;
  const std::pair<std::string*, int64_t*> files[] = {{&creation.DataIdentity, &creation.DataFileID},
                                                     {&creation.PromoIdentity, &creation.PromoFileID},
                                                     {&creation.CoverIdentity, &creation.CoverFileID}};
  bool matched = false;
  for (const auto& [pendingIdentity, pendingFileID] : files) {
    if (pendingIdentity->empty() || *pendingIdentity != identity) continue;
    *pendingFileID = fileID;
    pendingIdentity->clear();
    matched = true;
  }
  if (!matched) return;
  creation.UploadedFileIDs.push_back(fileID);
  // The screens show the NFT's files from the cache without downloading them.
  const std::string uploaded = TFolder::Combine(StorageCore->GetUploadPath(), std::to_string(fileID));
  const std::string cachePath = StorageCore->GetCachePath();
  const std::string cached = TFolder::Combine(cachePath, std::to_string(fileID));
  std::error_code error;
  if (std::filesystem::exists(uploaded, error) && std::filesystem::is_directory(cachePath, error) &&
      !std::filesystem::exists(cached, error)) {
    // The cache's copies are the user's alone, like those it downloads.
    CopyPrivateFile(uploaded, cached);
  }
  if (!creation.UploadPending()) {
    creation.Timer.SetEnabled(false);
    const TThreadProcedure proc = std::move(creation.AfterUploaded);
    creation.AfterUploaded = nullptr;
    if (proc) proc();
  }
}

void TAppCore::DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) {
  // Each step runs whatever the one before it raised: the wait ends and a
  // creation whose file failed is abandoned.
  RunReported([&] { UI().DoEndUploadFile(fileID, success, reason); });
  RunReported([] { UI().WaitUnlock(); });
  if (!success) RunReported([&] { NftUploadFailed(fileID, reason); });
}
