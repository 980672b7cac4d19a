/*
 * Binds the application core's service factories to the program's services and hands each the part
 * of the settings it needs. The lambdas in ProgramFactories make nothing when stored: they keep
 * copies of their settings and build a service when they are called. Reports run the other way,
 * from a service through small functions to the screens. These look for the screens at each call
 * and drop the report while HasUI() is false, so a service needs no screens to exist when it is
 * made.
 */
#include "Main.Factories.h"

#include <memory>
#include <utility>

#include "App.Intf.h"
#include "App.NetExchangeAdapter.h"
#include "Chat.Client.h"
#include "Chat.Core.h"
#include "ContractsResult.Core.h"
#include "DEX.Node.h"
#include "Data.Webhook.h"
#include "Lib.Log.h"
#include "Main.WebApi.h"
#include "Nft.Core.h"
#include "Nft.Numbers.h"
#include "Staking.Core.h"
#include "Storage.Core.h"
#include "Tasks.Royalty.h"
#include "UI.Intf.h"

namespace {

// The news service reports to the screens.
class TProgramNewsCore final : public INewsCore {
 public:
  // The two functions given to FNews capture nothing and ask HasUI() when they run, not here, so
  // this object may be made before the screens. News that arrives while there are none is dropped,
  // not kept for later.
  explicit TProgramNewsCore(const TNewsSettings& settings)
      : FNews(settings, {[](const TNewsList& news) {
                           if (HasUI()) UI().SetNewsList(news);
                         },
                         [](int32_t newsID, const TBytes& picture) {
                           if (HasUI()) UI().SetNewsContent(newsID, picture);
                         }}) {}
  void GetNewsAsync() override { FNews.GetNewsAsync(); }
  void GetNewsSync() override { FNews.GetNewsSync(); }
  void LoadNewsImages(float scale) override { FNews.LoadNewsImages(scale); }

 private:
  TNewsCore FNews;
};

TUpdateReports UpdateReports() {
  TUpdateReports reports;
  // `abort` is passed on by reference, so a value the screens set gets back to the caller. Without
  // screens it keeps the value it came with.
  reports.DoReceiveUpdate = [](int64_t contentLength, int64_t readCount, bool& abort) {
    if (HasUI()) UI().DoReceiveUpdate(contentLength, readCount, abort);
  };
  reports.ShowMessage = [](const std::string& text) {
    if (HasUI()) UI().ShowMessage(text);
  };
  reports.DoInstallAction = [](const std::string& text, int32_t code) {
    if (HasUI()) UI().DoInstallAction(text, code);
  };
  reports.OfferMove = [](const std::string& text) {
    if (!HasUI()) return;
    UI().ShowMessageOKCancel(
        text,
        [](bool ok) {
          // The answer comes through a callback, so the screens are looked up again here instead
          // of relying on the check made before the question.
          if (ok && HasUI()) UI().ShowInstall();
        },
        false);
  };
  return reports;
}

TImportTokenReports ImportTokenReports() {
  // These are matched to the fields of TImportTokenReports by position, not by name, so their
  // order must follow that of the struct.
  return {[] {
            if (HasUI()) UI().ShowImportQVX2fa();
          },
          [] {
            if (HasUI()) UI().ShowImportQVX3();
          },
          [] {
            if (HasUI()) UI().ShowImportQVX5();
          }};
}

// A report that calls the screens' `Method` with its arguments while there are screens.
template <auto Method>
auto ToScreens() {
  // The method is a template argument, so the lambda captures nothing and one body serves reports
  // of any signature. Forwarding with decltype(args) keeps each argument's kind: a reference stays
  // a reference and a temporary can be moved on.
  return [](auto&&... args) {
    if (HasUI()) (UI().*Method)(std::forward<decltype(args)>(args)...);
  };
}

TContractsResultReports ContractsResultReports() {
  // Designated initializers must stand in the order in which the struct declares its fields; C++
  // rejects another order. The same holds for the report tables below.
  return {.DoContractPayments = ToScreens<&IUI::DoContractPayments>(),
          .ShowPaymentUpdate = ToScreens<&IUI::ShowPaymentUpdate>(),
          .ShowPaymentWait = ToScreens<&IUI::ShowPaymentWait>(),
          .ShowMessageOKCancel = ToScreens<&IUI::ShowMessageOKCancel>(),
          .WaitCancel = ToScreens<&IUI::WaitCancel>(),
          .DoDiceResult = ToScreens<&IUI::DoDiceResult>(),
          .DoCoinResult = ToScreens<&IUI::DoCoinResult>(),
          .DoContractResult = ToScreens<&IUI::DoContractResult>()};
}

TNftReports NftReports() {
  return {.NftCreatedUpdate = ToScreens<&IUI::NftCreatedUpdate>(),
          .NftOwnedUpdate = ToScreens<&IUI::NftOwnedUpdate>(),
          .NftMarketUpdate = ToScreens<&IUI::NftMarketUpdate>(),
          .NftUpdated = ToScreens<&IUI::NftUpdated>(),
          .UpdateNftCreated = ToScreens<&IUI::UpdateNftCreated>(),
          .UpdateNftItem = ToScreens<&IUI::UpdateNftItem>(),
          .ShowNftForged = ToScreens<&IUI::ShowNftForged>(),
          .ShowNftForgedItems = ToScreens<&IUI::ShowNftForgedItems>(),
          .NftUploaded = ToScreens<&IUI::NftUploaded>()};
}

TStakingReports StakingReports() {
  return {.SetStakingBalance = ToScreens<&IUI::SetStakingBalance>(),
          .DoUpdateStakings = ToScreens<&IUI::DoUpdateStakings>()};
}

// The wallet client's answers go to the screens.
TWalletReports WalletReports() {
  return {.SetTxs = ToScreens<&IUI::SetTxs>(), .SetTxsFailed = ToScreens<&IUI::SetTxsFailed>()};
}

}  // namespace

// ProgramFactories passes this function and the next one themselves, not their results, so that
// the exchange clients can ask again and get the current answer. A pointer taken once could be
// null from before the screens were made.
ICloudCoreReports* ScreensCloudReports() { return HasUI() ? &UI() : nullptr; }
IDEXClientReports* ScreensDEXReports() { return HasUI() ? &UI() : nullptr; }

TStorageReports ScreensStorageReports() {
  return {.DoBeginDownloadFile = ToScreens<&IUI::DoBeginDownloadFile>(),
          .DoProcessDownloadFile = ToScreens<&IUI::DoProcessDownloadFile>(),
          .DoBeginUploadFile = ToScreens<&IUI::DoBeginUploadFile>(),
          .DoProcessUploadFile = ToScreens<&IUI::DoProcessUploadFile>()};
}

TAppServiceFactories ProgramFactories(const TProgramSettings& settings, std::vector<std::string> arguments) {
  // The links of NFT records lead to the configured market site.
  SetNftMarketAddress(settings.NftMarketAddress);
  TAppServiceFactories f;
  // The lambda is mutable because it writes into its own copy of the update settings. It copies
  // `arguments` instead of moving them out, so a second call builds a service with the same
  // command line. AppCore() is also called only then, which is why the core must be set before the
  // factories are used, not before this function runs.
  f.UpdateCore = [update = settings.Update, arguments = std::move(arguments)]() mutable {
    update.Arguments = arguments;
    return std::make_unique<TUpdateCore>(update, AppCore(), UpdateReports());
  };
  f.NetExchange = NetExchangeFactory();
  f.DEXNode = NewDEXNode;
  f.DEXClient = DEXClientFactory(settings.DEX, ScreensDEXReports);
  f.StockCore = StockCoreFactory(settings.Stock);
  f.CloudCore = CloudCoreFactory(settings.Cloud, ScreensCloudReports);
  f.WebAccessCore = NewWebAccessCore;
  f.WebApiCore = NewWebApiCore;
  f.StorageCore = StorageCoreFactory({}, ScreensStorageReports());
  // Only the host is captured, by value, so the factory does not depend on `settings` living on.
  // The log folder goes in as a function and is looked up when the chat asks for it.
  f.ChatCore = [host = settings.Chat.RelayHost] {
    return std::make_unique<TChatCore>(ChatClientFactory(host), [] { return GetLogFolder(); });
  };
  f.ImportTokenCore = [import = settings.Import] {
    return std::make_unique<TImportTokenCore>(import, AppCore(), ImportTokenReports());
  };
  f.NewsCore = [news = settings.News] { return std::make_unique<TProgramNewsCore>(news); };
  f.RoyaltyTask = [](TBlockchain& blockchain, TQueriesCore& queries) {
    return std::make_unique<TRoyaltyTask>(blockchain, queries);
  };
  f.ContractsResultCore = [](TBlockchain& blockchain, TQueriesCore& queries, TValuesStorage& values) {
    return std::make_unique<TContractsResultCore>(blockchain, queries, values, ContractsResultReports());
  };
  // The NFT service gets the same CA file as the webhook service below; there is one setting for
  // both.
  f.NftCore = [caFile = settings.WebhookCAFile](TBlockchain& blockchain, TQueriesCore& queries,
                                                TValuesStorage& values) {
    return std::make_unique<TNftCore>(blockchain, queries, values, NftReports(), caFile);
  };
  f.StakingCore = [](TBlockchain& blockchain, TQueriesCore& queries) {
    return std::make_unique<TStakingCore>(blockchain, queries, StakingReports());
  };
  f.DataWebhook = [caFile = settings.WebhookCAFile](TBlockchain& blockchain, TValuesStorage& values) {
    return std::make_unique<TDataWebhook>(blockchain, values, caFile);
  };
  f.WalletClient = [wallets = settings.Wallets] {
    return std::make_unique<TWalletClient>(wallets, WalletReports());
  };
  // These are functions of the interfaces, not of service objects, so they can be listed here
  // before any service is made.
  f.SettingsChecks = {IWebAccessCore::CheckConfig, IRoyaltyTask::CheckConfig, IWebApiCore::CheckConfig};
  return f;
}
