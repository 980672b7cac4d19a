#pragma once
// IUI: the one way from the node core to the screens. The core calls it on the
// main thread only; the screens implement it (a recording double in tests).
// The process-wide reference is set by the program entry before the core
// starts and cleared when the message loop has ended.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Balances.Types.h"
#include "Cloud.Core.Reports.h"
#include "ContractsResult.Games.Types.h"
#include "ContractsResult.Payments.Types.h"
#include "DEX.Client.Reports.h"
#include "DEX.Client.Types.h"
#include "DEX.Types.h"
#include "ImportToken.Types.h"
#include "Lib.Assert.h"
#include "Lib.Stream.h"
#include "Lib.Types.h"
#include "News.Types.h"
#include "Nft.Types.h"
#include "Queries.Account.Types.h"
#include "Queries.Storage.Types.h"
#include "Queries.Tokens.Types.h"
#include "Staking.Types.h"

// Called when a message dialog is closed.
using TMessageOKProc = std::function<void()>;
// Called with true for OK, false for Cancel.
using TMessageOKCancelProc = std::function<void(bool ok)>;
// Called with the address of a clicked link.
using TMessageLinkProc = std::function<void(const std::string& link)>;
// Called with the entered text (a password prompt closed with OK).
using TMessageQueryStringProc = std::function<void(const std::string& text)>;
// Called with a chosen file or folder name.
using TFileNameProc = std::function<void(const std::string& name)>;

// What can mend a chain database refused on opening.
enum class TChainWayOut {
  // Its state chains rebuilt from its data chains: nothing is lost.
  Rebuild,
  // Its folder set aside, once the user agreed, and the chain downloaded from
  // the network's other servers.
  Download,
  // Nothing here: no other server is known to hold the chain.
  None,
};

// The operations in their fixed order (slot order). The screens are also the
// exchange clients' report target: the clients' own reports are the bases';
// the messages and waiting states, which the core shows too, stay declared here.
class IUI : public ICloudCoreReports, public IDEXClientReports {
 public:
  virtual ~IUI() = default;

  // Closes the main form, which ends the message loop.
  virtual void Terminate() = 0;
  // Runs the message loop; afterwards clears the process-wide reference and
  // calls the core's Shutdown.
  virtual void Run() = 0;
  virtual bool IsDesktop() = 0;
  virtual bool IsMobile() = 0;

  // Messages. A dialog asked for in the background becomes a notification and
  // its procedure gets the negative answer at once.
  virtual void ShowMessage(const std::string& message) = 0;
  virtual void ShowMessageOK(const std::string& message, TMessageOKProc proc) = 0;
  // `proc` is called when the dialog is closed.
  virtual void ShowMessagePanic(const std::string& message, TMessageOKProc proc) = 0;
  // With `immediatelyOK` and a procedure no dialog is shown and `proc` is
  // called at once with true.
  virtual void ShowMessageOKCancel(const std::string& message, TMessageOKCancelProc proc,
                                   bool immediatelyOK) = 0;
  virtual void ShowToastMessage(const std::string& text) = 0;
  virtual void ShowMessageWithLinks(const std::string& message, TMessageLinkProc proc) = 0;
  // A masked password prompt captioned `message`; `proc` gets the text on OK.
  virtual void ShowQueryPassword(const std::string& message, TMessageQueryStringProc proc) = 0;
  // Ends the waiting states and shows the error.
  virtual void ShowException(const std::string& message) = 0;
  virtual void ShowNotification(const std::string& message) = 0;

  // Navigation.
  virtual void Backward() = 0;
  virtual void Savepoint() = 0;
  virtual void Cancel() = 0;
  // Text to the clipboard with a toast.
  virtual void Copy(const std::string& text) = 0;

  // The chain status screen. WaitLock and WaitUnlock do nothing; WaitCancel
  // ends the waiting state of the screens that show one.
  virtual void ShowRequestBlockchain(int64_t localMasterChainCount) = 0;
  virtual void ShowWaitingBlockchain() = 0;
  virtual void HideWaitingBlockchain() = 0;
  // `leftTime` is the estimated time still needed.
  virtual void SetWaitingReceivedBlockchain(int64_t receivedCount, int64_t totalCount,
                                            std::chrono::milliseconds leftTime) = 0;
  virtual void SetWaitingReceivedFile(int64_t receivedCount, int64_t totalCount,
                                      std::chrono::milliseconds leftTime) = 0;
  virtual void SetWaitingProcess(int64_t receivedCount, int64_t totalCount, const std::string& action) = 0;
  virtual void SetWaitingAvailableDownload(bool visible) = 0;
  // The network's chain database was refused on opening: the status screen
  // says so, names the damaged `chain` and offers `wayOut`.
  virtual void ShowChainDamaged(const std::string& chain, TChainWayOut wayOut) = 0;

  // Account screens.
  virtual void ShowRegistration() = 0;
  virtual void ShowSelectAccount() = 0;
  virtual void ShowEnterPassword() = 0;
  virtual void ShowTransferToken() = 0;
  virtual void ShowInstall() = 0;
  // One step of the installer; the update service passes `code` 0.
  virtual void DoInstallAction(const std::string& text, int32_t code) = 0;
  virtual void ShowWelcome() = 0;
  virtual void ShowListWallet() = 0;
  virtual void ShowWallet(const std::string& symbol) = 0;
  virtual void ShowCloudWallet(const std::string& symbol) = 0;
  virtual void ShowWalletImmitation(const std::string& symbol, const std::string& symbolName) = 0;
  virtual void ShowCloudWalletImmitation(const std::string& symbol, const std::string& symbolName) = 0;
  virtual void ShowAddAnyContract() = 0;
  virtual void ShowStorage() = 0;
  virtual void ShowAddStorage() = 0;
  virtual void ShowStorageChange() = 0;
  virtual void ShowAddStorageFile(const std::string& fileName) = 0;

  // File choice and platform services.
  virtual void ShowOpenFile(const std::string& mimeType, int32_t targetID) = 0;
  virtual void ShowOpenPhoto(int32_t targetID) = 0;
  virtual void ShowSaveFile(const std::string& mimeType, const std::string& initialDir,
                            const std::string& fileName, const TBytes& data) = 0;
  virtual void ShowShareText(const std::string& text) = 0;
  virtual void ShowSelectFolder(const std::string& caption, const std::string& initialDir,
                                TFileNameProc proc) = 0;
  virtual void ShowSelectFile(const std::string& caption, const std::string& initialDir,
                              TFileNameProc proc) = 0;
  virtual void ShowPreviewFile(const std::string& fileName) = 0;

  virtual void ShowMenu() = 0;
  virtual void ShowConnected(bool active, const std::string& serverAddress) = 0;
  // The node, as its network's server, cannot execute the requests it takes:
  // `text` says why and what becomes of them, for the chain status screen;
  // the network banner says so too. Empty: it executes them again.
  virtual void ShowExecutionFault(const std::string& text) = 0;
  virtual void ShowUnderConstruction() = 0;
  virtual void ShowEnterCorrectPass() = 0;
  virtual void ShowAccountAddress() = 0;
  virtual void ShowStart() = 0;
  virtual void ShowBlockchainStatus() = 0;
  virtual void ShowCongrats() = 0;
  virtual void ShowExportPrivateKey() = 0;
  virtual void ShowImportPrivateKey() = 0;
  virtual void ShowImportKeySuccess() = 0;
  virtual void ShowImportAcc() = 0;
  virtual void ShowImportAccQR() = 0;
  virtual void ShowImportAccScanQR() = 0;
  virtual void ShowImportAccEnterPhrase() = 0;
  virtual void ShowSecretPhrase() = 0;
  virtual void ShowFaceID() = 0;
  virtual void ShowFileExplorer() = 0;
  virtual void ShowNode() = 0;
  virtual void ShowNodeSettings() = 0;
  virtual void ShowNodeStatistics() = 0;
  virtual void ShowStorageSettings() = 0;
  virtual void ShowWidgets() = 0;
  virtual void ShowLastActivity() = 0;
  virtual void ShowdApps() = 0;
  virtual void ShowStorageManage() = 0;
  virtual void ShowNodeMode() = 0;
  virtual void ShowWalletsWidget() = 0;
  virtual void ShowWalletSettings() = 0;
  virtual void ShowStorageFolder() = 0;
  virtual void ShowFolderSelection() = 0;
  virtual void ShowMerchant() = 0;
  virtual void ShowWalletsWithDrawList() = 0;
  virtual void ShowWalletsDeposit() = 0;
  virtual void ShowTwoFA() = 0;
  virtual void ShowPopupMail() = 0;
  virtual void ShowWalletsReplenish() = 0;
  virtual void ShowReplenishItem() = 0;
  // The hidden administration entry.
  virtual void ShowNetworkInit() = 0;
  virtual void ShowNetworkSelect() = 0;
  virtual void ShowTransactionDetails(const std::string& kind, const std::string& token,
                                      const std::string& amount, const std::string& date,
                                      const std::string& address, const std::string& hash) = 0;
  virtual void ShowStorageFile(const Queries::TFileItem& fileItem) = 0;
  // The native-coin import wizard.
  virtual void ShowImportQVX() = 0;
  virtual void ShowImportQVX2() = 0;
  virtual void ShowImportQVX2fa() = 0;
  // Asks the core for the balances.
  virtual void ShowImportQVX3() = 0;
  virtual void ShowImportQVX4() = 0;
  virtual void ShowImportQVX5() = 0;
  virtual void ShowCreateICO() = 0;
  virtual void ShowChangeICO(int64_t icoID) = 0;
  virtual void ShowListICO() = 0;
  virtual void ShowListICOSafe(const TDexPair& dexPair, bool savePointFlag) = 0;
  // The cloud exchange's screens.
  virtual void ShowDEXMarkets(int32_t direction) = 0;
  virtual void ShowDEXExchanges() = 0;
  virtual void ShowDEXMarketsShedule() = 0;
  virtual void ShowDEXOrders() = 0;
  virtual void ShowDEXWallet() = 0;
  virtual void ShowDEXCurrency(const std::string& symbol, const std::string& amount,
                               const std::string& address) = 0;
  virtual void ShowQuickAccess() = 0;
  virtual void ShowForging() = 0;
  virtual void ShowProducts() = 0;
  virtual void ShowZPayments() = 0;
  virtual void ShowZTransactions() = 0;
  virtual void ShowContractStart() = 0;
  virtual void ShowContractList() = 0;
  virtual void ShowContractCreate() = 0;
  virtual void ShowPaymentPaid(const TPayment& payment) = 0;
  virtual void ShowPaymentWait(const TPayment& payment) = 0;
  virtual void ShowPaymentUpdate(const TPayment& payment) = 0;

  // Reports of the core, kept for screens opened later and passed on to the
  // screens that exist.
  // The network's banner; `jsConfig` (may be null) carries the administration
  // check value.
  virtual void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;
  // The local accounts with their hidden marks.
  virtual void SetAccounts(const std::vector<Queries::TAccountItem>& accounts) = 0;
  virtual void SetAccount(const std::string& accountName) = 0;
  // Does nothing.
  virtual void DoCreatedAccountAddress(const std::string& accountAddress) = 0;
  virtual void DoSetAccountAddress(const std::string& accountAddress) = 0;
  // Does nothing.
  virtual void ShowAutoLogin(const std::string& accountName) = 0;
  virtual void SetStorageScope(const Queries::TStorage& storage) = 0;
  virtual void SetUptime(std::chrono::milliseconds uptime, bool connected) = 0;
  virtual void SetAvailableUpdate(const std::string& version, const std::string& description,
                                  TDateTime date) = 0;
  // The start screen's news slider and one article's picture (valid only
  // during the call).
  virtual void SetNewsList(const TNewsList& news) = 0;
  virtual void SetNewsContent(int32_t newsID, const TBytes& picture) = 0;
  virtual void SetBindAddress(const std::string& localIP, const std::string& externalIP) = 0;
  // Asks the core for news and available updates.
  virtual void DoStartWork() = 0;
  virtual void DoLogout() = 0;
  virtual void DoLockScreen() = 0;
  virtual void DoUnlockScreen() = 0;
  // Updates.
  virtual void DoBeginUpdate() = 0;
  virtual void DoEndUpdate() = 0;
  virtual void DoCancelUpdate() = 0;
  // Download progress of the update package (`contentLength` 0 when unknown);
  // setting `abort` cancels the download.
  virtual void DoReceiveUpdate(int64_t contentLength, int64_t readCount, bool& abort) = 0;
  // Storage transfers.
  virtual void DoAddUploadFile(const std::string& fileIdentity) = 0;
  virtual void DoUploadFileIdentity(const std::string& fileIdentity, int64_t fileID) = 0;
  virtual void DoBeginUploadFile(int64_t fileID) = 0;
  virtual void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) = 0;
  // `reason`: why a failed upload failed, for the screen's report; empty on success.
  virtual void DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) = 0;
  virtual void DoBeginDownloadFile(int64_t fileID) = 0;
  virtual void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) = 0;
  virtual void DoEndDownloadFile(const Queries::TFileItem& fileItem) = 0;
  virtual void DoEndDownloadSymbolImage(const std::string& symbol, const std::string& localFileName) = 0;
  // Does nothing.
  virtual void DoContractResult(const std::string& identity, const std::string& contractURI,
                                const TBytes& resultData) = 0;
  virtual void DoContractPayments(const TPayments& payments) = 0;
  virtual void DoDiceResult(const TDiceResult& diceResult) = 0;
  virtual void DoCoinResult(const TCoinResult& coinResult) = 0;
  virtual void ShowAccount(const std::string& accountText, bool accountActive) = 0;
  // The token details changed: logos are asked for again.
  virtual void DoTokensChange() = 0;
  virtual void DoContractsChange() = 0;
  virtual void SetWalletBalance(const std::string& symbol, const std::string& address,
                                const std::string& amountS, long double amount) = 0;
  virtual void DoUpdateLastTransactions(const Balances::TTransactions& lastTransactions) = 0;
  virtual void WaitLock() = 0;
  virtual void WaitCancel() = 0;
  virtual void WaitUnlock() = 0;
  virtual void ShowUpdate() = 0;
  virtual void ShowGameCoin() = 0;
  virtual void ShowGameDice() = 0;
  // The secret chat screen, in the screen stack as any other.
  virtual void ShowSecretChat() = 0;

  // The cloud exchange.
  virtual void SelectCloudPair(const std::string& symbol1, const std::string& symbol2) = 0;
  virtual void SetCloudConnected(bool connected) = 0;
  virtual void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) = 0;
  virtual void ShowCloudExchange(const std::string& symbol) = 0;
  virtual void ShowCloudExchangeConfirmation(const std::string& symbol, bool reverse, long double amount,
                                             int32_t targetID) = 0;
  virtual void ShowCloudExchangeResult(const std::string& error) = 0;
  // `symbols` is the stored text of the hidden wallet symbols.
  virtual void DoChangeHiddenWallets(const std::string& symbols) = 0;
  virtual void ShowVoteA() = 0;

  // NFT.
  virtual void ShowNftStart() = 0;
  virtual void ShowNftList() = 0;
  virtual void ShowNftCreateType() = 0;
  virtual void ShowNftForgeSingle() = 0;
  virtual void ShowNftForgeMultiple() = 0;
  virtual void ShowNftForging() = 0;
  virtual void ShowNftForged() = 0;
  virtual void ShowNftForgeItem(const TNftCreated& nft) = 0;
  virtual void ShowNftForgedItems(const TNftItems& nfts) = 0;
  virtual void ShowNftCreated(const TNftCreated& nft) = 0;
  virtual void ShowNftItem(const TNftItem& nft) = 0;
  virtual void UpdateNftCreated(const TNftCreated& nft) = 0;
  virtual void UpdateNftItem(const TNftItem& nft) = 0;
  virtual void ShowNftSend(const TNftItem& nft) = 0;
  virtual void ShowNftBurn(const TNftItem& nft) = 0;
  virtual void NftOwnedUpdate(const TNftItems& nfts) = 0;
  virtual void NftCreatedUpdate(const TNftsCreated& nfts) = 0;
  virtual void NftMarketUpdate(const TNftsMarket& nfts) = 0;
  virtual void NftUpdated() = 0;
  virtual void NftUploaded(int64_t nftID) = 0;
  virtual void ShowNftForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                                        long double commissionDataFile, int32_t targetID) = 0;
  virtual void ShowNftBurnConfirmation(const std::string& name, int32_t targetID) = 0;
  virtual void ShowNftGetAssetConfirmation(const std::string& commissionSymbol, long double commission,
                                           int32_t targetID) = 0;

  // The DEX.
  virtual void ShowDEXStart(const std::string& symbolBase, bool savePointFlag) = 0;
  virtual void ShowDEXSafeStart(const TDexPair& dexPair) = 0;
  virtual void ShowDEXTradeInfo(const TDexInfoOrder& dexInfoOrder, const TDexPair& dexPair) = 0;
  virtual void ShowDEXFilteredHistory(const TDexPair& dexPair, const TDexFilterOrder& dexFilterOrder) = 0;
  virtual void ShowDEXTrades(const TDexPair& dexPair, bool orderType) = 0;
  virtual void ShowDEXTrends(const TDexPair& dexPair) = 0;
  virtual void ShowDEXAlertMessage(const std::string& message) = 0;
  virtual void SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config,
                           const TDexCounters& counters) = 0;
  virtual void SetDEXMarketToken(const std::string& symbol) = 0;
  virtual void SetDEXOrderData(const TDexPair& dexPair, const TDexLineBook& dexLineBook) = 0;
  virtual void SetDEXOrderPrice(long double price) = 0;
  virtual void SetDexNewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) = 0;
  virtual void SetDexCanceledOrder(int32_t orderID) = 0;
  virtual void SetDEXPairConfig(const TDexPairConfig& pairConfig) = 0;
  // Leaving the DEX: disconnects when back at the screen that started it.
  virtual void CheckDEXClosing() = 0;
  virtual void SetFirstConnection() = 0;
  virtual void SetDEXHistoryFilter(const TDexFilterOrder& dexFilterOrder) = 0;

  // Staking.
  virtual void ShowStakingList() = 0;
  virtual void ShowStakingCreate() = 0;
  virtual void ShowStakingStatistic(int32_t stakingNum) = 0;
  virtual void SetStakingBalance(const std::string& symbol, long double amount) = 0;
  virtual void DoUpdateStakings(const TStakings& stakings) = 0;

  // Tokens.
  virtual void ShowZTokenEditTokens(const Queries::TIco& ico) = 0;
  virtual void ShowZTokenTokenView(const Queries::TIco& ico) = 0;
  virtual void ShowZTokenCongratulations() = 0;
  virtual void ShowZTokenTokens(const Queries::TIco& ico) = 0;
  virtual void ShowZTokenCreateCongrat(const Queries::TIco& ico) = 0;
  virtual void ShowZTokenMessage(const std::string& message) = 0;
  virtual void ShowZTokenOpenPhoto(int32_t targetID) = 0;
  virtual void SetUSDRate(const std::string& symbol, long double exchangeRate) = 0;
  // The history of an external-chain address for the coin wallet screen.
  virtual void SetTxs(const std::string& symbol, const Balances::TTransactions& transactions) = 0;
  // That history could not be had: `error` says why (in English).
  virtual void SetTxsFailed(const std::string& symbol, const std::string& error) = 0;
};

namespace UIDetail {
inline IUI* GUI = nullptr;
}

// Sets (or, with nullptr, clears) the process-wide reference; the screens stay
// owned by the caller.
inline void SetUI(IUI* ui) { UIDetail::GUI = ui; }
inline bool HasUI() { return UIDetail::GUI != nullptr; }
// The screens; raises EAssertionFailed when none are set.
inline IUI& UI() {
  Assert(UIDetail::GUI != nullptr, "no user interface");
  return *UIDetail::GUI;
}
