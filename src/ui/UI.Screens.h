#pragma once
// The screens and overlays the UI core shows and updates. Each screen has one
// slot (its form variable, held by the core) and an interface with the calls
// the core makes on it; its class registers a factory for the slot. A slot
// with no factory is a screen not built yet: showing it says so, and updates
// to it are dropped. Overlays (frames the core creates without owner) work
// the same way. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "UI.Intf.h"

class QWidget;
class TForm;

enum class TScreenSlot : int {
  Start,
  BlockchainStatus,
  Install,
  NodeUpdate,
  ViewJSON,
  WelcomeNew,
  AccountRegistration,
  Accounts,
  AccountAuthorization,
  AccountAddress,
  AccountCongratulation,
  LockScreen,
  ExportPrivateKey,
  ImportPrivateKey,
  ImportKeySuccess,
  ImportAcc,
  ImportAccQR,
  ImportAccScanQR,
  ImportAccEnterPhrase,
  SecretPhrase,
  FaceID,
  NewMainMenu,
  Wallets,
  Wallet,
  CoinWallet,
  WalletsWidget,
  WalletSettings,
  NewMerchant,
  WalletsWithDrawList,
  WalletsFullDeposit,
  TwoFAuth,
  PopupMail,
  WalletsReplenish,
  WalletsItemReplenish,
  Transaction,
  ContractAnyCreate,
  ContractList,
  ContractCreate,
  StorageExplorer,
  StorageCreate,
  StorageChange,
  StorageUpload,
  StorageFile,
  StorageSettings,
  Explorer,
  NewNode,
  NewNodeStatistics,
  LastActivity,
  dApps,
  NodeMode,
  NetworkInit,
  ImportQVX,
  ImportQVX2,
  ImportQVX2fa,
  ImportQVX3,
  ImportQVX4,
  ImportQVX5,
  ZTokensTokenCreate,
  ZTokensTokenCreateCongrat,
  ZTokensList,
  ZEditTokens,
  ZTokenView,
  ZCongratulations,
  ZTokens,
  DEXMarkets,
  DEXExchanges,
  DEXMarketsShedule,
  DEXOrders,
  DEXWallet,
  DEXCurrency,
  FormQuickAccess,
  Products,
  ZPayments,
  FormZTransactions,
  FormPaymentPaid,
  GameCoin,
  GameDice,
  CloudExchange,
  VoteA,
  NftList,
  NftType,
  NftCreate,
  NftCreated,
  NftItem,
  DEXMarket,
  DEXTradeInfo,
  DEXHistory,
  DEXTrades,
  DEXTrends,
  StakingList,
  StakingCreate,
  SecretChat,
  Terminated,
  Count
};

enum class TFrameSlot : int { Forging, AlertMessage, ConnectionWaiting, Statistic, ZMessage, Count };

inline constexpr int kScreenSlotCount = static_cast<int>(TScreenSlot::Count);
inline constexpr int kFrameSlotCount = static_cast<int>(TFrameSlot::Count);

// Makes the screen of a slot: a new top-level form that implements the
// slot's interface. Registering again replaces the factory; an empty one
// unregisters.
using TScreenFactory = std::function<TForm*()>;
using TFrameFactory = std::function<QWidget*()>;
void RegisterScreen(TScreenSlot slot, TScreenFactory factory);
void RegisterFrame(TFrameSlot slot, TFrameFactory factory);
const TScreenFactory& ScreenFactory(TScreenSlot slot);
const TFrameFactory& FrameFactory(TFrameSlot slot);
// Removes every registration (tests).
void ClearScreenRegistry();

// The interface of one screen: its slot and the tag of its form resource
// (-1 keeps it off the navigation stack).
template <TScreenSlot S, int32_t T = 0>
class TScreenIntf {
 public:
  static constexpr TScreenSlot Slot = S;
  static constexpr int32_t Tag = T;
  virtual ~TScreenIntf() = default;
};
template <TFrameSlot S>
class TFrameIntf {
 public:
  static constexpr TFrameSlot Slot = S;
  virtual ~TFrameIntf() = default;
};

// Calls several screens share.
class IScreenWait {
 public:
  virtual ~IScreenWait() = default;
  virtual void ShowWait(bool wait) = 0;
};
class IScreenDEXStatus {
 public:
  virtual ~IScreenDEXStatus() = default;
  virtual void SetStatusOnline() = 0;
  virtual void SetStatusOffline() = 0;
};
class IScreenDownloads {
 public:
  virtual ~IScreenDownloads() = default;
  virtual void BeginDownload(int64_t fileID) = 0;
  virtual void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) = 0;
  virtual void EndDownload(const Queries::TFileItem& fileItem) = 0;
};
class IScreenSymbolImage {
 public:
  virtual ~IScreenSymbolImage() = default;
  virtual void UpdateSymbolImage(const std::string& symbol) = 0;
};
class IScreenSelectFile {
 public:
  virtual ~IScreenSelectFile() = default;
  virtual void DoSelectFile(const std::string& fileName, int32_t targetID) = 0;
};

// Start and status screens.
class IStartForm : public TScreenIntf<TScreenSlot::Start> {
 public:
  virtual void SetNetwork(const std::string& networkName) = 0;
  virtual void SetAvailableUpdate(const std::string& version, const std::string& description,
                                  TDateTime date) = 0;
  virtual void SetNewsList(const TNewsList& news) = 0;
  virtual void SetNewsContent(int32_t newsID, const TBytes& picture) = 0;
  // While the node cannot execute requests the band says so in `bandText`, as
  // every other screen's band does; empty while it can.
  virtual void ShowExecutionFault(const std::string& bandText) = 0;
};
class IBlockchainStatus : public TScreenIntf<TScreenSlot::BlockchainStatus> {
 public:
  virtual void SetNetwork(const std::string& networkName) = 0;
  virtual void ShowNetworkSelect() = 0;
  virtual void SetAvailableUpdate(const std::string& version, const std::string& description,
                                  TDateTime date) = 0;
  virtual void ShowWait(const std::string& action, TForm* form) = 0;
  virtual void HideWait() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void ShowText(const std::string& text) = 0;
  virtual void ShowButton(const std::string& text) = 0;
  virtual void DoProcess(int64_t current, int64_t total) = 0;
  // The chain database refused as damaged: the spinner stops, the lines say
  // so and name `chain`, and a button offers `wayOut`; with none, the card
  // says that nothing here can mend it and what the user can do.
  virtual void ShowChainDamaged(const std::string& chain, TChainWayOut wayOut) = 0;
  // Why the node cannot execute requests, under the progress; empty hides it.
  virtual void ShowExecutionFault(const std::string& text) = 0;
};
class IInstallForm : public TScreenIntf<TScreenSlot::Install, -1> {
 public:
  virtual void DoInstallAction(const std::string& text, int32_t threshold) = 0;
};
class INodeUpdateForm : public TScreenIntf<TScreenSlot::NodeUpdate, -1> {
 public:
  // The running program's version and build date.
  virtual void SetVersionInfo(const std::string& version, TDateTime date) = 0;
  virtual void SetAvailableUpdate(const std::string& version, const std::string& description,
                                  TDateTime date) = 0;
  virtual void DoBeginUpdate() = 0;
  virtual void DoEndUpdate() = 0;
  virtual void DoCancelUpdate() = 0;
  virtual void DoReceiveUpdate(int64_t contentLength, int64_t readCount, bool& abort) = 0;
};
// The JSON viewer: shows the value indented, with the transaction keys marked.
class IViewJSONForm : public TScreenIntf<TScreenSlot::ViewJSON> {
 public:
  virtual void ShowJSON(const nlohmann::json& json) = 0;
};
class IWelcomeNew : public TScreenIntf<TScreenSlot::WelcomeNew> {};
// The notice that the application has ended; nothing shows it.
class ITerminatedForm : public TScreenIntf<TScreenSlot::Terminated> {};

// Accounts.
class IAccountRegistrationForm : public TScreenIntf<TScreenSlot::AccountRegistration, -1>,
                                 public IScreenWait {};
class IAccountsForm : public TScreenIntf<TScreenSlot::Accounts> {
 public:
  virtual void SetAccounts(const std::vector<Queries::TAccountItem>& accounts) = 0;
  virtual void SetAccount(const std::string& accountName) = 0;
};
class IAccountAuthorizationForm : public TScreenIntf<TScreenSlot::AccountAuthorization, -1>,
                                  public IScreenWait {
 public:
  virtual void SetAccount(const std::string& accountName) = 0;
};
class IAccountAddressForm : public TScreenIntf<TScreenSlot::AccountAddress, -1> {};
class IAccountCongratulationForm : public TScreenIntf<TScreenSlot::AccountCongratulation, -1> {};
class ILockScreenForm : public TScreenIntf<TScreenSlot::LockScreen, -1> {
 public:
  virtual void SetAccount(const std::string& accountName) = 0;
};
class IExportPrivateKeyForm : public TScreenIntf<TScreenSlot::ExportPrivateKey> {
 public:
  virtual void Clear() = 0;
};
class IImportPrivateKeyForm : public TScreenIntf<TScreenSlot::ImportPrivateKey, -1>,
                              public IScreenWait,
                              public IScreenSelectFile {};
class IImportKeySuccessForm : public TScreenIntf<TScreenSlot::ImportKeySuccess, -1> {};
class IImportAccForm : public TScreenIntf<TScreenSlot::ImportAcc> {};
class IImportAccQRForm : public TScreenIntf<TScreenSlot::ImportAccQR> {};
class IImportAccScanQRForm : public TScreenIntf<TScreenSlot::ImportAccScanQR> {};
class IImportAccEnterPhraseForm : public TScreenIntf<TScreenSlot::ImportAccEnterPhrase> {};
class ISecretPhraseForm : public TScreenIntf<TScreenSlot::SecretPhrase> {};
class IFaceIDForm : public TScreenIntf<TScreenSlot::FaceID> {};

// The main menu and the wallets.
class INewMainMenuForm : public TScreenIntf<TScreenSlot::NewMainMenu>, public IScreenWait {
 public:
  virtual void SetStorageScope(const Queries::TStorage& storage) = 0;
  virtual void SetNetwork(const std::string& networkName) = 0;
  virtual void ShowConnected(bool active, const std::string& serverAddress) = 0;
  virtual void ChangeHiddenWallets(const std::string& symbols) = 0;
  virtual void SetUSDRate(const std::string& symbol, long double rate) = 0;
  virtual void DoUpdateStakings(const TStakings& stakings) = 0;
  virtual void ShowPaymentWait(const TPayment& payment) = 0;
  virtual void PaymentUpdate(const TPayment& payment) = 0;
  virtual void CreatePaymentItems(const TPayments& payments) = 0;
};
class IWalletsForm : public TScreenIntf<TScreenSlot::Wallets>, public IScreenSymbolImage {
 public:
  virtual void SetNetwork(const std::string& networkName) = 0;
  virtual void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) = 0;
  virtual void ChangeHiddenWallets(const std::string& symbols) = 0;
  virtual void SetUSDRate(const std::string& symbol, long double rate) = 0;
};
class IWalletForm : public TScreenIntf<TScreenSlot::Wallet>, public IScreenSymbolImage {
 public:
  virtual void SetImitation(bool imitation) = 0;
  virtual void SetSymbol(const std::string& symbol, const std::string& symbolName) = 0;
  virtual void SetNetwork(const std::string& networkName) = 0;
  virtual void SetUSDRate(const std::string& symbol, long double rate) = 0;
};
class ICoinWalletForm : public TScreenIntf<TScreenSlot::CoinWallet>, public IScreenWait {
 public:
  virtual void SetImitation(bool imitation) = 0;
  virtual void SetSymbol(const std::string& symbol, const std::string& symbolName) = 0;
  virtual void SetNetwork(const std::string& networkName) = 0;
  virtual void SetCloudBalance(const std::string& symbol, const std::string& address, long double amount) = 0;
  virtual void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                                  long double commissionETH) = 0;
  virtual void DoUpdateLastTransactions(const std::string& symbol,
                                        const Balances::TTransactions& transactions) = 0;
  virtual void ShowTransactionsFailed(const std::string& symbol, const std::string& error) = 0;
};
class IWalletsWidgetForm : public TScreenIntf<TScreenSlot::WalletsWidget> {};
class IWalletSettingsForm : public TScreenIntf<TScreenSlot::WalletSettings> {};
class INewMerchantForm : public TScreenIntf<TScreenSlot::NewMerchant> {};
class IWalletsWithDrawListForm : public TScreenIntf<TScreenSlot::WalletsWithDrawList> {};
class IWalletsFullDepositForm : public TScreenIntf<TScreenSlot::WalletsFullDeposit> {};
class ITwoFAuthForm : public TScreenIntf<TScreenSlot::TwoFAuth> {};
class IPopupMailForm : public TScreenIntf<TScreenSlot::PopupMail> {};
class IWalletsReplenishForm : public TScreenIntf<TScreenSlot::WalletsReplenish> {};
class IWalletsItemReplenishForm : public TScreenIntf<TScreenSlot::WalletsItemReplenish> {};
class ITransactionForm : public TScreenIntf<TScreenSlot::Transaction> {
 public:
  virtual void setInfoTransactions(const std::string& kind, const std::string& token,
                                   const std::string& amount, const std::string& date,
                                   const std::string& address, const std::string& hash) = 0;
};

// Contracts and storage.
class IContractAnyCreateForm : public TScreenIntf<TScreenSlot::ContractAnyCreate, -1> {};
class IContractListForm : public TScreenIntf<TScreenSlot::ContractList> {
 public:
  virtual void UpdateContracts() = 0;
};
class IContractCreateForm : public TScreenIntf<TScreenSlot::ContractCreate> {
 public:
  virtual void UpdateContracts() = 0;
};
class IScreenStorageScope {
 public:
  virtual ~IScreenStorageScope() = default;
  virtual void SetStorageScope(const Queries::TStorage& storage) = 0;
};
class IStorageExplorerForm : public TScreenIntf<TScreenSlot::StorageExplorer>,
                             public IScreenStorageScope,
                             public IScreenSelectFile {
 public:
  virtual void SetFiles(const std::vector<Queries::TFileItem>& files) = 0;
};
class IStorageCreateForm : public TScreenIntf<TScreenSlot::StorageCreate> {};
class IStorageChangeForm : public TScreenIntf<TScreenSlot::StorageChange>, public IScreenStorageScope {};
class IStorageSettings : public TScreenIntf<TScreenSlot::StorageSettings>, public IScreenStorageScope {};
class IStorageUploadForm : public TScreenIntf<TScreenSlot::StorageUpload>, public IScreenWait {
 public:
  virtual void ShowAddFile(const std::string& filePath, int32_t fileCategory) = 0;
  virtual void DoAddUploadFile(const std::string& fileIdentity) = 0;
  virtual void SetFileIdentity(const std::string& fileIdentity, int64_t fileID) = 0;
  virtual void BeginUpload(int64_t fileID) = 0;
  virtual void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) = 0;
  // `reason`: why a failed upload failed, shown with the failure; empty on success.
  virtual void EndUpload(int64_t fileID, bool success, const std::string& reason) = 0;
};
class IStorageFileForm : public TScreenIntf<TScreenSlot::StorageFile>,
                         public IScreenWait,
                         public IScreenDownloads {
 public:
  virtual void RefreshInfo(const Queries::TFileItem& fileItem) = 0;
};
class IExplorerForm : public TScreenIntf<TScreenSlot::Explorer> {
 public:
  virtual void SelectFile(TFileNameProc proc) = 0;
};

// The node.
class INewNodeForm : public TScreenIntf<TScreenSlot::NewNode> {
 public:
  virtual void SetNetwork(const std::string& networkName) = 0;
  virtual void SetUptime(const std::string& uptimeText, bool connected) = 0;
  virtual void SetBindAddress(const std::string& localIP, const std::string& externalIP) = 0;
};
class INewNodeStatisticsForm : public TScreenIntf<TScreenSlot::NewNodeStatistics> {
 public:
  virtual void SetUptime(const std::string& uptimeText, bool connected) = 0;
};
class ILastActivityForm : public TScreenIntf<TScreenSlot::LastActivity> {};
class IdAppsForm : public TScreenIntf<TScreenSlot::dApps> {};
class INodeModeForm : public TScreenIntf<TScreenSlot::NodeMode> {};
class INetworkInitForm : public TScreenIntf<TScreenSlot::NetworkInit> {};

// The native-coin import wizard.
class IImportQVXForm : public TScreenIntf<TScreenSlot::ImportQVX, -1> {};
class IImportQVX2Form : public TScreenIntf<TScreenSlot::ImportQVX2>, public IScreenWait {};
class IImportQVX2faForm : public TScreenIntf<TScreenSlot::ImportQVX2fa, -1>, public IScreenWait {};
class IImportQVX3Form : public TScreenIntf<TScreenSlot::ImportQVX3, -1> {
 public:
  virtual void SetBalances(const TImportTokenBalance& balances) = 0;
};
class IImportQVX4Form : public TScreenIntf<TScreenSlot::ImportQVX4, -1>, public IScreenWait {};
class IImportQVX5Form : public TScreenIntf<TScreenSlot::ImportQVX5, -1> {};

// Tokens.
class IScreenTokensStatus {
 public:
  virtual ~IScreenTokensStatus() = default;
  virtual void SetTokensStatus(const TDexTokens& tokens) = 0;
};
// ShowWait(false) (IUI.WaitCancel) ends a pending icon upload.
class IZTokensTokenCreateForm : public TScreenIntf<TScreenSlot::ZTokensTokenCreate>,
                                public IScreenSymbolImage,
                                public IScreenSelectFile,
                                public IScreenWait {
 public:
  virtual void SetICO(int64_t icoID) = 0;
  virtual void SetFileIdentity(const std::string& fileIdentity, int64_t fileID) = 0;
  // `reason`: why a failed upload failed, shown with the failure; empty on success.
  virtual void EndUpload(int64_t fileID, bool success, const std::string& reason) = 0;
  // The upload `fileIdentity` was accepted and sent.
  virtual void DoAddUploadFile(const std::string& fileIdentity) = 0;
};
class IZTokensTokenCreateCongratForm : public TScreenIntf<TScreenSlot::ZTokensTokenCreateCongrat>,
                                       public IScreenSymbolImage {
 public:
  virtual void SetICO(const Queries::TIco& ico) = 0;
};
class IZTokensListForm : public TScreenIntf<TScreenSlot::ZTokensList>,
                         public IScreenDEXStatus,
                         public IScreenTokensStatus {
 public:
  virtual void PairsStatus() = 0;
  virtual void SetFavoritePair(const TDexPair& pair) = 0;
  virtual void SetFirstConnection() = 0;
  // Whether the network has no DEX, which the listing tab needs.
  virtual void SetDEXNotConfigured(bool notConfigured) = 0;
};
class IZEditTokensForm : public TScreenIntf<TScreenSlot::ZEditTokens>,
                         public IScreenDEXStatus,
                         public IScreenTokensStatus {
 public:
  virtual void SetPairs(const Queries::TIco& ico) = 0;
  virtual void PairsStatus() = 0;
};
class IZTokenViewForm : public TScreenIntf<TScreenSlot::ZTokenView>,
                        public IScreenTokensStatus,
                        public IScreenSymbolImage {
 public:
  virtual void SetIco(const Queries::TIco& ico) = 0;
  virtual void PairsStatus() = 0;
  virtual void SetListingInfo(const std::string& token, const TDexTokenInfo& tokenInfo) = 0;
  // Whether the network has no DEX, which the listing and the figures need.
  virtual void SetDEXNotConfigured(bool notConfigured) = 0;
};
class IZCongratulationsForm : public TScreenIntf<TScreenSlot::ZCongratulations>, public IScreenDEXStatus {
 public:
  virtual void SetFavoritePair(const TDexPair& pair) = 0;
};
class IZTokensForm : public TScreenIntf<TScreenSlot::ZTokens>,
                     public IScreenDEXStatus,
                     public IScreenTokensStatus {
 public:
  virtual void SetIco(const Queries::TIco& ico) = 0;
  virtual void SetCounters(const TDexCounters& counters, const TDexConfig& config) = 0;
};

// The cloud exchange.
class IScreenCloudNotify {
 public:
  virtual ~IScreenCloudNotify() = default;
  virtual void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                                   int32_t eventCode) = 0;
};
// A cloud balance as (address, amount, symbol).
class IScreenCloudBalance {
 public:
  virtual ~IScreenCloudBalance() = default;
  virtual void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) = 0;
};
class IDEXMarketsForm : public TScreenIntf<TScreenSlot::DEXMarkets, -1> {
 public:
  virtual void SetCloudPairSummary(const TPair& pair) = 0;
  // The tab of the order direction (0 buy, 1 sell).
  virtual void SetTabIndex(int32_t index) = 0;
  virtual void SetCloudBalance(long double amount, const std::string& symbol) = 0;
  virtual void SetCloudPrices(long double bidPrice, long double askPrice) = 0;
};
class IDEXExchangesForm : public TScreenIntf<TScreenSlot::DEXExchanges>, public IScreenCloudNotify {
 public:
  virtual void SetCloudConnected(bool connected) = 0;
  virtual void SetCloudConnecting() = 0;
  virtual void SetPairsSummary(const TPairs& pairs) = 0;
};
class IDEXMarketsShedule : public TScreenIntf<TScreenSlot::DEXMarketsShedule>, public IScreenCloudNotify {
 public:
  virtual void FillTheGlass(const TOffers& buys, const TOffers& sells) = 0;
  virtual void SetCloudPairSummary(const TPair& pair) = 0;
  virtual void SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                               const TDataCandles& candles) = 0;
  virtual void SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                      const TDataTrades& trades) = 0;
};
class IDEXOrdersForm : public TScreenIntf<TScreenSlot::DEXOrders>, public IScreenCloudNotify {
 public:
  virtual void SetCreateOffer(int64_t offerID) = 0;
  virtual void SetKillOffers(const std::vector<int64_t>& offers) = 0;
  virtual void setActiveOffer(const TOffers& offers) = 0;
  virtual void UpdateActiveOffer(const TOffers& offers) = 0;
  virtual void UpdateOtherOffer(const TOffers& offers) = 0;
  virtual void UpdateHistoryOffer(const TOffers& offers) = 0;
};
class IDEXWalletForm : public TScreenIntf<TScreenSlot::DEXWallet>, public IScreenCloudBalance {};
class IDEXCurrency : public TScreenIntf<TScreenSlot::DEXCurrency> {
 public:
  virtual void SetInfo(const std::string& symbol, const std::string& amount, const std::string& address) = 0;
};
class ICloudExchangeForm : public TScreenIntf<TScreenSlot::CloudExchange>,
                           public IScreenCloudBalance,
                           public IScreenWait {
 public:
  virtual void SetSymbol(const std::string& symbol) = 0;
  virtual void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                                  long double commissionETH) = 0;
  virtual void ShowConfirmation(const std::string& symbol, bool reverse, long double amount,
                                int32_t targetID) = 0;
  virtual void ShowResult(const std::string& error) = 0;
};

// Shell screens, payments, games, voting.
class IFormQuickAccess : public TScreenIntf<TScreenSlot::FormQuickAccess, -1> {};
class IProducts : public TScreenIntf<TScreenSlot::Products> {
 public:
  virtual void SetNetwork(const std::string& networkName) = 0;
};
class IZPaymentsForm : public TScreenIntf<TScreenSlot::ZPayments, -1> {};
class IFormZTransactions : public TScreenIntf<TScreenSlot::FormZTransactions>, public IScreenWait {
 public:
  virtual void ShowPaymentWait(const TPayment& payment) = 0;
  virtual void PaymentUpdate(const TPayment& payment) = 0;
  virtual void CreateTransactionsItems(const TPayments& payments) = 0;
};
class IFormPaymentPaid : public TScreenIntf<TScreenSlot::FormPaymentPaid>, public IScreenWait {
 public:
  virtual void setInfo(const TPayment& payment) = 0;
  virtual void ShowPaymentWait() = 0;
  // The payment shown (its FPaymentID).
  virtual int64_t PaymentID() const = 0;
};
class IGameCoinForm : public TScreenIntf<TScreenSlot::GameCoin> {
 public:
  virtual void DoResult(const TCoinResult& result) = 0;
};
class IGameDiceForm : public TScreenIntf<TScreenSlot::GameDice> {
 public:
  virtual void DoResult(const TDiceResult& result) = 0;
};
class IVoteAForm : public TScreenIntf<TScreenSlot::VoteA, -1> {
 public:
  virtual void SetNetwork(const std::string& networkName) = 0;
  // Drops the balance last received, so that the next one starts afresh.
  virtual void ForgetVotes() = 0;
};

// NFT.
class INftListForm : public TScreenIntf<TScreenSlot::NftList>,
                     public IScreenSymbolImage,
                     public IScreenDownloads {
 public:
  virtual void SetAccountAddress(const std::string& address) = 0;
  virtual void NftOwnedUpdate(const TNftItems& nfts) = 0;
  virtual void NftCreatedUpdate(const TNftsCreated& nfts) = 0;
  virtual void NftMarketUpdate(const TNftsMarket& nfts) = 0;
  virtual void NftUpdated() = 0;
  virtual void CreatedItemUpdate(const TNftCreated& nft) = 0;
  virtual void NftUploaded(int64_t nftID) = 0;
};
class INftTypeForm : public TScreenIntf<TScreenSlot::NftType, -1> {};
// ShowWait(false) (IUI.WaitCancel) ends the forging overlay of a creation
// the core gave up.
class INftCreateForm : public TScreenIntf<TScreenSlot::NftCreate>,
                       public IScreenWait,
                       public IScreenSelectFile,
                       public IScreenDownloads,
                       public IScreenSymbolImage {
 public:
  virtual void SetSingleType() = 0;
  virtual void SetMultipleType() = 0;
  virtual void SetNetwork(const std::string& networkName) = 0;
  virtual void SetAccountAddress(const std::string& address) = 0;
  virtual void ShowForging() = 0;
  virtual void ShowCongratulation() = 0;
  virtual void ShowForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                                     long double commissionDataFile, int32_t targetID) = 0;
  virtual void ShowGetAssetConfirmation(const std::string& commissionSymbol, long double commission,
                                        int32_t targetID) = 0;
};
class INftCreatedForm : public TScreenIntf<TScreenSlot::NftCreated, -1>,
                        public IScreenSymbolImage,
                        public IScreenDownloads {
 public:
  virtual void SetNft(const TNftCreated& nft) = 0;
  virtual void Update(const TNftCreated& nft) = 0;
  virtual void ShowCreateItem(const TNftCreated& nft) = 0;
  virtual void ShowCongratulation(const TNftItems& nfts) = 0;
};
class INftItemForm : public TScreenIntf<TScreenSlot::NftItem, -1>,
                     public IScreenSymbolImage,
                     public IScreenDownloads {
 public:
  virtual void SetNft(const TNftItem& nft) = 0;
  virtual void Update(const TNftItem& nft) = 0;
  virtual void ShowBurnConfirmation(const std::string& name, int32_t targetID) = 0;
  virtual void ShowNftSend(const TNftItem& nft) = 0;
  virtual void ShowNftBurn(const TNftItem& nft) = 0;
};

// The DEX.
class IDEXMarketForm : public TScreenIntf<TScreenSlot::DEXMarket>, public IScreenDEXStatus {
 public:
  virtual void SetFavoritePair(const TDexPair& pair) = 0;
  virtual void SetPairs(const TDexPairs& pairs, const TDexCounters& counters) = 0;
  virtual void SetCounter(const std::string& symbol) = 0;
  virtual void SetFirstConnection() = 0;
};
class IDEXTradeInfoForm : public TScreenIntf<TScreenSlot::DEXTradeInfo>, public IScreenDEXStatus {
 public:
  virtual void SetOffer(const TDexInfoOrder& order, const TDexPair& pair) = 0;
  virtual void SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) = 0;
};
class IDEXHistoryForm : public TScreenIntf<TScreenSlot::DEXHistory>, public IScreenDEXStatus {
 public:
  virtual void SetPair(const TDexPair& pair) = 0;
  virtual void SetHistoryFilter(const TDexFilterOrder& filter) = 0;
  virtual void SetPairs(const TDexPairs& pairs) = 0;
  virtual void SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) = 0;
  virtual void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) = 0;
  virtual void OrdersAndTradesAlert() = 0;
  virtual void CancelOrder(int32_t orderID) = 0;
};
class IDEXTradesForm : public TScreenIntf<TScreenSlot::DEXTrades>, public IScreenDEXStatus {
 public:
  virtual void SetPair(const TDexPair& pair, bool orderType) = 0;
  virtual void SetPairs(const TDexPairs& pairs, const TDexConfig& config) = 0;
  virtual void OrderBookFilling(const std::string& pair, const TDexOrderBook& orderBook) = 0;
  virtual void SetOrder(const TDexPair& pair, const TDexLineBook& line) = 0;
  virtual void SetOrderPrice(long double price) = 0;
  virtual void SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) = 0;
  virtual void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) = 0;
  virtual void CandleUpdate(const TDexCandleUpdate& update) = 0;
  virtual void CancelOrder(int32_t orderID) = 0;
  virtual void NewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) = 0;
  virtual void OrdersAndTradesAlert() = 0;
  virtual void SetCountActiveOrders(int32_t count) = 0;
  virtual void SetPairConfig(const TDexPairConfig& config) = 0;
  // The account logged out: its entry, the order it was placing, its order
  // lists and balances go; the screen and its pair stay.
  virtual void ForgetAccount() = 0;
};
class IDEXTrendsForm : public TScreenIntf<TScreenSlot::DEXTrends>, public IScreenDEXStatus {
 public:
  virtual void SetPair(const TDexPair& pair) = 0;
  virtual void OrderBookFilling(const std::string& pair, const TDexOrderBook& orderBook) = 0;
  virtual void SetPairs(const TDexPairs& pairs) = 0;
  virtual void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) = 0;
  virtual void SetCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                          const TDexCandles& candles) = 0;
  virtual void CandleUpdate(const TDexCandleUpdate& update) = 0;
  virtual void TradingAlert() = 0;
  virtual void SetPairConfig(const TDexPairConfig& config) = 0;
};

// Staking.
class IStakingListForm : public TScreenIntf<TScreenSlot::StakingList> {
 public:
  virtual void DoUpdateStakings(const TStakings& stakings) = 0;
};
class IStakingCreateForm : public TScreenIntf<TScreenSlot::StakingCreate> {};

// The secret chat: its service registers it, with the relay and the log it uses.
class ISecretChatForm : public TScreenIntf<TScreenSlot::SecretChat> {};

// Overlays.
class IForgingFrame : public TFrameIntf<TFrameSlot::Forging>, public IScreenWait {
 public:
  virtual void ShowForging(TForm* form) = 0;
  virtual void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) = 0;
  virtual void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) = 0;
  virtual void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                                  long double commissionETH) = 0;
  virtual void SetCloudForgingResult(const std::string& tx) = 0;
};
class IAlertMessageFrame : public TFrameIntf<TFrameSlot::AlertMessage> {
 public:
  virtual void StartMessage(TForm* form, const std::string& message) = 0;
};
class IConnectionWaitingFrame : public TFrameIntf<TFrameSlot::ConnectionWaiting> {
 public:
  virtual void ConnectWaiting(TForm* form) = 0;
  // Over `form`: the network has no DEX to connect to, so nothing spins.
  virtual void NotConfigured(TForm* form) = 0;
  virtual void Ready() = 0;
};
class IStatisticFrame : public TFrameIntf<TFrameSlot::Statistic> {
 public:
  virtual void ShowStatistic(TForm* form, int32_t stakingNum) = 0;
  virtual void DoUpdateStakings(const TStakings& stakings) = 0;
};
class IZMessageFrame : public TFrameIntf<TFrameSlot::ZMessage> {
 public:
  virtual void StartMessage(TForm* form, const std::string& message) = 0;
};
