#pragma once
// TUICore: creates every screen at most once into its form variable, shows one
// at a time, in the program's one window (TFormHost), as the application's
// main form, and alone hears the application's form messages. The program
// entry creates it right after the application core and calls Run. Main
// thread only; no lock.

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Cloud.OrderBook.h"
#include "Lib.Timer.h"
#include "UI.AccountState.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.Intf.h"
#include "UI.Screens.h"

class QScreen;
class TResourcesForm;
class TQtMainLoop;
class QThreadPool;
class TMessageFrame;
class TDialogFrame;
class TKitDialog;
class QPainter;
class TFormHost;

// The desktop's notification service. Without one nothing is posted.
class INotificationCenter {
 public:
  virtual ~INotificationCenter() = default;
  virtual void Present(const std::string& title, const std::string& body) = 0;
  // Withdraws every notification this process posted.
  virtual void CancelAll() = 0;
};
// The notification service on the session bus (org.freedesktop.Notifications).
std::unique_ptr<INotificationCenter> CreateDesktopNotificationCenter();

// The hash of the administration code: h := (h rotated left by 5) xor each
// UTF-16 code unit, from 0.
uint32_t AdminCodeHash(const std::string& text);
// The banner of a network: text, fill and text colour.
struct TNetworkBanner {
  std::string Text;
  uint32_t FillColor = kWhite;
  uint32_t TextColor = kBlack;
};
TNetworkBanner NetworkBanner(const std::string& networkName);
// The two lines of the chain status screen's progress (see the operations).
std::string ReceivedFileText(int64_t receivedCount, int64_t totalCount);
std::string ProcessText(int64_t receivedCount, int64_t totalCount);
std::string ReceivedBlocksText(int64_t receivedCount, int64_t totalCount);

class TUICore : public IUI {
 public:
  // Uses the application object when one exists (tests), else creates and
  // owns it; installs the Qt main loop when none is installed.
  TUICore();
  virtual ~TUICore();
  TUICore(const TUICore&) = delete;
  TUICore& operator=(const TUICore&) = delete;

  // Runs the message loop, then Stop.
  void Run() override;
  // The orderly stop, whatever ends the program (its window closed, a signal,
  // the display lost): clears the process-wide IUI reference and calls the
  // core's Shutdown, which runs the held batch and closes the chain; a later
  // call finds no core.
  void Stop();
  // Closes the main form (which ends the loop); without one ends the loop.
  void Terminate() override;
  bool IsDesktop() override { return true; }
  bool IsMobile() override { return !IsDesktop(); }
  // Hands the value to the JSON viewer (created when needed) without showing
  // it: the viewer shows itself.
  void ShowJSON(const nlohmann::json& json);

  // IUI.
  void ShowMessage(const std::string& message) override;
  void ShowMessageOK(const std::string& message, TMessageOKProc proc) override;
  void ShowMessagePanic(const std::string& message, TMessageOKProc proc) override;
  void ShowMessageOKCancel(const std::string& message, TMessageOKCancelProc proc,
                           bool immediatelyOK) override;
  void ShowToastMessage(const std::string& text) override;
  void ShowMessageWithLinks(const std::string& message, TMessageLinkProc proc) override;
  void ShowQueryPassword(const std::string& message, TMessageQueryStringProc proc) override;
  void ShowException(const std::string& message) override;
  void ShowNotification(const std::string& message) override;
  void Backward() override;
  void Savepoint() override;
  void Cancel() override;
  void Copy(const std::string& text) override;
  void ShowRequestBlockchain(int64_t localMasterChainCount) override;
  void ShowWaitingBlockchain() override;
  void HideWaitingBlockchain() override;
  void SetWaitingReceivedBlockchain(int64_t receivedCount, int64_t totalCount,
                                    std::chrono::milliseconds leftTime) override;
  void SetWaitingReceivedFile(int64_t receivedCount, int64_t totalCount,
                              std::chrono::milliseconds leftTime) override;
  void SetWaitingProcess(int64_t receivedCount, int64_t totalCount, const std::string& action) override;
  void ShowChainDamaged(const std::string& chain, TChainWayOut wayOut) override;
  void SetWaitingAvailableDownload(bool visible) override;
  void ShowRegistration() override;
  void ShowSelectAccount() override;
  void ShowEnterPassword() override;
  void ShowTransferToken() override;
  void ShowInstall() override;
  void DoInstallAction(const std::string& text, int32_t code) override;
  void ShowWelcome() override;
  void ShowListWallet() override;
  void ShowWallet(const std::string& symbol) override;
  void ShowCloudWallet(const std::string& symbol) override;
  void ShowWalletImmitation(const std::string& symbol, const std::string& symbolName) override;
  void ShowCloudWalletImmitation(const std::string& symbol, const std::string& symbolName) override;
  void ShowAddAnyContract() override;
  void ShowStorage() override;
  void ShowAddStorage() override;
  void ShowStorageChange() override;
  void ShowAddStorageFile(const std::string& fileName) override;
  void ShowOpenFile(const std::string& mimeType, int32_t targetID) override;
  void ShowOpenPhoto(int32_t targetID) override;
  void ShowSaveFile(const std::string& mimeType, const std::string& initialDir, const std::string& fileName,
                    const TBytes& data) override;
  void ShowShareText(const std::string& text) override;
  void ShowSelectFolder(const std::string& caption, const std::string& initialDir,
                        TFileNameProc proc) override;
  void ShowSelectFile(const std::string& caption, const std::string& initialDir, TFileNameProc proc) override;
  void ShowPreviewFile(const std::string& fileName) override;
  void ShowMenu() override;
  void ShowConnected(bool active, const std::string& serverAddress) override;
  void ShowExecutionFault(const std::string& text) override;
  const std::string& ExecutionFault() const { return FExecutionFault; }
  void ShowUnderConstruction() override;
  void ShowEnterCorrectPass() override;
  void ShowAccountAddress() override;
  void ShowStart() override;
  void ShowBlockchainStatus() override;
  void ShowCongrats() override;
  void ShowExportPrivateKey() override;
  void ShowImportPrivateKey() override;
  void ShowImportKeySuccess() override;
  void ShowImportAcc() override;
  void ShowImportAccQR() override;
  void ShowImportAccScanQR() override;
  void ShowImportAccEnterPhrase() override;
  void ShowSecretPhrase() override;
  void ShowFaceID() override;
  void ShowFileExplorer() override;
  void ShowNode() override;
  void ShowNodeSettings() override;
  void ShowNodeStatistics() override;
  void ShowStorageSettings() override;
  void ShowWidgets() override;
  void ShowLastActivity() override;
  void ShowdApps() override;
  void ShowStorageManage() override;
  void ShowNodeMode() override;
  void ShowWalletsWidget() override;
  void ShowWalletSettings() override;
  void ShowStorageFolder() override;
  void ShowFolderSelection() override;
  void ShowMerchant() override;
  void ShowWalletsWithDrawList() override;
  void ShowWalletsDeposit() override;
  void ShowTwoFA() override;
  void ShowPopupMail() override;
  void ShowWalletsReplenish() override;
  void ShowReplenishItem() override;
  void ShowNetworkInit() override;
  void ShowNetworkSelect() override;
  void ShowTransactionDetails(const std::string& kind, const std::string& token, const std::string& amount,
                              const std::string& date, const std::string& address,
                              const std::string& hash) override;
  void ShowStorageFile(const Queries::TFileItem& fileItem) override;
  void ShowImportQVX() override;
  void ShowImportQVX2() override;
  void ShowImportQVX2fa() override;
  void ShowImportQVX3() override;
  void ShowImportQVX4() override;
  void ShowImportQVX5() override;
  void ShowCreateICO() override;
  void ShowChangeICO(int64_t icoID) override;
  void ShowListICO() override;
  void ShowListICOSafe(const TDexPair& dexPair, bool savePointFlag) override;
  void ShowDEXMarkets(int32_t direction) override;
  void ShowDEXExchanges() override;
  void ShowDEXMarketsShedule() override;
  void ShowDEXOrders() override;
  void ShowDEXWallet() override;
  void ShowDEXCurrency(const std::string& symbol, const std::string& amount,
                       const std::string& address) override;
  void ShowQuickAccess() override;
  void ShowForging() override;
  void ShowProducts() override;
  void ShowZPayments() override;
  void ShowZTransactions() override;
  void ShowContractStart() override;
  void ShowContractList() override;
  void ShowContractCreate() override;
  void ShowPaymentPaid(const TPayment& payment) override;
  void ShowPaymentWait(const TPayment& payment) override;
  void ShowPaymentUpdate(const TPayment& payment) override;
  void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override;
  void SetAccounts(const std::vector<Queries::TAccountItem>& accounts) override;
  void SetAccount(const std::string& accountName) override;
  void DoCreatedAccountAddress(const std::string& accountAddress) override;
  void DoSetAccountAddress(const std::string& accountAddress) override;
  void ShowAutoLogin(const std::string& accountName) override;
  void SetStorageScope(const Queries::TStorage& storage) override;
  void SetUptime(std::chrono::milliseconds uptime, bool connected) override;
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override;
  void SetNewsList(const TNewsList& news) override;
  void SetNewsContent(int32_t newsID, const TBytes& picture) override;
  void SetBindAddress(const std::string& localIP, const std::string& externalIP) override;
  void DoStartWork() override;
  void DoLogout() override;
  void DoLockScreen() override;
  void DoUnlockScreen() override;
  void DoBeginUpdate() override;
  void DoEndUpdate() override;
  void DoCancelUpdate() override;
  void DoReceiveUpdate(int64_t contentLength, int64_t readCount, bool& abort) override;
  void DoAddUploadFile(const std::string& fileIdentity) override;
  void DoUploadFileIdentity(const std::string& fileIdentity, int64_t fileID) override;
  void DoBeginUploadFile(int64_t fileID) override;
  void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) override;
  void DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) override;
  void DoBeginDownloadFile(int64_t fileID) override;
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override;
  void DoEndDownloadFile(const Queries::TFileItem& fileItem) override;
  void DoEndDownloadSymbolImage(const std::string& symbol, const std::string& localFileName) override;
  void DoContractResult(const std::string& identity, const std::string& contractURI,
                        const TBytes& resultData) override;
  void DoContractPayments(const TPayments& payments) override;
  void DoDiceResult(const TDiceResult& diceResult) override;
  void DoCoinResult(const TCoinResult& coinResult) override;
  void ShowAccount(const std::string& accountText, bool accountActive) override;
  void DoTokensChange() override;
  void DoContractsChange() override;
  void SetWalletBalance(const std::string& symbol, const std::string& address, const std::string& amountS,
                        long double amount) override;
  void DoUpdateLastTransactions(const Balances::TTransactions& lastTransactions) override;
  void WaitLock() override;
  void WaitCancel() override;
  void WaitUnlock() override;
  void ShowUpdate() override;
  void ShowGameCoin() override;
  void ShowGameDice() override;
  void ShowSecretChat() override;
  void SelectCloudPair(const std::string& symbol1, const std::string& symbol2) override;
  void SetCloudConnected(bool connected) override;
  void SetCloudConnecting() override;
  void SetCloudLogin() override;
  void SetCloudBalance(const std::string& symbol, const std::string& address, long double amount) override;
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) override;
  void SetCloudDynamicCommission(long double commissionBTC, long double commissionLTC,
                                 long double commissionETH) override;
  void SetCloudStaticCommission(long double commissionBTC, long double commissionLTC,
                                long double commissionETH) override;
  void SetCloudForgingResult(const std::string& tx) override;
  void SetCloudCreateOffer(int64_t offerID) override;
  void SetCloudOffers(const TOffers& offers) override;
  void SetCloudKillOffers(const std::vector<int64_t>& offers) override;
  void SetCloudActiveOffers(const TOffers& offers) override;
  void SetCloudClosedOffers(const TOffers& offers) override;
  void SetCloudHistoryOffers(const TOffers& offers) override;
  void SetCloudPairsSummary(const TPairs& pairs) override;
  void SetCloudSetNotifications(bool enabled) override;
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override;
  void SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                       const TDataCandles& candles) override;
  void SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                              const TDataTrades& trades) override;
  void ShowCloudExchange(const std::string& symbol) override;
  void ShowCloudExchangeConfirmation(const std::string& symbol, bool reverse, long double amount,
                                     int32_t targetID) override;
  void ShowCloudExchangeResult(const std::string& error) override;
  void DoChangeHiddenWallets(const std::string& symbols) override;
  void ShowVoteA() override;
  void ShowNftStart() override;
  void ShowNftList() override;
  void ShowNftCreateType() override;
  void ShowNftForgeSingle() override;
  void ShowNftForgeMultiple() override;
  void ShowNftForging() override;
  void ShowNftForged() override;
  void ShowNftForgeItem(const TNftCreated& nft) override;
  void ShowNftForgedItems(const TNftItems& nfts) override;
  void ShowNftCreated(const TNftCreated& nft) override;
  void ShowNftItem(const TNftItem& nft) override;
  void UpdateNftCreated(const TNftCreated& nft) override;
  void UpdateNftItem(const TNftItem& nft) override;
  void ShowNftSend(const TNftItem& nft) override;
  void ShowNftBurn(const TNftItem& nft) override;
  void NftOwnedUpdate(const TNftItems& nfts) override;
  void NftCreatedUpdate(const TNftsCreated& nfts) override;
  void NftMarketUpdate(const TNftsMarket& nfts) override;
  void NftUpdated() override;
  void NftUploaded(int64_t nftID) override;
  void ShowNftForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                                long double commissionDataFile, int32_t targetID) override;
  void ShowNftBurnConfirmation(const std::string& name, int32_t targetID) override;
  void ShowNftGetAssetConfirmation(const std::string& commissionSymbol, long double commission,
                                   int32_t targetID) override;
  void ShowDEXStart(const std::string& symbolBase, bool savePointFlag) override;
  void ShowDEXSafeStart(const TDexPair& dexPair) override;
  void ShowDEXTradeInfo(const TDexInfoOrder& dexInfoOrder, const TDexPair& dexPair) override;
  void ShowDEXFilteredHistory(const TDexPair& dexPair, const TDexFilterOrder& dexFilterOrder) override;
  void ShowDEXTrades(const TDexPair& dexPair, bool orderType) override;
  void ShowDEXTrends(const TDexPair& dexPair) override;
  void ShowDEXAlertMessage(const std::string& message) override;
  void SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config,
                   const TDexCounters& counters) override;
  void SetDEXOrderBook(const std::string& pair, const TDexOrderBook& orderBook) override;
  void SetDEXMarketToken(const std::string& symbol) override;
  void SetDEXOrderData(const TDexPair& dexPair, const TDexLineBook& dexLineBook) override;
  void SetDEXOrderPrice(long double price) override;
  void SetDEXReady(const std::string& error) override;
  void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& infoOrders) override;
  void SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& infoOrders) override;
  void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) override;
  void SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) override;
  void SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                     const TDexCandles& candles) override;
  void SetDEXCandleUpdate(const TDexCandleUpdate& candleUpdate) override;
  void SetDexNewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) override;
  void SetDexCanceledOrder(int32_t orderID) override;
  void SetDEXTradeAlert() override;
  void SetDEXOrderAlert() override;
  void SetDEXOrderAndTradeAlert() override;
  void SetDEXCountActiveOrders(int32_t countOrders) override;
  void SetDEXPairConfig(const TDexPairConfig& pairConfig) override;
  void CheckDEXClosing() override;
  void SetFirstConnection() override;
  void SetDEXInfoListing(const std::string& token, const TDexTokenInfo& tokenInfo) override;
  void SetDEXHistoryFilter(const TDexFilterOrder& dexFilterOrder) override;
  void ShowStakingList() override;
  void ShowStakingCreate() override;
  void ShowStakingStatistic(int32_t stakingNum) override;
  void SetStakingBalance(const std::string& symbol, long double amount) override;
  void DoUpdateStakings(const TStakings& stakings) override;
  void ShowZTokenEditTokens(const Queries::TIco& ico) override;
  void ShowZTokenTokenView(const Queries::TIco& ico) override;
  void ShowZTokenCongratulations() override;
  void ShowZTokenTokens(const Queries::TIco& ico) override;
  void ShowZTokenCreateCongrat(const Queries::TIco& ico) override;
  void ShowZTokenMessage(const std::string& message) override;
  void ShowZTokenOpenPhoto(int32_t targetID) override;
  void SetZTokenEditTokens(const TDexTokens& tokens) override;
  void SetUSDRate(const std::string& symbol, long double exchangeRate) override;
  void SetTxs(const std::string& symbol, const Balances::TTransactions& transactions) override;
  void SetTxsFailed(const std::string& symbol, const std::string& error) override;

  // Creates the screen into `variable` when that is nil. Once the start forms
  // exist, a form taller than the work area gets the work area's height.
  template <class T>
  void RequireForm(T*& variable, bool makeMain, const std::function<void()>& afterCreate = {}) {
    if (variable != nullptr) return;
    FApplication->CreateForm(variable);
    if (variable == nullptr) return;  // recorded until the loop creates the start forms
    ClampHeight(variable);
    if (makeMain) SetMainForm(variable);
    if (afterCreate) afterCreate();
  }
  // Shows an existing form: pending releases first, the show handler again when
  // it is already visible, caption "Zentalor", main form on request, banner.
  void ActivateForm(TForm* form, bool makeMain);
  template <class T>
  void ShowFormOf(T*& variable, bool makeMain, const std::function<void()>& afterCreate = {}) {
    RequireForm(variable, makeMain, afterCreate);
    ActivateForm(variable, makeMain);
  }
  void CloseForm(TForm* form);
  // Takes a screen out of use: the variable is cleared at once, the form is
  // closed, cut from the navigation stack, and freed now (Immediate) or at
  // the next ActivateForm.
  template <class T>
  void ReleaseFormVar(T*& variable, bool immediate) {
    TForm* form = variable;
    variable = nullptr;
    ReleaseTakenForm(form, immediate);
  }
  void ReleasePendingForms();
  void ReleaseForm(TForm* form);
  void SetMainForm(TForm* form);
  TForm* GetActiveForm() const;
  void InvalidateActiveForm();

  // Read by the tests and the other parts of the core.
  const std::vector<TForm*>& BackwardStack() const { return FBackwardStack; }
  bool NotificationIsGranted() const { return FNotificationIsGranted; }
  bool AppActive() const { return FAppActive; }
  const std::string& NotificationMessage() const { return FNotificationMessage; }
  bool Connected() const { return FConnected; }
  const std::string& NetworkText() const { return FNetworkText; }
  uint32_t NetworkFillColor() const { return FNetworkFillColor; }
  uint32_t NetworkTextColor() const { return FNetworkTextColor; }
  bool LockTimerEnabled() const { return LockTimer.Enabled(); }
  const std::string& UptimeString() const { return FUptimeString; }
  const TPair& CloudPair() const { return FCloudPair; }
  long double CloudBidPrice() const { return FCloudBidPrice; }
  long double CloudAskPrice() const { return FCloudAskPrice; }
  const Queries::TStorage& Storage() const { return FStorage; }
  TMessageFrame* MessageFrame() const;
  TDialogFrame* DialogFrame() const;
  // The program's one window, whose pages the screens are.
  TFormHost* Host() const { return FHost.get(); }
  // Where the window goes when it first shows (kept inside the screen's
  // available area); unset: where the window manager puts it.
  void SetWindowPlace(std::optional<QPoint> place) { FWindowPlace = place; }
  // Where the window is (its frame's top left), or where it last was; before
  // it first shows, where it is to go.
  std::optional<QPoint> WindowPlace() const;
  // Replaces the notification service (tests); nullptr posts nothing.
  void SetNotificationCenter(std::unique_ptr<INotificationCenter> center);

  // The form in a screen's slot; nullptr while the screen does not exist.
  TForm* ScreenForm(TScreenSlot slot) const { return FScreens[static_cast<size_t>(slot)]; }
  template <class I>
  I* Screen() const {
    return dynamic_cast<I*>(ScreenForm(I::Slot));
  }
  template <class I>
  I* Frame() const {
    return dynamic_cast<I*>(FFrames[static_cast<size_t>(I::Slot)].data());
  }

 protected:
  // The message handlers.
  void FormBeforeShown(TForm* form);
  void FormsCreated();
  void ApplicationEvent(TApplicationEvent event);
  void FormActivated(TForm* form);
  void FormDeactivated(TForm* form);

  // Recorded only when enabled, for a form that is not tagged -1.
  void PushBackward(TForm* prev);
  // Removes `form` and everything after its first occurrence.
  void TruncateBackwardAt(TForm* form);
  // The activation and deactivation steps of the screen lock.
  virtual void AppActivated();
  virtual void AppDeactivated();
  virtual void ShowPendingNotification();
  // A form with IShowFormHandler draws the band in its own header; any other
  // form keeps 30 pixels of top padding for the core's band.
  virtual void ApplyNetworkBanner(TForm* form);
  virtual void RequestNotificationPermission();
  virtual void LockTimerTick();

  // The screens of the slots. RequireScreen creates the screen (tag from its
  // interface) when it does not exist and a factory is registered; false when
  // it still does not exist.
  bool RequireScreen(TScreenSlot slot, int32_t tag, bool makeMain,
                     const std::function<void()>& afterCreate = {});
  template <class I>
  I* RequireScreen(bool makeMain = false, const std::function<void(I&)>& afterCreate = {}) {
    bool created = ScreenForm(I::Slot) == nullptr;
    if (!RequireScreen(I::Slot, I::Tag, makeMain)) return nullptr;
    I* screen = Screen<I>();
    if (created && screen != nullptr && afterCreate) afterCreate(*screen);
    return screen;
  }
  // Shows the screen of a slot: not built yet, says so (ShowUnderConstruction);
  // while the screen lock is on, the screen waits behind the lock screen.
  void ActivateScreen(TScreenSlot slot, bool makeMain);
  template <class I>
  I* ShowScreen(bool makeMain = false, const std::function<void(I&)>& afterCreate = {}) {
    I* screen = RequireScreen<I>(makeMain, afterCreate);
    if (screen == nullptr) {
      ShowUnderConstruction();
      return nullptr;
    }
    ActivateScreen(I::Slot, makeMain);
    return screen;
  }
  // As ShowScreen with the form being left not recorded while `record` is off.
  template <class I>
  I* ShowScreenRecording(bool record, bool makeMain = false) {
    FEnableBackward = record;
    I* screen = nullptr;
    try {
      screen = ShowScreen<I>(makeMain);
    } catch (...) {
      FEnableBackward = true;
      throw;
    }
    FEnableBackward = true;
    return screen;
  }
  template <class I, class F>
  void Fwd(F&& call) {
    if (I* screen = Screen<I>()) call(*screen);
  }
  // Runs the screens' part of a report that a service hands over from its
  // thread or queue: what it raises is logged, never thrown back into the
  // service (whose queue would stop).
  void Reported(const char* report, const std::function<void()>& call) noexcept;
  template <class I>
  void CloseScreen() {
    CloseForm(ScreenForm(I::Slot));
  }
  template <class I>
  bool IsActiveScreen() const {
    TForm* form = ScreenForm(I::Slot);
    return form != nullptr && GetActiveForm() == form;
  }
  void ReleaseScreen(TScreenSlot slot, bool immediate);
  // Creates the overlay when it does not exist and a factory is registered.
  template <class I>
  I* CreateFrameOnce() {
    QPointer<QWidget>& frame = FFrames[static_cast<size_t>(I::Slot)];
    if (frame == nullptr) {
      if (const TFrameFactory& make = FrameFactory(I::Slot)) frame = make();
    }
    return dynamic_cast<I*>(frame.data());
  }
  // The steps behind the messages.
  enum class TDialogKind { Warning, Error, Information };
  void ShowDialog(const std::string& text, TDialogKind kind, bool withCancel,
                  std::function<void(bool ok)> done);
  void PostNotification(const std::string& text);
  void ShowMessageFrame(TDialogKind kind, const std::string& caption, const std::string& text,
                        std::function<void()> onOk);
  void PopBackwardInto(TForm*& target);
  void TruncateBackwardAfter(TForm* form);
  // The file choice of the open dialogs: dropped while the screen lock is on.
  void DeliverChosenFile(const std::string& fileName, int32_t targetID, bool nft, bool storage,
                         bool importKey, bool tokenCreate);
  // The screen lock holds shows back (see ActivateScreen).
  bool ScreenLockIsOn() const;
  void PaintNetworkBanner(TForm* form, QPainter& painter);
  // What the band says, on the error colour, while the node cannot execute
  // requests; empty while it can.
  QString ExecutionFaultBandText() const;

  bool FEnableBackward = true;
  bool FAppActive = true;
  bool FCanLock = true;
  std::vector<TForm*> FBackwardStack;
  std::vector<TForm*> FReleaseForms;
  TForm* CancelForm = nullptr;
  bool FNotificationIsGranted = false;
  std::string FNetworkText;
  uint32_t FNetworkFillColor = kWhite;
  uint32_t FNetworkTextColor = kBlack;
  TTimer LockTimer;
  bool CloudConnected = false;
  bool CloudConnecting = false;
  bool CloudNotificationsEnabled = false;

  // The lock: on the UI clock, in seconds; none before the window was first
  // away (a first activation is no return from away).
  double FLockTime = std::numeric_limits<double>::infinity();
  std::string FNotificationMessage;
  std::unique_ptr<INotificationCenter> FNotificationCenter;
  // Errors raised while no screen was shown, shown on the next one (logged
  // when the program ends first); at most kMaxPendingErrors, later ones are
  // only logged.
  static constexpr size_t kMaxPendingErrors = 8;
  std::vector<std::string> FPendingErrors;
  void ShowPendingErrors();
  // A "not built yet" toast is queued: a second one is not.
  bool FUnderConstructionQueued = false;
  // Both may go with the form they were shown on.
  QPointer<TMessageFrame> FMessageFrame;
  QPointer<TDialogFrame> FDialogFrame;

  // The cache.
  std::vector<Queries::TAccountItem> FAccounts;
  std::string FAccountAddress;
  Queries::TStorage FStorage;
  bool FConnected = false;
  // The DEX client found no DEX host on this network.
  bool FDEXNotConfigured = false;
  std::string FConnectionText;
  // Why the node cannot execute requests; empty while it can.
  std::string FExecutionFault;
  std::string FUptimeString;
  std::string FLocalIPAddress;
  std::string FExternalIPAddress;
  TPairs FCloudPairs;
  TPair FCloudPair;
  long double FCloudBidPrice = 0;
  long double FCloudAskPrice = 0;
  TDexPair FADexPair;
  TDexPairs FADexPairs;
  TDexConfig FADexConfig;
  TDexCounters FADexCounters;
  // The NFT lists last reported, for screens opened later; emptied when the
  // account or the network changes.
  void ClearNftLists();
  TNftItems FNftOwned;
  TNftsCreated FNftCreated;
  TNftsMarket FNftMarket;
  // The administration check value of the network; unset: the entry is shut.
  std::optional<uint32_t> FAdminCodeCheck;
  // Tickers whose logo was asked for since the network or the tokens changed.
  std::set<std::string> FSymbolImagesAsked;
  // The logo file last cached or being decoded per ticker: path, size and
  // time; an unchanged file is not decoded again.
  struct TLogoFile {
    std::string Path;
    int64_t Size = -1;
    int64_t Time = 0;
    bool operator==(const TLogoFile&) const = default;
  };
  std::map<std::string, TLogoFile> FLogoFiles;

  // Dialogs still open; closed with the core.
  std::vector<QPointer<QWidget>> FOpenDialogs;
  void KeepDialog(QWidget* dialog);
  // Keeps `dialog` and shows it over the screen shown.
  void OpenKitDialog(TKitDialog* dialog);
  // The open kit dialogs over `form`, the screen now shown.
  void MoveDialogsTo(TForm* form);
  // A prompt for a secret, echoed as dots, titled `title` and labelled `label`.
  void OpenSecretQuery(const std::string& title, const std::string& label, TMessageQueryStringProc proc);
  // Answers Cancel to every open question and closes every picker, drawer
  // and overlay of the screens: the lock is a gate.
  void CloseEverythingOpen();

  // The context of our Qt connections and queued calls: they end with the core.
  std::unique_ptr<QObject> FContext = std::make_unique<QObject>();
  // Logo files are decoded here, several at once and off the main thread; the
  // pool waits for them when the core ends, before FContext, which queues
  // their pictures, goes.
  std::unique_ptr<QThreadPool> FLogoDecoders;
  std::array<TForm*, kScreenSlotCount> FScreens{};
  // An overlay shown on a form goes with it when the form is freed.
  std::array<QPointer<QWidget>, kFrameSlotCount> FFrames{};

 private:
  void ClampHeight(TForm* form) const;
  // Where a window frame goes so that it lies inside the screen's available
  // area, as near as it can to where it is.
  static QPoint InsideArea(QRect frame, const QScreen* screen);
  // The screens' size, inside `screen`'s available area less the window
  // frame's `decoration`.
  static QSize SteadySize(const QScreen* screen, QSize decoration);
  // Gives `form` the size `size`, which its content does not change.
  static void KeepSteadySize(TForm* form, QSize size);
  // Gives `form` the place of `prev` and the screens' size, inside the screen's available area.
  static void TakePlaceOf(TForm* form, const TForm* prev);
  // Gives the one window the screens' size and keeps it inside the available
  // area of its screen; the first time it shows, at the place it is to go.
  void FitHost();
  void ReleaseTakenForm(TForm* form, bool immediate);
  // Tells the screens that show logos that `symbol`'s may have changed.
  void ForwardSymbolImage(const std::string& symbol);

  std::unique_ptr<TApplication> FOwnedApplication;
  TApplication* FApplication = nullptr;
  std::unique_ptr<TQtMainLoop> FMainLoop;
  std::unique_ptr<TFormHost> FHost;
  std::optional<QPoint> FWindowPlace;
  std::vector<uint64_t> FSubscriptions;
};

// The band height every screen keeps free at its top.
inline constexpr int kNetworkBandHeight = 30;
