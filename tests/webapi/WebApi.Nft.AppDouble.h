#pragma once
// An application core that records the NFT commands the web API hands it, and
// refuses them with `Failure` when set; it answers the account and cache
// questions from its fields; every other method does nothing.

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "App.Intf.h"
#include "Lib.Exceptions.h"

class TNftAppCoreDouble : public IAppCore {
 public:
  // One line per command: its name and arguments, blank-separated.
  std::vector<std::string> Calls;
  int64_t AccountID = 0;
  std::string CacheFolder;
  std::set<int64_t> Downloading;
  std::string Failure;

  int64_t GetAccountID() override { return AccountID; }
  std::string GetCacheFileName(int64_t fileID) override { return CacheFolder + "/" + std::to_string(fileID); }
  bool IsDownloadingCache(int64_t fileID) override { return Downloading.count(fileID) != 0; }
  void DownloadCacheFile(int64_t fileID, const std::string& password) override {
    Record("DownloadCacheFile", fileID, password);
  }
  void SetNftWebhook(const std::string& url) override { Record("SetNftWebhook", url); }
  void NftSale(int64_t itemID) override { Record("NftSale", itemID); }
  void NftCancel(int64_t itemID) override { Record("NftCancel", itemID); }
  void NftTransfer(int64_t itemID, const std::string& receiver) override { Record("NftTransfer", itemID, receiver); }
  void NftAddBid(int64_t itemID, int64_t number, const std::string& currency, long double priceMin, long double bonus,
                 const std::string& auctionPeriod, const std::string& ref) override {
    Record("NftAddBid", itemID, number, currency, priceMin, bonus, auctionPeriod, ref);
  }
  void NftBuy(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
              const std::string& addressOwner, int64_t accountOwner, const std::string& currency,
              long double amount) override {
    Record("NftBuy", invoice, itemID, addressTo, accountTo, addressOwner, accountOwner, currency, amount);
  }
  void NftAddPayment(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                     const std::string& currency, long double amount) override {
    Record("NftAddPayment", invoice, itemID, addressTo, accountTo, currency, amount);
  }

  void Start() override {}
  void Shutdown() override {}
  void DoCorrupted(const std::string&) override {}
  void HandleException(const std::exception&) override {}
  void DoException(const std::string&) override {}
  void DoSwitchNetwork(const std::string&) override {}
  void MoveApp(const std::string&, std::string&) override {}
  void StartWork() override {}
  void ConfirmResult(bool, int32_t) override {}
  void RequireLoggedIn() override {}
  void Logout() override {}
  void LockScreen() override {}
  void UnlockScreen(const std::string&) override {}
  void DoRegistration(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void ShowMenu() override {}
  void SetAccountAddress(const std::string&) override {}
  void SetAccount(const std::string&) override {}
  void SetNodeUpdate(const std::string&, const std::string&) override {}
  void CreateStorage(const std::string&, int64_t) override {}
  void ChangeStorageSize(int64_t) override {}
  void SetStorageEnabled(bool) override {}
  void DoDeleteStorage() override {}
  void DoAddFile(const std::string&, const std::string&, const std::string&, const std::string&, uint8_t, std::string&) override {}
  void AddNote(const std::string&, const std::string&, int32_t) override {}
  void GetNews(bool) override {}
  void SetAvailableUpdate(const std::string&, const std::string&, TDateTime) override {}
  void ShowUpdate() override {}
  void GetUpdates(bool) override {}
  void StartUpdate(bool, bool) override {}
  void CancelUpdate() override {}
  void ShowStorageFile(int32_t) override {}
  void UpdateWallets() override {}
  void DoCrowdsale(const std::string&, const std::string&, const std::string&, int32_t, int64_t, long double, TDateTime, TDateTime, long double, int32_t, int32_t) override {}
  void SetIcoDetail(const std::string&, long double, int32_t, int64_t) override {}
  void MineCoin(const std::string&, long double) override {}
  void BurnToken(const std::string&, long double) override {}
  void AddToken(const std::string&) override {}
  void AddTokenToAllAccounts(const std::string&) override {}
  void TransferToken(const std::string&, const std::string&, const std::string&, int32_t, long double) override {}
  void Transfer(const std::string&, const std::string&, long double) override {}
  void ForgingBySymbol(int64_t, const std::string&, long double, long double) override {}
  void Forging(int64_t, int64_t, int64_t, long double, long double) override {}
  void OpenTokenSite(const std::string&, long double) override {}
  void Royalty(int64_t, const std::string&) override {}
  void DoSignInto(const std::string&, const std::string&) override {}
  void AddContract(const std::string&, const std::string&, const std::string&) override {}
  void DoAddPaymentContract(const std::string&, const std::string&, const std::string&) override {}
  void AddContractOwner(int64_t, const std::string&, const std::string&, const std::string&) override {}
  void DoContract(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void DoOwnerContract(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void DoPayment(int64_t, TPaymentStatus) override {}
  std::vector<Queries::TContract> GetOwnedContracts() override { return {}; }
  void DoDiceGame(uint8_t, long double, const std::string&) override {}
  void DoCoinGame(TCoinSide, long double, const std::string&) override {}
  void ShowImportPrivateKey() override {}
  void UpdateBalances() override {}
  void UpdatePayments() override {}
  void DownloadFile(int64_t, const std::string&) override {}
  void LoadSymbolImage(const std::string&, int64_t) override {}
  void DropConnections() override {}
  void BlocksReceived() override {}
  void Unzip(const std::string&) override {}
  void DoDownload() override {}
  void SetConnected(bool, const std::string&) override {}
  void DoSetConnected(bool) override {}
  void SetBindAddress(const std::string&, const std::string&) override {}
  void ShowRegistration() override {}
  void ShowSelectAccount() override {}
  void SelectOtherNetwork() override {}
  void DoBeginDownloadFile(int64_t) override {}
  void DoProcessDownloadFile(int64_t, int64_t, int64_t) override {}
  void DoEndDownloadFile(int64_t, const std::string&) override {}
  void CancelDownload(int64_t) override {}
  void CancelDownloadCache(int64_t) override {}
  void DoChangeUploadFiles(const std::vector<std::string>&) override {}
  void DoUploadFileIdentity(const std::string&, int64_t) override {}
  void DoBeginUploadFile(int64_t) override {}
  void DoProcessUploadFile(int64_t, int64_t, int64_t) override {}
  void DoEndUploadFile(int64_t, bool) override {}
  void ShowChat() override {}
  void Terminate() override {}
  void Noop() override {}
  std::string GetInstallFolder() override { return {}; }
  std::string GetExplorerURL(const std::string&) override { return {}; }
  int64_t GetDiskFreeSpace() override { return {}; }
  std::vector<std::string> GetNetworks() override { return {}; }
  long double GetRate(const std::string&, const std::string&) override { return {}; }
  long double GetTokenAmount(const std::string&) override { return {}; }
  long double GetBalance(const std::string&, bool) override { return {}; }
  std::string GetTokenName(const std::string&) override { return {}; }
  std::string GetCloudTokenName(const std::string&) override { return {}; }
  std::string FormatAmount(const std::string&, long double, bool) override { return {}; }
  std::string FormatCloudAmount(const std::string&, long double, bool) override { return {}; }
  std::string GetCloudDisplaySymbol(const std::string&) override { return {}; }
  std::vector<std::string> GetCoinSymbols() override { return {}; }
  std::vector<std::string> GetWrappedCoinSymbols() override { return {}; }
  std::vector<Queries::TFileItem> GetStorageFiles() override { return {}; }
  std::vector<Queries::TIco> GetOwnedIcos() override { return {}; }
  Queries::TIco GetIco(int32_t) override { return {}; }
  void GetEmpty() override {}
  std::string GetAppVersion() override { return {}; }
  TDateTime GetAppDate() override { return {}; }
  bool IsConnected() override { return {}; }
  std::string GetExternalAddress() override { return {}; }
  std::string GetServerAddress() override { return {}; }
  std::string GetNetServers() override { return {}; }
  std::string GetNetServices() override { return {}; }
  std::string GetNetClients() override { return {}; }
  bool IsLocked() override { return {}; }
  std::string ExportPrivateKey(const std::string&) override { return {}; }
  void ImportPrivateKey(const std::string&, const std::string&) override {}
  TBytes TextToBytes(const std::string&) override { return {}; }
  std::string ReadKeyFile(const std::string&) override { return {}; }
  void UpdateAccounts() override {}
  void ImportTokenAuth(const std::string&, const std::string&, const std::string&) override {}
  void ImportTokenAuth2fa(const std::string&) override {}
  TBytes SignedData(const TBytes&) override { return {}; }
  void VerifyAccountSign(int64_t, const TBytes&, const TBytes&) override {}
  void ImportTokenStart() override {}
  void LoadNewsImages(float) override {}
  void SetHiddenWallets(const std::string&) override {}
  void SetDataWebhook(const std::string&, int64_t) override {}
  void NftForgeItem(int64_t, uint64_t, const std::string&) override {}
  void NftSetAvailable(int64_t, bool) override {}
  void NftApprove(int64_t) override {}
  void NftReject(int64_t) override {}
  void DoNftBurn(int64_t) override {}
  void SendRequest(const TBytes&) override {}
  void AddFavoriteDEXPair(const std::string&) override {}
  void RemoveFavoriteDEXPair(const std::string&) override {}
  std::string GetFavoriteDEXPairs() override { return {}; }
  void StakeToken(const std::string&, long double, int64_t, int32_t) override {}
  void UnstakeToken(int32_t) override {}
  void UpdateStaking() override {}
  std::string GetStakingSymbol() override { return {}; }
  void SetPaymentsWebhook(const std::string&, const std::string&) override {}
  void SetGamesWebhook(const std::string&, const std::string&) override {}
  void SetUSDRate(const std::string&, long double) override {}
  void GetWalletTransactions(const std::string&, const std::string&) override {}
  void SetHiddenAccounts(const std::vector<Queries::TAccountItem>&) override {}
  void SetTxs(const std::string&, const Balances::TTransactions&) override {}

 private:
  // Empty texts show as "''" so that the line keeps its argument positions.
  template <typename... TArgs>
  void Record(const std::string& name, const TArgs&... args) {
    std::ostringstream line;
    line << name;
    ((line << ' ', Put(line, args)), ...);
    Calls.push_back(line.str());
    if (!Failure.empty()) throw Exception(Failure);
  }
  static void Put(std::ostringstream& line, const std::string& text) { line << (text.empty() ? "''" : text); }
  static void Put(std::ostringstream& line, long double value) { line << double(value); }
  template <typename T>
  static void Put(std::ostringstream& line, const T& value) { line << value; }
};
