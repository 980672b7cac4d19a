#pragma once
// How the application core makes the services of the subsystems above the
// transactions: one factory each, given exactly the objects the service
// borrows. The program plugs in the real services, tests recording doubles.

#include <functional>
#include <memory>

#include "App.NetExchange.h"
#include "Exchange.Intf.h"
#include "Services.Intf.h"
#include "Storage.Intf.h"
#include "WebApi.Intf.h"

class IAppCore;
class TBlockchain;
class TQueriesCore;
class TValuesStorage;

struct TAppServiceFactories {
  std::function<std::unique_ptr<IUpdateCore>()> UpdateCore;
  TNetExchangeFactory NetExchange;
  std::function<std::unique_ptr<IDEXNode>(TBlockchain&, TQueriesCore&, IAppCore&)> DEXNode;
  std::function<std::unique_ptr<IDEXClient>(IAppCore&)> DEXClient;
  std::function<std::unique_ptr<IStockCore>(TValuesStorage&, TQueriesCore&)> StockCore;
  std::function<std::unique_ptr<ICloudCore>(TBlockchain&, TValuesStorage&)> CloudCore;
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
};
