// The operations that show screens, the progress of the chain status screen
// and the file choices.

#include <QStringList>
#include <cmath>

#include "App.Intf.h"
#include "Lib.FormatString.h"
#include "Lib.Localization.h"
#include "Lib.MainLoop.h"
#include "Lib.UIText.h"
#include "UI.Core.h"
#include "UI.PlatformServices.h"
#include "UI.Resources.h"

namespace {

// Switches the user interface between screens, pushes chain progress into the status screen and
// hands chosen files to the screens that take them. Most methods get a screen through ShowScreen
// or RequireScreen, fill it from state kept in TUICore, the account state or the application core,
// and fall back to an under-construction notice or do nothing when the screen is missing. Where
// RequireScreen is used, the data usually goes in first and ActivateScreen follows. Progress
// updates and file deliveries go through Fwd to a screen that already exists. The application core
// may be absent, so calls to it are guarded by HasAppCore.
constexpr int64_t kBytesPerMB = 1048576;
// A double, so that dividing a millisecond count by it keeps the fraction of a day: 43,200,000 ms
// gives 0.5.
constexpr double kMsPerDay = 86400000.0;

// Ceil(received / total × 100); a total of 0 shows 0 %.
std::string Percent(int64_t received, int64_t total) {
  // Also keeps the division below away from a zero divisor.
  if (total <= 0) return "0";
  // The cast to long double comes before the division; in integers, any received below total would
  // give 0. Rounding up makes the first progress visible: 1 of 1000 is 0.1 and shows as 1, while 0
  // received stays 0. There is no upper clamp, so received above total gives more than 100.
  return std::to_string(static_cast<int64_t>(std::ceil(static_cast<long double>(received) / total * 100)));
}

// Zero or negative time gives an empty string, which the callers pass to ShowStatus as it is, so
// the status line carries no estimate. Otherwise the time goes to FormatDuration in days.
std::string LeftText(std::chrono::milliseconds leftTime) {
  if (leftTime.count() <= 0) return {};
  return FormatUIText(TUIText::LeftCount, {FormatDuration(leftTime.count() / kMsPerDay)});
}

}  // namespace

// The percent sign is appended after formatting, so the localized text must not bring its own. The
// second line carries the plain counts, not megabytes.
std::string ReceivedBlocksText(int64_t receivedCount, int64_t totalCount) {
  return FormatUIText(TUIText::ReceivedBlocks, {Percent(receivedCount, totalCount)}) + "%\n" +
         FormatUIText(TUIText::CountFromCount, {std::to_string(receivedCount), std::to_string(totalCount)});
}

// Both counts are bytes here. The integer division drops the remainder, so 1,572,864 bytes shows
// as 1 and anything under 1,048,576 shows as 0, while the percentage is still worked out from the
// exact byte counts.
std::string ReceivedFileText(int64_t receivedCount, int64_t totalCount) {
  return FormatUIText(TUIText::DownloadBlockchain, {Percent(receivedCount, totalCount)}) + "%\n" +
         std::to_string(receivedCount / kBytesPerMB) + GetUIText(TUIText::MBFrom) + " " +
         std::to_string(totalCount / kBytesPerMB) + "MB";
}

// Like ReceivedFileText in its byte counts and rounding, but with no space added after the MBFrom
// text, so the second number follows it directly.
std::string ProcessText(int64_t receivedCount, int64_t totalCount) {
  return FormatUIText(TUIText::Process, {Percent(receivedCount, totalCount)}) + "%\n" +
         std::to_string(receivedCount / kBytesPerMB) + GetUIText(TUIText::MBFrom) +
         std::to_string(totalCount / kBytesPerMB) + "MB";
}

// The chain status screen.

void TUICore::ShowRequestBlockchain(int64_t) {}

void TUICore::ShowWaitingBlockchain() {
  Fwd<IBlockchainStatus>([&](IBlockchainStatus& s) {
    s.ShowWait(GetUIText(TUIText::WaitingForBlockchainData), GetActiveForm());
  });
}

void TUICore::HideWaitingBlockchain() {
  Fwd<IBlockchainStatus>([](IBlockchainStatus& s) { s.HideWait(); });
}

// Counts are blocks. The estimate, the text and the progress bar are set in one Fwd call from the
// same pair of counts, so they agree with each other.
void TUICore::SetWaitingReceivedBlockchain(int64_t receivedCount, int64_t totalCount,
                                           std::chrono::milliseconds leftTime) {
  Fwd<IBlockchainStatus>([&](IBlockchainStatus& s) {
    s.ShowStatus(LeftText(leftTime));
    s.ShowText(ReceivedBlocksText(receivedCount, totalCount));
    s.DoProcess(receivedCount, totalCount);
  });
}

// The byte-count twin of SetWaitingReceivedBlockchain: only the text builder differs, so a change
// to the order or the fields probably belongs in both.
void TUICore::SetWaitingReceivedFile(int64_t receivedCount, int64_t totalCount,
                                     std::chrono::milliseconds leftTime) {
  Fwd<IBlockchainStatus>([&](IBlockchainStatus& s) {
    s.ShowStatus(LeftText(leftTime));
    s.ShowText(ReceivedFileText(receivedCount, totalCount));
    s.DoProcess(receivedCount, totalCount);
  });
}

// Takes the status line from the caller's action text instead of a time estimate; the counts are
// bytes, since ProcessText divides them into megabytes.
void TUICore::SetWaitingProcess(int64_t receivedCount, int64_t totalCount, const std::string& action) {
  Fwd<IBlockchainStatus>([&](IBlockchainStatus& s) {
    s.ShowStatus(action);
    s.ShowText(ProcessText(receivedCount, totalCount));
    s.DoProcess(receivedCount, totalCount);
  });
}

void TUICore::ShowChainDamaged(const std::string& chain, TChainWayOut wayOut) {
  Fwd<IBlockchainStatus>([&](IBlockchainStatus& s) { s.ShowChainDamaged(chain, wayOut); });
}

// Does more than toggle a button: with visible set it also starts the download in the application
// core, on every such call. Without a chain status screen neither happens.
void TUICore::SetWaitingAvailableDownload(bool visible) {
  auto* status = Screen<IBlockchainStatus>();
  if (status == nullptr) return;
  if (!visible) {
    // An empty caption is how this method asks for no button.
    status->ShowButton({});
    return;
  }
  status->ShowButton(GetUIText(TUIText::ImportFromFile));
  if (HasAppCore()) AppCore().DoDownload();
}

// Account screens.

void TUICore::ShowRegistration() { ShowScreen<IAccountRegistrationForm>(); }

// The accounts screen is shown before the registration, import and export screens are closed. The
// closing runs even if the accounts screen could not be shown.
void TUICore::ShowSelectAccount() {
  if (auto* s = ShowScreen<IAccountsForm>()) {
    // The list goes in before the current name, so the name can be matched against accounts the
    // screen already holds.
    s->SetAccounts(FAccounts);
    s->SetAccount(AccountState().AccountName());
  }
  CloseScreen<IAccountCongratulationForm>();
  CloseScreen<IAccountRegistrationForm>();
  CloseScreen<IImportKeySuccessForm>();
  CloseScreen<IImportPrivateKeyForm>();
  CloseScreen<IExportPrivateKeyForm>();
}

void TUICore::ShowEnterPassword() {
  if (auto* s = ShowScreen<IAccountAuthorizationForm>()) s->SetAccount(AccountState().AccountName());
}

void TUICore::ShowTransferToken() {}

void TUICore::ShowInstall() {
  // Cleared before the screen appears, so the flag is already down while the install form is being
  // shown.
  FCanLock = false;
  ShowScreen<IInstallForm>();
}

void TUICore::DoInstallAction(const std::string& text, int32_t code) {
  // The move reports from its worker; the screens are the main thread's.
  if (!IsMainThread()) {
    // Text and code are captured by value because the worker's arguments may be gone when the
    // queued call runs. The object itself is not captured: the interface may have been torn down
    // by then, so it is looked up again through HasUI and UI. The second pass runs on the main
    // thread and takes the Fwd path below.
    Queue([text, code] {
      if (HasUI()) UI().DoInstallAction(text, code);
    });
    return;
  }
  Fwd<IInstallForm>([&](IInstallForm& s) { s.DoInstallAction(text, code); });
}

void TUICore::ShowWelcome() { ShowScreen<IWelcomeNew>(); }

void TUICore::ShowListWallet() {
  if (auto* s = ShowScreen<IWalletsForm>()) s->SetNetwork(AccountState().NetworkName());
  CloseScreen<IAccountAuthorizationForm>();
  CloseScreen<IWalletForm>();
}

namespace {

// Shared filling for the real and the imitation wallets, on either wallet screen. It does not
// activate anything; the callers do that afterwards. A null network means the screen's network is
// left untouched, which is what the imitation variants ask for.
template <class I>
void ShowWalletOf(TUICore& core, I* screen, bool imitation, const std::string& symbol,
                  const std::string& name, const std::string* network) {
  if (screen == nullptr) return core.ShowUnderConstruction();
  screen->SetImitation(imitation);
  screen->SetSymbol(symbol, name);
  if (network != nullptr) screen->SetNetwork(*network);
}

}  // namespace

void TUICore::ShowWallet(const std::string& symbol) {
  // NetworkName must return a reference for its address to be taken here; the pointer is used only
  // during this call.
  ShowWalletOf(*this, RequireScreen<IWalletForm>(), false, symbol, {}, &AccountState().NetworkName());
  // ShowWalletOf returns nothing, so the screen is looked up again to tell success from the
  // under-construction case. Without this check a missing screen would still be activated. The
  // slot has to name the same screen as the interface type.
  if (Screen<IWalletForm>() != nullptr) ActivateScreen(TScreenSlot::Wallet, false);
}

void TUICore::ShowCloudWallet(const std::string& symbol) {
  ShowWalletOf(*this, RequireScreen<ICoinWalletForm>(), false, symbol, {}, &AccountState().NetworkName());
  if (Screen<ICoinWalletForm>() != nullptr) ActivateScreen(TScreenSlot::CoinWallet, false);
}

void TUICore::ShowWalletImmitation(const std::string& symbol, const std::string& symbolName) {
  ShowWalletOf(*this, RequireScreen<IWalletForm>(), true, symbol, symbolName, nullptr);
  if (Screen<IWalletForm>() != nullptr) ActivateScreen(TScreenSlot::Wallet, false);
}

void TUICore::ShowCloudWalletImmitation(const std::string& symbol, const std::string& symbolName) {
  ShowWalletOf(*this, RequireScreen<ICoinWalletForm>(), true, symbol, symbolName, nullptr);
  if (Screen<ICoinWalletForm>() != nullptr) ActivateScreen(TScreenSlot::CoinWallet, false);
}

void TUICore::ShowAddAnyContract() { ShowScreen<IContractAnyCreateForm>(); }

void TUICore::ShowStorage() {
  auto* s = RequireScreen<IStorageExplorerForm>();
  if (s == nullptr) return ShowUnderConstruction();
  s->SetStorageScope(FStorage);
  // Without an application core the screen gets an empty list, so files from an earlier showing
  // are not left in place by a skipped call.
  s->SetFiles(HasAppCore() ? AppCore().GetStorageFiles() : std::vector<Queries::TFileItem>{});
  ActivateScreen(TScreenSlot::StorageExplorer, false);
}

void TUICore::ShowAddStorage() { ShowScreen<IStorageCreateForm>(); }

void TUICore::ShowStorageChange() {
  if (auto* s = ShowScreen<IStorageChangeForm>()) s->SetStorageScope(FStorage);
}

void TUICore::ShowAddStorageFile(const std::string& fileName) {
  if (auto* s = ShowScreen<IStorageUploadForm>()) s->ShowAddFile(fileName, 0);
}

// File choice: the file goes to every target screen that exists, unless the
// screen lock came on meanwhile.

void TUICore::DeliverChosenFile(const std::string& fileName, int32_t targetID, bool nft, bool storage,
                                bool importKey, bool tokenCreate) {
  // Checked at delivery, not when the dialog opens, because the lock can come on while the user is
  // choosing. A file chosen then is dropped and has to be chosen again.
  if (HasAppCore() && AppCore().IsLocked()) return;
  // The four flags are independent, not alternatives: one file can reach several screens. Each
  // gets the same targetID, which is passed through unchanged from the call that opened the
  // dialog.
  if (nft) Fwd<INftCreateForm>([&](INftCreateForm& s) { s.DoSelectFile(fileName, targetID); });
  if (storage)
    Fwd<IStorageExplorerForm>([&](IStorageExplorerForm& s) { s.DoSelectFile(fileName, targetID); });
  if (importKey)
    Fwd<IImportPrivateKeyForm>([&](IImportPrivateKeyForm& s) { s.DoSelectFile(fileName, targetID); });
  if (tokenCreate) {
    Fwd<IZTokensTokenCreateForm>([&](IZTokensTokenCreateForm& s) { s.DoSelectFile(fileName, targetID); });
  }
}

void TUICore::ShowOpenFile(const std::string& mimeType, int32_t targetID) {
  OpenFileDialog(QStringList{QString::fromStdString(mimeType)}, [this, targetID](const std::string& path) {
    // The flags stand for NFT, storage, key import and token creation, in that order; a general
    // file goes to the first three. The callback uses this, so the object must still exist when a
    // file is picked.
    DeliverChosenFile(path, targetID, true, true, true, false);
  });
}

void TUICore::ShowOpenPhoto(int32_t targetID) {
  OpenPhotoDialog([this, targetID](const std::string& path) {
    // A photo is offered to the token creation screen in place of key import; NFT and storage
    // receive it as well.
    DeliverChosenFile(path, targetID, true, true, false, true);
  });
}

void TUICore::ShowZTokenOpenPhoto(int32_t targetID) {
  OpenPhotoDialog([this, targetID](const std::string& path) {
    // Only the token creation screen gets this photo, even if NFT or storage screens exist.
    DeliverChosenFile(path, targetID, false, false, false, true);
  });
}

void TUICore::ShowSaveFile(const std::string& mimeType, const std::string& initialDir,
                           const std::string& fileName, const TBytes& data) {
  (void)mimeType;
  SaveFileDialog({}, initialDir, fileName, data);
}

void TUICore::ShowShareText(const std::string& text) { ShareText(text); }

void TUICore::ShowSelectFolder(const std::string& caption, const std::string& initialDir,
                               TFileNameProc proc) {
  (void)initialDir;
  // The callback is moved into the lambda, so it stays alive for as long as the dialog keeps that
  // lambda. It may be empty, and calling an empty std::function throws, hence the test.
  SelectFolderDialog(caption, [proc = std::move(proc)](const std::string& folder) {
    if (proc) proc(folder);
  });
}

void TUICore::ShowSelectFile(const std::string&, const std::string&, TFileNameProc proc) {
  OpenFileDialog(QStringList{"zip/*"}, [proc = std::move(proc)](const std::string& path) {
    if (proc) proc(path);
  });
}

void TUICore::ShowPreviewFile(const std::string& fileName) { OpenFileOrSay(fileName); }

void TUICore::ShowMenu() {
  if (auto* s = ShowScreen<INewMainMenuForm>()) {
    s->SetStorageScope(FStorage);
    s->SetNetwork(AccountState().NetworkName());
  }
  CloseScreen<IAccountAddressForm>();
  CloseScreen<IAccountAuthorizationForm>();
  CloseScreen<IWalletForm>();
  CloseScreen<ICoinWalletForm>();
  CloseScreen<IWalletsForm>();
}

// Opens no screen of its own: it passes an empty address to the application core and closes the
// authorization screen.
void TUICore::ShowAccountAddress() {
  if (HasAppCore()) AppCore().SetAccountAddress({});
  CloseScreen<IAccountAuthorizationForm>();
}

void TUICore::ShowStart() {
  if (auto* s = ShowScreen<IStartForm>(true)) {
    s->SetNetwork(AccountState().NetworkName());
    s->ShowExecutionFault(ExecutionFaultBandText().toStdString());
  }
  // The welcome screen is released only after the start screen has been requested. This and the
  // news request run even when the start screen is unavailable.
  ReleaseScreen(TScreenSlot::WelcomeNew, false);
  if (HasAppCore()) AppCore().GetNews(true);
}

void TUICore::ShowBlockchainStatus() {
  if (auto* s = ShowScreen<IBlockchainStatus>(true)) s->SetNetwork(AccountState().NetworkName());
  if (HasAppCore()) AppCore().GetUpdates(true);
}

void TUICore::ShowCongrats() { ShowScreen<IAccountCongratulationForm>(); }

void TUICore::ShowExportPrivateKey() {
  if (auto* s = ShowScreen<IExportPrivateKeyForm>()) s->Clear();
}

void TUICore::ShowImportPrivateKey() { ShowScreen<IImportPrivateKeyForm>(); }
void TUICore::ShowImportKeySuccess() { ShowScreen<IImportKeySuccessForm>(); }
void TUICore::ShowImportAcc() { ShowScreen<IImportAccForm>(); }
void TUICore::ShowImportAccQR() { ShowScreen<IImportAccQRForm>(); }
void TUICore::ShowImportAccScanQR() { ShowScreen<IImportAccScanQRForm>(); }
void TUICore::ShowImportAccEnterPhrase() { ShowScreen<IImportAccEnterPhraseForm>(); }
void TUICore::ShowSecretPhrase() { ShowScreen<ISecretPhraseForm>(); }
void TUICore::ShowFaceID() { ShowScreen<IFaceIDForm>(); }

void TUICore::ShowFileExplorer() {
  if (auto* s = RequireScreen<IExplorerForm>()) {
    s->SelectFile([](const std::string&) {});
  } else {
    ShowUnderConstruction();
  }
}

void TUICore::ShowNode() {
  if (auto* s = ShowScreen<INewNodeForm>()) {
    s->SetNetwork(AccountState().NetworkName());
    // Uptime and addresses come from values TUICore already holds, so opening the screen does not
    // wait for a fresh report.
    s->SetUptime(FUptimeString, FConnected);
    s->SetBindAddress(FLocalIPAddress, FExternalIPAddress);
  }
}

void TUICore::ShowNodeSettings() {}

void TUICore::ShowNodeStatistics() {
  if (auto* s = ShowScreen<INewNodeStatisticsForm>()) s->SetUptime(FUptimeString, FConnected);
}

void TUICore::ShowStorageSettings() {
  if (auto* s = ShowScreen<IStorageSettings>()) s->SetStorageScope(FStorage);
}

void TUICore::ShowWidgets() {}
void TUICore::ShowLastActivity() { ShowScreen<ILastActivityForm>(); }
void TUICore::ShowdApps() { ShowScreen<IdAppsForm>(); }
void TUICore::ShowStorageManage() {}
void TUICore::ShowNodeMode() { ShowScreen<INodeModeForm>(); }
void TUICore::ShowWalletsWidget() { ShowScreen<IWalletsWidgetForm>(); }
void TUICore::ShowWalletSettings() { ShowScreen<IWalletSettingsForm>(); }
void TUICore::ShowStorageFolder() {}
void TUICore::ShowFolderSelection() {}
void TUICore::ShowMerchant() { ShowScreen<INewMerchantForm>(); }
void TUICore::ShowWalletsWithDrawList() { ShowScreen<IWalletsWithDrawListForm>(); }
void TUICore::ShowWalletsDeposit() { ShowScreen<IWalletsFullDepositForm>(); }
void TUICore::ShowTwoFA() { ShowScreen<ITwoFAuthForm>(); }
void TUICore::ShowPopupMail() { ShowScreen<IPopupMailForm>(); }
void TUICore::ShowWalletsReplenish() { ShowScreen<IWalletsReplenishForm>(); }
void TUICore::ShowReplenishItem() { ShowScreen<IWalletsItemReplenishForm>(); }

void TUICore::ShowNetworkSelect() {
  Fwd<IBlockchainStatus>([](IBlockchainStatus& s) { s.ShowNetworkSelect(); });
}

void TUICore::ShowTransactionDetails(const std::string& kind, const std::string& token,
                                     const std::string& amount, const std::string& date,
                                     const std::string& address, const std::string& hash) {
  if (auto* s = ShowScreen<ITransactionForm>())
    s->setInfoTransactions(kind, token, amount, date, address, hash);
}

void TUICore::ShowStorageFile(const Queries::TFileItem& fileItem) {
  auto* s = RequireScreen<IStorageFileForm>();
  if (s == nullptr) return ShowUnderConstruction();
  s->RefreshInfo(fileItem);
  ActivateScreen(TScreenSlot::StorageFile, false);
}

// The native-coin import wizard.

void TUICore::ShowImportQVX() {
  // Taken before the switch, while the previous screen is still current. Only this entry step does
  // it; the later wizard steps add no savepoint of their own.
  Savepoint();
  ShowScreen<IImportQVXForm>();
}
void TUICore::ShowImportQVX2() { ShowScreen<IImportQVX2Form>(); }
void TUICore::ShowImportQVX2fa() { ShowScreen<IImportQVX2faForm>(); }
void TUICore::ShowImportQVX3() {
  if (auto* s = ShowScreen<IImportQVX3Form>()) {
    // Without an application core the screen receives a default-constructed balance.
    s->SetBalances(HasAppCore() ? AppCore().ImportTokenGetBalance() : TImportTokenBalance{});
  }
}
void TUICore::ShowImportQVX4() { ShowScreen<IImportQVX4Form>(); }
void TUICore::ShowImportQVX5() { ShowScreen<IImportQVX5Form>(); }

// Tokens.

void TUICore::ShowCreateICO() { ShowScreen<IZTokensTokenCreateForm>(); }

void TUICore::ShowChangeICO(int64_t icoID) {
  if (auto* s = ShowScreen<IZTokensTokenCreateForm>()) s->SetICO(icoID);
}

void TUICore::ShowListICO() {
  Savepoint();
  if (auto* s = ShowScreen<IZTokensListForm>()) s->SetDEXNotConfigured(FDEXNotConfigured);
}

void TUICore::ShowListICOSafe(const TDexPair& dexPair, bool savePointFlag) {
  // With the flag off, dexPair is ignored altogether: it is neither stored here nor given to the
  // screen below.
  if (savePointFlag) FADexPair = dexPair;
  // Must be worked out before the list is shown, since showing it changes which screen is active.
  const bool fromDEX = IsActiveScreen<IDEXMarketForm>() || IsActiveScreen<IDEXHistoryForm>() ||
                       IsActiveScreen<IDEXTradeInfoForm>() || IsActiveScreen<IDEXTradesForm>();
  // The step is recorded only when the caller asks for it and one of the four exchange screens was
  // active. With the flag set but coming from elsewhere, recording is off, yet the pair is still
  // stored and set.
  auto* s = ShowScreenRecording<IZTokensListForm>(savePointFlag && fromDEX);
  if (s == nullptr) return;
  s->SetDEXNotConfigured(FDEXNotConfigured);
  if (savePointFlag) s->SetFavoritePair(FADexPair);
}

void TUICore::ShowZTokenEditTokens(const Queries::TIco& ico) {
  if (auto* s = ShowScreenRecording<IZEditTokensForm>(false)) s->SetPairs(ico);
}

void TUICore::ShowZTokenTokenView(const Queries::TIco& ico) {
  if (auto* s = ShowScreenRecording<IZTokenViewForm>(false)) {
    s->SetIco(ico);
    s->SetDEXNotConfigured(FDEXNotConfigured);
  }
}

void TUICore::ShowZTokenCongratulations() {
  // Uses the pair that ShowListICOSafe stored, so that pair has to survive until the purchase flow
  // ends here.
  if (auto* s = ShowScreenRecording<IZCongratulationsForm>(false)) s->SetFavoritePair(FADexPair);
}

void TUICore::ShowZTokenTokens(const Queries::TIco& ico) {
  if (auto* s = ShowScreenRecording<IZTokensForm>(false)) s->SetIco(ico);
}

void TUICore::ShowZTokenCreateCongrat(const Queries::TIco& ico) {
  if (auto* s = ShowScreenRecording<IZTokensTokenCreateCongratForm>(false)) s->SetICO(ico);
}

// The cloud exchange.

void TUICore::ShowDEXMarkets(int32_t direction) {
  auto* s = RequireScreen<IDEXMarketsForm>();
  if (s == nullptr) return ShowUnderConstruction();
  s->SetCloudPairSummary(FCloudPair);
  ActivateScreen(TScreenSlot::DEXMarkets, false);
  // Direction counts from 1 and tabs from 0: direction 1 selects tab 0, direction 2 tab 1. Nothing
  // checks the range here, so callers must pass at least 1.
  s->SetTabIndex(direction - 1);
}

void TUICore::ShowDEXExchanges() {
  auto* s = ShowScreen<IDEXExchangesForm>();
  if (s == nullptr) return;
  s->SetCloudConnected(CloudConnected);
  // Set after the connected state, so an attempt in progress has the last word on what the screen
  // shows.
  if (CloudConnecting) s->SetCloudConnecting();
  // Notifications are requested only while they are off, so reopening the screen does not repeat
  // the request once they are on.
  if (!CloudNotificationsEnabled && HasAppCore()) AppCore().CloudSetNotifications(true);
}

void TUICore::ShowDEXMarketsShedule() { ShowScreen<IDEXMarketsShedule>(); }
void TUICore::ShowDEXOrders() { ShowScreen<IDEXOrdersForm>(); }
void TUICore::ShowDEXWallet() { ShowScreen<IDEXWalletForm>(); }

void TUICore::ShowDEXCurrency(const std::string& symbol, const std::string& amount,
                              const std::string& address) {
  if (auto* s = ShowScreen<IDEXCurrency>()) s->SetInfo(symbol, amount, address);
}

void TUICore::ShowQuickAccess() { ShowScreen<IFormQuickAccess>(); }

void TUICore::ShowForging() {
  if (auto* frame = CreateFrameOnce<IForgingFrame>()) {
    // A frame rather than a screen: it is shown on the form that is active now, so no slot is
    // activated.
    frame->ShowForging(GetActiveForm());
  } else {
    ShowUnderConstruction();
  }
}

void TUICore::ShowProducts() {
  if (auto* s = ShowScreen<IProducts>()) s->SetNetwork(AccountState().NetworkName());
}

void TUICore::ShowZPayments() {
  // An existing transactions screen takes precedence, so the payments screen is opened only when
  // there is none.
  if (Screen<IFormZTransactions>() != nullptr) return ShowZTransactions();
  ShowScreen<IZPaymentsForm>();
}

void TUICore::ShowZTransactions() { ShowScreen<IFormZTransactions>(); }

void TUICore::ShowContractStart() {
  // The entry point takes a savepoint; ShowContractList on its own does not, so moves within the
  // section can return to the list without adding one.
  Savepoint();
  ShowContractList();
}

void TUICore::ShowContractList() { ShowScreen<IContractListForm>(); }
void TUICore::ShowContractCreate() { ShowScreen<IContractCreateForm>(); }

void TUICore::ShowPaymentPaid(const TPayment& payment) {
  auto* s = RequireScreen<IFormPaymentPaid>();
  if (s == nullptr) return ShowUnderConstruction();
  s->setInfo(payment);
  // Follows setInfo, so the waiting state is applied on top of the payment's details, and before
  // the screen is activated.
  if (payment.Waiting) s->ShowPaymentWait();
  ActivateScreen(TScreenSlot::FormPaymentPaid, false);
}

void TUICore::ShowUpdate() {
  // Without an application core the screen still opens, just without version details.
  if (auto* s = ShowScreen<INodeUpdateForm>(); s != nullptr && HasAppCore())
    s->SetVersionInfo(AppCore().GetAppVersion(), AppCore().GetAppDate());
}

void TUICore::ShowJSON(const nlohmann::json& json) {
  auto* s = RequireScreen<IViewJSONForm>();
  if (s == nullptr) return ShowUnderConstruction();
  s->ShowJSON(json);
}

void TUICore::ShowGameCoin() { ShowScreen<IGameCoinForm>(); }

void TUICore::ShowSecretChat() { ShowScreen<ISecretChatForm>(); }
void TUICore::ShowGameDice() { ShowScreen<IGameDiceForm>(); }

void TUICore::ShowCloudExchange(const std::string& symbol) {
  if (auto* s = ShowScreen<ICloudExchangeForm>()) s->SetSymbol(symbol);
}

void TUICore::ShowVoteA() {
  auto* s = ShowScreen<IVoteAForm>();
  if (s == nullptr) return;
  // Another account's votes must not complete for this one.
  s->ForgetVotes();
  s->SetNetwork(AccountState().NetworkName());
  // Comes after the old votes are forgotten, so the wallet refresh meets a screen that no longer
  // holds them.
  if (HasAppCore()) AppCore().UpdateWallets();
}

// NFT.

void TUICore::ShowNftStart() {
  Savepoint();
  ShowNftList();
}

void TUICore::ShowNftList() {
  // The filling is passed in as a callback instead of being applied to the returned pointer. It
  // hands over the three cached lists first and calls NftUpdated once after them, so the screen is
  // told of the update when all three are in place.
  ShowScreen<INftListForm>(false, [this](INftListForm& s) {
    s.NftOwnedUpdate(FNftOwned);
    s.NftCreatedUpdate(FNftCreated);
    s.NftMarketUpdate(FNftMarket);
    s.NftUpdated();
    s.SetAccountAddress(FAccountAddress);
  });
}

void TUICore::ShowNftCreateType() { ShowScreen<INftTypeForm>(); }

void TUICore::ShowNftForgeSingle() {
  auto* s = RequireScreen<INftCreateForm>(
      false, [this](INftCreateForm& s) { s.SetAccountAddress(FAccountAddress); });
  if (s == nullptr) return ShowUnderConstruction();
  // Single and multiple creation share one form, so the type is set on each opening; otherwise the
  // form could keep the type chosen last time.
  s->SetSingleType();
  s->SetNetwork(AccountState().NetworkName());
  ActivateScreen(TScreenSlot::NftCreate, false);
}

void TUICore::ShowNftForgeMultiple() {
  auto* s = RequireScreen<INftCreateForm>(
      false, [this](INftCreateForm& s) { s.SetAccountAddress(FAccountAddress); });
  if (s == nullptr) return ShowUnderConstruction();
  s->SetMultipleType();
  s->SetNetwork(AccountState().NetworkName());
  ActivateScreen(TScreenSlot::NftCreate, false);
}

void TUICore::ShowNftCreated(const TNftCreated& nft) {
  auto* s = RequireScreen<INftCreatedForm>();
  if (s == nullptr) return ShowUnderConstruction();
  s->SetNft(nft);
  ActivateScreen(TScreenSlot::NftCreated, false);
}

void TUICore::ShowNftItem(const TNftItem& nft) {
  auto* s = RequireScreen<INftItemForm>();
  if (s == nullptr) return ShowUnderConstruction();
  s->SetNft(nft);
  ActivateScreen(TScreenSlot::NftItem, false);
}

// The DEX.

void TUICore::ShowDEXStart(const std::string&, bool savePointFlag) {
  if (savePointFlag) Savepoint();
  // The flag governs both the savepoint and the recording, so they go together. The
  // default-constructed pair replaces any favorite given earlier.
  if (auto* s = ShowScreenRecording<IDEXMarketForm>(savePointFlag)) s->SetFavoritePair(TDexPair{});
}

void TUICore::ShowDEXSafeStart(const TDexPair& dexPair) {
  // When the market is already active the call does nothing, so the pair on display stays and
  // dexPair is not applied.
  if (IsActiveScreen<IDEXMarketForm>()) return;
  if (auto* s = ShowScreen<IDEXMarketForm>()) s->SetFavoritePair(dexPair);
}

void TUICore::ShowDEXTradeInfo(const TDexInfoOrder& dexInfoOrder, const TDexPair& dexPair) {
  if (auto* s = ShowScreen<IDEXTradeInfoForm>()) s->SetOffer(dexInfoOrder, dexPair);
}

void TUICore::ShowDEXFilteredHistory(const TDexPair& dexPair, const TDexFilterOrder& dexFilterOrder) {
  if (auto* s = ShowScreen<IDEXHistoryForm>()) {
    s->SetPair(dexPair);
    s->SetHistoryFilter(dexFilterOrder);
  }
}

void TUICore::ShowDEXTrades(const TDexPair& dexPair, bool orderType) {
  // An active trades screen keeps its pair and order type; the arguments take effect only when
  // coming from another screen.
  if (IsActiveScreen<IDEXTradesForm>()) return;
  if (auto* s = ShowScreen<IDEXTradesForm>()) s->SetPair(dexPair, orderType);
}

void TUICore::ShowDEXTrends(const TDexPair& dexPair) {
  if (auto* s = ShowScreen<IDEXTrendsForm>()) s->SetPair(dexPair);
}

// Staking.

void TUICore::ShowStakingList() { ShowScreen<IStakingListForm>(); }
void TUICore::ShowStakingCreate() { ShowScreen<IStakingCreateForm>(); }

void TUICore::ShowStakingStatistic(int32_t stakingNum) {
  if (auto* frame = CreateFrameOnce<IStatisticFrame>()) {
    frame->ShowStatistic(GetActiveForm(), stakingNum);
  } else {
    ShowUnderConstruction();
  }
}
