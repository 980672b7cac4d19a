/*
 * Runs one TCP connection to the configured DEX server and serves its line-based JSON requests.
 * DoSwitchNetwork closes the old connection, reads the settings and calls Connect; the socket's
 * connect event then signs the operator in, prepares the signing queue and sets FIsLogin, which
 * most handlers check first. Received bytes gather in FRecvBuf, are cut into lines and go through
 * DoReceive to a handler by method name. Payouts pass from TransferOrder through FQueueSign to
 * EndWork, while BlocksReceived reports transfers from FLastTransaction onward. An empty FNetwork
 * keeps the bridge idle, and chain reads hold the blockchain's monitor.
 */
#include "DEX.Node.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "Accounts.Core.h"
#include "Accounts.DataFolderAccess.h"
#include "Balances.Core.h"
#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"
#include "DEX.Server.Types.h"
#include "Lib.Exceptions.h"
#include "Lib.JSON.h"
#include "Lib.Log.h"
#include "Lib.Report.h"
#include "Net.Socket.h"
#include "Transaction.Core.h"

namespace {

constexpr char kServerLogTag[] = "dex_server";
constexpr uint32_t kReconnectIntervalMs = 30000;
// Each worker is a thread of its own; more than this would only share the cores.
constexpr int32_t kMaxSignWorkers = 64;

// The member at the dotted `path` of the configuration, or null.
const nlohmann::json* ConfigMember(const nlohmann::json& config, std::string_view path) {
  const nlohmann::json* value = &config;
  // For "dex.port" the first pass takes "dex" (0 to 3), the second "port" (4 to 8), and start = 9
  // then ends the loop. The test is <= so that an empty name at the end is looked up too instead
  // of being skipped.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('.', start);
    if (end == std::string_view::npos) end = path.size();
    if (!value->is_object()) return nullptr;
    const auto found = value->find(std::string(path.substr(start, end - start)));
    // An explicit null counts as absent, so the callers fall back to their defaults for it.
    if (found == value->end() || found->is_null()) return nullptr;
    value = &*found;
    start = end + 1;
  }
  return value;
}

// A missing value gives the fallback, but a value of another kind raises, so that a mistyped
// setting idles the bridge instead of quietly becoming the default.
std::string ConfigText(const nlohmann::json& config, std::string_view path, const std::string& fallback) {
  const nlohmann::json* value = ConfigMember(config, path);
  if (!value) return fallback;
  if (!value->is_string()) throw EConvertError("\"" + std::string(path) + "\" is not a text");
  return value->get<std::string>();
}

int64_t ConfigInteger(const nlohmann::json& config, std::string_view path, int64_t fallback, int64_t low,
                      int64_t high) {
  const nlohmann::json* value = ConfigMember(config, path);
  if (!value) return fallback;
  // The unsigned test must come before the reads as int64_t: 18446744073709551615 would read as -1
  // there and could pass a range that starts below zero. A number with a point, even 5.0, is
  // refused here.
  if (!value->is_number_integer() ||
      (value->is_number_unsigned() && value->get<uint64_t>() > uint64_t(high)) ||
      value->get<int64_t>() < low || value->get<int64_t>() > high)
    throw EConvertError("\"" + std::string(path) + "\" is not a whole number from " + std::to_string(low) +
                        " to " + std::to_string(high));
  return value->get<int64_t>();
}

}  // namespace

TDEXNode::TDEXNode(TBlockchain& blockchain, TQueriesCore& queriesCore, TDEXNodeAppReports appReports,
                   ICredentialStore& credentials, IHttpClient& httpClient)
    : FBlockchain(blockchain),
      FQueriesCore(queriesCore),
      FAppReports(std::move(appReports)),
      FAccountsCore(std::make_unique<TAccountsCore>(queriesCore, credentials, httpClient)),
      FTransactionCore(std::make_unique<TTransactionCore>(blockchain, queriesCore)),
      FBalancesCore(std::make_unique<TBalancesCore>(blockchain)),
      FTCPSocket(std::make_unique<TTCPSocket>()) {
  // The callbacks capture this, so the socket and the timer must be stopped before the bridge's
  // members go.
  FTCPSocket->OnConnect = [this](TTCPSocket&) { DoConnect(); };
  FTCPSocket->OnAfterConnect = [](TTCPSocket&) {};
  FTCPSocket->OnReceived = [this](TTCPSocket&) { DoReceived(); };
  FTCPSocket->OnClose = [this](TTCPSocket&) { DoClose(); };
  FTCPSocket->OnExcept = [this](TTCPSocket&) { DoExcept(); };
  FTimer.SetInterval(kReconnectIntervalMs);
  // DoClose and DoExcept turn the timer on, and it then retries every 30 seconds. A tick with no
  // network or on a live connection does nothing, as Connect returns at once.
  FTimer.OnTimer = [this] { Connect(); };
}

// The event sources stop first, then the queue goes. Its destructor joins the workers and marks it
// shut down, so a hand-over still waiting in the main loop returns without calling EndWork on a
// destroyed bridge.
TDEXNode::~TDEXNode() {
  FTimer.SetEnabled(false);
  FTCPSocket->Terminate();
  FQueueSign.reset();
}

bool TDEXNode::Connected() const { return FTCPSocket->Connected(); }

void TDEXNode::Connect() {
  if (FNetwork.empty() || FTCPSocket->Connected()) return;
  // Half a line left from the previous connection would otherwise be joined to the first bytes of
  // this one.
  FRecvBuf.Clear();
  FTCPSocket->Connect(FDexServer, uint16_t(FDexPort));
}

void TDEXNode::Close() {
  FIsLogin = false;
  FTimer.SetEnabled(false);
  FRecvBuf.Clear();
  FTCPSocket->Disconnect();
  // A payout of the old network must not be signed or sent on the new one.
  if (FQueueSign && FQueueSign->Length() > 0)
    WriteLog(kServerLogTag,
             "network switch: " + std::to_string(FQueueSign->Length()) + " payouts not sent are dropped");
  // Dropping the queue joins its workers and disarms hand-overs already posted. DoConnect builds a
  // new one after the next sign-in.
  FQueueSign.reset();
  FQueueAccount = 0;
  FTransactionCore->SetPrivateKey(0, {});
}

void TDEXNode::DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                               const nlohmann::json& jsConfig) {
  // Everything of the old network ends before any new setting is read. FNetwork stays empty on
  // each early return below, which keeps Connect, DoClose and DoExcept from opening a connection.
  Close();
  FNetwork.clear();
  {
    const std::lock_guard lock(FBlockchain.Monitor());
    // Reporting starts after what the chain already holds: with 500 transfers, index 500 is the
    // first that BlocksReceived looks at.
    FLastTransaction = FBlockchain.TransferChain()->Count();
  }
  if (jsConfig.is_null()) return;
  try {
    ReadSettings(jsConfig);
  } catch (const EConvertError& e) {
    // A bad setting leaves the bridge idle; the node itself switches.
    WriteLog(kServerLogTag, std::string("the DEX bridge stays idle: ") + e.what());
    return;
  }
  if (FDexServer.empty() || FDexKey.empty() || FEmail.empty() || FPassword.empty()) return;
  // Must be set before Connect, which refuses to run while the name is empty.
  FNetwork = networkName;
  FAccountsCore->DoSwitchNetworkWeb(networkName, netDataPath);
  Connect();
}

void TDEXNode::ReadSettings(const nlohmann::json& jsConfig) {
  // Cleared before the first read that can raise, so a bad server or port does not leave the key
  // of an earlier configuration behind.
  FDexKey.clear();
  FDexServer = ConfigText(jsConfig, "dex.server", kDexNodeDefaultServer);
  // The range makes the later narrowing to uint16_t in Connect lossless.
  FDexPort = int32_t(ConfigInteger(jsConfig, "dex.port", kDexNodePort, 1, 65535));
  FDexKey = ConfigText(jsConfig, "dex.key", "");
  FEmail = ConfigText(jsConfig, "dex.email", "");
  FPassword = ConfigText(jsConfig, "dex.pass", "");
  FDexAccount = ConfigInteger(jsConfig, "dex.account_id", 0, 0, INT64_MAX);
  // Only the upper end is capped: 200 becomes 64, while zero or a negative count passes and gives
  // a queue that starts no workers.
  FCountThreadSign = int32_t(ConfigInteger(jsConfig, "dex.thread_count", 1, INT32_MIN, INT32_MAX));
  if (FCountThreadSign > kMaxSignWorkers) {
    WriteLog(kServerLogTag, "dex.thread_count " + std::to_string(FCountThreadSign) + " taken as " +
                                std::to_string(kMaxSignWorkers));
    FCountThreadSign = kMaxSignWorkers;
  }
}

// Connection events.

void TDEXNode::DoConnect() {
  // The connection is up, so retries stop. Each early return below leaves FIsLogin false with the
  // socket still open; the next sign-in attempt comes with the next connect event.
  FTimer.SetEnabled(false);
  FIsLogin = false;
  // Only the operator account signs, and only after this connection's sign-in.
  try {
    FAccountsCore->AuthLocalWeb(FEmail, FPassword, 0);
  } catch (const std::exception& e) {
    return WriteLog(kServerLogTag, std::string("operator sign-in failed: ") + e.what());
  }
  const int64_t account = FAccountsCore->AccountID();
  // The key is needed twice: FTransactionCore gets it first, and the move into the queue must stay
  // the last use.
  TBytes key = FAccountsCore->GetPrivateKey();
  if (key.empty()) return WriteLog(kServerLogTag, "operator sign-in gave no key: the bridge stays stopped");
  try {
    FTransactionCore->SetPrivateKey(account, key);
  } catch (const std::exception& e) {
    return WriteLog(kServerLogTag, std::string("operator key refused: ") + e.what());
  }
  FBalancesCore->SetAccount(account);
  // A queue signs for one account with one key, for ever: another operator
  // needs a queue of its own (the old one is empty, as every switch empties it).
  if (FQueueSign && FQueueAccount != account) FQueueSign.reset();
  // A reconnect with the same account keeps the queue with its workers, so payouts accepted before
  // the break are still signed and handed over.
  if (!FQueueSign) {
    FQueueSign = std::make_unique<TQueueSign>(FCountThreadSign, std::move(key),
                                              [this](const TRequestSign& request) { EndWork(request); });
    FQueueAccount = account;
  }
  // Set only once the key, the balances account and the queue are in place, because TransferOrder
  // relies on them as soon as this is true.
  FIsLogin = true;
  Send("u.l", DexToJSON(TDEXServerAuthUser{0, FDexKey, kDexProtocolVersion}));
}

void TDEXNode::DoClose() {
  FIsLogin = false;
  if (!FNetwork.empty()) FTimer.SetEnabled(true);
}

void TDEXNode::DoExcept() {
  FIsLogin = false;
  // An error can also be raised while the socket is still connected; the retry timer is needed
  // only when it is not.
  if (!FTCPSocket->Connected() && !FNetwork.empty()) FTimer.SetEnabled(true);
}

void TDEXNode::Send(const std::string& method, const std::string& data) {
  FTCPSocket->Send(DexMessage(method, data));
}

void TDEXNode::DoReceived() {
  const TBytes bytes = FTCPSocket->Receive();
  // One read may end in the middle of a line or carry several; the unfinished tail waits in
  // FRecvBuf for the next read. The try stands inside the loop so that one bad line does not cost
  // the lines after it.
  FRecvBuf.Append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  std::string line;
  bool tooLong = false;
  while (FRecvBuf.Next(line, tooLong)) {
    if (tooLong) continue;
    try {
      DoReceive(line);
    } catch (const std::exception&) {
      // The server gets no error answer; a bad line is dropped.
    }
  }
}

void TDEXNode::DoReceive(const std::string& line) {
  // Text that is not a valid envelope raises here. A method that matches none of the names below
  // is ignored without an answer.
  const TDEXRequest request = DexFromJSON<TDEXRequest>(line);
  if (request.Method == "n.p") {
    try {
      TransferOrder(request.Data);
    } catch (const std::exception& e) {
      // The reason only: the order itself stays out of the log.
      WriteLog(kServerLogTag, std::string("payout refused: ") + e.what());
      // Passed on because DoReceive promises its callers the error; DoReceived swallows it, which
      // is why the reason is logged first.
      throw;
    }
  } else if (request.Method == "n.u")
    UserLookup(request.Data);
  else if (request.Method == "n.l.i")
    TokenLookup(request.Data);
  else if (request.Method == "n.b")
    Balances();
}

// The server's requests.

void TDEXNode::TransferOrder(const std::string& data) {
  const TDexServerTransfer order = DexFromJSON<TDexServerTransfer>(data);
  // A payout counts only while this connection's operator sign-in holds.
  if (!FIsLogin || !FQueueSign) throw Exception("not signed in");
  const int32_t from = FAccountsCore->AccountID();
  // The upper bound keeps the cast to int32_t below lossless: 2147483648 is refused instead of
  // turning into another account number.
  if (order.ToAccount <= 0 || order.ToAccount > INT32_MAX) throw Exception("unknown receiver");
  if (order.ToAccount == from) throw Exception("transfer yourself");
  // The finiteness test is needed for NaN, which compares false with <= 0 and would otherwise get
  // through.
  if (!std::isfinite(order.Amount) || order.Amount <= 0) throw Exception("amount is less than the allowable");
  if (FQueueSign->Full()) {
    // Memory is ours to bound: an order past the bound is dropped, and the
    // server hears that the node cannot keep up.
    WriteLog(kServerLogTag, "signing queue full: a payout was dropped");
    Send("n.s", "");
    return;
  }
  TRequestSign request;
  request.AccountID = from;
  // The request is built unsigned; a queue worker signs it later and stores the signature beside
  // it.
  request.Request = FTransactionCore->GetRequestTransferTokenWithoutSign(
      from, FAccountsCore->UserRandomKey(), order.Token, "", "", from, int32_t(order.ToAccount),
      order.Amount);
  WriteLog(kServerLogTag, "new transfer " + std::to_string(FQueueSign->Length()) + "/" +
                              std::to_string(FQueueSign->MaxSize()));
  // False does not mean refused: the request is queued either way. With a capacity of 100 and 2
  // workers, a push that finds 97 waiting grows the capacity to 120 and returns false, and the
  // server is told with "n.s".
  if (!FQueueSign->PushRequestSign(std::move(request))) {
    WriteLog(kServerLogTag, "down speed");
    Send("n.s", "");
  }
}

void TDEXNode::EndWork(const TRequestSign& request) {
  // A signed payout of a queue dropped by a network switch never arrives here.
  WriteLog(kServerLogTag, "send transfer");
  // Runs on the main thread while the worker waits. Whatever this raises is caught by the queue,
  // which logs the payout as dropped.
  Report(FAppReports.SendRequest, request.ToBytes());
}

void TDEXNode::UserLookup(const std::string& data) {
  if (!FIsLogin) return;
  const TDEXServerAuthUser asked = DexFromJSON<TDEXServerAuthUser>(data);
  std::string hash;
  try {
    const std::lock_guard lock(FBlockchain.Monitor());
    TStateAccountChain& states = *FBlockchain.StateAccountChain();
    TDetailAccountChain& details = *FBlockchain.DetailAccountChain();
    // The lookup takes two steps: the account's state block names its latest detail block, and
    // that one holds the hash. Indexes of 0 or past the end leave the hash empty, and the reply
    // still goes out with the asked ID.
    if (asked.ID > 0 && asked.ID < states.Count()) {
      const int64_t last = states.Get(asked.ID).Data.LastAccount;
      if (last > 0 && last < details.Count()) hash = details.Get(last).Data.PasswordHash.ToString();
    }
  } catch (const std::exception&) {
    hash.clear();
  }
  Send("n.u", DexToJSON(TDEXServerAuthUser{asked.ID, hash, kDexProtocolVersion}));
}

void TDEXNode::TokenLookup(const std::string& data) {
  if (!FIsLogin) return;
  TDexServerTokenInfo info = DexFromJSON<TDexServerTokenInfo>(data);
  bool found = false;
  {
    const std::lock_guard lock(FBlockchain.Monitor());
    TIcoChain& icos = *FBlockchain.IcoChain();
    // A linear scan that stops at the first issue with the asked owner and symbol; its index
    // becomes the token ID. Fields not filled here, such as CounterID, go back as they came, and
    // no match means no reply.
    for (int64_t i = 0; i < icos.Count() && !found; ++i) {
      const TBlockIco ico = icos.Get(i).Data;
      if (ico.OwnerID != info.OwnerID || ico.Symbol.ToString() != info.Symbol) continue;
      info.ID = i;
      info.TotalSupply = int64_t(ico.TotalSupply);
      info.Decimals = ico.Decimals;
      info.RegDate = ico.RegDate.ToDateTime();
      found = true;
    }
  }
  if (found) Send("n.l.i", DexToJSON(info));
}

void TDEXNode::Balances() {
  // A queue exists only after a successful sign-in, so by then FBalancesCore has been given its
  // account.
  if (!FQueueSign) return;
  FBalancesCore->Update();
  TJSON list = TJSON::array();
  for (const auto& balance : FBalancesCore->Balances())
    list.push_back(TJSON{{"symbol", balance.Symbol}, {"balance", double(balance.Amount)}});
  Send("n.b", JSONText(TJSON{{"balances", std::move(list)}}));
}

void TDEXNode::BlocksReceived() {
  if (!FIsLogin || FLastTransaction == 0) return;
  TJSON report = TJSON::array();
  {
    const std::lock_guard lock(FBlockchain.Monitor());
    TTransferChain& transfers = *FBlockchain.TransferChain();
    TOwnedTokenChain& holdings = *FBlockchain.OwnedTokenChain();
    const int64_t count = transfers.Count();
    for (int64_t i = FLastTransaction; i < count; ++i) {
      const TBlockTransfer transfer = transfers.Get(i).Data;
      // A holding index that is 0 or out of range leaves this blank record in place, so the other
      // side can still match the DEX account.
      TBlockOwnedToken from{}, to{};
      const int64_t fromID = transfer.Tkn[0].TokenID, toID = transfer.Tkn[1].TokenID;
      if (fromID > 0 && fromID < holdings.Count()) from = holdings.Get(fromID).Data;
      if (toID > 0 && toID < holdings.Count()) to = holdings.Get(toID).Data;
      if (to.OwnerID != FDexAccount && from.OwnerID != FDexAccount) continue;
      report.push_back(TJSON{{"i", i},
                             {"f", from.OwnerID},
                             {"t", to.OwnerID},
                             {"c", from.IcoID},
                             {"a", int64_t(transfer.Delta)}});
    }
    // Moves past transfers of other accounts too, so none is examined twice: from 500 with a count
    // of 503, indexes 500 to 502 are read and the next call starts at 503.
    FLastTransaction = count;
  }
  // Sent after the monitor is released, so the socket is not used under the chain's lock.
  if (!report.empty()) Send("n.t", JSONText(TJSON{{"t", std::move(report)}}));
}

namespace {

// The program's bridge: the operator's key files open as the wallet's own do.
class TProgramDEXNode : private TDataFolderAccess, public TDEXNode {
 public:
  // TDataFolderAccess is the first base, so Credentials and HttpClient exist before TDEXNode takes
  // references to them and are destroyed after it.
  TProgramDEXNode(TBlockchain& blockchain, TQueriesCore& queriesCore, TDEXNodeAppReports appReports)
      : TDEXNode(blockchain, queriesCore, std::move(appReports), Credentials, HttpClient) {}
};

}  // namespace

std::unique_ptr<IDEXNode> NewDEXNode(TBlockchain& blockchain, TQueriesCore& queriesCore,
                                     TDEXNodeAppReports appReports) {
  return std::make_unique<TProgramDEXNode>(blockchain, queriesCore, std::move(appReports));
}
