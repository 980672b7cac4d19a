#pragma once
// IAppCore: the one way from the screens, the web API and the services to the
// application core, its methods in their fixed order. Every method runs on the
// main thread unless it says otherwise. The process-wide reference holds the
// core; clearing it (Shutdown) releases the core.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Balances.Types.h"
#include "ContractsResult.Games.Types.h"
#include "ContractsResult.Payments.Types.h"
#include "DEX.Client.Types.h"
#include "DEX.Types.h"
#include "ImportToken.Types.h"
#include "Lib.Assert.h"
#include "Lib.Stream.h"
#include "Lib.Types.h"
#include "Nft.Types.h"
#include "Queries.Account.Types.h"
#include "Queries.Contracts.Types.h"
#include "Queries.Storage.Types.h"
#include "Queries.Tokens.Types.h"

// NFT creation: a co-author, given by account ID (decimal text) or by the
// 32-character account address, and the royalty percent.
struct TCoautor {
  std::string Address;
  long double Royalty = 0;
};

// The refusal of an amount with more decimals than token `symbol` has: shown
// and signed amounts could differ, so such an amount is neither confirmed
// nor sent.
inline std::string TooManyDecimalsText(const std::string& symbol) {
  return "wrong amount: more decimals than " + symbol + " has";
}

// The account a transfer goes to: its ID and current address (empty when it
// has none); AccountID 0 when no account answers to the receiver typed.
struct TReceiver {
  int64_t AccountID = 0;
  std::string Address;
};

// A fee the core will ask for, and the token it is paid in.
struct TFee {
  long double Amount = 0;
  std::string Symbol;
};

class IAppCore {
 public:
  virtual ~IAppCore() = default;

  // Creates the services and starts the node; called once when the screens exist.
  virtual void Start() = 0;
  // The orderly stop (IUI's Run ends in it): runs the batch networking holds,
  // answers the screens and web calls whose requests of it cannot run with
  // their refusal, releases the waiting procedures without running them and
  // clears the process-wide reference, which may destroy the core; the caller
  // must not use the object afterwards.
  virtual void Shutdown() = 0;
  // The reaction to a corrupted chain database: networking stops, and the user
  // may delete the chain before the application ends.
  virtual void DoCorrupted(const std::string& text) = 0;
  // Logs `e` and shows it, or ends the application for a fatal panic.
  virtual void HandleException(const std::exception& e) = 0;
  // Shows an error text. Callable from any thread; waits until it is shown,
  // except on a thread that holds the chain database's monitor.
  virtual void DoException(const std::string& text) = 0;
  // Switches every service to the network `name`.
  virtual void DoSwitchNetwork(const std::string& name) = 0;
  virtual void MoveApp(const std::string& toPath, std::string& movedApp) = 0;
  // Restores the saved network or asks for one.
  virtual void StartWork() = 0;
  // A confirmation dialog closed with the user's answer to the question `code`.
  virtual void ConfirmResult(bool confirmed, int32_t code) = 0;

  // Accounts: log-in, screen lock and registration.
  // Raises "must logged in" when no account is logged in.
  virtual void RequireLoggedIn() = 0;
  virtual void Logout() = 0;
  virtual void LockScreen() = 0;
  virtual void UnlockScreen(const std::string& password) = 0;
  virtual void DoRegistration(const std::string& email, const std::string& password,
                              const std::string& confirmation, const std::string& passPhrase) = 0;
  virtual void ShowMenu() = 0;
  virtual void SetAccountAddress(const std::string& address) = 0;
  // Makes `name` the current account (empty: none) and moves every service to it.
  virtual void SetAccount(const std::string& name) = 0;
  virtual void SetNodeUpdate(const std::string& nodeIdentity, const std::string& updatePath) = 0;

  // Storage.
  virtual void CreateStorage(const std::string& name, int64_t sizeKb) = 0;
  virtual void ChangeStorageSize(int64_t sizeKb) = 0;
  virtual void SetStorageEnabled(bool enabled) = 0;
  virtual void DoDeleteStorage() = 0;
  virtual void DoAddFile(const std::string& fileName, const std::string& name, const std::string& description,
                         const std::string& password, uint8_t category, std::string& identity) = 0;

  // Notes, news and updates.
  virtual void AddNote(const std::string& note, const std::string& hashtags, int32_t flags) = 0;
  virtual void GetNews(bool async) = 0;
  virtual void SetAvailableUpdate(const std::string& version, const std::string& description,
                                  TDateTime date) = 0;
  virtual void ShowUpdate() = 0;
  virtual void GetUpdates(bool async) = 0;
  virtual void StartUpdate(bool force, bool silent) = 0;
  virtual void CancelUpdate() = 0;
  virtual void ShowStorageFile(int32_t fileID) = 0;
  virtual void UpdateWallets() = 0;

  // Tokens and contracts.
  virtual void DoCrowdsale(const std::string& name, const std::string& shortName, const std::string& symbol,
                           int32_t decimals, int64_t totalSupply, long double bounty, TDateTime startDate,
                           TDateTime endDate, long double fiatPrice, int32_t fiatCurrency,
                           int32_t imageID) = 0;
  virtual void SetIcoDetail(const std::string& symbol, long double newPrice, int32_t fiatCurrency,
                            int64_t imageID) = 0;
  virtual void MineCoin(const std::string& symbol, long double amount) = 0;
  virtual void BurnToken(const std::string& symbol, long double amount) = 0;
  virtual void AddToken(const std::string& symbol) = 0;
  virtual void AddTokenToAllAccounts(const std::string& symbol) = 0;
  virtual void TransferToken(const std::string& symbol, const std::string& fromAddress,
                             const std::string& toAddress, int32_t toAccountID, long double amount) = 0;
  virtual void Transfer(const std::string& symbol, const std::string& receiver, long double amount) = 0;
  virtual void ForgingBySymbol(int64_t buyerID, const std::string& symbol, long double amount,
                               long double commission) = 0;
  virtual void Forging(int64_t ownerID, int64_t buyerID, int64_t tokenID, long double amount,
                       long double commission) = 0;
  virtual void OpenTokenSite(const std::string& symbol, long double amount) = 0;
  virtual void Royalty(int64_t tokenID, const std::string& holdersSymbol) = 0;
  // Logs the account `name` (an e-mail) in once the chain is ready.
  virtual void DoSignInto(const std::string& name, const std::string& password) = 0;
  virtual void AddContract(const std::string& name, const std::string& uri,
                           const std::string& sourceHash) = 0;
  virtual void DoAddPaymentContract(const std::string& vendor, const std::string& name,
                                    const std::string& agent) = 0;
  virtual void AddContractOwner(int64_t ownerID, const std::string& name, const std::string& uri,
                                const std::string& sourceHash) = 0;
  virtual void DoContract(const std::string& identity, const std::string& uri, const std::string& method,
                          const std::string& params) = 0;
  virtual void DoOwnerContract(const std::string& identity, const std::string& uri, const std::string& method,
                               const std::string& params) = 0;
  virtual void DoPayment(int64_t paymentID, TPaymentStatus status) = 0;
  virtual std::vector<Queries::TContract> GetOwnedContracts() = 0;
  // True when the network's chain holds a contract registered under `uri`.
  virtual bool IsContractRegistered(const std::string& uri) = 0;
  virtual void DoDiceGame(uint8_t sides, long double amount, const std::string& currency) = 0;
  virtual void DoCoinGame(TCoinSide side, long double amount, const std::string& currency) = 0;
  virtual void ShowImportPrivateKey() = 0;
  virtual void UpdateBalances() = 0;
  virtual void UpdatePayments() = 0;

  // Stored files.
  virtual void DownloadFile(int64_t fileID, const std::string& password) = 0;
  virtual void DownloadCacheFile(int64_t fileID, const std::string& password) = 0;
  virtual void LoadSymbolImage(const std::string& symbol, int64_t fileID) = 0;
  virtual std::string GetCacheFileName(int64_t fileID) = 0;

  // Networking's reports and the snapshot download.
  virtual void DropConnections() = 0;
  // A batch of received blocks was appended to the chains.
  virtual void BlocksReceived() = 0;
  virtual void Unzip(const std::string& dataPath) = 0;
  virtual void DoDownload() = 0;
  virtual void SetConnected(bool connected, const std::string& serverAddress) = 0;
  // Switches the node's networking on or off.
  virtual void DoSetConnected(bool connected) = 0;
  virtual void SetBindAddress(const std::string& localIP, const std::string& externalIP) = 0;

  virtual void ShowRegistration() = 0;
  virtual void ShowSelectAccount() = 0;
  virtual void SelectOtherNetwork() = 0;
  // The way out of a chain database refused on opening: its state chains
  // rebuilt from its data chains when that mends it; else, where its network
  // knows another server, the question of what is lost and, once agreed, its
  // folder set aside for a new download; then the switch to its network
  // again. Where no other server is known it raises ERequireException and
  // sets nothing aside.
  virtual void RepairBlockchain() = 0;
  // A key, button or wheel on the screens: work in the background waits
  // while the user works.
  virtual void NoteUserInput() {}

  // The storage clients' events (their progress goes to their own TStorageReports).
  virtual void DoEndDownloadFile(int64_t fileID, const std::string& fileName) = 0;
  virtual void CancelDownload(int64_t fileID) = 0;
  virtual void CancelDownloadCache(int64_t fileID) = 0;
  virtual void DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) = 0;
  virtual void DoUploadFileIdentity(const std::string& identity, int64_t fileID) = 0;
  // `reason` says why a failed upload failed ("storage S, block B: error");
  // empty on success.
  virtual void DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) = 0;
  virtual bool IsDownloadingCache(int64_t fileID) = 0;

  virtual void ShowChat() = 0;
  // Ends the application through the screens.
  virtual void Terminate() = 0;
  virtual void Noop() = 0;
  virtual std::string GetInstallFolder() = 0;
  // The block-explorer address of the current network followed by `path`;
  // empty on a network without an explorer.
  virtual std::string GetExplorerURL(const std::string& path) = 0;
  virtual int64_t GetDiskFreeSpace() = 0;
  // The network names offered to the user.
  virtual std::vector<std::string> GetNetworks() = 0;

  // Account queries and display.
  virtual long double GetRate(const std::string& symbolFrom, const std::string& symbolTo) = 0;
  virtual long double GetTokenAmount(const std::string& symbol) = 0;
  virtual long double GetBalance(const std::string& symbol, bool available) = 0;
  virtual std::string GetTokenName(const std::string& symbol) = 0;
  virtual std::string GetCloudTokenName(const std::string& symbol) = 0;
  virtual std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) = 0;
  virtual std::string FormatCloudAmount(const std::string& symbol, long double amount, bool withSymbol) = 0;
  // The decimals of token `symbol`, with which its amounts are shown and
  // signed (FormatAmount's: 10 for a symbol no token has).
  virtual int GetTokenDecimals(const std::string& symbol) = 0;
  // The account `receiver` names: a decimal account ID, or an address it
  // holds or once held.
  virtual TReceiver FindReceiver(const std::string& receiver) = 0;
  // The NFT market site's address: the configured one, else the web site's
  // followed by "/nft".
  virtual std::string GetNftMarketAddress() = 0;
  virtual std::string GetCloudDisplaySymbol(const std::string& symbol) = 0;
  virtual std::vector<std::string> GetCoinSymbols() = 0;
  virtual std::vector<std::string> GetWrappedCoinSymbols() = 0;
  virtual std::vector<Queries::TFileItem> GetStorageFiles() = 0;
  virtual std::vector<Queries::TIco> GetOwnedIcos() = 0;
  virtual Queries::TIco GetIco(int32_t icoID) = 0;
  virtual void GetEmpty() = 0;
  virtual int64_t GetAccountID() = 0;
  virtual std::string GetAppVersion() = 0;
  virtual TDateTime GetAppDate() = 0;
  virtual bool IsConnected() = 0;
  virtual std::string GetExternalAddress() = 0;
  virtual std::string GetServerAddress() = 0;
  virtual std::string GetNetServers() = 0;
  virtual std::string GetNetServices() = 0;
  virtual std::string GetNetClients() = 0;
  virtual bool IsLocked() = 0;

  // Keys.
  virtual std::string ExportPrivateKey(const std::string& pin) = 0;
  virtual void ImportPrivateKey(const std::string& keyText, const std::string& pin) = 0;
  virtual TBytes TextToBytes(const std::string& text) = 0;
  virtual std::string ReadKeyFile(const std::string& fileName) = 0;
  virtual void UpdateAccounts() = 0;
  virtual void ImportTokenAuth(const std::string& email, const std::string& pass,
                               const std::string& twoFactorCode) = 0;
  virtual void ImportTokenAuth2fa(const std::string& code) = 0;
  virtual TImportTokenBalance ImportTokenGetBalance() = 0;
  virtual TBytes SignedData(const TBytes& bytes) = 0;
  virtual void VerifyAccountSign(int64_t accountID, const TBytes& data, const TBytes& sign) = 0;
  virtual void ImportTokenStart() = 0;

  // The cloud exchange: the screens' requests, checked and passed to the cloud
  // client (the marked ones report a loss of the connection that follows them
  // with a toast), and the client's reports that the core acts on (the others
  // go to the screens directly).
  virtual void SetCloudConnected(bool connected) = 0;
  // `code` is the exchange's error number as text.
  virtual void SetCloudError(const std::string& code, const std::string& text) = 0;
  virtual void CloudRequestBalance(const std::string& symbol) = 0;
  virtual void CloudRequestBalances() = 0;
  virtual void CloudRequestCommission() = 0;
  virtual void CloudTransfer(const std::string& symbol, const std::string& address, long double amount,
                             long double commission, int32_t confirms) = 0;
  virtual void CloudRequestRatio() = 0;
  virtual void CloudForging(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                            long double payAmount, long double ratio, long double commission) = 0;
  virtual void CloudRefund(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                           long double payAmount, long double ratio, long double commission) = 0;
  virtual void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                             long double ratioTRX) = 0;
  // Also agrees to the offer's on-chain payment, which CloudPayOffer makes once.
  virtual void CloudCreateOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                                long double amount, long double ratio, TDateTime endDate) = 0;
  virtual void CloudRequestOffers(const std::string& symbol1, const std::string& symbol2) = 0;
  // The cloud client's call for the on-chain side of a new offer; an exception
  // stops the offer.
  virtual void CloudPayOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                             int64_t offerAccount, long double amount, long double ratio) = 0;
  virtual void CloudKillOffers(const std::vector<int64_t>& offers) = 0;
  virtual void CloudRequestActiveOffers() = 0;
  virtual void CloudRequestClosedOffers(TDateTime beginDate, TDateTime endDate) = 0;
  virtual void CloudRequestHistoryOffers(TDateTime beginDate, TDateTime endDate) = 0;
  virtual void CloudRequestPairsSummary() = 0;
  virtual void CloudRequestCandles(const std::string& symbol1, const std::string& symbol2,
                                   TDateTime beginDate, int32_t intervalType) = 0;
  virtual void CloudSetNotifications(bool enabled) = 0;
  // The screens' own call: passed back to them as the client's event.
  virtual void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                                   int32_t eventCode) = 0;
  virtual void CloudRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                          int32_t count) = 0;
  // Asks the user to confirm the exchange of `amount` of `symbol` with the
  // cloud (to the account when `reverse`) and sends it once confirmed.
  virtual void DoCloudExchange(const std::string& symbol, bool reverse, long double amount,
                               long double commission) = 0;
  // The cloud's call for the on-chain payment of a confirmed exchange; raises
  // when the payment is refused or fails.
  virtual void CloudExchangeTransfer(const std::string& symbol, const std::string& address,
                                     long double amount) = 0;
  // The cloud returned the exchange.
  virtual void CloudExchangeBack(int32_t actionID) = 0;

  // Preferences, news images and webhooks.
  virtual void LoadNewsImages(float scale) = 0;
  virtual void SetHiddenWallets(const std::string& symbols) = 0;
  virtual void SetDataWebhook(const std::string& url, int64_t masterIndex) = 0;
  virtual void SetNftWebhook(const std::string& url) = 0;
  // The records of any NFT or item; an ID outside its chain raises.
  virtual TNftCreated GetNftCreated(int64_t nftID) = 0;
  virtual TNftItem GetNftItem(int64_t itemID) = 0;

  // NFT.
  virtual void NftForgeItem(int64_t nftID, uint64_t amount, const std::string& keyPairs) = 0;
  virtual void NftSetAvailable(int64_t itemID, bool available) = 0;
  virtual void NftApprove(int64_t itemID) = 0;
  virtual void NftReject(int64_t itemID) = 0;
  virtual void NftSale(int64_t itemID) = 0;
  virtual void NftCancel(int64_t itemID) = 0;
  virtual void DoNftBurn(int64_t itemID) = 0;
  virtual void NftTransfer(int64_t itemID, const std::string& receiver) = 0;
  virtual void NftAddBid(int64_t itemID, int64_t number, const std::string& currency, long double priceMin,
                         long double bonus, const std::string& auctionPeriod, const std::string& ref) = 0;
  virtual void NftBuy(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                      const std::string& addressOwner, int64_t accountOwner, const std::string& currency,
                      long double amount) = 0;
  virtual void NftAddPayment(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                             const std::string& currency, long double amount) = 0;
  // NFT creation. Files are given by storage file ID or, when the ID is 0, by
  // local file name; the promo file may be the data file.
  virtual void DoNftForge(const std::string& name, const std::string& description,
                          const std::string& extraURI, const std::string& unlockContent,
                          bool useUnlockContent, bool availableMarket, bool promoIsFixed,
                          long double authorRoyalty, const std::vector<TCoautor>& coauthors, uint64_t supply,
                          const std::string& pairsKeys, int64_t dataFileID, const std::string& dataFileName,
                          int64_t promoFileID, const std::string& promoFileName, int64_t coverFileID,
                          const std::string& coverFileName) = 0;

  // Hands one signed request to networking for the current server.
  virtual void SendRequest(const TBytes& request) = 0;
  // Runs `send`, a screen's action made of the calls above, and tells how the
  // requests it sends end: `ended` runs once, when the server has processed
  // the last of them, with the first refusal's text, empty when none was
  // refused (a node that is not the server hears only of its own refusals:
  // for it a request the server processed went through). A fee question the
  // action asks is waited for; a no ends it with the text that nothing was
  // sent. What `send` raises passes on and is the report's refusal; the end
  // of the session ends the report with the text that its end is not known.
  // `ended` may run before SendReported returns.
  virtual void SendReported(const std::function<void()>& send,
                            std::function<void(const std::string& refusal)> ended) = 0;

  // The DEX: the screens' requests, passed to the DEX client (an order or a
  // listing pays the DEX's account on chain first and is not sent when that
  // payment fails), and the client's reports that the core acts on (the
  // others go to the screens directly).
  virtual void DEXRequestPairs() = 0;
  virtual void DEXSubscribe(const std::string& pair) = 0;
  virtual void DEXUnsubscribe() = 0;
  virtual void DEXPlaceOrder(const TDexOrder& order, const std::string& symbol, long double amount) = 0;
  virtual void DEXRequestOrderBook(const std::string& pair) = 0;
  virtual void DEXCancelOrder(int32_t orderID) = 0;
  virtual bool IsDEXReady() = 0;
  virtual void DEXRequestActiveOrders(const TDexFilterOrder& filter) = 0;
  virtual void DEXRequestHistoryOrders(const TDexFilterOrder& filter) = 0;
  virtual void DEXRequestTrades(const std::string& pair) = 0;
  virtual void DEXRequestOrderTrades(int32_t orderID) = 0;
  virtual void DEXConnect() = 0;
  virtual void DEXRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) = 0;
  virtual void DEXDisconnect() = 0;
  virtual void DEXRequestCountActiveOrders() = 0;
  virtual void DEXRequestPairConfig(const std::string& pair) = 0;
  virtual void DEXAddListing(const std::string& token, const std::string& counter, const TDexConfig& config,
                             const TDexTokenInfo& tokenInfo) = 0;
  virtual void DEXRequestListingInfo(const std::string& pair) = 0;
  virtual void DEXUnListing(const std::string& token, const std::string& counter) = 0;
  virtual void DEXViewListing() = 0;
  // The screens' own call, passed back to them as the client's report. Empty:
  // the DEX client is ready; otherwise why it is offline.
  virtual void SetDEXReady(const std::string& error) = 0;
  // The screens first, then the rate table.
  virtual void SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config,
                           const TDexCounters& counters) = 0;
  virtual void SetDEXOrderNew(const std::string& error) = 0;
  virtual void SetDEXOrderDelete(const std::string& error) = 0;
  virtual void SetDEXPairConfig(const TDexPairConfig& pairConfig) = 0;
  virtual void SetDEXListingNew(const std::string& answer) = 0;
  virtual void SetDEXListingDelete(const std::string& answer) = 0;

  virtual void AddFavoriteDEXPair(const std::string& pair) = 0;
  virtual void RemoveFavoriteDEXPair(const std::string& pair) = 0;
  virtual std::string GetFavoriteDEXPairs() = 0;

  // Staking and rates.
  virtual void StakeToken(const std::string& symbol, long double amount, int64_t delegateAccountID,
                          int32_t stakeDays) = 0;
  // Raises "invalid stake id" for an ID the request cannot carry (never cut to fit).
  virtual void UnstakeToken(int64_t stakingID) = 0;
  virtual void UpdateStaking() = 0;
  virtual std::string GetStakingSymbol() = 0;
  virtual void SetPaymentsWebhook(const std::string& url, const std::string& payName) = 0;
  virtual void SetGamesWebhook(const std::string& url, const std::string& gameURI) = 0;
  virtual void SetUSDRate(const std::string& symbol, long double exchangeRate) = 0;
  virtual void GetWalletTransactions(const std::string& address, const std::string& symbol) = 0;

  // Hidden accounts. (The external-wallet history that GetWalletTransactions
  // asks for goes from the wallet client to the screens.)
  // Saves the names of the accounts marked hidden and shows the list as given.
  virtual void SetHiddenAccounts(const std::vector<Queries::TAccountItem>& accounts) = 0;

  // What the screens show before they act, as the core will apply it.
  // The fee of a new token for the logged-in account (nothing for the
  // administrator's), and the fee of an upload of `fileSize` bytes.
  virtual TFee GetTokenCreationFee() = 0;
  virtual TFee GetUploadFee(int64_t fileSize) = 0;
  // The smallest stake of a system game in `currency`, and what a won dice
  // stake on `faces` faces pays back.
  virtual long double GetGameMinBet(const std::string& currency) = 0;
  virtual long double GetDiceWin(int32_t faces, long double stake) = 0;
  // A new address of `accountID` (another one each call), and the account ID
  // an address text carries (0 when it is no address).
  virtual std::string NewAccountAddress(int64_t accountID) = 0;
  virtual int64_t GetAddressAccountID(const std::string& address) = 0;
};

namespace AppCoreDetail {
inline std::shared_ptr<IAppCore> GAppCore;
}

// Sets (or, with nullptr, clears) the process-wide reference.
inline void SetAppCore(std::shared_ptr<IAppCore> appCore) { AppCoreDetail::GAppCore = std::move(appCore); }
inline bool HasAppCore() { return AppCoreDetail::GAppCore != nullptr; }
// The core; raises EAssertionFailed when none is set.
inline IAppCore& AppCore() {
  Assert(AppCoreDetail::GAppCore != nullptr, "no application core");
  return *AppCoreDetail::GAppCore;
}
