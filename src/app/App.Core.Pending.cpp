// The commands whose services or screens join the core later.

#include "App.Core.h"

void TAppCore::CreateStorage(const std::string& name, int64_t sizeKb) { RaiseError("not implemented"); }
void TAppCore::ChangeStorageSize(int64_t sizeKb) { RaiseError("not implemented"); }
void TAppCore::SetStorageEnabled(bool enabled) { RaiseError("not implemented"); }
void TAppCore::DoDeleteStorage() { RaiseError("not implemented"); }
void TAppCore::DoAddFile(const std::string& fileName, const std::string& name, const std::string& description,
                         const std::string& password, uint8_t category, std::string& identity) {
  RaiseError("not implemented");
}
void TAppCore::ShowStorageFile(int32_t fileID) { RaiseError("not implemented"); }
void TAppCore::DownloadFile(int64_t fileID, const std::string& password) { RaiseError("not implemented"); }
void TAppCore::DownloadCacheFile(int64_t fileID, const std::string& password) {
  RaiseError("not implemented");
}
void TAppCore::LoadSymbolImage(const std::string& symbol, int64_t fileID) { RaiseError("not implemented"); }
std::string TAppCore::GetCacheFileName(int64_t fileID) { RaiseError("not implemented"); }
void TAppCore::DoBeginDownloadFile(int64_t fileID) { RaiseError("not implemented"); }
void TAppCore::DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) {
  RaiseError("not implemented");
}
void TAppCore::DoEndDownloadFile(int64_t fileID, const std::string& fileName) {
  RaiseError("not implemented");
}
void TAppCore::CancelDownload(int64_t fileID) { RaiseError("not implemented"); }
void TAppCore::CancelDownloadCache(int64_t fileID) { RaiseError("not implemented"); }
void TAppCore::DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) {
  RaiseError("not implemented");
}
void TAppCore::DoUploadFileIdentity(const std::string& identity, int64_t fileID) {
  RaiseError("not implemented");
}
void TAppCore::DoBeginUploadFile(int64_t fileID) { RaiseError("not implemented"); }
void TAppCore::DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) {
  RaiseError("not implemented");
}
void TAppCore::DoEndUploadFile(int64_t fileID, bool success) { RaiseError("not implemented"); }
bool TAppCore::IsDownloadingCache(int64_t fileID) { RaiseError("not implemented"); }
int64_t TAppCore::GetDiskFreeSpace() { RaiseError("not implemented"); }
void TAppCore::NftForgeItem(int64_t nftID, uint64_t amount, const std::string& keyPairs) {
  RaiseError("not implemented");
}
void TAppCore::NftSetAvailable(int64_t itemID, bool available) { RaiseError("not implemented"); }
void TAppCore::NftApprove(int64_t itemID) { RaiseError("not implemented"); }
void TAppCore::NftReject(int64_t itemID) { RaiseError("not implemented"); }
void TAppCore::NftSale(int64_t itemID) { RaiseError("not implemented"); }
void TAppCore::NftCancel(int64_t itemID) { RaiseError("not implemented"); }
void TAppCore::DoNftBurn(int64_t itemID) { RaiseError("not implemented"); }
void TAppCore::NftTransfer(int64_t itemID, const std::string& receiver) { RaiseError("not implemented"); }
void TAppCore::NftAddBid(int64_t itemID, int64_t number, const std::string& currency, long double priceMin,
                         long double bonus, const std::string& auctionPeriod, const std::string& ref) {
  RaiseError("not implemented");
}
void TAppCore::NftBuy(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                      const std::string& addressOwner, int64_t accountOwner, const std::string& currency,
                      long double amount) {
  RaiseError("not implemented");
}
void TAppCore::NftAddPayment(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                             const std::string& currency, long double amount) {
  RaiseError("not implemented");
}
