/*
 * Stands in for the services of the application core and writes what the core asks of them into
 * one shared call log, which the tests search afterwards. The private TRecorder base logs a
 * double's creation and destruction and gives its methods the means to log their calls, so the log
 * shows the order of events across services. MakeRecordingFactories returns factories that build a
 * new double whenever they are called. Answers a test may choose are read from TAppDoubles at the
 * moment of the call. Doubles and factories hold references, so the log and TAppDoubles must
 * outlive them.
 */
#include "AppDoubles.h"

#include <algorithm>

// Compares whole entries, arguments included: an entry "UI.SetDEXOrderTrades 7" is not found by
// "UI.SetDEXOrderTrades".
bool TCallLog::Has(const std::string& call) const {
  return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
}

// Counts whole entries equal to `call`, as Has does; 0 when there is none.
int TCallLog::Count(const std::string& call) const {
  return static_cast<int>(std::count(Calls.begin(), Calls.end(), call));
}

// Matches the beginning of an entry, so it finds calls whatever their arguments. The copies keep
// the order of recording, and later changes to the log do not touch them.
std::vector<std::string> TCallLog::Starting(const std::string& prefix) const {
  std::vector<std::string> result;
  for (const auto& call : Calls) {
    if (call.starts_with(prefix)) result.push_back(call);
  }
  return result;
}

namespace {

// The base of every service double: records its creation and destruction.
class TRecorder {
 public:
  // The parameter is moved from, so the body reads the member Name, which is already initialised
  // by then.
  TRecorder(TCallLog& log, std::string name) : Log(log), Name(std::move(name)) {
    Log.Record(Name + ".Create");
  }
  // Runs after the derived double's own members are gone and still writes to the log, which
  // therefore has to be alive when the core drops its services.
  ~TRecorder() { Log.Record(Name + ".Destroy"); }

 protected:
  // `args` holds what a double chooses to show of its arguments; what it leaves out cannot be
  // checked from the log.
  void Record(const char* method, const std::string& args = {}) { Log.Record(Name + "." + method, args); }
  TCallLog& Log;
  const std::string Name;
};

// The base without an access word is private, so users of the double see the interface but not the
// recorder. The other doubles do the same.
class TUpdateCoreDouble : public IUpdateCore, TRecorder {
 public:
  // Takes the whole TAppDoubles rather than the log alone, because some of its answers come from
  // there.
  explicit TUpdateCoreDouble(TAppDoubles& d) : TRecorder(d.Log, "Update"), Doubles(d) {}
  bool RunFromDownloads() override {
    Record("RunFromDownloads");
    // Read at the time of the call, so a test can change the answer after the core has created the
    // service.
    return Doubles.RunFromDownloads;
  }
  void DoLaunch() override { Record("DoLaunch"); }
  void DoSwitchNetwork(const std::string& n, const nlohmann::json& c) override {
    Record("DoSwitchNetwork", n);
  }
  void DoMoveApp(const std::string& toPath, const std::string& networksPath, std::string& movedApp) override {
    Record("DoMoveApp", toPath + " " + networksPath);
    // Moves nothing on disk, but fills in the output as if it had: a `toPath` of "/new" gives
    // "/new/app".
    movedApp = toPath + "/app";
  }
  void DoGetUpdatesAsync(bool silent) override { Record("DoGetUpdatesAsync", silent ? "silent" : ""); }
  void DoGetUpdatesSync(bool silent) override { Record("DoGetUpdatesSync", silent ? "silent" : ""); }
  void DoStartUpdate(bool force, bool silent) override {
    // The space belongs to the second word: both flags give "force silent", `silent` alone gives "
    // silent" with its leading space, and neither gives an empty text.
    Record("DoStartUpdate", std::string(force ? "force" : "") + (silent ? " silent" : ""));
  }
  void DoCancelUpdate() override { Record("DoCancelUpdate"); }
  // The version and the date are answered without an entry, so asking for them does not disturb a
  // comparison of the log.
  std::string AppVersion() override { return Doubles.AppVersion; }
  TDateTime AppDate() override { return Doubles.AppDate; }

 private:
  TAppDoubles& Doubles;
};

class TDEXNodeDouble : public IDEXNode, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const std::string& path, const nlohmann::json& c) override {
    // The path and the configuration are accepted but not logged; a test can check the network
    // name alone here.
    Record("DoSwitchNetwork", n);
  }
  void BlocksReceived() override { Record("BlocksReceived"); }
};

class TDEXClientDouble : public IDEXClient, TRecorder {
 public:
  using TRecorder::TRecorder;
  void SetNetwork(const std::string& n, const nlohmann::json& c) override { Record("SetNetwork", n); }
  // Logs the email and leaves out the second text and the ID, so tests cannot tell two calls apart
  // by those.
  void SetAuth(const std::string& email, const std::string&, int64_t id) override {
    Record("SetAuth", email);
  }
  void Disconnect() override { Record("Disconnect"); }
};

class TStockCoreDouble : public IStockCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void Open() override { Record("Open"); }
  void Authorization() override { Record("Authorization"); }
  void DEXDisconnect() override { Record("DEXDisconnect"); }
  long double GetRate(const std::string& from, const std::string& to) override {
    Record("GetRate", from + " " + to);
    // The same rate for whatever pair is asked, so amounts computed from it can be predicted.
    return kDoubleRate;
  }
};

class TCloudCoreDouble : public ICloudCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void SetNetwork(const std::string& n, const nlohmann::json& c) override { Record("SetNetwork", n); }
  void SetAuth(const std::string& email, const std::string&, int64_t id) override {
    Record("SetAuth", email);
  }
  // Neither argument is logged: switching on and switching off leave the same entry.
  void SetKeepAlive(bool keepAlive, int32_t) override { Record("SetKeepAlive"); }
  void SendRequestRatio() override { Record("SendRequestRatio"); }
  void BlocksReceived() override { Record("BlocksReceived"); }
};

class TWebAccessCoreDouble : public IWebAccessCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const std::string&, const nlohmann::json&) override {
    Record("DoSwitchNetwork", n);
  }
  void BlocksReceived() override { Record("BlocksReceived"); }
  // Returns an empty text and leaves the response object as the caller passed it.
  std::string DoMethod(const std::string& method, const std::string&, TResponse&) override {
    Record("DoMethod", method);
    return {};
  }
};

class TWebApiCoreDouble : public IWebApiCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const std::string&, const nlohmann::json& c) override {
    // Adds the text of the configuration to the network name, unlike the other doubles, so a test
    // can check which configuration arrived.
    Record("DoSwitchNetwork", n + " " + ConfigText(c));
  }
};

class TStorageCoreDouble : public IStorageCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const std::string&, const std::string&,
                       const std::string&) override {
    // The first of the four texts is logged, the other three are dropped.
    Record("DoSwitchNetwork", n);
  }
  void ChangeStorage() override { Record("ChangeStorage"); }
  void Upload() override { Record("Upload"); }
  std::string GetDownloadPath() override { return kDoubleDownloadPath; }
};

class TChatCoreDouble : public IChatCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void Show() override { Record("Show"); }
};

class TImportTokenCoreDouble : public IImportTokenCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const nlohmann::json&) override { Record("DoSwitchNetwork", n); }
  void Auth(const std::string& email, const std::string&, const std::string& code) override {
    // The middle argument is left out. With an empty code the text still ends in the separating
    // space.
    Record("Auth", email + " " + code);
  }
  void Auth2fa(const std::string& code) override { Record("Auth2fa", code); }
  void StartImport() override { Record("StartImport"); }
};

class TNewsCoreDouble : public INewsCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void GetNewsAsync() override { Record("GetNewsAsync"); }
  void GetNewsSync() override { Record("GetNewsSync"); }
};

class TRoyaltyTaskDouble : public IRoyaltyTask, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const nlohmann::json&) override { Record("DoSwitchNetwork", n); }
  void SetAccount(int64_t id) override { Record("SetAccount", std::to_string(id)); }
  void UpdateTimer() override { Record("UpdateTimer"); }
};

class TContractsResultCoreDouble : public IContractsResultCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n) override { Record("DoSwitchNetwork", n); }
  void SetAccount(int64_t id) override { Record("SetAccount", std::to_string(id)); }
  void DoContractsResult() override { Record("DoContractsResult"); }
  void DoUpdatePayments() override { Record("DoUpdatePayments"); }
  void DoPayment(int64_t paymentID, TPaymentStatus) override { Record("DoPayment", std::to_string(paymentID)); }
  void DoDiceGame(uint8_t sides, long double, const std::string& currency) override {
    // std::to_string widens the uint8_t to an integer, so 6 sides are logged as "6" and not as a
    // character. The amount is left out.
    Record("DoDiceGame", std::to_string(sides) + " " + currency);
  }
  void DoCoinGame(TCoinSide, long double, const std::string& currency) override { Record("DoCoinGame", currency); }
};

class TNftCoreDouble : public INftCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void SetAccount(int64_t id) override { Record("SetAccount", std::to_string(id)); }
  void Update() override { Record("Update"); }
};

class TStakingCoreDouble : public IStakingCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n) override { Record("DoSwitchNetwork", n); }
  void SetAccount(int64_t id) override { Record("SetAccount", std::to_string(id)); }
  void DoStaking() override { Record("DoStaking"); }
};

class TDataWebhookDouble : public IDataWebhook, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const nlohmann::json&) override { Record("DoSwitchNetwork", n); }
  void DoWebhook() override { Record("DoWebhook"); }
};

// Overrides nothing, so its creation and destruction are its whole trace in the log.
class TWalletClientDouble : public IWalletClient, TRecorder {
 public:
  using TRecorder::TRecorder;
};

}  // namespace

TAppServiceFactories MakeRecordingFactories(TAppDoubles& d) {
  // The lambdas capture this reference by reference, which binds them to the log itself and not to
  // the local name, so they stay valid after the return.
  TCallLog& log = d.Log;
  TAppServiceFactories f;
  f.UpdateCore = [&d] { return std::make_unique<TUpdateCoreDouble>(d); };
  f.NetExchange = [&d](TBlockchain&, TContractCore&, TNetRating&) {
    auto net = std::make_unique<TRecordingNetExchange>(d.Log);
    // Logged by hand, after the construction, in the same "Name.Create" form that TRecorder uses.
    d.Log.Record("Net.Create");
    // A borrowed pointer for the tests, which read and clear what was sent through it. The caller
    // owns the exchange, so the pointer is good just as long as that object lives; a second
    // creation replaces it.
    d.Net = net.get();
    return net;
  };
  // The references the core passes are ignored here and in the factories below, so these doubles
  // do not depend on the real database or queries.
  f.DEXNode = [&log](TBlockchain&, TQueriesCore&) {
    return std::make_unique<TDEXNodeDouble>(log, "DEXNode");
  };
  f.DEXClient = [&log] { return std::make_unique<TDEXClientDouble>(log, "DEXClient"); };
  f.StockCore = [&log](TValuesStorage&, TQueriesCore&) {
    return std::make_unique<TStockCoreDouble>(log, "Stock");
  };
  f.CloudCore = [&log](TBlockchain&, TValuesStorage&) {
    return std::make_unique<TCloudCoreDouble>(log, "Cloud");
  };
  f.WebAccessCore = [&log](TBlockchain&, TQueriesCore&) {
    return std::make_unique<TWebAccessCoreDouble>(log, "WebAccess");
  };
  f.WebApiCore = [&log](TBlockchain&, TQueriesCore&, IWebAccessCore&, IAppCore&) {
    return std::make_unique<TWebApiCoreDouble>(log, "WebApi");
  };
  f.StorageCore = [&log](TQueriesCore&) { return std::make_unique<TStorageCoreDouble>(log, "Storage"); };
  f.ChatCore = [&log] { return std::make_unique<TChatCoreDouble>(log, "Chat"); };
  f.ImportTokenCore = [&log] { return std::make_unique<TImportTokenCoreDouble>(log, "ImportToken"); };
  f.NewsCore = [&log] { return std::make_unique<TNewsCoreDouble>(log, "News"); };
  f.RoyaltyTask = [&log](TBlockchain&, TQueriesCore&) {
    return std::make_unique<TRoyaltyTaskDouble>(log, "Royalty");
  };
  f.ContractsResultCore = [&log](TBlockchain&, TQueriesCore&, TValuesStorage&) {
    return std::make_unique<TContractsResultCoreDouble>(log, "ContractsResult");
  };
  f.NftCore = [&log](TBlockchain&, TQueriesCore&, TValuesStorage&) {
    return std::make_unique<TNftCoreDouble>(log, "Nft");
  };
  f.StakingCore = [&log](TBlockchain&, TQueriesCore&) {
    return std::make_unique<TStakingCoreDouble>(log, "Staking");
  };
  f.DataWebhook = [&log](TBlockchain&, TValuesStorage&) {
    return std::make_unique<TDataWebhookDouble>(log, "DataWebhook");
  };
  f.WalletClient = [&log] { return std::make_unique<TWalletClientDouble>(log, "WalletClient"); };
  return f;
}
