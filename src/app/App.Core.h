#pragma once
// TAppCore: the one implementation of IAppCore. It owns every service, starts
// them in a fixed order, moves them from network to network, turns every
// exception into what the user sees, keeps the one action that waits for the
// chain and fans each batch of received blocks out to the services.
//
// Everything runs on the main thread (the process's main loop); the core
// takes no lock of its own.

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.Flows.h"
#include "App.Intf.h"
#include "App.ServicePtr.h"
#include "App.Services.h"
#include "App.Stopwatch.h"
#include "Lib.Folders.h"
#include "Lib.MainLoop.h"
#include "Lib.SerialWorker.h"
#include "Lib.Timer.h"

class IHttpClient;
class ICredentialStore;
class TAccountsCore;
class TBalancesCore;
class TBlockchain;
struct TChainDamage;
enum class TChainWayOut;
class TContractCore;
class TNetRating;
class TQueriesCore;
class TTransactionCore;
class TValuesStorage;

// How long a sent registration is awaited in the chain before the user may
// register again.
constexpr uint32_t kRegistrationTimeoutMs = 5 * 60 * 1000;

// AddTokenToAllAccounts sends this many requests at a time, this far apart.
constexpr int kAddTokenBatch = 51;
constexpr uint32_t kAddTokenPauseMs = 10000;

// Questions of the confirmation dialogs, answered through ConfirmResult.
enum : int32_t {
  kConfirmNftForge = 95,
  kConfirmNftBurn = 96,
  kConfirmNftGetCoins = 97,
  kConfirmCloudExchange = 145,
};

// The refusal of a request to sign while the screen is locked.
constexpr char kTextScreenLocked[] = "the screen is locked";

// The built-in networks, offered first.
constexpr char kTestNet[] = "testnet";
constexpr char kDevNet[] = "devnet";
// The folder of the programs folder the install screen proposes.
constexpr char kInstallFolderName[] = "zlnode";
// File of the networks folder naming the network last switched to.
constexpr char kUseFileName[] = "use";

class TAppCore : public IAppCore {
 public:
  // Installs the core's exception hook, prepares the uptime timer and finds the
  // networks folder in the per-user data folder. Every factory must be set.
  explicit TAppCore(TAppServiceFactories factories);
  ~TAppCore() override;
  TAppCore(const TAppCore&) = delete;
  TAppCore& operator=(const TAppCore&) = delete;

  // The scheme and host of the block explorer; the site address by default.
  std::string ExplorerHost;

  void Start() override;
  void Shutdown() override;
  // Told the reason (with the path it concerns) when the start fails before
  // any screen is shown: no window could show it. Unset, the failure is raised.
  std::function<void(const std::string& reason)> OnStartFailed;
  void DoCorrupted(const std::string& text) override;
  void HandleException(const std::exception& e) override;
  void DoException(const std::string& text) override;
  void DoSwitchNetwork(const std::string& name) override;
  void StartWork() override;
  void ConfirmResult(bool confirmed, int32_t code) override;
  void Logout() override;
  void SetAccount(const std::string& name) override;
  void UpdateWallets() override;
  void OpenTokenSite(const std::string& symbol, long double amount) override;
  void DoSignInto(const std::string& name, const std::string& password) override;
  void UpdateBalances() override;
  void UpdatePayments() override;
  void StartUpdate(bool force, bool silent) override;
  void DropConnections() override;
  void BlocksReceived() override;
  void Unzip(const std::string& dataPath) override;
  void DoDownload() override;
  void SetConnected(bool connected, const std::string& serverAddress) override;
  void DoSetConnected(bool connected) override;
  void SetBindAddress(const std::string& localIP, const std::string& externalIP) override;
  void SelectOtherNetwork() override {}
  void RepairBlockchain() override;
  void Terminate() override;
  void Noop() override {}
  std::string GetExplorerURL(const std::string& path) override;
  std::vector<std::string> GetNetworks() override;
  bool IsConnected() override { return FConnected; }
  // The last connection state the cloud-exchange client reported.
  bool CloudConnected() const { return FCloudConnected; }
  void SendRequest(const TBytes& request) override;
  void SendReported(const std::function<void()>& send,
                    std::function<void(const std::string& refusal)> ended) override;

  void MoveApp(const std::string& toPath, std::string& movedApp) override;
  void RequireLoggedIn() override;
  void LockScreen() override;
  void UnlockScreen(const std::string& password) override;
  void DoRegistration(const std::string& email, const std::string& password, const std::string& confirmation,
                      const std::string& passPhrase) override;
  void ShowMenu() override;
  void SetAccountAddress(const std::string& address) override;
  void SetNodeUpdate(const std::string& nodeIdentity, const std::string& updatePath) override;
  void CreateStorage(const std::string& name, int64_t sizeKb) override;
  void ChangeStorageSize(int64_t sizeKb) override;
  void SetStorageEnabled(bool enabled) override;
  void DoDeleteStorage() override;
  void DoAddFile(const std::string& fileName, const std::string& name, const std::string& description,
                 const std::string& password, uint8_t category, std::string& identity) override;
  void AddNote(const std::string& note, const std::string& hashtags, int32_t flags) override;
  void GetNews(bool async) override;
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override;
  void ShowUpdate() override;
  void GetUpdates(bool async) override;
  void CancelUpdate() override;
  void ShowStorageFile(int32_t fileID) override;
  void DoCrowdsale(const std::string& name, const std::string& shortName, const std::string& symbol,
                   int32_t decimals, int64_t totalSupply, long double bounty, TDateTime startDate,
                   TDateTime endDate, long double fiatPrice, int32_t fiatCurrency, int32_t imageID) override;
  void SetIcoDetail(const std::string& symbol, long double newPrice, int32_t fiatCurrency,
                    int64_t imageID) override;
  void MineCoin(const std::string& symbol, long double amount) override;
  void BurnToken(const std::string& symbol, long double amount) override;
  void AddToken(const std::string& symbol) override;
  void AddTokenToAllAccounts(const std::string& symbol) override;
  void TransferToken(const std::string& symbol, const std::string& fromAddress, const std::string& toAddress,
                     int32_t toAccountID, long double amount) override;
  void Transfer(const std::string& symbol, const std::string& receiver, long double amount) override;
  void ForgingBySymbol(int64_t buyerID, const std::string& symbol, long double amount,
                       long double commission) override;
  void Forging(int64_t ownerID, int64_t buyerID, int64_t tokenID, long double amount,
               long double commission) override;
  void Royalty(int64_t tokenID, const std::string& holdersSymbol) override;
  void AddContract(const std::string& name, const std::string& uri, const std::string& sourceHash) override;
  void DoAddPaymentContract(const std::string& vendor, const std::string& name,
                            const std::string& agent) override;
  void AddContractOwner(int64_t ownerID, const std::string& name, const std::string& uri,
                        const std::string& sourceHash) override;
  void DoContract(const std::string& identity, const std::string& uri, const std::string& method,
                  const std::string& params) override;
  void DoOwnerContract(const std::string& identity, const std::string& uri, const std::string& method,
                       const std::string& params) override;
  void DoPayment(int64_t paymentID, TPaymentStatus status) override;
  std::vector<Queries::TContract> GetOwnedContracts() override;
  bool IsContractRegistered(const std::string& uri) override;
  void DoDiceGame(uint8_t sides, long double amount, const std::string& currency) override;
  void DoCoinGame(TCoinSide side, long double amount, const std::string& currency) override;
  void ShowImportPrivateKey() override;
  void DownloadFile(int64_t fileID, const std::string& password) override;
  void DownloadCacheFile(int64_t fileID, const std::string& password) override;
  void LoadSymbolImage(const std::string& symbol, int64_t fileID) override;
  std::string GetCacheFileName(int64_t fileID) override;
  void ShowRegistration() override;
  void ShowSelectAccount() override;
  void DoEndDownloadFile(int64_t fileID, const std::string& fileName) override;
  void CancelDownload(int64_t fileID) override;
  void CancelDownloadCache(int64_t fileID) override;
  void DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) override;
  void DoUploadFileIdentity(const std::string& identity, int64_t fileID) override;
  void DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) override;
  bool IsDownloadingCache(int64_t fileID) override;
  void ShowChat() override;
  std::string GetInstallFolder() override;
  int64_t GetDiskFreeSpace() override;
  long double GetRate(const std::string& symbolFrom, const std::string& symbolTo) override;
  long double GetTokenAmount(const std::string& symbol) override;
  long double GetBalance(const std::string& symbol, bool available) override;
  std::string GetTokenName(const std::string& symbol) override;
  std::string GetCloudTokenName(const std::string& symbol) override;
  std::string FormatAmount(const std::string& symbol, long double amount, bool withSymbol) override;
  std::string FormatCloudAmount(const std::string& symbol, long double amount, bool withSymbol) override;
  int GetTokenDecimals(const std::string& symbol) override;
  TReceiver FindReceiver(const std::string& receiver) override;
  std::string GetNftMarketAddress() override;
  std::string GetCloudDisplaySymbol(const std::string& symbol) override;
  std::vector<std::string> GetCoinSymbols() override;
  std::vector<std::string> GetWrappedCoinSymbols() override;
  std::vector<Queries::TFileItem> GetStorageFiles() override;
  std::vector<Queries::TIco> GetOwnedIcos() override;
  Queries::TIco GetIco(int32_t icoID) override;
  void GetEmpty() override;
  int64_t GetAccountID() override;
  std::string GetAppVersion() override;
  TDateTime GetAppDate() override;
  std::string GetExternalAddress() override;
  std::string GetServerAddress() override;
  std::string GetNetServers() override;
  std::string GetNetServices() override;
  std::string GetNetClients() override;
  bool IsLocked() override;
  std::string ExportPrivateKey(const std::string& pin) override;
  void ImportPrivateKey(const std::string& keyText, const std::string& pin) override;
  // An account hidden on this device whose key is imported is listed again
  // (false when it was not hidden).
  bool ShowHiddenAccount(const std::string& email);
  TBytes TextToBytes(const std::string& text) override;
  std::string ReadKeyFile(const std::string& fileName) override;
  void UpdateAccounts() override;
  void ImportTokenAuth(const std::string& email, const std::string& pass,
                       const std::string& twoFactorCode) override;
  void ImportTokenAuth2fa(const std::string& code) override;
  TImportTokenBalance ImportTokenGetBalance() override;
  TBytes SignedData(const TBytes& bytes) override;
  void VerifyAccountSign(int64_t accountID, const TBytes& data, const TBytes& sign) override;
  void ImportTokenStart() override;
  void LoadNewsImages(float scale) override;
  void SetHiddenWallets(const std::string& symbols) override;
  void SetDataWebhook(const std::string& url, int64_t masterIndex) override;
  void SetNftWebhook(const std::string& url) override;
  TNftCreated GetNftCreated(int64_t nftID) override;
  TNftItem GetNftItem(int64_t itemID) override;
  void NftForgeItem(int64_t nftID, uint64_t amount, const std::string& keyPairs) override;
  void NftSetAvailable(int64_t itemID, bool available) override;
  void NftApprove(int64_t itemID) override;
  void NftReject(int64_t itemID) override;
  void NftSale(int64_t itemID) override;
  void NftCancel(int64_t itemID) override;
  void DoNftBurn(int64_t itemID) override;
  void NftTransfer(int64_t itemID, const std::string& receiver) override;
  void NftAddBid(int64_t itemID, int64_t number, const std::string& currency, long double priceMin,
                 long double bonus, const std::string& auctionPeriod, const std::string& ref) override;
  void NftBuy(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
              const std::string& addressOwner, int64_t accountOwner, const std::string& currency,
              long double amount) override;
  void NftAddPayment(int32_t invoice, int64_t itemID, const std::string& addressTo, int64_t accountTo,
                     const std::string& currency, long double amount) override;
  // NFT creation.
  void DoNftForge(const std::string& name, const std::string& description, const std::string& extraURI,
                  const std::string& unlockContent, bool useUnlockContent, bool availableMarket,
                  bool promoIsFixed, long double authorRoyalty, const std::vector<TCoautor>& coauthors,
                  uint64_t supply, const std::string& pairsKeys, int64_t dataFileID,
                  const std::string& dataFileName, int64_t promoFileID, const std::string& promoFileName,
                  int64_t coverFileID, const std::string& coverFileName) override;
  void AddFavoriteDEXPair(const std::string& pair) override;
  void RemoveFavoriteDEXPair(const std::string& pair) override;
  std::string GetFavoriteDEXPairs() override;
  void StakeToken(const std::string& symbol, long double amount, int64_t delegateAccountID,
                  int32_t stakeDays) override;
  void UnstakeToken(int64_t stakingID) override;
  void UpdateStaking() override;
  std::string GetStakingSymbol() override;
  void SetPaymentsWebhook(const std::string& url, const std::string& payName) override;
  void SetGamesWebhook(const std::string& url, const std::string& gameURI) override;
  void SetUSDRate(const std::string& symbol, long double exchangeRate) override;
  void GetWalletTransactions(const std::string& address, const std::string& symbol) override;

  // Preferences.
  void SetHiddenAccounts(const std::vector<Queries::TAccountItem>& accounts) override;
  // Value-store keys of the preferences; those of one account are followed by
  // its ID in decimal.
  static constexpr char kHiddenAccountsValue[] = "HiddenAccounts";
  static constexpr char kHiddenWalletsValue[] = "HiddenWallets.";
  static constexpr char kFavoriteDEXPairsValue[] = "FavoriteDEXPairs.";

  // The fees, game rules and addresses the screens show.
  TFee GetTokenCreationFee() override;
  TFee GetUploadFee(int64_t fileSize) override;
  long double GetGameMinBet(const std::string& currency) override;
  long double GetDiceWin(int32_t faces, long double stake) override;
  std::string NewAccountAddress(int64_t accountID) override;
  int64_t GetAddressAccountID(const std::string& address) override;

  const std::string& DataPath() const { return FDataPath; }
  const std::string& NetDataPath() const { return FNetDataPath; }
  const std::string& Network() const { return FNetwork; }
  bool NetworkSwitched() const { return FNetworkSwitched; }
  // Empty before Start and after a fatal networking error.
  INetExchange* NetExchange() const { return FNetExchange.get(); }
  TBlockchain* Blockchain() const { return FBlockchain.get(); }
  // The background check of a chain database too large for the check on
  // opening to read whole (TBlockchain::FullCheckStep): a step of
  // kFullCheckStepBytes each tick of its timer, none within kUserQuietMs of
  // the screens' last input nor while a part-block import holds the chains
  // (or a batch its updates). Damage it finds is shown as the check on opening
  // shows it: the chains are refused and the network is left as a switch that
  // stopped at them, so that the way out switches to it again.
  void FullCheckTick();
  static constexpr int64_t kFullCheckStepBytes = int64_t(1) << 20;
  static constexpr uint32_t kFullCheckIntervalMs = 50;
  static constexpr int64_t kUserQuietMs = 3000;
  // Input on the screens: the background check waits until they are quiet.
  void NoteUserInput() override { FLastInput = SteadyNow(); }
  // The clock of that rule, for the tests.
  std::function<std::chrono::steady_clock::time_point()> SteadyNow = [] {
    return std::chrono::steady_clock::now();
  };
  TAccountsCore* AccountsCore() const { return FAccountsCore.get(); }

 protected:
  // The long-lived flows, each ended by its Reset.
  TSigningKey FSigningKey;
  TRegistrationWait FRegistrationWait;
  TNftCreation FNftCreation;
  TCloudExchange FCloudExchange;
  TAddTokenRun FAddTokenRun;
  TConfirmations FConfirmations;
  TSentRequests FSentRequests;
  // The report of the screen's action being sent (SendReported); null
  // outside one. Requests signed while it is set belong to it.
  TRequestReportPtr FReport;
  // Runs `step` with FReport set to `report` as it was when the step was
  // queued; what the step raises closes the report as its refusal.
  void RunReported(const TRequestReportPtr& report, const std::function<void()>& step);
  // FReport (null outside a screen's action), held open for a step that ends
  // later with its Close; the session's end abandons it.
  TRequestReportPtr HoldReport();
  // The end of a request answered later: closes `report` (null: none) with
  // the answer's refusal, unless the session it was sent in has ended.
  TRequestReport::TEnded AnswerEnd(TRequestReportPtr report) const;
  // The account-change step: ends every flow, the signing key first, so that
  // nothing that runs afterwards signs for the account being left.
  void ResetFlows();
  // `proc` made to run only while the core exists and the session it was made
  // in lasts: an answer to a question of a session that ended is dropped.
  template <typename TProc>
  auto InSession(TProc proc) const {
    return WhileAlive([this, session = FSession, proc = std::move(proc)](auto&&... args) {
      if (session == FSession) proc(std::forward<decltype(args)>(args)...);
    });
  }
  // Runs `proc`; what it raises is handled (shown) here, so that the steps
  // after it still run.
  void RunReported(const std::function<void()>& proc);
  // The network-switch step: ends every flow and forgets what belongs to the
  // network being left. Its name and folder stay empty until a switch succeeds.
  void ResetNetwork();

  bool FBlocksReceived = false;
  TThreadProcedure FAfterBlocksReceivedProc;
  // An NFT creation whose uploads have not all reported in this time is
  // abandoned, and so is one whose NFT has not come this long after it was sent.
  static constexpr uint32_t kNftForgeTimeoutMs = 30 * 60 * 1000;
  // A creation's parameters as checked, with its file sizes in bytes.
  struct TNftForge {
    std::string Name, Description, ExtraURI, UnlockContent;
    bool UseUnlockContent = false, AvailableMarket = false, PromoIsFixed = false;
    long double AuthorRoyalty = 0;
    std::vector<int64_t> CoauthorIDs;
    std::vector<long double> CoauthorRoyalties;
    uint64_t Supply = 0;
    std::string PairsKeys;
    int64_t DataFileID = 0, PromoFileID = 0, CoverFileID = 0;
    std::string DataFileName, PromoFileName, CoverFileName;
    int64_t DataSize = 0, PromoSize = 0, CoverSize = 0;
    // A promo or cover of its own to upload (the data file is uploaded when
    // it has no storage ID).
    bool UploadPromo = false, UploadCover = false;
    // The whole fee, what the account pays, in the pay token's units of
    // `Decimals` decimals and as a figure.
    TAmount TotalUnits = 0;
    uint8_t Decimals = 0;
    long double Total = 0;
  };
  // The creation after the fee was accepted: checks the balance, queues the
  // uploads and sends the creation now or once the uploads reported.
  void NftForgeAccepted(TNftForge forge);
  void NftForgeUploaded(const TNftForge& forge);
  void NftForgeTimedOut();
  // Ends the creation under way: the screens' wait ends and `message` says why.
  void AbandonNftCreation(const std::string& message);
  // Ends the wait for the sent creation once its NFT is in the chain.
  void NoteNftForged();
  // A refusal of one of the creation's own requests under way abandons it with
  // `refusal`; whether it was one.
  bool NftCreationRefused(const std::string& digest, const std::string& refusal);
  // A refusal of a request this session sent: the creation it belongs to is
  // abandoned, else the user is shown `refusal`; any other is ignored.
  void RequestRefused(const std::string& digest, const std::string& refusal);
  // Requests the server processed, or whose end will not be known (`ending`
  // says why; empty: processed): their reports learn it.
  void RequestsEnded(const std::vector<std::string>& digests, const std::string& ending);
  // A file of the creation whose upload failed before the creation was sent
  // abandons it; any other file changes nothing.
  void NftUploadFailed(int64_t fileID, const std::string& reason);
  // Sends the move of the item to the condition `code` (the NFT conditions' codes).
  void SendNftCondition(int64_t itemID, uint8_t code);
  // Queues `fileName` for upload under `identity` and sends its registration;
  // the registration's digest (see SendOwnRequest).
  std::string UploadFile(const std::string& identity, const std::string& fileName,
                         const std::string& password, const std::string& displayName,
                         const std::string& description, int64_t size, uint8_t category);
  // Where the download of stored file `fileID`, named `fileName` on the
  // chain, is put: the download folder and the file's local name.
  std::string DownloadedFilePath(const std::string& fileName, int64_t fileID);
  // Asks to accept `fee` (at once when it is 0); on OK runs `action` queued,
  // once the balance covers the fee.
  // `declined` runs when the user answers no to the fee.
  void AfterFeeAccepted(long double fee, const std::string& feeSymbol, TThreadProcedure action,
                        TThreadProcedure declined = nullptr);
  // The account `text` names: a decimal account ID, else an account address;
  // 0 when it names none.
  int64_t AccountByText(const std::string& text);

  // Runs `proc` now when the chain has delivered its first blocks since the
  // last switch; otherwise keeps it (replacing the one kept) and shows the
  // waiting screen.
  void RunWhenChainReady(TThreadProcedure proc);
  // Sends the next requests that give the remembered token to the accounts
  // without it; another batch follows after a pause.
  void SendAddTokenBatch();
  // Gives up waiting for a registration whose block has not come.
  void RegistrationTimedOut();

 private:
  void UptimeTick();
  // Start's work before the first screen: the networks folder, its lock and
  // the services; the saved network.
  std::string StartServices();
  // Where the exchange clients' reports, calls and questions go: the core's
  // own members, on the main thread as the clients make them.
  TDEXNodeAppReports DEXNodeAppReports();
  TDEXClientAppReports DEXClientAppReports();
  TStockAppReports StockAppReports();
  TStockAppQuestions StockAppQuestions();
  TCloudAppReports CloudAppReports();
  TCloudAppCalls CloudAppCalls();
  // Takes the networks folder's lock for the life of the core; raises when
  // another program holds it.
  void LockNetworksFolder();
  // The text of the networks folder's "use" file; empty when absent or "devnet".
  std::string ReadSavedNetwork() const;
  // The configuration of `name` (null when it has none), checked as a switch
  // requires before anything changes.
  nlohmann::json ReadNetworkConfig(const std::string& name) const;
  // The switch itself; DoSwitchNetwork keeps switches from nesting.
  void SwitchNetwork(const std::string& name);
  void SwitchServices(const std::string& name, const std::string& netPath, const nlohmann::json& jsConfig);
  void AutoLogin();
  void DoPanic(const std::string& text);
  // A chain database refused on opening, on the status screen with its way out.
  void DoChainDamaged(const TChainDamage& damage);
  // What can mend the refused chain database `damage` tells of: a download only
  // where its network's configuration knows a server other than this node.
  TChainWayOut ChainWayOut(const TChainDamage& damage) const;
  // Whether the configuration of the chain database's network knows a server
  // other than this node; false when it cannot be read.
  bool ChainHeldElsewhere() const;
  // The download's way out once the user agreed: `network`'s damaged folder
  // set aside and the switch to it again; nothing when its chain is no longer
  // the damaged one.
  void SetAsideAndDownload(const std::string& network);
  // Frees the networking facade and reports the node offline, for good, on a
  // chain that takes no more (`reason`): the requests the server held are
  // refused to their senders.
  void StopNetworking(const std::string& reason);
  // Ends each waiting screen action and web call of a refused request (by digest).
  void AnswerRefused(const std::vector<std::pair<std::string, std::string>>& refused);
  void PushWalletBalances();
  void RequireNetworkSwitched() const;
  // Requires a non-negative amount the account can pay from its available balance.
  void CheckBalance(const std::string& symbol, long double amount);
  // The logged-in account's request builder, which signs; refused while the
  // screen is locked, whatever asks (a question answered under the lock).
  TTransactionCore& Signer();
  // Refuses a finite `amount` with more decimals than token `symbol` has.
  void RequireTokenDecimals(const std::string& symbol, long double amount);
  // Refuses NaN and infinite amounts and prices before anything is signed.
  static void RequireFinite(std::initializer_list<long double> amounts);
  // Asks to accept `fee` (at once when it is 0) and then sends `request`,
  // checking the balance first; `sent` follows a successful send.
  // Sends a request the user asked for in this session and returns its digest
  // (the key of the server's executed-request set), kept so that the server's
  // refusal of it reaches the user (see RequestRefused).
  std::string SendOwnRequest(const TBytes& request);
  // Gives `request` to networking for the current server.
  void HandToNetworking(const TBytes& request);
  void SendWithFee(const TBytes& request, long double fee, const std::string& feeSymbol,
                   TThreadProcedure sent);
  TTransactionCore& OwnerTransactionCore(int64_t ownerID);
  INetExchange& Net();

  // `proc` made to run only while the core still exists: queued calls and the
  // answers of dialogs may come after the core was released.
  template <typename TProc>
  auto WhileAlive(TProc proc) const {
    return [alive = std::weak_ptr<int>(FAliveToken), proc = std::move(proc)](auto&&... args) {
      if (!alive.expired()) proc(std::forward<decltype(args)>(args)...);
    };
  }

  TAppServiceFactories FFactories;
  std::shared_ptr<int> FAliveToken = std::make_shared<int>(0);

  std::string FDataPath;
  // The lock of FDataPath: one program at a time works on its networks.
  int FDataLock = kNoDataDirectoryLock;
  std::string FNetDataPath;
  std::string FNetwork;
  bool FNetworkSwitched = false;
  // A switch is running; the network asked for meanwhile, switched to after it.
  bool FSwitching = false;
  std::optional<std::string> FNextNetwork;
  bool FConnected = false;
  bool FShowDisconnected = false;
  bool FCloudConnected = false;
  bool FShowCloudDisconnected = false;
  bool FScreenLocked = false;
  std::string FUnlockPassword;
  TTimer FUptimeTimer;
  TTimer FFullCheckTimer;
  std::chrono::steady_clock::time_point FLastInput{};
  TStopwatch FUptime;
  std::string FAutoLoginName;
  std::string FAutoLoginPassword;
  std::vector<std::string> MapSymbols;
  std::vector<int64_t> MapFiles;
  int64_t ContractsChainCount = 0;
  int64_t IcoDetailChainCount = 0;
  int64_t IcoChainCount = 0;

  // The number of the session: it changes at every log-in, log-out, account
  // change and network switch.
  uint64_t FSession = 0;
  // Ends the session: what was asked in it and answers later is dropped.
  void EndSession();

  TServicePtr<ICredentialStore> FCredentials;
  TServicePtr<IHttpClient> FHttpClient;

  TServicePtr<TBlockchain> FBlockchain;
  TServicePtr<TContractCore> ContractCore;
  TServicePtr<IWebApiCore> WebApiCore;
  TServicePtr<INetExchange> FNetExchange;
  TServicePtr<TNetRating> NetRating;
  TServicePtr<TQueriesCore> QueriesCore;
  TServicePtr<TAccountsCore> FAccountsCore;
  TServicePtr<TBalancesCore> BalancesCore;
  TServicePtr<IUpdateCore> UpdateCore;
  TServicePtr<IStorageCore> StorageCore;
  TServicePtr<IChatCore> ChatCore;
  TServicePtr<IStockCore> StockCore;
  TServicePtr<ICloudCore> CloudCore;
  TServicePtr<TValuesStorage> ValuesStorage;
  TServicePtr<IImportTokenCore> ImportTokenCore;
  TServicePtr<INewsCore> NewsCore;
  TServicePtr<IRoyaltyTask> RoyaltyTask;
  TServicePtr<IContractsResultCore> ContractsResultCore;
  TServicePtr<INftCore> NftCore;
  TServicePtr<IWebAccessCore> WebAccessCore;
  TServicePtr<IDEXNode> FDEXNode;
  TServicePtr<IDEXClient> DEXClient;
  TServicePtr<IDataWebhook> DataWebhook;
  TServicePtr<IStakingCore> StakingCore;
  TServicePtr<IWalletClient> WalletClient;

  // Checks the local copy at `path` against `item`'s hash on the file worker
  // (a large file takes a while), then hands `done` the item with the copy as
  // its LocalFilePath, or none when it differs, on the main thread while the
  // core lives; `current` is false when the account or the network changed
  // meanwhile, and the answer belongs to a session that ended.
  void CheckLocalCopy(Queries::TFileItem item, const std::string& path,
                      std::function<void(const Queries::TFileItem&, bool current)> done);
  // Counts the account changes and network switches, for CheckLocalCopy.
  uint64_t FSessionRun = 0;
  // Last of the members: it ends, waiting for a running check, first.
  std::unique_ptr<TSerialWorker> FFileChecker;

  // The cloud exchange and the DEX.
 public:
  void CloudRequestBalance(const std::string& symbol) override;
  void CloudRequestBalances() override;
  void CloudRequestCommission() override;
  void CloudTransfer(const std::string& symbol, const std::string& address, long double amount,
                     long double commission, int32_t confirms) override;
  void CloudRequestRatio() override;
  void CloudForging(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                    long double payAmount, long double ratio, long double commission) override;
  void CloudRefund(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                   long double payAmount, long double ratio, long double commission) override;
  void CloudCreateOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                        long double amount, long double ratio, TDateTime endDate) override;
  void CloudRequestOffers(const std::string& symbol1, const std::string& symbol2) override;
  void CloudKillOffers(const std::vector<int64_t>& offers) override;
  void CloudRequestActiveOffers() override;
  void CloudRequestClosedOffers(TDateTime beginDate, TDateTime endDate) override;
  void CloudRequestHistoryOffers(TDateTime beginDate, TDateTime endDate) override;
  void CloudRequestPairsSummary() override;
  void CloudRequestCandles(const std::string& symbol1, const std::string& symbol2, TDateTime beginDate,
                           int32_t intervalType) override;
  void CloudSetNotifications(bool enabled) override;
  void CloudRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                  int32_t count) override;
  void DoCloudExchange(const std::string& symbol, bool reverse, long double amount,
                       long double commission) override;
  void CloudPayOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                     int64_t offerAccount, long double amount, long double ratio) override;
  void SetCloudConnected(bool connected) override;
  void SetCloudError(const std::string& code, const std::string& text) override;
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                     long double ratioTRX) override;
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override;
  void CloudExchangeTransfer(const std::string& symbol, const std::string& address,
                             long double amount) override;
  void CloudExchangeBack(int32_t actionID) override;
  void DEXRequestPairs() override;
  void DEXSubscribe(const std::string& pair) override;
  void DEXUnsubscribe() override;
  void DEXPlaceOrder(const TDexOrder& order, const std::string& symbol, long double amount) override;
  void DEXRequestOrderBook(const std::string& pair) override;
  void DEXCancelOrder(int32_t orderID) override;
  bool IsDEXReady() override;
  void DEXRequestActiveOrders(const TDexFilterOrder& filter) override;
  void DEXRequestHistoryOrders(const TDexFilterOrder& filter) override;
  void DEXRequestTrades(const std::string& pair) override;
  void DEXRequestOrderTrades(int32_t orderID) override;
  void DEXConnect() override;
  void DEXRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) override;
  void DEXDisconnect() override;
  void DEXRequestCountActiveOrders() override;
  void DEXRequestPairConfig(const std::string& pair) override;
  void DEXAddListing(const std::string& token, const std::string& counter, const TDexConfig& config,
                     const TDexTokenInfo& tokenInfo) override;
  void DEXRequestListingInfo(const std::string& pair) override;
  void DEXUnListing(const std::string& token, const std::string& counter) override;
  void DEXViewListing() override;
  void SetDEXReady(const std::string& error) override;
  void SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config,
                   const TDexCounters& counters) override;
  void SetDEXOrderNew(const std::string& error) override {}
  void SetDEXOrderDelete(const std::string& error) override {}
  void SetDEXPairConfig(const TDexPairConfig& pairConfig) override;
  void SetDEXListingNew(const std::string& answer) override {}
  void SetDEXListingDelete(const std::string& answer) override {}

 private:
  // A request whose following loss of the cloud connection is reported.
  void MarkCloudRequest() { FShowCloudDisconnected = true; }
  // `amount` of `symbol` as a payment of `kind`; 0 units for an unknown token.
  TCloudPayment CloudPayment(TCloudPaymentKind kind, const std::string& symbol, long double amount);
  // Whether the user agreed to `payment`; logs a refusal.
  bool CloudPaymentAgreed(const TCloudPayment& payment, const std::string& receiver);
  // Transfers an agreed payment and uses its agreement up.
  void PayAgreedCloudPayment(const TCloudPayment& payment, const std::string& receiver, long double amount);

  // The DEX's last configuration of each pair, which prices its orders'
  // payments; at most kMaxDexPairConfigs pairs are kept.
  static constexpr size_t kMaxDexPairConfigs = 1024;
  std::map<std::string, TDexPairConfig> FDexPairConfigs;
};
