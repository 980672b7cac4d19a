// The core's reports: what later screens need is cached, and each report goes
// at once to the screens that exist.

#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "App.Intf.h"
#include "Lib.Localization.h"
#include "Lib.Log.h"
#include "UI.Core.h"
#include "UI.DesignTokens.h"
#include "UI.Resources.h"

namespace {

constexpr char kNoUptime[] = "- : - : - : -";
constexpr int64_t kTicksPerMs = 10000;

}  // namespace

TNetworkBanner NetworkBanner(const std::string& networkName) {
  if (networkName == "mainnet") return {"Zentalor.Main.Net", kAccent, kWhite};
  if (networkName == "testnet") return {"Zentalor.Stage.Net", kStageNetBand, kBlack};
  if (networkName == "devnet") return {"Zentalor.Dev.Net", kOtherNetBand, kWhite};
  return {"Zentalor." + networkName, kOtherNetBand, kWhite};
}

// The network, accounts and node.

void TUICore::SetNetwork(const std::string& networkName, const nlohmann::json& jsConfig) {
  if (ResourcesForm != nullptr) ResourcesForm->ClearCacheResources();
  FSymbolImagesAsked.clear();
  FLogoFiles.clear();
  ClearNftLists();
  // A network switch ends the session: no figure of the network left shows.
  AccountState().EndSession();
  AccountState().SetNetwork(networkName);
  const TNetworkBanner banner = NetworkBanner(networkName);
  FNetworkText = banner.Text;
  FNetworkFillColor = banner.FillColor;
  FNetworkTextColor = banner.TextColor;
  // The administration check value; without one the entry stays shut.
  FAdminCodeCheck.reset();
  if (jsConfig.is_object()) {
    const auto admin = jsConfig.find("admin");
    if (admin != jsConfig.end() && admin->is_object()) {
      const auto check = admin->find("code_check");
      if (check != admin->end() && check->is_number_integer()) {
        const bool inRange = check->is_number_unsigned()
                                 ? check->get<uint64_t>() <= UINT32_MAX
                                 : check->get<int64_t>() >= 0 && check->get<int64_t>() <= UINT32_MAX;
        if (inRange) FAdminCodeCheck = static_cast<uint32_t>(check->get<int64_t>());
      }
    }
  }
  if (auto* s = Screen<IStartForm>()) {
    s->SetNetwork(networkName);
    ApplyNetworkBanner(ScreenForm(TScreenSlot::Start));
  }
  if (auto* s = Screen<IBlockchainStatus>()) {
    s->SetNetwork(networkName);
    ApplyNetworkBanner(ScreenForm(TScreenSlot::BlockchainStatus));
  }
}

void TUICore::SetAccounts(const std::vector<Queries::TAccountItem>& accounts) {
  FAccounts = accounts;
  Fwd<IAccountsForm>([&](IAccountsForm& s) { s.SetAccounts(FAccounts); });
}

void TUICore::SetAccount(const std::string& accountName) {
  // Another account ends the session: a screen shows no figure or list of the
  // account before, now or when opened later.
  if (accountName != AccountState().AccountName()) {
    ClearNftLists();
    AccountState().EndSession();
  }
  AccountState().SetAccount(accountName);
  Fwd<IAccountsForm>([&](IAccountsForm& s) { s.SetAccount(accountName); });
  Fwd<IAccountAuthorizationForm>([&](IAccountAuthorizationForm& s) { s.SetAccount(accountName); });
}

void TUICore::DoCreatedAccountAddress(const std::string&) {}

void TUICore::DoSetAccountAddress(const std::string& accountAddress) {
  FAccountAddress = accountAddress;
  Fwd<INftListForm>([&](INftListForm& s) { s.SetAccountAddress(FAccountAddress); });
  Fwd<INftCreateForm>([&](INftCreateForm& s) { s.SetAccountAddress(FAccountAddress); });
}

void TUICore::ShowAutoLogin(const std::string&) {}

void TUICore::SetStorageScope(const Queries::TStorage& storage) {
  FStorage = storage;
  Fwd<INewMainMenuForm>([&](INewMainMenuForm& s) { s.SetStorageScope(FStorage); });
  Fwd<IStorageSettings>([&](IStorageSettings& s) { s.SetStorageScope(FStorage); });
  Fwd<IStorageExplorerForm>([&](IStorageExplorerForm& s) { s.SetStorageScope(FStorage); });
  Fwd<IStorageChangeForm>([&](IStorageChangeForm& s) { s.SetStorageScope(FStorage); });
}

void TUICore::SetUptime(std::chrono::milliseconds uptime, bool connected) {
  FConnected = connected;
  FUptimeString = connected ? FormatTimeSpan(uptime.count() * kTicksPerMs) : kNoUptime;
  Fwd<INewNodeForm>([&](INewNodeForm& s) { s.SetUptime(FUptimeString, FConnected); });
  Fwd<INewNodeStatisticsForm>([&](INewNodeStatisticsForm& s) { s.SetUptime(FUptimeString, FConnected); });
}

void TUICore::ShowConnected(bool active, const std::string& serverAddress) {
  FConnected = active;
  FConnectionText = serverAddress;
  Fwd<INewMainMenuForm>([&](INewMainMenuForm& s) { s.ShowConnected(active, serverAddress); });
  InvalidateActiveForm();
}

void TUICore::ShowExecutionFault(const std::string& text) {
  FExecutionFault = text;
  Fwd<IBlockchainStatus>([&](IBlockchainStatus& s) { s.ShowExecutionFault(text); });
  Fwd<IStartForm>([&](IStartForm& s) { s.ShowExecutionFault(ExecutionFaultBandText().toStdString()); });
  InvalidateActiveForm();
}

void TUICore::SetBindAddress(const std::string& localIP, const std::string& externalIP) {
  FLocalIPAddress = localIP;
  FExternalIPAddress = externalIP;
  Fwd<INewNodeForm>([&](INewNodeForm& s) { s.SetBindAddress(FLocalIPAddress, FExternalIPAddress); });
}

void TUICore::ShowAccount(const std::string& accountText, bool accountActive) {
  AccountState().SetAccountText(accountText, accountActive);
}

// News and updates.

void TUICore::SetAvailableUpdate(const std::string& version, const std::string& description, TDateTime date) {
  Fwd<INodeUpdateForm>([&](INodeUpdateForm& s) { s.SetAvailableUpdate(version, description, date); });
  Fwd<IBlockchainStatus>([&](IBlockchainStatus& s) { s.SetAvailableUpdate(version, description, date); });
  Fwd<IStartForm>([&](IStartForm& s) { s.SetAvailableUpdate(version, description, date); });
}

void TUICore::SetNewsList(const TNewsList& news) {
  auto* s = Screen<IStartForm>();
  if (s == nullptr) return;
  s->SetNewsList(news);
  if (HasAppCore())
    AppCore().LoadNewsImages(static_cast<float>(ScreenForm(TScreenSlot::Start)->devicePixelRatioF()));
}

void TUICore::SetNewsContent(int32_t newsID, const TBytes& picture) {
  Fwd<IStartForm>([&](IStartForm& s) { s.SetNewsContent(newsID, picture); });
}

void TUICore::DoStartWork() {
  if (!HasAppCore()) return;
  AppCore().GetNews(true);
  AppCore().GetUpdates(true);
}

void TUICore::DoBeginUpdate() {
  Fwd<INodeUpdateForm>([](INodeUpdateForm& s) { s.DoBeginUpdate(); });
}

void TUICore::DoEndUpdate() {
  Fwd<INodeUpdateForm>([](INodeUpdateForm& s) { s.DoEndUpdate(); });
}

void TUICore::DoCancelUpdate() {
  Fwd<INodeUpdateForm>([](INodeUpdateForm& s) { s.DoCancelUpdate(); });
}

void TUICore::DoReceiveUpdate(int64_t contentLength, int64_t readCount, bool& abort) {
  Fwd<INodeUpdateForm>([&](INodeUpdateForm& s) { s.DoReceiveUpdate(contentLength, readCount, abort); });
}

// Storage transfers.

void TUICore::Reported(const char* report, const std::function<void()>& call) noexcept {
  try {
    call();
  } catch (const std::exception& e) {
    WriteLog("ui", std::string(report) + ": " + e.what());
  } catch (...) {
    WriteLog("ui", std::string(report) + ": unknown exception");
  }
}

void TUICore::DoAddUploadFile(const std::string& fileIdentity) {
  Reported("upload added", [&] {
    Fwd<IStorageUploadForm>([&](IStorageUploadForm& s) { s.DoAddUploadFile(fileIdentity); });
    Fwd<IZTokensTokenCreateForm>([&](IZTokensTokenCreateForm& s) { s.DoAddUploadFile(fileIdentity); });
  });
}

void TUICore::DoUploadFileIdentity(const std::string& fileIdentity, int64_t fileID) {
  Reported("upload identity", [&] {
    Fwd<IStorageUploadForm>([&](IStorageUploadForm& s) { s.SetFileIdentity(fileIdentity, fileID); });
    Fwd<IZTokensTokenCreateForm>(
        [&](IZTokensTokenCreateForm& s) { s.SetFileIdentity(fileIdentity, fileID); });
  });
}

void TUICore::DoBeginUploadFile(int64_t fileID) {
  Reported("upload begun",
           [&] { Fwd<IStorageUploadForm>([&](IStorageUploadForm& s) { s.BeginUpload(fileID); }); });
}

void TUICore::DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) {
  Reported("upload progress", [&] {
    Fwd<IStorageUploadForm>([&](IStorageUploadForm& s) { s.DoProcessUploadFile(fileID, size, position); });
  });
}

void TUICore::DoEndUploadFile(int64_t fileID, bool success, const std::string& reason) {
  Reported("upload ended", [&] {
    Fwd<IStorageUploadForm>([&](IStorageUploadForm& s) { s.EndUpload(fileID, success, reason); });
    Fwd<IZTokensTokenCreateForm>([&](IZTokensTokenCreateForm& s) { s.EndUpload(fileID, success, reason); });
  });
  // On its own: an upload may end after its account logged out, when the core
  // refuses the list.
  Reported("storage files", [&] {
    if (auto* explorer = Screen<IStorageExplorerForm>(); explorer != nullptr && HasAppCore())
      explorer->SetFiles(AppCore().GetStorageFiles());
  });
}

namespace {

// The five screens that follow downloads, in order.
template <class F>
void ForEachDownloadScreen(TUICore& core, F&& call) {
  if (auto* s = core.Screen<IStorageFileForm>()) call(static_cast<IScreenDownloads&>(*s));
  if (auto* s = core.Screen<INftCreateForm>()) call(static_cast<IScreenDownloads&>(*s));
  if (auto* s = core.Screen<INftListForm>()) call(static_cast<IScreenDownloads&>(*s));
  if (auto* s = core.Screen<INftItemForm>()) call(static_cast<IScreenDownloads&>(*s));
  if (auto* s = core.Screen<INftCreatedForm>()) call(static_cast<IScreenDownloads&>(*s));
}

}  // namespace

void TUICore::DoBeginDownloadFile(int64_t fileID) {
  Reported("download begun",
           [&] { ForEachDownloadScreen(*this, [&](IScreenDownloads& s) { s.BeginDownload(fileID); }); });
}

void TUICore::DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) {
  Reported("download progress", [&] {
    ForEachDownloadScreen(*this,
                          [&](IScreenDownloads& s) { s.DoProcessDownloadFile(fileID, size, position); });
  });
}

void TUICore::DoEndDownloadFile(const Queries::TFileItem& fileItem) {
  Reported("download ended",
           [&] { ForEachDownloadScreen(*this, [&](IScreenDownloads& s) { s.EndDownload(fileItem); }); });
}

// Balances and logos.

void TUICore::DoEndDownloadSymbolImage(const std::string& symbol, const std::string& localFileName) {
  if (ResourcesForm != nullptr) {
    TLogoFile file{localFileName};
    const QFileInfo info(QString::fromStdString(localFileName));
    if (!localFileName.empty() && info.isFile()) {
      file.Size = info.size();
      file.Time = info.lastModified().toMSecsSinceEpoch();
    }
    auto known = FLogoFiles.find(symbol);
    if (file.Size < 0) {
      // No file: the cached logo goes at once.
      ResourcesForm->CacheSymbolImage(symbol, QImage());
      FLogoFiles[symbol] = file;
    } else if (known == FLogoFiles.end() || !(known->second == file)) {
      FLogoFiles[symbol] = file;
      // A burst of new logos decodes side by side, and the main thread goes on
      // meanwhile; the screens hear of the logo once it is cached. A picture
      // whose file changed again or whose network was left since is dropped.
      if (!FLogoDecoders) FLogoDecoders = std::make_unique<QThreadPool>();
      QObject* context = FContext.get();
      FLogoDecoders->start([this, context, symbol, file] {
        QImage image;
        try {
          image = TResourcesForm::ReadLogo(file.Path);
        } catch (...) {
          // Out of memory for the picture: the ticker shows no logo.
        }
        QMetaObject::invokeMethod(
            context,
            [this, symbol, file, image = std::move(image)] {
              const auto current = FLogoFiles.find(symbol);
              if (ResourcesForm == nullptr || current == FLogoFiles.end() || !(current->second == file))
                return;
              // A picture the cache lets go is decoded again when its file is reported again.
              ResourcesForm->OnCacheDropped = [this](const std::string& dropped) {
                FLogoFiles.erase(dropped);
              };
              ResourcesForm->CacheSymbolImage(symbol, image);
              ForwardSymbolImage(symbol);
            },
            Qt::QueuedConnection);
      });
      return;
    }
  }
  ForwardSymbolImage(symbol);
}

void TUICore::ForwardSymbolImage(const std::string& symbol) {
  Fwd<IWalletsForm>([&](IWalletsForm& s) { s.UpdateSymbolImage(symbol); });
  Fwd<IWalletForm>([&](IWalletForm& s) { s.UpdateSymbolImage(symbol); });
  Fwd<IZTokensTokenCreateCongratForm>(
      [&](IZTokensTokenCreateCongratForm& s) { s.UpdateSymbolImage(symbol); });
  Fwd<IZTokensTokenCreateForm>([&](IZTokensTokenCreateForm& s) { s.UpdateSymbolImage(symbol); });
  Fwd<IZTokenViewForm>([&](IZTokenViewForm& s) { s.UpdateSymbolImage(symbol); });
  Fwd<INftListForm>([&](INftListForm& s) { s.UpdateSymbolImage(symbol); });
  Fwd<INftCreateForm>([&](INftCreateForm& s) { s.UpdateSymbolImage(symbol); });
  Fwd<INftItemForm>([&](INftItemForm& s) { s.UpdateSymbolImage(symbol); });
  Fwd<INftCreatedForm>([&](INftCreatedForm& s) { s.UpdateSymbolImage(symbol); });
}

void TUICore::DoTokensChange() {
  // Token details may have new pictures: ask for every logo again.
  FSymbolImagesAsked.clear();
}

void TUICore::SetWalletBalance(const std::string& symbol, const std::string& address,
                               const std::string& amountS, long double amount) {
  // Once per ticker until the network or the token details change.
  if (FSymbolImagesAsked.insert(symbol).second && HasAppCore()) AppCore().LoadSymbolImage(symbol, 0);
  AccountState().SetBalance(symbol, {address, amountS, amount});
}

void TUICore::DoUpdateLastTransactions(const Balances::TTransactions& lastTransactions) {
  AccountState().SetTransactions(lastTransactions);
}

void TUICore::DoChangeHiddenWallets(const std::string& symbols) {
  Fwd<IWalletsForm>([&](IWalletsForm& s) { s.ChangeHiddenWallets(symbols); });
  Fwd<INewMainMenuForm>([&](INewMainMenuForm& s) { s.ChangeHiddenWallets(symbols); });
}

void TUICore::SetUSDRate(const std::string& symbol, long double exchangeRate) {
  Fwd<INewMainMenuForm>([&](INewMainMenuForm& s) { s.SetUSDRate(symbol, exchangeRate); });
  Fwd<IWalletsForm>([&](IWalletsForm& s) { s.SetUSDRate(symbol, exchangeRate); });
  Fwd<IWalletForm>([&](IWalletForm& s) { s.SetUSDRate(symbol, exchangeRate); });
}

void TUICore::SetTxs(const std::string& symbol, const Balances::TTransactions& transactions) {
  Fwd<ICoinWalletForm>([&](ICoinWalletForm& s) { s.DoUpdateLastTransactions(symbol, transactions); });
}

void TUICore::SetTxsFailed(const std::string& symbol, const std::string& error) {
  Fwd<ICoinWalletForm>([&](ICoinWalletForm& s) { s.ShowTransactionsFailed(symbol, error); });
}

// Waiting states.

void TUICore::WaitLock() {}
void TUICore::WaitUnlock() {}

void TUICore::WaitCancel() {
  Fwd<IAccountRegistrationForm>([](IAccountRegistrationForm& s) { s.ShowWait(false); });
  Fwd<IAccountAuthorizationForm>([](IAccountAuthorizationForm& s) { s.ShowWait(false); });
  Fwd<IImportPrivateKeyForm>([](IImportPrivateKeyForm& s) { s.ShowWait(false); });
  Fwd<ICoinWalletForm>([](ICoinWalletForm& s) { s.ShowWait(false); });
  Fwd<IStorageUploadForm>([](IStorageUploadForm& s) { s.ShowWait(false); });
  Fwd<IStorageFileForm>([](IStorageFileForm& s) { s.ShowWait(false); });
  Fwd<IFormZTransactions>([](IFormZTransactions& s) { s.ShowWait(false); });
  Fwd<IFormPaymentPaid>([](IFormPaymentPaid& s) { s.ShowWait(false); });
  Fwd<INewMainMenuForm>([](INewMainMenuForm& s) { s.ShowWait(false); });
  if (auto* frame = Frame<IForgingFrame>()) frame->ShowWait(false);
  Fwd<IZTokensTokenCreateForm>([](IZTokensTokenCreateForm& s) { s.ShowWait(false); });
  Fwd<IImportQVX2Form>([](IImportQVX2Form& s) { s.ShowWait(false); });
  Fwd<IImportQVX2faForm>([](IImportQVX2faForm& s) { s.ShowWait(false); });
  Fwd<IImportQVX4Form>([](IImportQVX4Form& s) { s.ShowWait(false); });
  Fwd<ICloudExchangeForm>([](ICloudExchangeForm& s) { s.ShowWait(false); });
  Fwd<INftCreateForm>([](INftCreateForm& s) { s.ShowWait(false); });
}

// Contracts, payments and games.

void TUICore::DoContractResult(const std::string&, const std::string&, const TBytes&) {}

void TUICore::DoContractsChange() {
  Fwd<IContractListForm>([](IContractListForm& s) { s.UpdateContracts(); });
  // A contract added by anyone sends the user back only from the creation
  // screen itself, never from another screen shown over it.
  if (IsActiveScreen<IContractCreateForm>())
    Fwd<IContractCreateForm>([](IContractCreateForm& s) { s.UpdateContracts(); });
}

void TUICore::ShowPaymentWait(const TPayment& payment) {
  Fwd<IFormZTransactions>([&](IFormZTransactions& s) { s.ShowPaymentWait(payment); });
  Fwd<INewMainMenuForm>([&](INewMainMenuForm& s) { s.ShowPaymentWait(payment); });
  auto* paid = Screen<IFormPaymentPaid>();
  if (paid != nullptr && paid->PaymentID() == payment.ID && payment.Waiting) paid->ShowPaymentWait();
}

void TUICore::ShowPaymentUpdate(const TPayment& payment) {
  Fwd<IFormZTransactions>([&](IFormZTransactions& s) { s.PaymentUpdate(payment); });
  Fwd<INewMainMenuForm>([&](INewMainMenuForm& s) { s.PaymentUpdate(payment); });
  auto* paid = Screen<IFormPaymentPaid>();
  if (paid != nullptr && paid->PaymentID() == payment.ID) paid->setInfo(payment);
}

void TUICore::DoContractPayments(const TPayments& payments) {
  Fwd<IFormZTransactions>([&](IFormZTransactions& s) { s.CreateTransactionsItems(payments); });
  Fwd<INewMainMenuForm>([&](INewMainMenuForm& s) { s.CreatePaymentItems(payments); });
  auto* paid = Screen<IFormPaymentPaid>();
  if (paid == nullptr) return;
  const int64_t id = paid->PaymentID();
  auto match = std::find_if(payments.begin(), payments.end(), [id](const TPayment& p) { return p.ID == id; });
  if (match != payments.end()) paid->setInfo(*match);
}

void TUICore::DoDiceResult(const TDiceResult& diceResult) {
  Fwd<IGameDiceForm>([&](IGameDiceForm& s) { s.DoResult(diceResult); });
}

void TUICore::DoCoinResult(const TCoinResult& coinResult) {
  Fwd<IGameCoinForm>([&](IGameCoinForm& s) { s.DoResult(coinResult); });
}

// The cloud exchange.

void TUICore::SelectCloudPair(const std::string& symbol1, const std::string& symbol2) {
  TPair selected;
  selected.Symbol1 = symbol1;
  selected.Symbol2 = symbol2;
  // Each symbol compared on its own: "AB" + "C" is not "A" + "BC".
  for (const TPair& pair : FCloudPairs) {
    if (pair.Symbol1 == symbol1 && pair.Symbol2 == symbol2) selected = pair;
  }
  FCloudPair = selected;
  Fwd<IDEXMarketsShedule>([&](IDEXMarketsShedule& s) { s.SetCloudPairSummary(FCloudPair); });
}

void TUICore::SetCloudConnected(bool connected) {
  CloudConnected = connected;
  CloudConnecting = false;
  Fwd<IDEXExchangesForm>([&](IDEXExchangesForm& s) { s.SetCloudConnected(connected); });
}

void TUICore::SetCloudConnecting() {
  CloudConnecting = true;
  Fwd<IDEXExchangesForm>([](IDEXExchangesForm& s) { s.SetCloudConnecting(); });
}

void TUICore::SetCloudLogin() {
  if (CloudNotificationsEnabled && HasAppCore()) AppCore().CloudSetNotifications(true);
}

void TUICore::SetCloudBalance(const std::string& symbol, const std::string& address, long double amount) {
  Fwd<ICoinWalletForm>([&](ICoinWalletForm& s) { s.SetCloudBalance(symbol, address, amount); });
  Fwd<IDEXMarketsForm>([&](IDEXMarketsForm& s) { s.SetCloudBalance(amount, symbol); });
  Fwd<IDEXWalletForm>([&](IDEXWalletForm& s) { s.SetCloudBalance(address, amount, symbol); });
  if (auto* frame = Frame<IForgingFrame>()) frame->SetCloudBalance(address, amount, symbol);
  Fwd<IWalletsForm>([&](IWalletsForm& s) { s.SetCloudBalance(address, amount, symbol); });
  Fwd<ICloudExchangeForm>([&](ICloudExchangeForm& s) { s.SetCloudBalance(address, amount, symbol); });
}

void TUICore::SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) {
  if (auto* frame = Frame<IForgingFrame>()) frame->SetCloudRatio(ratioBTC, ratioLTC, ratioETH);
}

void TUICore::SetCloudDynamicCommission(long double commissionBTC, long double commissionLTC,
                                        long double commissionETH) {
  Fwd<ICoinWalletForm>(
      [&](ICoinWalletForm& s) { s.SetCloudCommission(commissionBTC, commissionLTC, commissionETH); });
  Fwd<ICloudExchangeForm>(
      [&](ICloudExchangeForm& s) { s.SetCloudCommission(commissionBTC, commissionLTC, commissionETH); });
}

void TUICore::SetCloudStaticCommission(long double commissionBTC, long double commissionLTC,
                                       long double commissionETH) {
  if (auto* frame = Frame<IForgingFrame>())
    frame->SetCloudCommission(commissionBTC, commissionLTC, commissionETH);
}

void TUICore::SetCloudForgingResult(const std::string& tx) {
  if (auto* frame = Frame<IForgingFrame>()) frame->SetCloudForgingResult(tx);
}

void TUICore::SetCloudCreateOffer(int64_t offerID) {
  Fwd<IDEXOrdersForm>([&](IDEXOrdersForm& s) { s.SetCreateOffer(offerID); });
}

void TUICore::SetCloudOffers(const TOffers& offers) {
  const TCloudGlass glass = BuildCloudGlass(offers);
  Fwd<IDEXMarketsShedule>([&](IDEXMarketsShedule& s) { s.FillTheGlass(glass.Buys, glass.Sells); });
  FCloudBidPrice = glass.BidPrice;
  FCloudAskPrice = glass.AskPrice;
  Fwd<IDEXMarketsForm>([&](IDEXMarketsForm& s) { s.SetCloudPrices(FCloudBidPrice, FCloudAskPrice); });
}

void TUICore::SetCloudKillOffers(const std::vector<int64_t>& offers) {
  Fwd<IDEXOrdersForm>([&](IDEXOrdersForm& s) { s.SetKillOffers(offers); });
}

void TUICore::SetCloudActiveOffers(const TOffers& offers) {
  Fwd<IDEXOrdersForm>([&](IDEXOrdersForm& s) {
    s.setActiveOffer(offers);
    s.UpdateActiveOffer(offers);
  });
}

void TUICore::SetCloudClosedOffers(const TOffers& offers) {
  Fwd<IDEXOrdersForm>([&](IDEXOrdersForm& s) { s.UpdateOtherOffer(offers); });
}

void TUICore::SetCloudHistoryOffers(const TOffers& offers) {
  Fwd<IDEXOrdersForm>([&](IDEXOrdersForm& s) { s.UpdateHistoryOffer(offers); });
}

void TUICore::SetCloudPairsSummary(const TPairs& pairs) {
  FCloudPairs = pairs;
  Fwd<IDEXExchangesForm>([&](IDEXExchangesForm& s) { s.SetPairsSummary(pairs); });
  const TPair current = FCloudPair;
  SelectCloudPair(current.Symbol1, current.Symbol2);
}

void TUICore::SetCloudSetNotifications(bool enabled) { CloudNotificationsEnabled = enabled; }

void TUICore::SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2, int32_t eventCode) {
  if (eventCode == 0) CloudNotificationsEnabled = false;
  Fwd<IDEXExchangesForm>([&](IDEXExchangesForm& s) { s.SetCloudNotifyEvent(symbol1, symbol2, eventCode); });
  Fwd<IDEXMarketsShedule>([&](IDEXMarketsShedule& s) { s.SetCloudNotifyEvent(symbol1, symbol2, eventCode); });
  Fwd<IDEXOrdersForm>([&](IDEXOrdersForm& s) { s.SetCloudNotifyEvent(symbol1, symbol2, eventCode); });
}

void TUICore::SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                              const TDataCandles& candles) {
  Fwd<IDEXMarketsShedule>(
      [&](IDEXMarketsShedule& s) { s.SetCloudCandles(symbol1, symbol2, intervalCode, candles); });
}

void TUICore::SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                     const TDataTrades& trades) {
  Fwd<IDEXMarketsShedule>([&](IDEXMarketsShedule& s) { s.SetCloudTradingHistory(symbol1, symbol2, trades); });
}

void TUICore::ShowCloudExchangeConfirmation(const std::string& symbol, bool reverse, long double amount,
                                            int32_t targetID) {
  Fwd<ICloudExchangeForm>(
      [&](ICloudExchangeForm& s) { s.ShowConfirmation(symbol, reverse, amount, targetID); });
}

void TUICore::ShowCloudExchangeResult(const std::string& error) {
  Fwd<ICloudExchangeForm>([&](ICloudExchangeForm& s) { s.ShowResult(error); });
}

// NFT.

void TUICore::ShowNftForging() {
  Fwd<INftCreateForm>([](INftCreateForm& s) { s.ShowForging(); });
}

void TUICore::ShowNftForged() {
  Fwd<INftCreateForm>([](INftCreateForm& s) { s.ShowCongratulation(); });
}

void TUICore::ShowNftForgeItem(const TNftCreated& nft) {
  Fwd<INftCreatedForm>([&](INftCreatedForm& s) { s.ShowCreateItem(nft); });
}

void TUICore::ShowNftForgedItems(const TNftItems& nfts) {
  Fwd<INftCreatedForm>([&](INftCreatedForm& s) { s.ShowCongratulation(nfts); });
}

void TUICore::UpdateNftCreated(const TNftCreated& nft) {
  Fwd<INftCreatedForm>([&](INftCreatedForm& s) { s.Update(nft); });
  Fwd<INftListForm>([&](INftListForm& s) { s.CreatedItemUpdate(nft); });
}

void TUICore::UpdateNftItem(const TNftItem& nft) {
  Fwd<INftItemForm>([&](INftItemForm& s) { s.Update(nft); });
}

void TUICore::ShowNftSend(const TNftItem& nft) {
  Fwd<INftItemForm>([&](INftItemForm& s) { s.ShowNftSend(nft); });
}

void TUICore::ShowNftBurn(const TNftItem& nft) {
  Fwd<INftItemForm>([&](INftItemForm& s) { s.ShowNftBurn(nft); });
}

void TUICore::NftOwnedUpdate(const TNftItems& nfts) {
  FNftOwned = nfts;
  Fwd<INftListForm>([&](INftListForm& s) { s.NftOwnedUpdate(FNftOwned); });
}

void TUICore::NftCreatedUpdate(const TNftsCreated& nfts) {
  FNftCreated = nfts;
  Fwd<INftListForm>([&](INftListForm& s) { s.NftCreatedUpdate(FNftCreated); });
}

void TUICore::NftMarketUpdate(const TNftsMarket& nfts) {
  FNftMarket = nfts;
  Fwd<INftListForm>([&](INftListForm& s) { s.NftMarketUpdate(FNftMarket); });
}

void TUICore::ClearNftLists() {
  FNftOwned.clear();
  FNftCreated.clear();
  FNftMarket.clear();
}

void TUICore::NftUpdated() {
  Fwd<INftListForm>([](INftListForm& s) { s.NftUpdated(); });
}

void TUICore::NftUploaded(int64_t nftID) {
  Fwd<INftListForm>([&](INftListForm& s) { s.NftUploaded(nftID); });
}

void TUICore::ShowNftForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                                       long double commissionDataFile, int32_t targetID) {
  Fwd<INftCreateForm>([&](INftCreateForm& s) {
    s.ShowForgeConfirmation(commissionSymbol, commissionCreate, commissionDataFile, targetID);
  });
}

void TUICore::ShowNftBurnConfirmation(const std::string& name, int32_t targetID) {
  Fwd<INftItemForm>([&](INftItemForm& s) { s.ShowBurnConfirmation(name, targetID); });
}

void TUICore::ShowNftGetAssetConfirmation(const std::string& commissionSymbol, long double commission,
                                          int32_t targetID) {
  Fwd<INftCreateForm>(
      [&](INftCreateForm& s) { s.ShowGetAssetConfirmation(commissionSymbol, commission, targetID); });
}

// The DEX.

namespace {

// The nine screens that show the DEX connection, in order.
template <class F>
void ForEachDEXStatusScreen(TUICore& core, F&& call) {
  if (auto* s = core.Screen<IDEXMarketForm>()) call(static_cast<IScreenDEXStatus&>(*s));
  if (auto* s = core.Screen<IDEXTrendsForm>()) call(static_cast<IScreenDEXStatus&>(*s));
  if (auto* s = core.Screen<IDEXTradesForm>()) call(static_cast<IScreenDEXStatus&>(*s));
  if (auto* s = core.Screen<IDEXHistoryForm>()) call(static_cast<IScreenDEXStatus&>(*s));
  if (auto* s = core.Screen<IDEXTradeInfoForm>()) call(static_cast<IScreenDEXStatus&>(*s));
  if (auto* s = core.Screen<IZTokensListForm>()) call(static_cast<IScreenDEXStatus&>(*s));
  if (auto* s = core.Screen<IZTokensForm>()) call(static_cast<IScreenDEXStatus&>(*s));
  if (auto* s = core.Screen<IZEditTokensForm>()) call(static_cast<IScreenDEXStatus&>(*s));
  if (auto* s = core.Screen<IZCongratulationsForm>()) call(static_cast<IScreenDEXStatus&>(*s));
}

}  // namespace

void TUICore::SetDEXReady(const std::string& error) {
  // Once the client has found no DEX host, the screens' own checks of the
  // state ("Error") no longer mean a connection is on its way.
  if (error.empty()) FDEXNotConfigured = false;
  if (error == kDexNotConfigured) FDEXNotConfigured = true;
  Fwd<IZTokenViewForm>([this](IZTokenViewForm& s) { s.SetDEXNotConfigured(FDEXNotConfigured); });
  Fwd<IZTokensListForm>([this](IZTokensListForm& s) { s.SetDEXNotConfigured(FDEXNotConfigured); });
  // Every DEX screen takes the state; only the waiting overlay needs one of
  // them on top. The token list is the account's own tokens, chain records
  // that need no DEX.
  const bool dexActive = IsActiveScreen<IDEXTrendsForm>() || IsActiveScreen<IDEXTradesForm>() ||
                         IsActiveScreen<IDEXHistoryForm>() || IsActiveScreen<IDEXTradeInfoForm>() ||
                         IsActiveScreen<IDEXMarketForm>() || IsActiveScreen<IZTokensForm>() ||
                         IsActiveScreen<IZEditTokensForm>() || IsActiveScreen<IZCongratulationsForm>();
  if (!error.empty()) {
    if (dexActive) {
      if (auto* frame = CreateFrameOnce<IConnectionWaitingFrame>()) {
        if (FDEXNotConfigured)
          frame->NotConfigured(GetActiveForm());
        else
          frame->ConnectWaiting(GetActiveForm());
      }
    }
    ForEachDEXStatusScreen(*this, [](IScreenDEXStatus& s) { s.SetStatusOffline(); });
    return;
  }
  if (auto* frame = Frame<IConnectionWaitingFrame>()) frame->Ready();
  ForEachDEXStatusScreen(*this, [](IScreenDEXStatus& s) { s.SetStatusOnline(); });
}

void TUICore::SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config, const TDexCounters& counters) {
  FADexPairs = dexPairs;
  FADexConfig = config;
  FADexCounters = counters;
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.SetPairs(FADexPairs, FADexConfig); });
  Fwd<IDEXTrendsForm>([&](IDEXTrendsForm& s) { s.SetPairs(FADexPairs); });
  Fwd<IDEXHistoryForm>([&](IDEXHistoryForm& s) { s.SetPairs(FADexPairs); });
  Fwd<IDEXMarketForm>([&](IDEXMarketForm& s) { s.SetPairs(FADexPairs, FADexCounters); });
  Fwd<IZTokensListForm>([](IZTokensListForm& s) { s.PairsStatus(); });
  Fwd<IZEditTokensForm>([](IZEditTokensForm& s) { s.PairsStatus(); });
  Fwd<IZTokenViewForm>([](IZTokenViewForm& s) { s.PairsStatus(); });
  Fwd<IZTokensForm>([&](IZTokensForm& s) { s.SetCounters(FADexCounters, FADexConfig); });
}

void TUICore::SetDEXOrderBook(const std::string& pair, const TDexOrderBook& orderBook) {
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.OrderBookFilling(pair, orderBook); });
  Fwd<IDEXTrendsForm>([&](IDEXTrendsForm& s) { s.OrderBookFilling(pair, orderBook); });
}

void TUICore::SetDEXMarketToken(const std::string& symbol) {
  Fwd<IDEXMarketForm>([&](IDEXMarketForm& s) { s.SetCounter(symbol); });
}

void TUICore::SetDEXOrderData(const TDexPair& dexPair, const TDexLineBook& dexLineBook) {
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.SetOrder(dexPair, dexLineBook); });
}

void TUICore::SetDEXOrderPrice(long double price) {
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.SetOrderPrice(price); });
}

void TUICore::SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& infoOrders) {
  Fwd<IDEXHistoryForm>([&](IDEXHistoryForm& s) { s.SetDEXActiveOrders(pair, infoOrders); });
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.SetDEXActiveOrders(pair, infoOrders); });
}

void TUICore::SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& infoOrders) {
  Fwd<IDEXHistoryForm>([&](IDEXHistoryForm& s) { s.SetDEXTradingHistory(pair, infoOrders); });
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.SetDEXTradingHistory(pair, infoOrders); });
}

void TUICore::SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) {
  Fwd<IDEXTrendsForm>([&](IDEXTrendsForm& s) { s.SetDEXHistoryTrades(pair, trades); });
}

void TUICore::SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) {
  Fwd<IDEXTradeInfoForm>([&](IDEXTradeInfoForm& s) { s.SetDEXOrderTrades(orderID, trades); });
}

void TUICore::SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                            const TDexCandles& candles) {
  Fwd<IDEXTrendsForm>([&](IDEXTrendsForm& s) { s.SetCandles(pair, period, begin, end, candles); });
}

void TUICore::SetDEXCandleUpdate(const TDexCandleUpdate& candleUpdate) {
  Fwd<IDEXTrendsForm>([&](IDEXTrendsForm& s) { s.CandleUpdate(candleUpdate); });
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.CandleUpdate(candleUpdate); });
}

void TUICore::SetDexNewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) {
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.NewestOrder(order, symbol, amount); });
}

void TUICore::SetDexCanceledOrder(int32_t orderID) {
  if (IsActiveScreen<IDEXTradesForm>()) {
    Screen<IDEXTradesForm>()->CancelOrder(orderID);
  } else if (IsActiveScreen<IDEXHistoryForm>()) {
    Screen<IDEXHistoryForm>()->CancelOrder(orderID);
  }
}

void TUICore::SetDEXTradeAlert() {
  Fwd<IDEXTrendsForm>([](IDEXTrendsForm& s) { s.TradingAlert(); });
}

void TUICore::SetDEXOrderAlert() {}

void TUICore::SetDEXOrderAndTradeAlert() {
  if (IsActiveScreen<IDEXTradesForm>()) {
    Screen<IDEXTradesForm>()->OrdersAndTradesAlert();
  } else if (IsActiveScreen<IDEXHistoryForm>()) {
    Screen<IDEXHistoryForm>()->OrdersAndTradesAlert();
  }
}

void TUICore::SetDEXCountActiveOrders(int32_t countOrders) {
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.SetCountActiveOrders(countOrders); });
}

void TUICore::SetDEXPairConfig(const TDexPairConfig& pairConfig) {
  Fwd<IDEXTradesForm>([&](IDEXTradesForm& s) { s.SetPairConfig(pairConfig); });
  Fwd<IDEXTrendsForm>([&](IDEXTrendsForm& s) { s.SetPairConfig(pairConfig); });
}

void TUICore::SetFirstConnection() {
  Fwd<IDEXMarketForm>([](IDEXMarketForm& s) { s.SetFirstConnection(); });
  Fwd<IZTokensListForm>([](IZTokensListForm& s) { s.SetFirstConnection(); });
}

void TUICore::SetDEXInfoListing(const std::string& token, const TDexTokenInfo& tokenInfo) {
  Fwd<IZTokenViewForm>([&](IZTokenViewForm& s) { s.SetListingInfo(token, tokenInfo); });
}

void TUICore::SetDEXHistoryFilter(const TDexFilterOrder& dexFilterOrder) {
  Fwd<IDEXHistoryForm>([&](IDEXHistoryForm& s) { s.SetHistoryFilter(dexFilterOrder); });
}

// Staking and tokens.

void TUICore::SetStakingBalance(const std::string& symbol, long double amount) {
  AccountState().SetStakingBalance(symbol, amount);
}

void TUICore::DoUpdateStakings(const TStakings& stakings) {
  Fwd<IStakingListForm>([&](IStakingListForm& s) { s.DoUpdateStakings(stakings); });
  Fwd<INewMainMenuForm>([&](INewMainMenuForm& s) { s.DoUpdateStakings(stakings); });
  if (auto* frame = Frame<IStatisticFrame>()) frame->DoUpdateStakings(stakings);
}

void TUICore::SetZTokenEditTokens(const TDexTokens& tokens) {
  Fwd<IZTokensListForm>([&](IZTokensListForm& s) { s.SetTokensStatus(tokens); });
  Fwd<IZEditTokensForm>([&](IZEditTokensForm& s) { s.SetTokensStatus(tokens); });
  Fwd<IZTokensForm>([&](IZTokensForm& s) { s.SetTokensStatus(tokens); });
  Fwd<IZTokenViewForm>([&](IZTokenViewForm& s) { s.SetTokensStatus(tokens); });
}
