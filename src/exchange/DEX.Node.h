#pragma once
// The DEX operator's bridge: on a node configured with a DEX server ("dex.*"
// keys of the network configuration) it reports the DEX account's transfers to
// the server, pays out the server's orders, answers its account and token
// lookups and reports the operator account's balances. Main thread only.
//
// It signs without a person in the loop, so what it signs is bounded: only
// Token transfers it builds itself from an "n.p" order's receiver, token and
// amount, from the operator account signed in with "dex.email" and "dex.pass",
// with that account's key; and only while that sign-in on the current
// connection succeeded. A network switch closes the connection and drops the
// payouts not yet signed or sent, so each sign-in gets a signing queue bound
// to its own account and key. The bridge logs none of
// its messages; "dex.key" and "dex.pass" reach no log.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DEX.Node.AppReports.h"
#include "DEX.QueueSign.h"
#include "Exchange.CloudProtocol.h"
#include "Exchange.Intf.h"
#include "Lib.Timer.h"

class ICredentialStore;
class IHttpClient;
class TAccountsCore;
class TBalancesCore;
class TBlockchain;
class TQueriesCore;
class TTCPSocket;
class TTransactionCore;

inline constexpr uint16_t kDexNodePort = 20000;
inline constexpr char kDexNodeDefaultServer[] = "127.0.0.1";

class TDEXNode : public IDEXNode {
 public:
  // The references are borrowed and must outlive the bridge. `credentials`
  // opens the operator's key files; the signed payouts go to `appReports`.
  TDEXNode(TBlockchain& blockchain, TQueriesCore& queriesCore, TDEXNodeAppReports appReports,
           ICredentialStore& credentials, IHttpClient& httpClient);
  ~TDEXNode() override;
  TDEXNode(const TDEXNode&) = delete;
  TDEXNode& operator=(const TDEXNode&) = delete;

  void DoSwitchNetwork(const std::string& networkName, const std::string& netDataPath,
                       const nlohmann::json& jsConfig) override;
  void BlocksReceived() override;

  // One line of the server; raises what its handling raises.
  void DoReceive(const std::string& line);
  bool IsLogin() const { return FIsLogin; }
  bool Connected() const;
  int64_t LastTransaction() const { return FLastTransaction; }
  const TQueueSign* QueueSign() const { return FQueueSign.get(); }
  // The operator account the current queue signs for; 0 before the first sign-in.
  int64_t QueueAccount() const { return FQueueAccount; }

 private:
  void Connect();
  void Close();
  // The "dex.*" keys; raises EConvertError for a value of the wrong kind.
  void ReadSettings(const nlohmann::json& jsConfig);
  void Send(const std::string& method, const std::string& data);
  void DoConnect();
  void DoReceived();
  void DoClose();
  void DoExcept();
  void TransferOrder(const std::string& data);
  void UserLookup(const std::string& data);
  void TokenLookup(const std::string& data);
  void Balances();
  void EndWork(const TRequestSign& request);

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  TDEXNodeAppReports FAppReports;
  std::unique_ptr<TAccountsCore> FAccountsCore;
  std::unique_ptr<TTransactionCore> FTransactionCore;
  std::unique_ptr<TBalancesCore> FBalancesCore;
  std::unique_ptr<TQueueSign> FQueueSign;
  int64_t FQueueAccount = 0;
  std::unique_ptr<TTCPSocket> FTCPSocket;
  TTimer FTimer;
  TCloudLineSplitter FRecvBuf;
  int64_t FLastTransaction = 0;
  int64_t FDexAccount = 0;
  bool FIsLogin = false;
  std::string FDexServer = kDexNodeDefaultServer;
  int32_t FDexPort = kDexNodePort;
  std::string FDexKey;
  std::string FEmail;
  std::string FPassword;
  int32_t FCountThreadSign = 1;
  // The network whose server the bridge talks to; empty when idle.
  std::string FNetwork;
};

// The bridge the program plugs into the core: its key files open with the data
// folder's credential store.
std::unique_ptr<IDEXNode> NewDEXNode(TBlockchain& blockchain, TQueriesCore& queriesCore,
                                     TDEXNodeAppReports appReports);
