/*
 * Supplies service doubles that write the calls they get into a shared log, so that tests can
 * check which calls arrived, with what arguments and in what order. MakeRecordingFactories is the
 * entry point: it fills a set of factories tied to one TAppDoubles, which holds the log, the
 * prepared answers and the callbacks handed over by the application. The doubles record through
 * TRecorder and take their answers from TAppDoubles or from fixed values. Destruction is logged
 * too, so the TAppDoubles object must outlive both the factories and the services they make.
 */
#include "AppDoubles.h"

#include <algorithm>
#include <cstdio>

// Compares whole entries, case included, so a text that is only the beginning of an entry is not
// found. Starting does the prefix search. An empty log gives false.
bool TCallLog::Has(const std::string& call) const {
  return std::find(Calls.begin(), Calls.end(), call) != Calls.end();
}

// Repeated calls are separate entries and add up here, which lets a test tell one call from two. A
// call that was not logged gives 0.
int TCallLog::Count(const std::string& call) const {
  return static_cast<int>(std::count(Calls.begin(), Calls.end(), call));
}

// Returns copies in the order of recording, so a test can compare the result with an expected
// sequence. With "Update." it picks the entries of one double, and an empty prefix returns the
// whole log.
std::vector<std::string> TCallLog::Starting(const std::string& prefix) const {
  std::vector<std::string> result;
  for (const auto& call : Calls) {
    if (call.starts_with(prefix)) result.push_back(call);
  }
  return result;
}

// Keeps ten significant digits and drops trailing zeros: 1234567.891234 becomes "1234567.891", and
// 12345678901 becomes "1.23456789e+10". Values that differ only beyond the tenth digit therefore
// give the same text.
std::string NumberText(long double value) {
  // As a stream with precision 10 writes it, without building a stream per call.
  char text[32];
  // The cast is needed because %g reads a double, and passing a long double would be undefined
  // behaviour. The longest finite result has a sign, ten digits, a point and an exponent such as
  // e-308, 17 characters in all, so 32 bytes are enough.
  std::snprintf(text, sizeof text, "%.10g", static_cast<double>(value));
  return text;
}

namespace {

// The base of every service double: records its creation and destruction.
class TRecorder {
 public:
  // Runs before the members of the derived double are set up, so the Create entry comes first
  // among the entries of that object.
  TRecorder(TCallLog& log, std::string name) : Log(log), Name(std::move(name)) {
    Log.Record(Name + ".Create");
  }
  // Runs after the derived part is gone, as the last entry of this object. It still writes to the
  // log, which must be alive at that moment.
  ~TRecorder() { Log.Record(Name + ".Destroy"); }

 protected:
  // Puts the service name before the method, as in "Update.DoLaunch", so equal method names of
  // different services stay apart. The arguments go to the log as a separate text, and leaving
  // them out is the same as passing an empty one.
  void Record(const char* method, const std::string& args = {}) { Log.Record(Name + "." + method, args); }
  // Refers to the log inside TAppDoubles and does not own it. All doubles made for one TAppDoubles
  // share it, which is what makes the order of calls across services visible.
  TCallLog& Log;
  const std::string Name;
};

// Answers come from TAppDoubles at the time of the call, so a test can change them after the
// service has been created. AppVersion and AppDate leave no entry, and reading them does not
// disturb an expected sequence.
class TUpdateCoreDouble : public IUpdateCore, TRecorder {
 public:
  // Takes the log from the parameter because the base is constructed before the Doubles member is
  // bound.
  explicit TUpdateCoreDouble(TAppDoubles& d) : TRecorder(d.Log, "Update"), Doubles(d) {}
  bool RunFromDownloads() override {
    Record("RunFromDownloads");
    return Doubles.RunFromDownloads;
  }
  void DoLaunch() override { Record("DoLaunch"); }
  void DoSwitchNetwork(const std::string& n, const nlohmann::json& c) override {
    Record("DoSwitchNetwork", n);
  }
  void DoMoveApp(const std::string& toPath, const std::string& networksPath, std::string& movedApp) override {
    Record("DoMoveApp", toPath + " " + networksPath);
    // Fills the output argument as if the move had succeeded, without touching the disk: "/opt"
    // gives "/opt/app".
    movedApp = toPath + "/app";
  }
  // Only the silent case adds an argument. With false the text is empty and the entry equals that
  // of a call without arguments.
  void DoGetUpdatesAsync(bool silent) override { Record("DoGetUpdatesAsync", silent ? "silent" : ""); }
  void DoGetUpdatesSync(bool silent) override { Record("DoGetUpdatesSync", silent ? "silent" : ""); }
  void DoStartUpdate(bool force, bool silent) override {
    // The space belongs to the second word: both flags give "force silent", force alone gives
    // "force", and silent alone gives " silent" with the space in front. Expected entries in tests
    // have to match this exactly.
    Record("DoStartUpdate", std::string(force ? "force" : "") + (silent ? " silent" : ""));
  }
  void DoCancelUpdate() override { Record("DoCancelUpdate"); }
  std::string AppVersion() override { return Doubles.AppVersion; }
  TDateTime AppDate() override { return Doubles.AppDate; }

 private:
  TAppDoubles& Doubles;
};

// The inherited constructor stays public although TRecorder is a private base, which is why the
// factory can pass the log and the name straight to it. On a network switch only the network name
// is logged; the path and the configuration are not.
class TDEXNodeDouble : public IDEXNode, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const std::string& path, const nlohmann::json& c) override {
    Record("DoSwitchNetwork", n);
  }
  void BlocksReceived() override { Record("BlocksReceived"); }
};

// Requests are logged and go no further. The connection state, the account and the success of
// sending are set by the test through TAppDoubles.
class TDEXClientDouble : public IDEXClient, TRecorder {
 public:
  explicit TDEXClientDouble(TAppDoubles& d) : TRecorder(d.Log, "DEXClient"), Doubles(d) {}
  void SetNetwork(const std::string& n, const nlohmann::json& c) override { Record("SetNetwork", n); }
  // Logs only the email. The unnamed second string and the id are left out, so a test cannot check
  // them through the log.
  void SetAuth(const std::string& email, const std::string&, int64_t id) override {
    Record("SetAuth", email);
  }
  // Leaves the DEXReady answer as it was, just as ConnectAndLogin does. A test that needs the
  // connection state to change has to set that field itself.
  void Disconnect() override { Record("Disconnect"); }
  // The DEX bridge's requests.
  bool IsReady() override { return Doubles.DEXReady; }
  std::string AccountDEX() override { return Doubles.DEXAccount; }
  void ConnectAndLogin() override { Record("ConnectAndLogin"); }
  void SendRequestPairs() override { Record("SendRequestPairs"); }
  void SendRequestSubscription(const std::string& pair) override { Record("SendRequestSubscription", pair); }
  void SendRequestUnSubscription() override { Record("SendRequestUnSubscription"); }
  bool SendRequestOrder(const TDexOrder& order) override {
    // A true Side is written as "buy", a false one as "sell", followed by pair, amount and price
    // in that order. The std::string around the choice is needed because two character pointers
    // cannot be joined with +.
    Record("SendRequestOrder", std::string(order.Side ? "buy " : "sell ") + order.Pair + " " +
                                   FloatToStrGeneral(order.Amount) + " " + FloatToStrGeneral(order.Price));
    // The entry is already written by now, so an order answered with false is in the log as well.
    return Doubles.DEXSends;
  }
  void SendRequestOrderBook(const std::string& pair) override { Record("SendRequestOrderBook", pair); }
  void SendRequestOrderCancel(int32_t orderID) override {
    Record("SendRequestOrderCancel", std::to_string(orderID));
  }
  void SendRequestActiveOrders(const TDexFilterOrder& filter) override {
    Record("SendRequestActiveOrders", filter.Pair);
  }
  void SendRequestHistoryOrders(const TDexFilterOrder& filter) override {
    Record("SendRequestHistoryOrders", filter.Pair);
  }
  void SendRequestTrades(const std::string& pair) override { Record("SendRequestTrades", pair); }
  void SendRequestOrderTrades(int32_t orderID) override {
    Record("SendRequestOrderTrades", std::to_string(orderID));
  }
  void SendRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) override {
    // The numbers follow the pair in parameter order: period 60, begin 100 and end 200 for pair P
    // give "P 60 100 200".
    Record("SendRequestCandles",
           pair + " " + std::to_string(period) + " " + std::to_string(begin) + " " + std::to_string(end));
  }
  void SendRequestCountActiveOrders() override { Record("SendRequestCountActiveOrders"); }
  void SendRequestPairConfig(const std::string& pair) override { Record("SendRequestPairConfig", pair); }
  // The TRequestEnded argument is unnamed and is not called, here or in the other doubles that
  // accept one. Code that waits for it gets no completion from the double. Of the token
  // information only the email is logged.
  bool SendRequestAddListing(const std::string& token, const std::string& counter,
                             const TDexTokenInfo& tokenInfo, TRequestEnded) override {
    Record("SendRequestAddListing", token + " " + counter + " " + tokenInfo.Email);
    return Doubles.DEXSends;
  }
  void SendRequestListingInfo(const std::string& pair) override { Record("SendRequestListingInfo", pair); }
  bool SendRequestUnListing(const std::string& token, const std::string& counter, TRequestEnded) override {
    Record("SendRequestUnListing", token + " " + counter);
    return Doubles.DEXSends;
  }
  void SendRequestViewListing() override { Record("SendRequestViewListing"); }

 private:
  TAppDoubles& Doubles;
};

class TStockCoreDouble : public IStockCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void Open() override { Record("Open"); }
  void Authorization() override { Record("Authorization"); }
  void DEXDisconnect() override { Record("DEXDisconnect"); }
  // Gives the same rate whatever the two symbols are, also when they are equal, so results
  // computed from it in tests are predictable.
  long double GetRate(const std::string& from, const std::string& to) override {
    Record("GetRate", from + " " + to);
    return kDoubleRate;
  }
  // The exchange bridges' inputs.
  void SetCloudRatio(long double btc, long double ltc, long double eth, long double trx) override {
    // Keeps the parameter order btc, ltc, eth, trx. The entry has no labels, so an expected text
    // must list the four values in the same order.
    Record("SetCloudRatio", FloatToStrGeneral(btc) + " " + FloatToStrGeneral(ltc) + " " +
                                FloatToStrGeneral(eth) + " " + FloatToStrGeneral(trx));
  }
  void SetDEXPairs(const TDexPairs& dexPairs) override {
    // Logs how many pairs came, not which: three pairs give "3" and an empty set gives "0".
    Record("SetDEXPairs", std::to_string(dexPairs.size()));
  }
};

// Unlike the doubles that keep a reference to TAppDoubles, this one copies its single answer when
// it is constructed.
class TCloudCoreDouble : public ICloudCore, TRecorder {
 public:
  explicit TCloudCoreDouble(const TAppDoubles& doubles)
      : TRecorder(doubles.Log, "Cloud"), FConfigured(doubles.CloudConfigured) {}
  bool Configured() const override { return FConfigured; }
  void SetNetwork(const std::string& n, const nlohmann::json& c) override { Record("SetNetwork", n); }
  void SetAuth(const std::string& email, const std::string&, int64_t id) override {
    Record("SetAuth", email);
  }
  // Neither the flag nor the number is logged, so switching on and switching off leave the same
  // entry.
  void SetKeepAlive(bool keepAlive, int32_t) override { Record("SetKeepAlive"); }
  void Cancel() override { Record("Cancel"); }
  void SendRequestRatio() override { Record("SendRequestRatio"); }
  void BlocksReceived() override { Record("BlocksReceived"); }
  // The cloud bridge's requests: the arguments the tests look at.
  void SendRequestBalance(const std::string& symbol) override { Record("SendRequestBalance", symbol); }
  void SendRequestBalances() override { Record("SendRequestBalances"); }
  void SendRequestCommission() override { Record("SendRequestCommission"); }
  void SendRequestTransfer(const std::string& symbol, const std::string& address, long double amount,
                           long double commission, int32_t confirms, TRequestEnded) override {
    // The commission and the number of confirmations are not part of the entry, so a test that
    // depends on them cannot be written against this text.
    Record("SendRequestTransfer", symbol + " " + address + " " + FloatToStrGeneral(amount));
  }
  void SendRequestForging(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                          long double buyAmount, long double payAmount, long double ratio,
                          long double commission1, long double commission2) override {
    // Both amounts and the ratio are dropped. The entry identifies the trade by owner, symbols and
    // commissions, in the same form as a refund.
    Record("SendRequestForging", Trade(owner, tokenSymbol, symbol, commission1, commission2));
  }
  void SendRequestRefund(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                         long double buyAmount, long double payAmount, long double ratio,
                         long double commission1, long double commission2) override {
    Record("SendRequestRefund", Trade(owner, tokenSymbol, symbol, commission1, commission2));
  }
  void SendRequestExchange(const std::string& symbol, long double amount, long double commission) override {
    Record("SendRequestExchange", symbol + " " + FloatToStrGeneral(amount));
  }
  void SendRequestExchangeBack(const std::string& symbol, long double amount,
                               long double commission) override {
    Record("SendRequestExchangeBack", symbol + " " + FloatToStrGeneral(amount));
  }
  void SendRequestCreateOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                              long double amount, long double ratio, TDateTime endDate,
                              TRequestEnded) override {
    // Direction 1 with symbols A and B gives "1 A/B". Amount, ratio and end date are left out.
    Record("SendRequestCreateOffer", std::to_string(direction) + " " + symbol1 + "/" + symbol2);
  }
  void SendRequestOffers(const std::string& symbol1, const std::string& symbol2) override {
    Record("SendRequestOffers", symbol1 + "/" + symbol2);
  }
  void SendRequestKillOffers(const std::vector<int64_t>& offers, TRequestEnded) override {
    // Logs the number of offers only, so two lists of equal length look the same.
    Record("SendRequestKillOffers", std::to_string(offers.size()));
  }
  void SendRequestActiveOffer() override { Record("SendRequestActiveOffer"); }
  void SendRequestClosedOffer(TDateTime beginDate, TDateTime endDate) override {
    Record("SendRequestClosedOffer");
  }
  void SendRequestHistoryOffer(TDateTime beginDate, TDateTime endDate) override {
    Record("SendRequestHistoryOffer");
  }
  void SendRequestPairsSummary() override { Record("SendRequestPairsSummary"); }
  void SendRequestCandles(const std::string& symbol1, const std::string& symbol2, TDateTime beginDate,
                          int32_t intervalType) override {
    Record("SendRequestCandles", symbol1 + "/" + symbol2);
  }
  void SendRequestSetNotifications(bool enabled) override {
    Record("SendRequestSetNotifications", enabled ? "true" : "false");
  }
  void SendRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                 int32_t count) override {
    Record("SendRequestTradingHistory", symbol1 + "/" + symbol2);
  }

 private:
  // Shared by forging and refund, so that the two entries differ only in the method name. Owner 7,
  // token T and symbol S give "7 T S" followed by the two commissions.
  static std::string Trade(int64_t owner, const std::string& tokenSymbol, const std::string& symbol,
                           long double commission1, long double commission2) {
    return std::to_string(owner) + " " + tokenSymbol + " " + symbol + " " + FloatToStrGeneral(commission1) +
           " " + FloatToStrGeneral(commission2);
  }

 private:
  // Fixed for the life of the object: CloudConfigured must be set before the factory runs, and a
  // later change reaches only a newly created double.
  const bool FConfigured;
};

class TWebAccessCoreDouble : public IWebAccessCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const std::string&, const nlohmann::json&) override {
    Record("DoSwitchNetwork", n);
  }
  void BlocksReceived() override { Record("BlocksReceived"); }
  void RequestRefused(const std::string& digest, const std::string& refusal) override {
    Record("RequestRefused", digest + " " + refusal);
  }
  // Logs the method name but not its parameters. The result is an empty string and the response
  // object is left as the caller passed it.
  std::string DoMethod(const std::string& method, const std::string&, Http::TResponse&) override {
    Record("DoMethod", method);
    return {};
  }
};

class TWebApiCoreDouble : public IWebApiCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const std::string&, const nlohmann::json& c) override {
    // Adds the configuration to the network name, which the other doubles leave out of this call.
    // A test can thus check which settings reached this service.
    Record("DoSwitchNetwork", n + " " + ConfigText(c));
  }
  void BlocksReceived() override { Record("BlocksReceived"); }
};

// The paths are read from TAppDoubles at each call and are not logged, nor is the request for the
// identity. The requests for file transfers only leave entries; no file is read or written.
class TStorageCoreDouble : public IStorageCore, TRecorder {
 public:
  explicit TStorageCoreDouble(TAppDoubles& d) : TRecorder(d.Log, "Storage"), Doubles(d) {}
  void DoSwitchNetwork(const std::string& n, const std::string&, const std::string&, const std::string&,
                       const std::string&) override {
    Record("DoSwitchNetwork", n);
  }
  void ChangeStorage() override { Record("ChangeStorage"); }
  void Upload() override { Record("Upload"); }
  std::string GetDownloadPath() override { return Doubles.DownloadPath; }
  // The node's storage and the transfers of files.
  std::string StorageIdentity() override { return kDoubleStorageIdentity; }
  void StorageCreating() override { Record("StorageCreating"); }
  void AddFile(const std::string& identity, const std::string& localFileName,
               const std::string& password) override {
    Record("AddFile", identity + " " + localFileName + " " + password);
  }
  void Download(int64_t fileID, const std::string& password) override {
    // The separating space is written even when the password is empty, so file 5 without a
    // password gives "5 " with a space at the end.
    Record("Download", std::to_string(fileID) + " " + password);
  }
  void DownloadCache(int64_t fileID, const std::string& password) override {
    Record("DownloadCache", std::to_string(fileID) + " " + password);
  }
  void CancelDownload(int64_t fileID) override { Record("CancelDownload", std::to_string(fileID)); }
  void CancelDownloadCache(int64_t fileID) override { Record("CancelDownloadCache", std::to_string(fileID)); }
  bool IsDownloadingCache(int64_t fileID) override {
    Record("IsDownloadingCache", std::to_string(fileID));
    // Answers true for every file, including one that was not requested or whose download was
    // cancelled. Tests of the "not downloading" case cannot use this double as it stands.
    return true;
  }
  std::string GetUploadPath() override { return Doubles.UploadPath; }
  std::string GetCachePath() override { return Doubles.CachePath; }

 private:
  TAppDoubles& Doubles;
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
    // The unnamed second string is left out; the entry holds the email and the code.
    Record("Auth", email + " " + code);
  }
  void Auth2fa(const std::string& code) override { Record("Auth2fa", code); }
  TImportTokenBalance GetBalance() override {
    Record("GetBalance");
    // The balance is the same at every call and does not depend on Auth or StartImport having come
    // first.
    return {1.5L, 2.5L, 4};
  }
  void StartImport() override { Record("StartImport"); }
  void EndSession() override { Record("EndSession"); }
};

class TNewsCoreDouble : public INewsCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void GetNewsAsync() override { Record("GetNewsAsync"); }
  void GetNewsSync() override { Record("GetNewsSync"); }
  // std::to_string writes a float with six decimals, so a scale of 2 is logged as "2.000000", not
  // "2".
  void LoadNewsImages(float scale) override { Record("LoadNewsImages", std::to_string(scale)); }
};

class TRoyaltyTaskDouble : public IRoyaltyTask, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const nlohmann::json&) override { Record("DoSwitchNetwork", n); }
  void SetAccount(int64_t id) override { Record("SetAccount", std::to_string(id)); }
  void UpdateTimer() override { Record("UpdateTimer"); }
};

// The one double here that hands a callback from a call back to the test, through TAppDoubles. The
// results of games and payments are not simulated.
class TContractsResultCoreDouble : public IContractsResultCore, TRecorder {
 public:
  explicit TContractsResultCoreDouble(TAppDoubles& d) : TRecorder(d.Log, "ContractsResult"), Doubles(d) {}
  TAppDoubles& Doubles;
  void DoSwitchNetwork(const std::string& n) override { Record("DoSwitchNetwork", n); }
  void SetAccount(int64_t id) override { Record("SetAccount", std::to_string(id)); }
  void DoContractsResult() override { Record("DoContractsResult"); }
  void DoUpdatePayments() override { Record("DoUpdatePayments"); }
  bool DoPayment(int64_t paymentID, TPaymentStatus, const TPaymentAnswer& answered) override {
    Record("DoPayment", std::to_string(paymentID));
    // With PaymentAsked set, the answer is kept so that the test can give the outcome later, and a
    // further payment replaces it. Otherwise the caller gets false and PaymentAnswer keeps
    // whatever it held before.
    if (Doubles.PaymentAsked) Doubles.PaymentAnswer = answered;
    return Doubles.PaymentAsked;
  }
  void DoDiceGame(uint8_t sides, long double, const std::string& currency) override {
    // std::to_string promotes the uint8_t to int, so six sides are written as "6" and not as a
    // character with that code. The stake is not logged.
    Record("DoDiceGame", std::to_string(sides) + " " + currency);
  }
  void DoCoinGame(TCoinSide, long double, const std::string& currency) override {
    // The chosen side and the stake are left out, so both sides of the coin give the same entry.
    Record("DoCoinGame", currency);
  }
  void SetWebhook(const std::string& url, const std::string& payName) override {
    Record("SetWebhook", url + " " + payName);
  }
  void SetGamesWebhook(const std::string& url, const std::string& gameURI) override {
    Record("SetGamesWebhook", url + " " + gameURI);
  }
};

class TNftCoreDouble : public INftCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void SetAccount(int64_t id) override { Record("SetAccount", std::to_string(id)); }
  void Update() override { Record("Update"); }
  void SetWebhook(const std::string& url) override { Record("SetWebhook", url); }
  // NFT creation.
  void DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) override {
    Record("DoChangeUploadFiles", std::to_string(uploadFiles.size()));
  }
  void SetWaitCreated(int64_t dataFileID) override { Record("SetWaitCreated", std::to_string(dataFileID)); }
  void SetWaitCreatedItem(int64_t nftID) override { Record("SetWaitCreatedItem", std::to_string(nftID)); }
  // Returns a default object that carries only the requested id, for any id. The caller can see
  // that its own id came back, but the other fields hold just their defaults.
  TNftCreated GetNftCreated(int64_t nftID) override {
    Record("GetNftCreated", std::to_string(nftID));
    TNftCreated nft;
    nft.NftID = nftID;
    return nft;
  }
  // Works as GetNftCreated does, with the item id as the only field set.
  TNftItem GetNftItem(int64_t itemID) override {
    Record("GetNftItem", std::to_string(itemID));
    TNftItem item;
    item.ItemID = itemID;
    return item;
  }
};

class TStakingCoreDouble : public IStakingCore, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n) override { Record("DoSwitchNetwork", n); }
  void SetAccount(int64_t id) override { Record("SetAccount", std::to_string(id)); }
  void DoStaking() override { Record("DoStaking"); }
  void DoUpdateStaking() override { Record("DoUpdateStaking"); }
  // Fixed and not logged, so asking for the symbol does not appear between the staking calls.
  std::string StakingSymbol() override { return "QVX"; }
};

class TDataWebhookDouble : public IDataWebhook, TRecorder {
 public:
  using TRecorder::TRecorder;
  void DoSwitchNetwork(const std::string& n, const nlohmann::json&) override { Record("DoSwitchNetwork", n); }
  void DoWebhook() override { Record("DoWebhook"); }
  void SetWebhook(const std::string& url, int64_t masterIndex) override {
    Record("SetWebhook", url + " " + std::to_string(masterIndex));
  }
};

class TWalletClientDouble : public IWalletClient, TRecorder {
 public:
  using TRecorder::TRecorder;
  void GetTransactions(const std::string& address, const std::string& symbol) override {
    Record("GetTransactions", address + " " + symbol);
  }
  void Cancel() override { Record("Cancel"); }
};

}  // namespace

// Creates no service itself: a double and its Create entry appear when the application calls the
// factory, so the log shows the order of creation. Factories that need answers or store callbacks
// capture d, the others only the log. Calling a factory again makes a new double and replaces any
// callbacks stored by the previous call.
TAppServiceFactories MakeRecordingFactories(TAppDoubles& d) {
  // A reference to the member of d, not a copy. The lambdas that capture it by reference stay
  // bound to d.Log after this function has returned.
  TCallLog& log = d.Log;
  TAppServiceFactories f;
  f.UpdateCore = [&d] { return std::make_unique<TUpdateCoreDouble>(d); };
  f.NetExchange = [&d](TBlockchain& blockchain, TContractCore&, TNetRating&) {
    auto net = std::make_unique<TRecordingNetExchange>(d.Log, blockchain);
    // Written by hand because this double is not built on TRecorder. It comes after construction,
    // so anything the constructor logs would stand before it.
    d.Log.Record("Net.Create");
    // Gives the test access to the object while the caller becomes its owner. The pointer must be
    // taken before the return moves the ownership away, and it may be used only as long as the
    // caller keeps the object.
    d.Net = net.get();
    return net;
  };
  f.DEXNode = [&d, &log](TBlockchain&, TQueriesCore&, TDEXNodeAppReports reports) {
    // Keeps the callbacks where the test can call them, to act as the service reporting to the
    // application. They are moved, so TAppDoubles holds them from here on and the double knows
    // nothing of them.
    d.DEXNodeReports = std::move(reports);
    return std::make_unique<TDEXNodeDouble>(log, "DEXNode");
  };
  f.DEXClient = [&d](TDEXClientAppReports reports) {
    d.DEXClientReports = std::move(reports);
    return std::make_unique<TDEXClientDouble>(d);
  };
  f.StockCore = [&d, &log](TValuesStorage&, TQueriesCore&, TStockAppReports reports,
                           TStockAppQuestions questions) {
    d.StockReports = std::move(reports);
    // Questions are stored next to the reports, so a test can also ask the application what the
    // service would ask.
    d.StockQuestions = std::move(questions);
    return std::make_unique<TStockCoreDouble>(log, "Stock");
  };
  f.CloudCore = [&d](TBlockchain&, TValuesStorage&, TCloudAppReports reports, TCloudAppCalls calls) {
    d.CloudReports = std::move(reports);
    d.CloudCalls = std::move(calls);
    // The value of CloudConfigured is read at this point, when the factory is called, not when the
    // factories are set up.
    return std::make_unique<TCloudCoreDouble>(d);
  };
  f.WebAccessCore = [&log](TBlockchain&, TQueriesCore&, IAppCore&) {
    return std::make_unique<TWebAccessCoreDouble>(log, "WebAccess");
  };
  f.WebApiCore = [&log](TBlockchain&, TQueriesCore&, IWebAccessCore&, IAppCore&) {
    return std::make_unique<TWebApiCoreDouble>(log, "WebApi");
  };
  f.StorageCore = [&d](TQueriesCore&, IAppCore&) { return std::make_unique<TStorageCoreDouble>(d); };
  f.ChatCore = [&log] { return std::make_unique<TChatCoreDouble>(log, "Chat"); };
  f.ImportTokenCore = [&log] { return std::make_unique<TImportTokenCoreDouble>(log, "ImportToken"); };
  f.NewsCore = [&log] { return std::make_unique<TNewsCoreDouble>(log, "News"); };
  f.RoyaltyTask = [&log](TBlockchain&, TQueriesCore&) {
    return std::make_unique<TRoyaltyTaskDouble>(log, "Royalty");
  };
  f.ContractsResultCore = [&d](TBlockchain&, TQueriesCore&, TValuesStorage&) {
    // Gets the whole of d rather than the log, because payments read PaymentAsked and store their
    // answer there.
    return std::make_unique<TContractsResultCoreDouble>(d);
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
  // These come from the interface classes, not from the doubles, so configuration is checked by
  // the same functions those interfaces provide.
  f.SettingsChecks = {IWebAccessCore::CheckConfig, IRoyaltyTask::CheckConfig, IWebApiCore::CheckConfig};
  return f;
}
