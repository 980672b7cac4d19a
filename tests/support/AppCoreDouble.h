#pragma once
// An application core that does nothing, for the services that call upward:
// every query answers empty, and the commands that send transactions in the
// logged-in account's or a contract owner's name are recorded, one line each,
// in Calls ("StakeToken QVX 12.5 0 365"), so that a test sees what was sent
// and that a refused command sent nothing. The games webhooks are recorded
// too; without a log-in (LoggedIn false) they raise as the core does.

#include <sstream>
#include <string>
#include <vector>

#include "App.Intf.h"

class TAppCoreDouble : public IAppCore {
 public:
  std::vector<std::string> Calls;

  void StakeToken(const std::string& symbol, long double amount, int64_t delegateAccountID,
                  int32_t stakeDays) override {
    std::ostringstream line;
    line << "StakeToken " << symbol << ' ' << amount << ' ' << delegateAccountID << ' ' << stakeDays;
    Calls.push_back(line.str());
  }
  void UnstakeToken(int32_t stakingID) override {
    Calls.push_back("UnstakeToken " + std::to_string(stakingID));
  }
  struct TOwnerCall {
    std::string Identity, URI, Method, Params;
  };
  // The identity is left out of Calls: it is new at every call.
  std::vector<TOwnerCall> OwnerCalls;
  void DoOwnerContract(const std::string& identity, const std::string& uri, const std::string& method,
                       const std::string& params) override {
    Calls.push_back("DoOwnerContract " + uri + ' ' + method + ' ' + params);
    OwnerCalls.push_back({identity, uri, method, params});
  }

  struct TWebhook {
    std::string URL, URI;
  };
  std::vector<TWebhook> GamesWebhooks;
  bool LoggedIn = true;
  void SetGamesWebhook(const std::string& url, const std::string& gameURI) override {
    RequireLoggedIn();
    GamesWebhooks.push_back({url, gameURI});
  }
  void RequireLoggedIn() override { Require(LoggedIn, "must logged in"); }

  void Start() override {}
  void Shutdown() override {}
  void DoCorrupted(const std::string& text) override {}
  void HandleException(const std::exception& e) override {}
  void DoException(const std::string& text) override {}
  void DoSwitchNetwork(const std::string& name) override {}
  void MoveApp(const std::string& toPath, std::string& movedApp) override {}
  void StartWork() override {}
  void ConfirmResult(bool confirmed, int32_t code) override {}
  void Logout() override {}
  void LockScreen() override {}
  void UnlockScreen(const std::string& password) override {}
  void DoRegistration(const std::string& email, const std::string& password, const std::string& confirmation,
                      const std::string& passPhrase) override {}
  void ShowMenu() override {}
  void SetAccountAddress(const std::string& address) override {}
  void SetAccount(const std::string& name) override {}
  void SetNodeUpdate(const std::string& nodeIdentity, const std::string& updatePath) override {}
  void CreateStorage(const std::string& name, int64_t sizeKb) override {}
  void ChangeStorageSize(int64_t sizeKb) override {}
  void SetStorageEnabled(bool enabled) override {}
  void DoDeleteStorage() override {}
  void DoAddFile(const std::string& fileName, const std::string& name, const std::string& description,
                 const std::string& password, uint8_t category, std::string& identity) override {}
  void AddNote(const std::string& note, const std::string& hashtags, int32_t flags) override {}
  void GetNews(bool async) override {}
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override {}
  void ShowUpdate() override {}
  void GetUpdates(bool async) override {}
  void StartUpdate(bool force, bool silent) override {}
  void CancelUpdate() override {}
  void ShowStorageFile(int32_t fileID) override {}
  void UpdateWallets() override {}
  void DoCrowdsale(const std::string& name, const std::string& shortName, const std::string& symbol,
                   int32_t decimals, int64_t totalSupply, long double bounty, TDateTime startDate,
                   TDateTime endDate, long double fiatPrice, int32_t fiatCurrency, int32_t imageID) override {
  }
  void SetIcoDetail(const std::string& symbol, long double newPrice, int32_t fiatCurrency,
                    int64_t imageID) override {}
  void MineCoin(const std::string& symbol, long double amount) override {}
  void BurnToken(const std::string& symbol, long double amount) override {}
  void AddToken(const std::string& symbol) override {}
  void AddTokenToAllAccounts(const std::string& symbol) override {}
  void TransferToken(const std::string& symbol, const std::string& fromAddress, const std::string& toAddress,
                     int32_t toAccountID, long double amount) override {}
  void Transfer(const std::string& symbol, const std::string& receiver, long double amount) override {}
  void ForgingBySymbol(int64_t buyerID, const std::string& symbol, long double amount,
                       long double commission) override {}
  void Forging(int64_t ownerID, int64_t buyerID, int64_t tokenID, long double amount,
               long double commission) override {}
  void OpenTokenSite(const std::string& symbol, long double amount) override {}
  void Royalty(int64_t tokenID, const std::string& holdersSymbol) override {}
  void DoSignInto(const std::string& name, const std::string& password) override {}
  void AddContract(const std::string& name, const std::string& uri, const std::string& sourceHash) override {}
  void DoAddPaymentContract(const std::string& vendor, const std::string& name,
                            const std::string& agent) override {}
  void AddContractOwner(int64_t ownerID, const std::string& name, const std::string& uri,
                        const std::string& sourceHash) override {}
  void DoContract(const std::string& identity, const std::string& uri, const std::string& method,
                  const std::string& params) override {}
  void DoPayment(int64_t paymentID, TPaymentStatus status) override {}
  std::vector<Queries::TContract> GetOwnedContracts() override { return {}; }
  void DoDiceGame(uint8_t sides, long double amount, const std::string& currency) override {}
  void DoCoinGame(TCoinSide side, long double amount, const std::string& currency) override {}
  void ShowImportPrivateKey() override {}
  void UpdateBalances() override {}
  void UpdatePayments() override {}
  void DownloadFile(int64_t fileID, const std::string& password) override {}
  void DownloadCacheFile(int64_t fileID, const std::string& password) override {}
  void LoadSymbolImage(const std::string& symbol, int64_t fileID) override {}
  std::string GetCacheFileName(int64_t fileID) override { return {}; }
  void DropConnections() override {}
  void BlocksReceived() override {}
  void Unzip(const std::string& dataPath) override {}
  void DoDownload() override {}
  void SetConnected(bool connected, const std::string& serverAddress) override {}
  void DoSetConnected(bool connected) override {}
  void SetBindAddress(const std::string& localIP, const std::string& externalIP) override {}
  void ShowRegistration() override {}
  void ShowSelectAccount() override {}
  void SelectOtherNetwork() override {}
  void DoBeginDownloadFile(int64_t fileID) override {}
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {}
  void DoEndDownloadFile(int64_t fileID, const std::string& fileName) override {}
  void CancelDownload(int64_t fileID) override {}
  void CancelDownloadCache(int64_t fileID) override {}
  void DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) override {}
  void DoUploadFileIdentity(const std::string& identity, int64_t fileID) override {}
  void DoBeginUploadFile(int64_t fileID) override {}
  void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) override {}
  void DoEndUploadFile(int64_t fileID, bool success) override {}
  bool IsDownloadingCache(int64_t fileID) override { return false; }
  void ShowChat() override {}
  void Terminate() override {}
  void Noop() override {}
  std::string GetInstallFolder() override { return {}; }
  std::string GetExplorerURL(const std::string& path) override { return {}; }
  int64_t GetDiskFreeSpace() override { return {}; }
  std::vector<std::string> GetNetworks() override { return {}; }
  long double GetRate(const std::string& symbolFrom, const std::string& symbolTo) override { return {}; }
  long double GetTokenAmount(const std::string& symbol) override { return {}; }
  long double GetBalance(const std::string& symbol, bool available) override { return {}; }
  std::string GetTokenName(const std::string& symbol) override { return {}; }
  std::string GetCloudTokenName(const std::string& symbol) override { return {}; }
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return {};
  }
  std::string FormatCloudAmount(const std::string& symbol, long double amount, bool withSymbol) override {
    return {};
  }
  std::string GetCloudDisplaySymbol(const std::string& symbol) override { return {}; }
  std::vector<std::string> GetCoinSymbols() override { return {}; }
  std::vector<std::string> GetWrappedCoinSymbols() override { return {}; }
  std::vector<Queries::TFileItem> GetStorageFiles() override { return {}; }
  std::vector<Queries::TIco> GetOwnedIcos() override { return {}; }
  Queries::TIco GetIco(int32_t icoID) override { return {}; }
  void GetEmpty() override {}
  int64_t GetAccountID() override { return {}; }
  std::string GetAppVersion() override { return {}; }
  TDateTime GetAppDate() override { return {}; }
  bool IsConnected() override { return false; }
  std::string GetExternalAddress() override { return {}; }
  std::string GetServerAddress() override { return {}; }
  std::string GetNetServers() override { return {}; }
  std::string GetNetServices() override { return {}; }
  std::string GetNetClients() override { return {}; }
  bool IsLocked() override { return false; }
  std::string ExportPrivateKey(const std::string& pin) override { return {}; }
  void ImportPrivateKey(const std::string& keyText, const std::string& pin) override {}
  TBytes TextToBytes(const std::string& text) override { return {}; }
  std::string ReadKeyFile(const std::string& fileName) override { return {}; }
  void UpdateAccounts() override {}
  void ImportTokenAuth(const std::string& email, const std::string& pass,
                       const std::string& twoFactorCode) override {}
  void ImportTokenAuth2fa(const std::string& code) override {}
  TImportTokenBalance ImportTokenGetBalance() override { return {}; }
  TBytes SignedData(const TBytes& bytes) override { return {}; }
  void VerifyAccountSign(int64_t accountID, const TBytes& data, const TBytes& sign) override {}
  void ImportTokenStart() override {}
  void LoadNewsImages(float scale) override {}
  void SetHiddenWallets(const std::string& symbols) override {}
  void SetDataWebhook(const std::string& url, int64_t masterIndex) override {
    Calls.push_back("SetDataWebhook " + url + ' ' + std::to_string(masterIndex));
  }
  void SetNftWebhook(const std::string& url) override {}
  void NftForgeItem(int64_t nftID, uint64_t amount, const std::string& keyPairs) override {}
  void NftSetAvailable(int64_t itemID, bool available) override {}
  void NftApprove(int64_t itemID) override {}
  void NftReject(int64_t itemID) override {}
  void NftSale(int64_t itemID) override {}
  void NftCancel(int64_t itemID) override {}
  void DoNftBurn(int64_t itemID) override {}
  void NftTransfer(int64_t itemID, const std::string& receiver) override {}
  void NftAddBid(int64_t itemID, int64_t number, const std::string& currency, long double priceMin,
                 long double bonus, const std::string& auctionPeriod, const std::string& ref) override {}
  void NftBuy(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
              const std::string& addressOwner, int64_t accountOwner, const std::string& currency,
              long double amount) override {}
  void NftAddPayment(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                     const std::string& currency, long double amount) override {}
  void SendRequest(const TBytes& request) override {}
  void AddFavoriteDEXPair(const std::string& pair) override {}
  void RemoveFavoriteDEXPair(const std::string& pair) override {}
  std::string GetFavoriteDEXPairs() override { return {}; }
  void UpdateStaking() override {}
  std::string GetStakingSymbol() override { return {}; }
  void SetPaymentsWebhook(const std::string& url, const std::string& payName) override {}
  void SetUSDRate(const std::string& symbol, long double exchangeRate) override {}
  void GetWalletTransactions(const std::string& address, const std::string& symbol) override {}
  void DoNftForge(const std::string& name, const std::string& description, const std::string& extraURI,
                  const std::string& unlockContent, bool useUnlockContent, bool availableMarket,
                  bool promoIsFixed, long double authorRoyalty, const std::vector<TCoautor>& coauthors,
                  uint64_t supply, const std::string& pairsKeys, int64_t dataFileID,
                  const std::string& dataFileName, int64_t promoFileID, const std::string& promoFileName,
                  int64_t coverFileID, const std::string& coverFileName) override {}
  void SetHiddenAccounts(const std::vector<Queries::TAccountItem>& accounts) override {}
  void SetTxs(const std::string& symbol, const Balances::TTransactions& transactions) override {}
  void SetCloudConnected(bool connected) override {}
  void SetCloudConnecting() override {}
  void SetCloudLogin() override {}
  void SetCloudError(const std::string& code, const std::string& text) override {}
  void CloudRequestBalance(const std::string& symbol) override {}
  void SetCloudBalance(const std::string& address, const std::string& symbol, long double amount) override {}
  void CloudRequestBalances() override {}
  void CloudRequestCommission() override {}
  void SetCloudDynamicCommission(long double commissionBTC, long double commissionLTC,
                                 long double commissionETH) override {}
  void SetCloudStaticCommission(long double commissionBTC, long double commissionLTC,
                                long double commissionETH) override {}
  void CloudTransfer(const std::string& symbol, const std::string& address, long double amount,
                     long double commission, int32_t confirms) override {}
  void CloudRequestRatio() override {}
  void CloudForging(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                    long double payAmount, long double ratio, long double commission) override {}
  void CloudRefund(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                   long double payAmount, long double ratio, long double commission) override {}
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                     long double ratioTRX) override {}
  void SetCloudForgingResult(const std::string& tx) override {}
  void CloudCreateOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                        long double amount, long double ratio, TDateTime endDate) override {}
  void SetCloudCreateOffer(int64_t offerID) override {}
  void CloudRequestOffers(const std::string& symbol1, const std::string& symbol2) override {}
  void SetCloudOffers(const TOffers& offers) override {}
  void CloudPayOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                     int64_t offerAccount, long double amount, long double ratio) override {}
  void CloudKillOffers(const std::vector<int64_t>& offers) override {}
  void SetCloudKillOffers(const std::vector<int64_t>& offers) override {}
  void CloudRequestActiveOffers() override {}
  void SetCloudActiveOffers(const TOffers& offers) override {}
  void CloudRequestClosedOffers(TDateTime beginDate, TDateTime endDate) override {}
  void SetCloudClosedOffers(const TOffers& offers) override {}
  void CloudRequestHistoryOffers(TDateTime beginDate, TDateTime endDate) override {}
  void SetCloudHistoryOffers(const TOffers& offers) override {}
  void CloudRequestPairsSummary() override {}
  void SetCloudPairsSummary(const TPairs& pairs) override {}
  void CloudRequestCandles(const std::string& symbol1, const std::string& symbol2, TDateTime beginDate,
                           int32_t intervalType) override {}
  void SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                       const TDataCandles& candles) override {}
  void CloudSetNotifications(bool enabled) override {}
  void SetCloudSetNotifications(bool enabled) override {}
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override {}
  void CloudRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                  int32_t count) override {}
  void SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                              const TDataTrades& trades) override {}
  void DoCloudExchange(const std::string& symbol, bool reverse, long double amount,
                       long double commission) override {}
  void CloudExchangeTransfer(const std::string& symbol, const std::string& address,
                             long double amount) override {}
  void CloudExchangeBack(int32_t actionID) override {}
  void DEXRequestPairs() override {}
  void DEXSubscribe(const std::string& pair) override {}
  void DEXUnsubscribe() override {}
  void DEXPlaceOrder(const TDexOrder& order, const std::string& symbol, long double amount) override {}
  void DEXRequestOrderBook(const std::string& pair) override {}
  void DEXCancelOrder(int32_t orderID) override {}
  bool IsDEXReady() override { return false; }
  void DEXRequestActiveOrders(const TDexFilterOrder& filter) override {}
  void DEXRequestHistoryOrders(const TDexFilterOrder& filter) override {}
  void DEXRequestTrades(const std::string& pair) override {}
  void DEXRequestOrderTrades(int32_t orderID) override {}
  void DEXConnect() override {}
  void DEXRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) override {}
  void DEXDisconnect() override {}
  void DEXRequestCountActiveOrders() override {}
  void DEXRequestPairConfig(const std::string& pair) override {}
  void DEXAddListing(const std::string& token, const std::string& counter, const TDexConfig& config,
                     const TDexTokenInfo& tokenInfo) override {}
  void SetDEXInfoListing(const std::string& token, const TDexTokenInfo& tokenInfo) override {}
  void DEXRequestListingInfo(const std::string& pair) override {}
  void DEXUnListing(const std::string& token, const std::string& counter) override {}
  void DEXViewListing() override {}
  void SetDEXReady(const std::string& error) override {}
  void SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config,
                   const TDexCounters& counters) override {}
  void SetDEXOrderBook(const std::string& pair, const TDexOrderBook& orderBook) override {}
  void SetDEXOrderNew(const std::string& error) override {}
  void SetDEXOrderDelete(const std::string& error) override {}
  void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& infoOrders) override {}
  void SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& infoOrders) override {}
  void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) override {}
  void SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) override {}
  void SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                     const TDexCandles& candles) override {}
  void SetDEXCandleUpdate(const TDexCandleUpdate& candleUpdate) override {}
  void SetDEXOrderAlert() override {}
  void SetDEXTradeAlert() override {}
  void SetDEXOrderAndTradeAlert() override {}
  void SetDEXPairConfig(const TDexPairConfig& pairConfig) override {}
  void SetDEXListingNew(const std::string& answer) override {}
  void SetZTokenEditTokens(const TDexTokens& tokens) override {}
  void SetDEXListingDelete(const std::string& answer) override {}
  void SetDEXCountActiveOrders(int32_t countOrders) override {}
};
