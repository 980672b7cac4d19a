#pragma once
// How the application core makes the services of the subsystems above the
// transactions: one factory each, given exactly the objects the service
// borrows and, for the exchange clients, the core's own members their reports
// go to. The program plugs in the real services, tests recording doubles.

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "App.NetExchange.h"
#include "Cloud.Core.AppReports.h"
#include "DEX.Client.AppReports.h"
#include "DEX.Node.AppReports.h"
#include "Exchange.Intf.h"
#include "Services.Intf.h"
#include "Stock.Core.AppReports.h"
#include "Storage.Intf.h"
#include "WebApi.Intf.h"

class IAppCore;
class TBlockchain;
class TQueriesCore;
class TValuesStorage;

struct TAppServiceFactories {
  std::function<std::unique_ptr<IUpdateCore>()> UpdateCore;
  TNetExchangeFactory NetExchange;
  std::function<std::unique_ptr<IDEXNode>(TBlockchain&, TQueriesCore&, TDEXNodeAppReports)> DEXNode;
  std::function<std::unique_ptr<IDEXClient>(TDEXClientAppReports)> DEXClient;
  std::function<std::unique_ptr<IStockCore>(TValuesStorage&, TQueriesCore&, TStockAppReports,
                                            TStockAppQuestions)>
      StockCore;
  std::function<std::unique_ptr<ICloudCore>(TBlockchain&, TValuesStorage&, TCloudAppReports, TCloudAppCalls)>
      CloudCore;
  std::function<std::unique_ptr<IWebAccessCore>(TBlockchain&, TQueriesCore&, IAppCore&)> WebAccessCore;
  std::function<std::unique_ptr<IWebApiCore>(TBlockchain&, TQueriesCore&, IWebAccessCore&, IAppCore&)>
      WebApiCore;
  std::function<std::unique_ptr<IStorageCore>(TQueriesCore&, IAppCore&)> StorageCore;
  std::function<std::unique_ptr<IChatCore>()> ChatCore;
  std::function<std::unique_ptr<IImportTokenCore>()> ImportTokenCore;
  std::function<std::unique_ptr<INewsCore>()> NewsCore;
  std::function<std::unique_ptr<IRoyaltyTask>(TBlockchain&, TQueriesCore&)> RoyaltyTask;
  std::function<std::unique_ptr<IContractsResultCore>(TBlockchain&, TQueriesCore&, TValuesStorage&)>
      ContractsResultCore;
  std::function<std::unique_ptr<INftCore>(TBlockchain&, TQueriesCore&, TValuesStorage&)> NftCore;
  std::function<std::unique_ptr<IStakingCore>(TBlockchain&, TQueriesCore&)> StakingCore;
  std::function<std::unique_ptr<IDataWebhook>(TBlockchain&, TValuesStorage&)> DataWebhook;
  std::function<std::unique_ptr<IWalletClient>()> WalletClient;
  // The checks of the services' own settings that a network switch runs before
  // any service switches: each raises what its service would refuse.
  std::vector<std::function<void(const nlohmann::json& jsConfig)>> SettingsChecks;
};
