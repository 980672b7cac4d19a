/*
 * Stands in for the screens and the network so that the application core can run inside a test,
 * and turns what the core asks of them into lines of text to compare. The screen and network
 * doubles share one TCallLog by reference and pass their calls to Record, which stores the line
 * and then runs a fault if one is set for that name. Values too bulky or unsteady for a line are
 * kept in public fields, and so are some callbacks, which a test runs to play the user. The
 * network double can also hold back a thread that reads the chain database until the core ends the
 * import.
 */
#pragma once
// Recording doubles of the screens, the networking facade and the services the
// application core drives. Every call is written to one shared journal, so
// that tests see the order across services; a call can be made to raise.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.Services.h"
#include "Blockchain.Core.h"
#include "Lib.FormatString.h"
#include "UI.Intf.h"

// The journal of calls: "<Double>.<Method>" and, when given, a blank and the
// arguments.
struct TCallLog {
  // Entries stand in the order Record was entered, with no lock around them, so calls of the
  // doubles must not overlap between threads. The late import thread of the network double keeps
  // to this by leaving its finding in a field of its own.
  std::vector<std::string> Calls;
  // A call named here runs the procedure (which raises) after it is recorded.
  std::map<std::string, std::function<void()>> Faults;

  // Empty arguments add no trailing blank: Record("UI.SetAccount", "") stores "UI.SetAccount", the
  // same text as a call recorded without arguments. The entry is stored before the fault is looked
  // up, so a call that raises can still be found in the journal.
  void Record(const std::string& name, const std::string& args = {}) {
    Calls.push_back(args.empty() ? name : name + " " + args);
    // The search uses the name alone, without the arguments, so a fault cannot be tied to one
    // particular argument through its key.
    const auto fault = Faults.find(name);
    // The fault stays in the map after it ran and raises again at the next call of that name until
    // the test removes it. If the procedure returns normally, the recorded call goes on as usual.
    if (fault != Faults.end()) fault->second();
  }
  bool Has(const std::string& call) const;
  int Count(const std::string& call) const;
  // The calls whose text starts with `prefix`, in order.
  std::vector<std::string> Starting(const std::string& prefix) const;
  // Faults are left in place, so a test can drop the entries of its set-up phase and keep the
  // faults it has prepared.
  void Clear() { Calls.clear(); }
};

// The compact dump keeps an entry on one line. nlohmann::json sorts object keys by default, so an
// expected text must list them alphabetically: a config built as b=1, a=2 is recorded as
// {"a":2,"b":1}. Being inline, the function can be defined in a header that several test sources
// include.
inline std::string ConfigText(const nlohmann::json& jsConfig) {
  return jsConfig.is_null() ? "null" : jsConfig.dump();
}

// A recorded amount: up to 10 significant digits, without trailing zeros.
std::string NumberText(long double value);

// Draws nothing and returns to the core at once. An override writes those arguments that tests
// compare and drops the others, so two calls that differ only in a dropped argument leave equal
// entries. When an override also fills a field, it does so before Record, because a fault raised
// there would skip the lines after it; the question of ShowMessageOKCancel is the exception.
class TRecordingUI : public IUI {
 public:
  // Only a reference to the journal is kept, so the journal must outlive this object.
  explicit TRecordingUI(TCallLog& log) : Log(log) {}

  // Handler of the latest ShowMessagePanic. The double does not run it, so a test calls it to play
  // the user's OK; a later panic message replaces it.
  TMessageOKProc PanicProc;
  // Handler of the latest question that was not answered on the spot. A test calls it with true or
  // false to play the user's choice.
  TMessageOKCancelProc OKCancelProc;
  // Message texts without the "UI.ShowException" prefix, in order. They are separate from the
  // journal, so TCallLog::Clear does not empty them.
  std::vector<std::string> Exceptions;

  // Returns at once without running an event loop, so whatever the core does after Run follows
  // directly within the test.
  void Run() override { Log.Record("UI.Run"); }
  void Terminate() override { Log.Record("UI.Terminate"); }
  void ShowInstall() override { Log.Record("UI.ShowInstall"); }
  void ShowWelcome() override { Log.Record("UI.ShowWelcome"); }
  void ShowBlockchainStatus() override { Log.Record("UI.ShowBlockchainStatus"); }
  void ShowNetworkSelect() override { Log.Record("UI.ShowNetworkSelect"); }
  void ShowRegistration() override { Log.Record("UI.ShowRegistration"); }
  void ShowSelectAccount() override { Log.Record("UI.ShowSelectAccount"); }
  void ShowImportPrivateKey() override { Log.Record("UI.ShowImportPrivateKey"); }
  void ShowMenu() override { Log.Record("UI.ShowMenu"); }
  void ShowAccountAddress() override { Log.Record("UI.ShowAccountAddress"); }
  void ShowCongrats() override { Log.Record("UI.ShowCongrats"); }
  void ShowImportKeySuccess() override { Log.Record("UI.ShowImportKeySuccess"); }
  void SetAccounts(const std::vector<Queries::TAccountItem>& accounts) override {
    std::string text;
    // Each account brings its own leading blank, so an empty list leaves the bare name. Two
    // accounts with the e-mails E1 and E2, the second hidden, give "UI.SetAccounts E1 E2(hidden)".
    for (const auto& account : accounts) text += " " + account.Email + (account.IsHidden ? "(hidden)" : "");
    Log.Record("UI.SetAccounts" + text);
  }
  void ShowUpdate() override { Log.Record("UI.ShowUpdate"); }
  void ShowSecretChat() override { Log.Record("UI.ShowSecretChat"); }
  void DoStartWork() override { Log.Record("UI.DoStartWork"); }
  // The config follows the name as JSON text, and a missing one shows as the word null, so a test
  // can tell a network set without a config from one set with an empty object, which reads {}.
  void SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) override {
    Log.Record("UI.SetNetwork", networkName + " " + ConfigText(jsConfig));
  }
  void WaitLock() override { Log.Record("UI.WaitLock"); }
  void WaitUnlock() override { Log.Record("UI.WaitUnlock"); }
  void WaitCancel() override { Log.Record("UI.WaitCancel"); }
  void ShowWaitingBlockchain() override { Log.Record("UI.ShowWaitingBlockchain"); }
  void ShowChainDamaged(const std::string& chain, TChainWayOut wayOut) override {
    // Any way out other than Rebuild and Download, including a value added to the enumeration
    // later, is recorded as " no way out". For chain "X" with Download the entry reads
    // "UI.ShowChainDamaged X download".
    Log.Record("UI.ShowChainDamaged", chain + (wayOut == TChainWayOut::Rebuild    ? " rebuild"
                                               : wayOut == TChainWayOut::Download ? " download"
                                                                                  : " no way out"));
  }
  void HideWaitingBlockchain() override { Log.Record("UI.HideWaitingBlockchain"); }
  void ShowRequestBlockchain(int64_t count) override {
    Log.Record("UI.ShowRequestBlockchain", std::to_string(count));
  }
  void SetWaitingAvailableDownload(bool visible) override {
    Log.Record("UI.SetWaitingAvailableDownload", visible ? "true" : "false");
  }
  // The duration is left unnamed and out of the entry, so the text depends on the two counts
  // alone: 50 received of 200 gives "UI.SetWaitingReceivedBlockchain 50/200".
  void SetWaitingReceivedBlockchain(int64_t received, int64_t total, std::chrono::milliseconds) override {
    Log.Record("UI.SetWaitingReceivedBlockchain", std::to_string(received) + "/" + std::to_string(total));
  }
  void SetWaitingReceivedFile(int64_t received, int64_t total, std::chrono::milliseconds) override {
    Log.Record("UI.SetWaitingReceivedFile", std::to_string(received) + "/" + std::to_string(total));
  }
  // The two counts are dropped, so repeated progress steps of one action leave identical entries.
  // A test can rely on the action text but not on how far the work has come.
  void SetWaitingProcess(int64_t received, int64_t total, const std::string& action) override {
    Log.Record("UI.SetWaitingProcess", action);
  }
  // The time itself goes to LastUptime and only the connected flag to the journal, so that the
  // entry does not change with the speed of the run.
  void SetUptime(std::chrono::milliseconds uptime, bool connected) override {
    LastUptime = uptime;
    Log.Record("UI.SetUptime", connected ? "true" : "false");
  }
  // Minus one marks that SetUptime has not been called yet, since zero can be a real uptime.
  std::chrono::milliseconds LastUptime{-1};
  void ShowConnected(bool active, const std::string& serverAddress) override {
    // The conversion to std::string is needed because two plain character pointers cannot be
    // joined with +. An empty server address leaves a blank at the end, so the entry then reads
    // "UI.ShowConnected false " and an exact comparison must include that blank.
    Log.Record("UI.ShowConnected", std::string(active ? "true" : "false") + " " + serverAddress);
  }
  void ShowExecutionFault(const std::string& text) override { Log.Record("UI.ShowExecutionFault", text); }
  void SetBindAddress(const std::string& localIP, const std::string& externalIP) override {
    // The separating blank is written even if both addresses are empty. The arguments are then one
    // blank rather than nothing, and the entry ends in two blanks after the name.
    Log.Record("UI.SetBindAddress", localIP + " " + externalIP);
  }
  void SetAccount(const std::string& accountName) override { Log.Record("UI.SetAccount", accountName); }
  void ShowAutoLogin(const std::string& accountName) override { Log.Record("UI.ShowAutoLogin", accountName); }
  // Only the text is recorded; whether the account was shown as active cannot be told from the
  // journal.
  void ShowAccount(const std::string& text, bool active) override { Log.Record("UI.ShowAccount", text); }
  void DoLogout() override { Log.Record("UI.DoLogout"); }
  void DoLockScreen() override { Log.Record("UI.DoLockScreen"); }
  void DoUnlockScreen() override { Log.Record("UI.DoUnlockScreen"); }
  void DoCreatedAccountAddress(const std::string& address) override {
    Log.Record("UI.DoCreatedAccountAddress", address);
  }
  void DoSetAccountAddress(const std::string& address) override {
    Log.Record("UI.DoSetAccountAddress", address);
  }
  void DoTokensChange() override { Log.Record("UI.DoTokensChange"); }
  void DoContractsChange() override { Log.Record("UI.DoContractsChange"); }
  void SetWalletBalance(const std::string& symbol, const std::string& address, const std::string& amountS,
                        long double amount) override {
    // Uses the amount as the core formatted it, so a test checks the very text the user would see
    // and no rounding of the long double enters the entry. The address is left out.
    Log.Record("UI.SetWalletBalance", symbol + " " + amountS);
  }
  void DoUpdateLastTransactions(const Balances::TTransactions& transactions) override {
    // The number of transactions stands for the list, so an update with none is recorded as
    // "UI.DoUpdateLastTransactions 0".
    Log.Record("UI.DoUpdateLastTransactions", std::to_string(transactions.size()));
  }
  void DoChangeHiddenWallets(const std::string& symbols) override {
    Log.Record("UI.DoChangeHiddenWallets", symbols);
  }
  void ShowMessage(const std::string& message) override { Log.Record("UI.ShowMessage", message); }
  void ShowMessagePanic(const std::string& message, TMessageOKProc proc) override {
    // Stored ahead of Record, so the handler is there for the test even if a fault is set for this
    // call. It is not run here, and the core carries on as if the message were still open.
    PanicProc = std::move(proc);
    Log.Record("UI.ShowMessagePanic", message);
  }
  void ShowMessageOKCancel(const std::string& message, TMessageOKCancelProc proc,
                           bool immediatelyOK) override {
    // Written before the question is answered, so the entry of the question precedes those of the
    // calls its answer causes. A fault raised here leaves the question unanswered and its handler
    // unkept.
    Log.Record("UI.ShowMessageOKCancel", message);
    if (immediatelyOK) {
      // The answer runs inside this call, so its effects are complete when the core gets control
      // back. OKCancelProc keeps whatever an earlier question left there.
      proc(true);
    } else {
      OKCancelProc = std::move(proc);
    }
  }
  void ShowException(const std::string& message) override {
    // Kept before Record, so the message is not lost if a fault for UI.ShowException raises.
    Exceptions.push_back(message);
    Log.Record("UI.ShowException", message);
  }
  void ShowToastMessage(const std::string& text) override { Log.Record("UI.ShowToastMessage", text); }

  void DoAddUploadFile(const std::string& fileIdentity) override {
    Log.Record("UI.DoAddUploadFile", fileIdentity);
  }
  void DoUploadFileIdentity(const std::string& fileIdentity, int64_t fileID) override {
    Log.Record("UI.DoUploadFileIdentity", fileIdentity + " " + std::to_string(fileID));
  }
  // The file's id is not recorded, nor are the sizes in DoProcessUploadFile, so entries of several
  // files look alike. The files can be told apart by the entries of DoUploadFileIdentity and
  // DoEndUploadFile.
  void DoBeginUploadFile(int64_t fileID) override { Log.Record("UI.DoBeginUploadFile"); }
  void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) override {
    Log.Record("UI.DoProcessUploadFile");
  }
  void DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) override {
    // The reason and its blank appear only if there is one: file 7 that ends well gives
    // "UI.DoEndUploadFile 7 true", and one that fails with the reason "disk full" gives
    // "UI.DoEndUploadFile 7 false disk full".
    Log.Record("UI.DoEndUploadFile", std::to_string(fileID) + (success ? " true" : " false") +
                                         (reason.empty() ? "" : " " + reason));
  }
  void DoBeginDownloadFile(int64_t fileID) override { Log.Record("UI.DoBeginDownloadFile"); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    Log.Record("UI.DoProcessDownloadFile");
  }
  void DoEndDownloadFile(const Queries::TFileItem& fileItem) override {
    // The id comes first, then the local path. With an empty path the entry still ends in the
    // separating blank.
    Log.Record("UI.DoEndDownloadFile", std::to_string(fileItem.FileID) + " " + fileItem.LocalFilePath);
  }
  void DoEndDownloadSymbolImage(const std::string& symbol, const std::string& localFileName) override {
    Log.Record("UI.DoEndDownloadSymbolImage", symbol + " " + localFileName);
  }
  void ShowStorageFile(const Queries::TFileItem& fileItem) override {
    Log.Record("UI.ShowStorageFile", std::to_string(fileItem.FileID) + " " + fileItem.LocalFilePath);
  }
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override {
    // Version, description and date are all left out, so the entry proves only that an update was
    // announced.
    Log.Record("UI.SetAvailableUpdate");
  }
  void DoBeginUpdate() override { Log.Record("UI.DoBeginUpdate"); }
  void DoCancelUpdate() override { Log.Record("UI.DoCancelUpdate"); }
  void DoReceiveUpdate(int64_t contentLength, int64_t readCount, bool& abort) override {
    // What has been read is written first although it is the second parameter: 10 bytes read of 40
    // give "10/40". The abort flag is left as the caller set it, so the double does not stop a
    // download.
    Log.Record("UI.DoReceiveUpdate", std::to_string(readCount) + "/" + std::to_string(contentLength));
  }
  void DoInstallAction(const std::string& text, int32_t code) override {
    Log.Record("UI.DoInstallAction", text);
  }
  void SetNewsList(const TNewsList& news) override {
    Log.Record("UI.SetNewsList", std::to_string(news.size()));
  }
  void SetNewsContent(int32_t newsID, const TBytes& picture) override {
    // Identifies the news item alone; the picture's bytes are dropped, so a test cannot see from
    // the journal whether they were empty.
    Log.Record("UI.SetNewsContent", std::to_string(newsID));
  }
  void ShowImportQVX2fa() override { Log.Record("UI.ShowImportQVX2fa"); }
  void ShowImportQVX3() override { Log.Record("UI.ShowImportQVX3"); }
  void ShowImportQVX5() override { Log.Record("UI.ShowImportQVX5"); }
  void SetCloudBalance(const std::string& symbol, const std::string& address, long double amount) override {
    // Unlike SetWalletBalance, this entry includes the address and formats the number itself, so
    // the expected text depends on the format of FloatToStrGeneral.
    Log.Record("UI.SetCloudBalance", symbol + " " + address + " " + FloatToStrGeneral(amount));
  }
  void SetCloudConnected(bool connected) override { Log.Record("UI.SetCloudConnected"); }
  void SetCloudConnecting() override { Log.Record("UI.SetCloudConnecting"); }
  void SetCloudLogin() override { Log.Record("UI.SetCloudLogin"); }
  void SetCloudCreateOffer(int64_t offerID) override { Log.Record("UI.SetCloudCreateOffer"); }
  void SetCloudDynamicCommission(long double commissionBTC, long double commissionLTC,
                                 long double commissionETH) override {
    Log.Record("UI.SetCloudDynamicCommission");
  }
  void SetCloudForgingResult(const std::string& tx) override { Log.Record("UI.SetCloudForgingResult"); }
  void SetCloudKillOffers(const std::vector<int64_t>& offers) override {
    Log.Record("UI.SetCloudKillOffers");
  }
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override {
    Log.Record("UI.SetCloudNotifyEvent");
  }
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) override {
    Log.Record("UI.SetCloudRatio");
  }
  void SetCloudSetNotifications(bool enabled) override { Log.Record("UI.SetCloudSetNotifications"); }
  void SetCloudStaticCommission(long double commissionBTC, long double commissionLTC,
                                long double commissionETH) override {
    Log.Record("UI.SetCloudStaticCommission");
  }
  void ShowCloudExchangeConfirmation(const std::string& symbol, bool reverse, long double amount,
                                     int32_t targetID) override {
    Log.Record("UI.ShowCloudExchangeConfirmation");
  }
  void ShowCloudExchangeResult(const std::string& error) override {
    Log.Record("UI.ShowCloudExchangeResult", error);
  }
  void SetDEXCountActiveOrders(int32_t countOrders) override { Log.Record("UI.SetDEXCountActiveOrders"); }
  void SetDEXOrderAlert() override { Log.Record("UI.SetDEXOrderAlert"); }
  void SetDEXOrderAndTradeAlert() override { Log.Record("UI.SetDEXOrderAndTradeAlert"); }
  void SetDEXReady(const std::string& error) override { Log.Record("UI.SetDEXReady", error); }
  void SetDEXTradeAlert() override { Log.Record("UI.SetDEXTradeAlert"); }
  void SetUSDRate(const std::string& symbol, long double exchangeRate) override {
    // std::to_string writes six decimals, so a rate of 2.5 is expected as "2.500000", and a rate
    // below 0.0000005 reads "0.000000".
    Log.Record("UI.SetUSDRate", symbol + " " + std::to_string(double(exchangeRate)));
  }
  void ShowNftBurnConfirmation(const std::string& name, int32_t targetID) override {
    Log.Record("UI.ShowNftBurnConfirmation", name + " " + std::to_string(targetID));
  }
  void ShowNftForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                                long double commissionDataFile, int32_t targetID) override {
    // The order is symbol, creation commission, data file commission and target id: symbol "S"
    // with 2.5, 1.25 and target 3 gives "UI.ShowNftForgeConfirmation S 2.5 1.25 3".
    Log.Record("UI.ShowNftForgeConfirmation", commissionSymbol + " " + NumberText(commissionCreate) + " " +
                                                  NumberText(commissionDataFile) + " " +
                                                  std::to_string(targetID));
  }
  void ShowNftForging() override { Log.Record("UI.ShowNftForging"); }
  void ShowNftGetAssetConfirmation(const std::string& commissionSymbol, long double commission,
                                   int32_t targetID) override {
    Log.Record("UI.ShowNftGetAssetConfirmation",
               commissionSymbol + " " + NumberText(commission) + " " + std::to_string(targetID));
  }
  void ShowZTokenCreateCongrat(const Queries::TIco& ico) override {
    Log.Record("UI.ShowZTokenCreateCongrat");
  }
  // External wallets.
  void SetTxs(const std::string& symbol, const Balances::TTransactions& transactions) override {
    Log.Record("UI.SetTxs", symbol + " " + std::to_string(transactions.size()));
  }
  void SetTxsFailed(const std::string& symbol, const std::string& error) override {
    // The error text comes last because it may contain blanks itself; what stands before it is the
    // symbol.
    Log.Record("UI.SetTxsFailed", symbol + " " + error);
  }

  // The records of the cloud exchange and the DEX: the first text argument or the count.
  void SetCloudOffers(const TOffers& offers) override { Log.Record("UI.SetCloudOffers", Count(offers)); }
  // Count here is the private helper at the end of this class, which turns a list's size into
  // text, not the method of the journal.
  void SetCloudActiveOffers(const TOffers& offers) override {
    Log.Record("UI.SetCloudActiveOffers", Count(offers));
  }
  void SetCloudClosedOffers(const TOffers& offers) override {
    Log.Record("UI.SetCloudClosedOffers", Count(offers));
  }
  void SetCloudHistoryOffers(const TOffers& offers) override {
    Log.Record("UI.SetCloudHistoryOffers", Count(offers));
  }
  void SetCloudPairsSummary(const TPairs& pairs) override {
    Log.Record("UI.SetCloudPairsSummary", Count(pairs));
  }
  void SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                       const TDataCandles& candles) override {
    // Only the pair is recorded, so requests for the same pair at different intervals leave equal
    // entries, whatever candles they brought.
    Log.Record("UI.SetCloudCandles", symbol1 + "/" + symbol2);
  }
  void SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                              const TDataTrades& trades) override {
    Log.Record("UI.SetCloudTradingHistory", symbol1 + "/" + symbol2);
  }
  void SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config,
                   const TDexCounters& counters) override {
    // Counts the pairs only; the config and the counters that come with them leave no trace.
    Log.Record("UI.SetDEXPairs", Count(dexPairs));
  }
  void SetDEXOrderBook(const std::string& pair, const TDexOrderBook& orderBook) override {
    Log.Record("UI.SetDEXOrderBook", pair);
  }
  void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& infoOrders) override {
    Log.Record("UI.SetDEXActiveOrders", pair);
  }
  void SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& infoOrders) override {
    Log.Record("UI.SetDEXHistoryOrders", pair);
  }
  void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) override {
    Log.Record("UI.SetDEXHistoryTrades", pair);
  }
  void SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) override {
    Log.Record("UI.SetDEXOrderTrades", std::to_string(orderID));
  }
  void SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                     const TDexCandles& candles) override {
    // Period and range are dropped along with the candles, so a test can tell which pair was drawn
    // but not for which span of time.
    Log.Record("UI.SetDEXCandles", pair);
  }
  void SetDEXCandleUpdate(const TDexCandleUpdate& candleUpdate) override {
    Log.Record("UI.SetDEXCandleUpdate", candleUpdate.Pair);
  }
  void SetDEXPairConfig(const TDexPairConfig& pairConfig) override {
    Log.Record("UI.SetDEXPairConfig", pairConfig.Pair);
  }
  void SetDEXInfoListing(const std::string& token, const TDexTokenInfo& tokenInfo) override {
    Log.Record("UI.SetDEXInfoListing", token);
  }
  void SetZTokenEditTokens(const TDexTokens& tokens) override {
    Log.Record("UI.SetZTokenEditTokens", Count(tokens));
  }

  // The operations the core does not call today: recorded by name only.
  bool IsDesktop() override { return true; }
  // The two platform questions have fixed answers and are not recorded, so asking them does not
  // disturb a test that compares the order of calls. A core under test therefore takes itself to
  // be on a desktop.
  bool IsMobile() override { return false; }
  // The handler is neither run nor kept, in contrast to ShowMessagePanic, so code waiting for the
  // answer would not continue. The same holds below for the questions about links, the password,
  // the folder and the file.
  void ShowMessageOK(const std::string& message, TMessageOKProc proc) override {
    Log.Record("UI.ShowMessageOK");
  }
  void ShowMessageWithLinks(const std::string& message, TMessageLinkProc proc) override {
    Log.Record("UI.ShowMessageWithLinks");
  }
  void ShowQueryPassword(const std::string& message, TMessageQueryStringProc proc) override {
    Log.Record("UI.ShowQueryPassword");
  }
  void ShowNotification(const std::string& message) override { Log.Record("UI.ShowNotification"); }
  void Backward() override { Log.Record("UI.Backward"); }
  void Savepoint() override { Log.Record("UI.Savepoint"); }
  void Cancel() override { Log.Record("UI.Cancel"); }
  void Copy(const std::string& text) override { Log.Record("UI.Copy"); }
  void ShowEnterPassword() override { Log.Record("UI.ShowEnterPassword"); }
  void ShowTransferToken() override { Log.Record("UI.ShowTransferToken"); }
  void ShowListWallet() override { Log.Record("UI.ShowListWallet"); }
  void ShowWallet(const std::string& symbol) override { Log.Record("UI.ShowWallet"); }
  void ShowCloudWallet(const std::string& symbol) override { Log.Record("UI.ShowCloudWallet"); }
  void ShowWalletImmitation(const std::string& symbol, const std::string& symbolName) override {
    Log.Record("UI.ShowWalletImmitation");
  }
  void ShowCloudWalletImmitation(const std::string& symbol, const std::string& symbolName) override {
    Log.Record("UI.ShowCloudWalletImmitation");
  }
  void ShowAddAnyContract() override { Log.Record("UI.ShowAddAnyContract"); }
  void ShowStorage() override { Log.Record("UI.ShowStorage"); }
  void ShowAddStorage() override { Log.Record("UI.ShowAddStorage"); }
  void ShowStorageChange() override { Log.Record("UI.ShowStorageChange"); }
  void ShowAddStorageFile(const std::string& fileName) override { Log.Record("UI.ShowAddStorageFile"); }
  void ShowOpenFile(const std::string& mimeType, int32_t targetID) override { Log.Record("UI.ShowOpenFile"); }
  void ShowOpenPhoto(int32_t targetID) override { Log.Record("UI.ShowOpenPhoto"); }
  // Nothing is written to disk, and neither the file name nor the data is recorded.
  void ShowSaveFile(const std::string& mimeType, const std::string& initialDir, const std::string& fileName,
                    const TBytes& data) override {
    Log.Record("UI.ShowSaveFile");
  }
  void ShowShareText(const std::string& text) override { Log.Record("UI.ShowShareText"); }
  void ShowSelectFolder(const std::string& caption, const std::string& initialDir,
                        TFileNameProc proc) override {
    Log.Record("UI.ShowSelectFolder");
  }
  void ShowSelectFile(const std::string& caption, const std::string& initialDir,
                      TFileNameProc proc) override {
    Log.Record("UI.ShowSelectFile");
  }
  void ShowPreviewFile(const std::string& fileName) override { Log.Record("UI.ShowPreviewFile"); }
  void ShowUnderConstruction() override { Log.Record("UI.ShowUnderConstruction"); }
  void ShowEnterCorrectPass() override { Log.Record("UI.ShowEnterCorrectPass"); }
  void ShowStart() override { Log.Record("UI.ShowStart"); }
  void ShowExportPrivateKey() override { Log.Record("UI.ShowExportPrivateKey"); }
  void ShowImportAcc() override { Log.Record("UI.ShowImportAcc"); }
  void ShowImportAccQR() override { Log.Record("UI.ShowImportAccQR"); }
  void ShowImportAccScanQR() override { Log.Record("UI.ShowImportAccScanQR"); }
  void ShowImportAccEnterPhrase() override { Log.Record("UI.ShowImportAccEnterPhrase"); }
  void ShowSecretPhrase() override { Log.Record("UI.ShowSecretPhrase"); }
  void ShowFaceID() override { Log.Record("UI.ShowFaceID"); }
  void ShowFileExplorer() override { Log.Record("UI.ShowFileExplorer"); }
  void ShowNode() override { Log.Record("UI.ShowNode"); }
  void ShowNodeSettings() override { Log.Record("UI.ShowNodeSettings"); }
  void ShowNodeStatistics() override { Log.Record("UI.ShowNodeStatistics"); }
  void ShowStorageSettings() override { Log.Record("UI.ShowStorageSettings"); }
  void ShowWidgets() override { Log.Record("UI.ShowWidgets"); }
  void ShowLastActivity() override { Log.Record("UI.ShowLastActivity"); }
  void ShowdApps() override { Log.Record("UI.ShowdApps"); }
  void ShowStorageManage() override { Log.Record("UI.ShowStorageManage"); }
  void ShowNodeMode() override { Log.Record("UI.ShowNodeMode"); }
  void ShowWalletsWidget() override { Log.Record("UI.ShowWalletsWidget"); }
  void ShowWalletSettings() override { Log.Record("UI.ShowWalletSettings"); }
  void ShowStorageFolder() override { Log.Record("UI.ShowStorageFolder"); }
  void ShowFolderSelection() override { Log.Record("UI.ShowFolderSelection"); }
  void ShowMerchant() override { Log.Record("UI.ShowMerchant"); }
  void ShowWalletsWithDrawList() override { Log.Record("UI.ShowWalletsWithDrawList"); }
  void ShowWalletsDeposit() override { Log.Record("UI.ShowWalletsDeposit"); }
  void ShowTwoFA() override { Log.Record("UI.ShowTwoFA"); }
  void ShowPopupMail() override { Log.Record("UI.ShowPopupMail"); }
  void ShowWalletsReplenish() override { Log.Record("UI.ShowWalletsReplenish"); }
  void ShowReplenishItem() override { Log.Record("UI.ShowReplenishItem"); }
  void ShowNetworkInit() override { Log.Record("UI.ShowNetworkInit"); }
  void ShowTransactionDetails(const std::string& kind, const std::string& token, const std::string& amount,
                              const std::string& date, const std::string& address,
                              const std::string& hash) override {
    Log.Record("UI.ShowTransactionDetails");
  }
  void ShowImportQVX() override { Log.Record("UI.ShowImportQVX"); }
  void ShowImportQVX2() override { Log.Record("UI.ShowImportQVX2"); }
  void ShowImportQVX4() override { Log.Record("UI.ShowImportQVX4"); }
  void ShowCreateICO() override { Log.Record("UI.ShowCreateICO"); }
  void ShowChangeICO(int64_t icoID) override { Log.Record("UI.ShowChangeICO"); }
  void ShowListICO() override { Log.Record("UI.ShowListICO"); }
  void ShowListICOSafe(const TDexPair& dexPair, bool savePointFlag) override {
    Log.Record("UI.ShowListICOSafe");
  }
  void ShowDEXMarkets(int32_t direction) override { Log.Record("UI.ShowDEXMarkets"); }
  void ShowDEXExchanges() override { Log.Record("UI.ShowDEXExchanges"); }
  void ShowDEXMarketsShedule() override { Log.Record("UI.ShowDEXMarketsShedule"); }
  void ShowDEXOrders() override { Log.Record("UI.ShowDEXOrders"); }
  void ShowDEXWallet() override { Log.Record("UI.ShowDEXWallet"); }
  void ShowDEXCurrency(const std::string& symbol, const std::string& amount,
                       const std::string& address) override {
    Log.Record("UI.ShowDEXCurrency");
  }
  void ShowQuickAccess() override { Log.Record("UI.ShowQuickAccess"); }
  void ShowForging() override { Log.Record("UI.ShowForging"); }
  void ShowProducts() override { Log.Record("UI.ShowProducts"); }
  void ShowZPayments() override { Log.Record("UI.ShowZPayments"); }
  void ShowZTransactions() override { Log.Record("UI.ShowZTransactions"); }
  void ShowContractStart() override { Log.Record("UI.ShowContractStart"); }
  void ShowContractList() override { Log.Record("UI.ShowContractList"); }
  void ShowContractCreate() override { Log.Record("UI.ShowContractCreate"); }
  void ShowPaymentPaid(const TPayment& payment) override { Log.Record("UI.ShowPaymentPaid"); }
  void ShowPaymentWait(const TPayment& payment) override {
    Log.Record("UI.ShowPaymentWait", std::to_string(payment.ID));
  }
  void ShowPaymentUpdate(const TPayment& payment) override {
    // Id and status text together let a test follow one payment through its states: payment 7 with
    // the status "Paid" gives "UI.ShowPaymentUpdate 7 Paid".
    Log.Record("UI.ShowPaymentUpdate", std::to_string(payment.ID) + " " + payment.StatusText);
  }
  void SetStorageScope(const Queries::TStorage& storage) override {
    Log.Record("UI.SetStorageScope", storage.StorageName);
  }
  void DoEndUpdate() override { Log.Record("UI.DoEndUpdate"); }
  void DoContractResult(const std::string& identity, const std::string& contractURI,
                        const TBytes& resultData) override {
    Log.Record("UI.DoContractResult");
  }
  void DoContractPayments(const TPayments& payments) override {
    std::string ids;
    // A blank goes in front of each id but the first, so payments 3 and 5 give "3 5". An empty
    // list leaves the text empty, and Record then writes the bare name.
    for (const TPayment& payment : payments) ids += (ids.empty() ? "" : " ") + std::to_string(payment.ID);
    Log.Record("UI.DoContractPayments", ids);
  }
  void DoDiceResult(const TDiceResult& diceResult) override {
    Log.Record("UI.DoDiceResult", std::to_string(diceResult.ID));
  }
  void DoCoinResult(const TCoinResult& coinResult) override {
    Log.Record("UI.DoCoinResult", std::to_string(coinResult.ID));
  }
  void ShowGameCoin() override { Log.Record("UI.ShowGameCoin"); }
  void ShowGameDice() override { Log.Record("UI.ShowGameDice"); }
  void SelectCloudPair(const std::string& symbol1, const std::string& symbol2) override {
    Log.Record("UI.SelectCloudPair");
  }
  void ShowCloudExchange(const std::string& symbol) override { Log.Record("UI.ShowCloudExchange"); }
  void ShowVoteA() override { Log.Record("UI.ShowVoteA"); }
  void ShowNftStart() override { Log.Record("UI.ShowNftStart"); }
  void ShowNftList() override { Log.Record("UI.ShowNftList"); }
  void ShowNftCreateType() override { Log.Record("UI.ShowNftCreateType"); }
  void ShowNftForgeSingle() override { Log.Record("UI.ShowNftForgeSingle"); }
  void ShowNftForgeMultiple() override { Log.Record("UI.ShowNftForgeMultiple"); }
  void ShowNftForged() override { Log.Record("UI.ShowNftForged"); }
  void ShowNftForgeItem(const TNftCreated& nft) override { Log.Record("UI.ShowNftForgeItem"); }
  void ShowNftForgedItems(const TNftItems& nfts) override {
    std::string ids;
    // Joined as in DoContractPayments, in the order the core passed the items, so a test also
    // checks their sorting.
    for (const TNftItem& nft : nfts) ids += (ids.empty() ? "" : " ") + std::to_string(nft.ItemID);
    Log.Record("UI.ShowNftForgedItems", ids);
  }
  void ShowNftCreated(const TNftCreated& nft) override { Log.Record("UI.ShowNftCreated"); }
  void ShowNftItem(const TNftItem& nft) override { Log.Record("UI.ShowNftItem"); }
  void UpdateNftCreated(const TNftCreated& nft) override {
    // A created NFT is identified by NftID, while the owned items in UpdateNftItem go by ItemID;
    // expected texts must use the matching number.
    Log.Record("UI.UpdateNftCreated", std::to_string(nft.NftID));
  }
  void UpdateNftItem(const TNftItem& nft) override {
    Log.Record("UI.UpdateNftItem", std::to_string(nft.ItemID));
  }
  void ShowNftSend(const TNftItem& nft) override { Log.Record("UI.ShowNftSend"); }
  void ShowNftBurn(const TNftItem& nft) override { Log.Record("UI.ShowNftBurn"); }
  void NftOwnedUpdate(const TNftItems& nfts) override {
    // The lists of owned, created and market NFTs are reduced to their sizes, so a replaced item
    // does not show as long as the number stays the same.
    Log.Record("UI.NftOwnedUpdate", std::to_string(nfts.size()));
  }
  void NftCreatedUpdate(const TNftsCreated& nfts) override {
    Log.Record("UI.NftCreatedUpdate", std::to_string(nfts.size()));
  }
  void NftMarketUpdate(const TNftsMarket& nfts) override {
    Log.Record("UI.NftMarketUpdate", std::to_string(nfts.size()));
  }
  void NftUpdated() override { Log.Record("UI.NftUpdated"); }
  void NftUploaded(int64_t nftID) override { Log.Record("UI.NftUploaded", std::to_string(nftID)); }
  void ShowDEXStart(const std::string& symbolBase, bool savePointFlag) override {
    Log.Record("UI.ShowDEXStart");
  }
  void ShowDEXSafeStart(const TDexPair& dexPair) override { Log.Record("UI.ShowDEXSafeStart"); }
  void ShowDEXTradeInfo(const TDexInfoOrder& dexInfoOrder, const TDexPair& dexPair) override {
    Log.Record("UI.ShowDEXTradeInfo");
  }
  void ShowDEXFilteredHistory(const TDexPair& dexPair, const TDexFilterOrder& dexFilterOrder) override {
    Log.Record("UI.ShowDEXFilteredHistory");
  }
  void ShowDEXTrades(const TDexPair& dexPair, bool orderType) override { Log.Record("UI.ShowDEXTrades"); }
  void ShowDEXTrends(const TDexPair& dexPair) override { Log.Record("UI.ShowDEXTrends"); }
  void ShowDEXAlertMessage(const std::string& message) override { Log.Record("UI.ShowDEXAlertMessage"); }
  void SetDEXMarketToken(const std::string& symbol) override { Log.Record("UI.SetDEXMarketToken"); }
  void SetDEXOrderData(const TDexPair& dexPair, const TDexLineBook& dexLineBook) override {
    Log.Record("UI.SetDEXOrderData");
  }
  void SetDEXOrderPrice(long double price) override { Log.Record("UI.SetDEXOrderPrice"); }
  void SetDexNewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) override {
    Log.Record("UI.SetDexNewestOrder");
  }
  void SetDexCanceledOrder(int32_t orderID) override { Log.Record("UI.SetDexCanceledOrder"); }
  void CheckDEXClosing() override { Log.Record("UI.CheckDEXClosing"); }
  void SetFirstConnection() override { Log.Record("UI.SetFirstConnection"); }
  void SetDEXHistoryFilter(const TDexFilterOrder& dexFilterOrder) override {
    Log.Record("UI.SetDEXHistoryFilter");
  }
  void ShowStakingList() override { Log.Record("UI.ShowStakingList"); }
  void ShowStakingCreate() override { Log.Record("UI.ShowStakingCreate"); }
  void ShowStakingStatistic(int32_t stakingNum) override { Log.Record("UI.ShowStakingStatistic"); }
  void SetStakingBalance(const std::string& symbol, long double amount) override {
    // NumberText drops trailing zeros, so a balance of 2.50 is expected as "2.5", not with the six
    // decimals that SetUSDRate writes.
    Log.Record("UI.SetStakingBalance", symbol + " " + NumberText(amount));
  }
  void DoUpdateStakings(const TStakings& stakings) override {
    Log.Record("UI.DoUpdateStakings", std::to_string(stakings.size()));
  }
  void ShowZTokenEditTokens(const Queries::TIco& ico) override { Log.Record("UI.ShowZTokenEditTokens"); }
  void ShowZTokenTokenView(const Queries::TIco& ico) override { Log.Record("UI.ShowZTokenTokenView"); }
  void ShowZTokenCongratulations() override { Log.Record("UI.ShowZTokenCongratulations"); }
  void ShowZTokenTokens(const Queries::TIco& ico) override { Log.Record("UI.ShowZTokenTokens"); }
  void ShowZTokenMessage(const std::string& message) override { Log.Record("UI.ShowZTokenMessage"); }
  void ShowZTokenOpenPhoto(int32_t targetID) override { Log.Record("UI.ShowZTokenOpenPhoto"); }

 private:
  // The item type is deduced from std::vector, so the list types passed in must be vectors;
  // changing one to another container stops the build here instead of altering the entries.
  template <typename T>
  static std::string Count(const std::vector<T>& items) {
    return std::to_string(items.size());
  }
  TCallLog& Log;
};

// Notes the calls of the network facade and answers its questions from fields a test may set. It
// also plays an import that is still busy when the core wants to go on: the thread sleeps until
// JoinLateImport wakes it, which DoSwitchNetwork, EndImport and the destructor do before they
// record. Stop does not wake it.
class TRecordingNetExchange : public INetExchange {
 public:
  // Both objects are kept by reference and must outlive this one. The chain database is touched
  // only by the late import thread, so tests that do not start it are not affected by its state.
  TRecordingNetExchange(TCallLog& log, TBlockchain& blockchain) : Log(log), Blockchain(blockchain) {}
  ~TRecordingNetExchange() override {
    // The thread must be finished first: destroying a std::thread that is still joinable ends the
    // program, and the thread uses members of this object. The entry "Net.Destroy" therefore also
    // marks that no import is left. No raising fault may be set for that name, since an exception
    // cannot leave a destructor, which is noexcept by default.
    JoinLateImport();
    Log.Record("Net.Destroy");
  }

  // Collects the transactions of all SendUnconfirmedTransactions calls in one row, as the journal
  // holds only how many each call brought.
  std::vector<TBytes> Sent;
  // The answer of IsOnlyServer, which a test may change at any time between calls.
  bool OnlyServer = false;
  // What Stop and RefuseHeld answer: the requests of a held batch given up.
  std::vector<std::pair<std::string, std::string>> StopRefusals;
  // The network whose chains the late import found ("closed" when none were
  // open); empty until it ran.
  std::string ImportFound;

  // An import of received blocks whose thread comes to the chain database
  // only once it is ended or the network switches, as a late thread does on a
  // loaded machine: it notes whose chains it finds there.
  void StartLateImport() {
    // Resets the mark that an earlier JoinLateImport left, or a second import would run straight
    // on without waiting. No lock is needed, because no import thread may be running at this
    // point.
    FImportEnding = false;
    // An earlier import must have been joined before this is called again: assigning to a
    // std::thread that is still joinable ends the program.
    FImport = std::thread([this] {
      {
        // The inner block releases this mutex before the monitor of the chain database is taken,
        // so the thread does not hold the two locks together. A unique_lock is used because the
        // wait has to unlock and relock it.
        std::unique_lock wait(FImportMutex);
        // The condition guards against wake-ups without cause and against a notification sent
        // before the thread got here: the mark is then already set and the wait returns at once.
        FImportGo.wait(wait, [this] { return FImportEnding; });
      }
      // Opened and Network are asked under one lock so that both answers belong to the same state.
      // Whoever joins the import must not hold this monitor, or the join waits for the thread
      // while the thread waits for the monitor.
      const std::lock_guard lock(Blockchain.Monitor());
      // Written on the import thread without a lock of this class. A test may read it only after
      // the join, that is, after DoSwitchNetwork or EndImport has returned.
      ImportFound = Blockchain.Opened() ? Blockchain.Network() : "closed";
    });
  }

  void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig,
                       const std::string& downloadPath) override {
    // Joining first lets the import see the chain database exactly as the core left it when it
    // called: still the old network, already closed, or the next one. The entry follows once the
    // import is over. The config is not recorded here.
    JoinLateImport();
    Log.Record("Net.DoSwitchNetwork", networkName + " " + downloadPath);
  }
  void EndImport() override {
    // Returns only when the import thread has finished, so the core may close the chains
    // afterwards. With no import started, or one already joined, just the entry is written.
    JoinLateImport();
    Log.Record("Net.EndImport");
  }
  void DoSetConnected(bool active) override { Log.Record("Net.DoSetConnected", active ? "true" : "false"); }
  void SetAccount(int64_t accountID) override { Log.Record("Net.SetAccount", std::to_string(accountID)); }
  void DropConnections() override { Log.Record("Net.DropConnections"); }
  void SendUnconfirmedTransactions(const std::vector<TBytes>& transactions) override {
    // Appended before Record, so the transactions are kept even if a fault raises. After calls
    // with 2 and 3 transactions the entries end in 2 and 3, and Sent holds 5.
    Sent.insert(Sent.end(), transactions.begin(), transactions.end());
    Log.Record("Net.SendUnconfirmedTransactions", std::to_string(transactions.size()));
  }
  // This and the other questions about addresses, servers and clients have fixed answers and leave
  // no entry, so the core may ask them as often as it likes without changing the journal.
  std::string GetExternalAddress() override { return "203.0.113.7"; }
  std::string GetServerAddress() override { return "127.0.0.2"; }
  std::string GetNetServers() override { return {}; }
  bool IsOnlyServer() override { return OnlyServer; }
  std::string GetNetServices() override { return {}; }
  std::string GetNetClients() override { return {}; }
  void DoDownload() override { Log.Record("Net.DoDownload"); }
  void Unzip(const std::string& dataPath) override { Log.Record("Net.Unzip", dataPath); }
  std::vector<std::pair<std::string, std::string>> Stop() override {
    // A fault set for "Net.Stop" raises here, and the caller then gets no refusals.
    Log.Record("Net.Stop");
    // Hands out a copy and keeps the list, so a RefuseHeld followed by a Stop reports the same
    // requests twice unless the test empties StopRefusals in between.
    return StopRefusals;
  }
  std::vector<std::pair<std::string, std::string>> RefuseHeld(const std::string& reason) override {
    // The reason goes to the journal only. The pairs returned are those the test prepared,
    // whatever reason the core gave.
    Log.Record("Net.RefuseHeld", reason);
    return StopRefusals;
  }

 private:
  void JoinLateImport() {
    // Makes the method harmless without an import and when repeated: after a join the thread is no
    // longer joinable, so the destructor can call it again after EndImport.
    if (!FImport.joinable()) return;
    {
      // The mark is set under the mutex the waiting thread checks it with. Without it the change
      // could fall between that check and the sleep, the notification would be lost and the join
      // would wait forever. The block ends before the join because the thread needs this mutex to
      // wake up.
      const std::lock_guard lock(FImportMutex);
      FImportEnding = true;
    }
    // One notification is enough, as the import thread is the only one that waits.
    FImportGo.notify_one();
    // After this, what the thread wrote to ImportFound is visible to the caller.
    FImport.join();
  }

  TCallLog& Log;
  TBlockchain& Blockchain;
  // Declared before the mutex and the condition variable, so it would be destroyed after them. The
  // destructor's join is therefore what keeps the thread from using them once they are gone.
  std::thread FImport;
  std::mutex FImportMutex;
  std::condition_variable FImportGo;
  // Shared with the import thread and guarded by FImportMutex while that thread runs.
  bool FImportEnding = false;
};

// What the stock double answers for every rate, and the storage double's
// download folder.
constexpr long double kDoubleRate = 2.5L;
// A constexpr at namespace scope belongs to each source file separately, so the header may be
// included by several tests without clashing definitions.
constexpr char kDoubleDownloadPath[] = "/downloads";
// The storage double's node storage identity.
constexpr char kDoubleStorageIdentity[] = "node-storage-identity";

// What the recording factories made, and how the update service answers.
struct TAppDoubles {
  // Holds the journal by reference, which must be the one the tests inspect and must live longer
  // than this object.
  explicit TAppDoubles(TCallLog& log) : Log(log) {}
  TCallLog& Log;
  bool RunFromDownloads = false;
  std::string AppVersion = "2.4.1";
  TDateTime AppDate = 46000.5;
  // Null until the core has had its network facade made. It dangles once the core destroys the
  // facade, so tests must look at Sent or ImportFound before that; the journal outlives it and
  // still shows "Net.Destroy".
  TRecordingNetExchange* Net = nullptr;  // owned by the core
  // The storage double's folders.
  std::string DownloadPath = kDoubleDownloadPath;
  std::string UploadPath;
  std::string CachePath;

  // Whether the cloud double has a host.
  bool CloudConfigured = true;
  // The DEX client's state.
  bool DEXReady = false;
  // Whether a request reaches the DEX's connection.
  bool DEXSends = true;
  std::string DEXAccount;
  // Whether the payments double asks its question; the answer's step it was
  // handed when it did.
  bool PaymentAsked = false;
  // Empty until the question was asked, and calling an empty std::function raises
  // std::bad_function_call, so a test checks PaymentAsked first. The test passes a `send` of its
  // own and so decides which result the step gets back from it.
  std::function<void(const std::function<bool()>& send)> PaymentAnswer;
  // What the core gave the exchange clients' factories.
  TDEXNodeAppReports DEXNodeReports;
  // Like the other sets here, it is in its default state until the matching factory has run, so a
  // test must first bring the core to create that client.
  TDEXClientAppReports DEXClientReports;
  TStockAppReports StockReports;
  TStockAppQuestions StockQuestions;
  TCloudAppReports CloudReports;
  TCloudAppCalls CloudCalls;
};

// Factories whose services record every call in `doubles.Log`.
TAppServiceFactories MakeRecordingFactories(TAppDoubles& doubles);
