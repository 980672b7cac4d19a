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
#include "DEX.Client.Types.h"
#include "DEX.Types.h"
#include "Lib.Assert.h"
#include "Lib.Types.h"
#include "Queries.Account.Types.h"
#include "Queries.Storage.Types.h"
#include "Queries.Tokens.Types.h"

// Called when a message dialog is closed.
using TMessageOKProc = std::function<void()>;
// Called with true for OK, false for Cancel.
using TMessageOKCancelProc = std::function<void(bool ok)>;

class IUI {
 public:
  virtual ~IUI() = default;

  // Runs the message loop; afterwards clears the process-wide reference and
  // calls the core's Shutdown.
  virtual void Run() = 0;
  // Closes the main form, which ends the message loop.
  virtual void Terminate() = 0;

  // Screens: each is created once and shown.
  virtual void ShowInstall() = 0;
  virtual void ShowWelcome() = 0;
  virtual void ShowBlockchainStatus() = 0;
  virtual void ShowNetworkSelect() = 0;
  virtual void ShowRegistration() = 0;
  virtual void ShowSelectAccount() = 0;
  virtual void ShowImportPrivateKey() = 0;
  virtual void ShowMenu() = 0;
  virtual void ShowAccountAddress() = 0;
  virtual void ShowCongrats() = 0;
  virtual void ShowImportKeySuccess() = 0;
  // The local accounts with their hidden marks.
  virtual void SetAccounts(const std::vector<Queries::TAccountItem>& accounts) = 0;
  virtual void ShowUpdate() = 0;

  // Asks the core for news and available updates.
  virtual void DoStartWork() = 0;
  // Shows the network's name and colours; `jsConfig` may be null.
  virtual void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;

  // Waiting states. WaitLock and WaitUnlock do nothing; WaitCancel ends the
  // waiting state of the screens that show one.
  virtual void WaitLock() = 0;
  virtual void WaitUnlock() = 0;
  virtual void WaitCancel() = 0;

  // The chain status screen.
  virtual void ShowWaitingBlockchain() = 0;
  virtual void HideWaitingBlockchain() = 0;
  virtual void ShowRequestBlockchain(int64_t localMasterChainCount) = 0;
  virtual void SetWaitingAvailableDownload(bool visible) = 0;
  // `leftTime` is the estimated time still needed.
  virtual void SetWaitingReceivedBlockchain(int64_t receivedCount, int64_t totalCount,
                                            std::chrono::milliseconds leftTime) = 0;
  virtual void SetWaitingReceivedFile(int64_t receivedCount, int64_t totalCount,
                                      std::chrono::milliseconds leftTime) = 0;
  virtual void SetWaitingProcess(int64_t receivedCount, int64_t totalCount, const std::string& action) = 0;

  // Connection state.
  virtual void SetUptime(std::chrono::milliseconds uptime, bool connected) = 0;
  virtual void ShowConnected(bool active, const std::string& serverAddress) = 0;
  virtual void SetBindAddress(const std::string& localIP, const std::string& externalIP) = 0;

  // Accounts.
  virtual void SetAccount(const std::string& accountName) = 0;
  // Does nothing.
  virtual void ShowAutoLogin(const std::string& accountName) = 0;
  virtual void ShowAccount(const std::string& accountText, bool accountActive) = 0;
  virtual void DoLogout() = 0;
  virtual void DoLockScreen() = 0;
  virtual void DoUnlockScreen() = 0;
  // Does nothing.
  virtual void DoCreatedAccountAddress(const std::string& accountAddress) = 0;
  virtual void DoSetAccountAddress(const std::string& accountAddress) = 0;

  // Chain contents.
  // Does nothing.
  virtual void DoTokensChange() = 0;
  virtual void DoContractsChange() = 0;
  virtual void SetWalletBalance(const std::string& symbol, const std::string& address,
                                const std::string& amountS, long double amount) = 0;
  virtual void DoUpdateLastTransactions(const Balances::TTransactions& lastTransactions) = 0;
  // `symbols` is the stored text of the hidden wallet symbols.
  virtual void DoChangeHiddenWallets(const std::string& symbols) = 0;

  // Messages.
  virtual void ShowMessage(const std::string& message) = 0;
  // `proc` is called when the dialog is closed.
  virtual void ShowMessagePanic(const std::string& message, TMessageOKProc proc) = 0;
  // With `immediatelyOK` no dialog is shown and `proc` is called at once with true.
  virtual void ShowMessageOKCancel(const std::string& message, TMessageOKCancelProc proc,
                                   bool immediatelyOK) = 0;
  // Ends the waiting states and shows the error.
  virtual void ShowException(const std::string& message) = 0;
  virtual void ShowToastMessage(const std::string& text) = 0;

  // Storage transfers.
  virtual void DoAddUploadFile(const std::string& fileIdentity) = 0;
  virtual void DoUploadFileIdentity(const std::string& fileIdentity, int64_t fileID) = 0;
  virtual void DoBeginUploadFile(int64_t fileID) = 0;
  virtual void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) = 0;
  virtual void DoEndUploadFile(int64_t fileID, bool success) = 0;
  virtual void DoBeginDownloadFile(int64_t fileID) = 0;
  virtual void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) = 0;
  virtual void DoEndDownloadFile(const Queries::TFileItem& fileItem) = 0;
  virtual void DoEndDownloadSymbolImage(const std::string& symbol, const std::string& localFileName) = 0;
  virtual void ShowStorageFile(const Queries::TFileItem& fileItem) = 0;
  // Updates.
  virtual void SetAvailableUpdate(const std::string& version, const std::string& description,
                                  TDateTime date) = 0;
  virtual void DoBeginUpdate() = 0;
  virtual void DoCancelUpdate() = 0;
  // The cloud exchange.
  virtual void SetCloudBalance(const std::string& symbol, const std::string& address, long double amount) = 0;
  virtual void SetCloudConnected(bool connected) = 0;
  virtual void SetCloudConnecting() = 0;
  // Sends the notification subscription again when notifications are enabled.
  virtual void SetCloudLogin() = 0;
  virtual void SetCloudCreateOffer(int64_t offerID) = 0;
  virtual void SetCloudDynamicCommission(long double commissionBTC, long double commissionLTC,
                                         long double commissionETH) = 0;
  virtual void SetCloudForgingResult(const std::string& tx) = 0;
  virtual void SetCloudKillOffers(const std::vector<int64_t>& offers) = 0;
  virtual void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                                   int32_t eventCode) = 0;
  virtual void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) = 0;
  virtual void SetCloudSetNotifications(bool enabled) = 0;
  virtual void SetCloudStaticCommission(long double commissionBTC, long double commissionLTC,
                                        long double commissionETH) = 0;
  virtual void ShowCloudExchangeConfirmation(const std::string& symbol, bool reverse, long double amount,
                                             int32_t targetID) = 0;
  virtual void ShowCloudExchangeResult(const std::string& error) = 0;
  // The DEX.
  virtual void SetDEXCountActiveOrders(int32_t countOrders) = 0;
  // Does nothing.
  virtual void SetDEXOrderAlert() = 0;
  virtual void SetDEXOrderAndTradeAlert() = 0;
  // An empty error: the DEX client is ready; otherwise offline.
  virtual void SetDEXReady(const std::string& error) = 0;
  virtual void SetDEXTradeAlert() = 0;
  virtual void SetUSDRate(const std::string& symbol, long double exchangeRate) = 0;
  // NFT and tokens.
  virtual void ShowNftBurnConfirmation(const std::string& name, int32_t targetID) = 0;
  virtual void ShowNftForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                                        long double commissionDataFile, int32_t targetID) = 0;
  virtual void ShowNftForging() = 0;
  virtual void ShowNftGetAssetConfirmation(const std::string& commissionSymbol, long double commission,
                                           int32_t targetID) = 0;
  virtual void ShowZTokenCreateCongrat(const Queries::TIco& ico) = 0;
  // External wallets.
  // The history of an external-chain address for the coin wallet screen.
  virtual void SetTxs(const std::string& symbol, const Balances::TTransactions& transactions) = 0;

  // The records of the cloud exchange and the DEX.
  // Sorts and groups the order book by price for the cloud exchange screens.
  virtual void SetCloudOffers(const TOffers& offers) = 0;
  virtual void SetCloudActiveOffers(const TOffers& offers) = 0;
  virtual void SetCloudClosedOffers(const TOffers& offers) = 0;
  virtual void SetCloudHistoryOffers(const TOffers& offers) = 0;
  // Keeps the pair summaries and reselects the current cloud pair.
  virtual void SetCloudPairsSummary(const TPairs& pairs) = 0;
  virtual void SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                               const TDataCandles& candles) = 0;
  virtual void SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                      const TDataTrades& trades) = 0;
  virtual void SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config, const TDexCounters& counters) = 0;
  virtual void SetDEXOrderBook(const std::string& pair, const TDexOrderBook& orderBook) = 0;
  virtual void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& infoOrders) = 0;
  virtual void SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& infoOrders) = 0;
  virtual void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) = 0;
  virtual void SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) = 0;
  virtual void SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                             const TDexCandles& candles) = 0;
  virtual void SetDEXCandleUpdate(const TDexCandleUpdate& candleUpdate) = 0;
  virtual void SetDEXPairConfig(const TDexPairConfig& pairConfig) = 0;
  virtual void SetDEXInfoListing(const std::string& token, const TDexTokenInfo& tokenInfo) = 0;
  // The listing states of the account's tokens, for the token screens.
  virtual void SetZTokenEditTokens(const TDexTokens& tokens) = 0;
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
