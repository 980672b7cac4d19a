#pragma once
// What the application core calls of the background services.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ImportToken.Types.h"
#include "Lib.Types.h"
#include "Nft.Types.h"

enum class TPaymentStatus;
enum class TCoinSide : uint8_t;

class IUpdateCore {
 public:
  virtual ~IUpdateCore() = default;
  // True when the first command-line argument is "move" or the program runs
  // from the downloads or the temporary folder.
  virtual bool RunFromDownloads() = 0;
  virtual void DoLaunch() = 0;
  // Logs the program's version.
  virtual void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;
  // Copies the application into `toPath` (raising when the folder cannot be
  // made or is not empty); `movedApp` receives the copied application's path.
  // Each step is reported as it starts; the end is not: it is the return.
  virtual void DoMoveApp(const std::string& toPath, const std::string& networksPath,
                         std::string& movedApp) = 0;
  // Checks for a newer version, on a thread of its own or at once.
  virtual void DoGetUpdatesAsync(bool silent) = 0;
  virtual void DoGetUpdatesSync(bool silent) = 0;
  // Downloads and installs the new package.
  virtual void DoStartUpdate(bool force, bool silent) = 0;
  // Stops a running download.
  virtual void DoCancelUpdate() = 0;
  // The running program's own version and build date (not an available update's).
  virtual std::string AppVersion() = 0;
  virtual TDateTime AppDate() = 0;
};

class IChatCore {
 public:
  virtual ~IChatCore() = default;
  // Opens the secret chat.
  virtual void Show() = 0;
};

class IImportTokenCore {
 public:
  virtual ~IImportTokenCore() = default;
  virtual void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;
  // The steps of the native-coin import: sign in to the old wallet, its second
  // factor, then the import itself.
  virtual void Auth(const std::string& email, const std::string& pass, const std::string& twoFactorCode) = 0;
  virtual void Auth2fa(const std::string& code) = 0;
  // The web account's balances that can be imported.
  virtual TImportTokenBalance GetBalance() = 0;
  virtual void StartImport() = 0;
  // The account's session ended: the web account's token, password and
  // balances are forgotten and nothing asked before reports.
  virtual void EndSession() = 0;
};

class INewsCore {
 public:
  virtual ~INewsCore() = default;
  // Loads the news list, on a thread of its own or at once.
  virtual void GetNewsAsync() = 0;
  virtual void GetNewsSync() = 0;
  // Loads one image per news item for the screens, the large ones when `scale`
  // is above 1.9.
  virtual void LoadNewsImages(float scale) = 0;
};

class IRoyaltyTask {
 public:
  virtual ~IRoyaltyTask() = default;
  virtual void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;
  // Raises what DoSwitchNetwork would for `jsConfig`, changing nothing.
  static void CheckConfig(const nlohmann::json& jsConfig);
  virtual void SetAccount(int64_t accountID) = 0;
  // Pays the due royalties and re-arms.
  virtual void UpdateTimer() = 0;
};

class IContractsResultCore {
 public:
  virtual ~IContractsResultCore() = default;
  virtual void DoSwitchNetwork(const std::string& networkName) = 0;
  virtual void SetAccount(int64_t accountID) = 0;
  virtual void DoContractsResult() = 0;
  virtual void DoUpdatePayments() = 0;
  // Check, build and send the payment's status and the games' bets.
  // A payment's status goes after the user's answer to a question: `answered`
  // gets the step that answer takes (true when it sent the status); false
  // when nothing is asked, for nothing will be sent.
  using TPaymentAnswer = std::function<void(const std::function<bool()>& send)>;
  virtual bool DoPayment(int64_t paymentID, TPaymentStatus status, const TPaymentAnswer& answered) = 0;
  virtual void DoDiceGame(uint8_t sides, long double amount, const std::string& currency) = 0;
  virtual void DoCoinGame(TCoinSide side, long double amount, const std::string& currency) = 0;
  // The addresses the payments of `payName` and the results of the game at
  // `gameURI` are posted to; each checks its own arguments.
  virtual void SetWebhook(const std::string& url, const std::string& payName) = 0;
  virtual void SetGamesWebhook(const std::string& url, const std::string& gameURI) = 0;
};

class INftCore {
 public:
  virtual ~INftCore() = default;
  virtual void SetAccount(int64_t accountID) = 0;
  // Rescans the NFT chains for the account.
  virtual void Update() = 0;
  // The address the account's market events are posted to.
  virtual void SetWebhook(const std::string& url) = 0;

  // NFT creation.
  // The storage's list of uploads changed.
  virtual void DoChangeUploadFiles(const std::vector<std::string>& uploadFiles) = 0;
  // Remembers the NFT (by its data file) or the NFT's new item that the
  // screens wait for, to report it once a block holds it.
  virtual void SetWaitCreated(int64_t dataFileID) = 0;
  virtual void SetWaitCreatedItem(int64_t nftID) = 0;
  // The records of any NFT or item, whoever created or owns it.
  virtual TNftCreated GetNftCreated(int64_t nftID) = 0;
  virtual TNftItem GetNftItem(int64_t itemID) = 0;
};

class IStakingCore {
 public:
  virtual ~IStakingCore() = default;
  virtual void DoSwitchNetwork(const std::string& networkName) = 0;
  virtual void SetAccount(int64_t accountID) = 0;
  virtual void DoStaking() = 0;
  // Gives the account's stakes and staked balance to the screens again.
  virtual void DoUpdateStaking() = 0;
  // The symbol of the coin that is staked.
  virtual std::string StakingSymbol() = 0;
};

class IDataWebhook {
 public:
  virtual ~IDataWebhook() = default;
  virtual void DoSwitchNetwork(const std::string& networkName, const nlohmann::json& jsConfig) = 0;
  // Posts the chain changes to the configured address.
  virtual void DoWebhook() = 0;
  // Saves the address and the master block to report from, and reports the
  // changes from there at once.
  virtual void SetWebhook(const std::string& url, int64_t masterIndex) = 0;
};

class IWalletClient {
 public:
  virtual ~IWalletClient() = default;
  // Fetches the history of an external-chain address in the background; it
  // goes to the screens (IUI::SetTxs, a failure IUI::SetTxsFailed) unless
  // another address of the same symbol was asked for since, or Cancel ran.
  virtual void GetTransactions(const std::string& address, const std::string& symbol) = 0;
  // Drops every request in flight: none of them reports (the account changed).
  virtual void Cancel() = 0;
};
