#pragma once
// Recording stand-ins for the screens and overlays the UI core drives: every
// call is written to one journal as "<Screen>.<Method> <args>", in order, and
// creation, closing and destruction are journalled too ("<Screen>.created",
// ".closed", ".destroyed"), so that tests see what reached which screen.

#include <QCloseEvent>
#include <QWidget>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "UI.BaseForm.h"
#include "UI.Screens.h"

struct TStubJournal {
  std::vector<std::string> Calls;
  // The calls that start with `prefix`, in order.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : Calls) {
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
  }
  size_t Count(const std::string& call) const {
    size_t count = 0;
    for (const std::string& line : Calls) count += line == call || line.rfind(call + ' ', 0) == 0;
    return count;
  }
  void Clear() { Calls.clear(); }
};

template <class T>
void StubArg(std::ostringstream& line, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    line << value;
  } else if constexpr (std::is_same_v<T, bool>) {
    line << (value ? "true" : "false");
  } else if constexpr (std::is_arithmetic_v<T>) {
    line << value;
  } else if constexpr (std::is_pointer_v<T>) {
    line << (value == nullptr ? "nil" : dynamic_cast<const QObject*>(value)->objectName().toStdString());
  } else if constexpr (requires { value.size(); }) {
    line << '[' << value.size() << ']';
  } else {
    line << "{}";
  }
}

class TStubRecorder {
 public:
  TStubRecorder(TStubJournal& journal, std::string name) : Journal(journal), Name(std::move(name)) {}
  template <class... TArgs>
  void Record(const char* method, const TArgs&... args) {
    std::ostringstream line;
    line << Name << '.' << method;
    ((line << ' ', StubArg(line, args)), ...);
    Journal.Calls.push_back(line.str());
  }
  TStubJournal& Journal;
  std::string Name;
};

class TStubForm : public TBaseForm, public TStubRecorder {
 public:
  TStubForm(TStubJournal& journal, std::string name) : TStubRecorder(journal, std::move(name)) {
    setObjectName(QString::fromStdString(Name));
    Record("created");
  }
  ~TStubForm() override { Record("destroyed"); }
  int64_t ShownPaymentID = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (isVisible()) Record("closed");
    TBaseForm::closeEvent(event);
  }
};

class TStubFrame : public QWidget, public TStubRecorder {
 public:
  TStubFrame(TStubJournal& journal, std::string name) : TStubRecorder(journal, std::move(name)) {
    setObjectName(QString::fromStdString(Name));
    Record("created");
  }
  ~TStubFrame() override { Record("destroyed"); }
  int64_t ShownPaymentID = 0;
};

class TStubStartForm : public TStubForm, public IStartForm {
 public:
  explicit TStubStartForm(TStubJournal& journal) : TStubForm(journal, "StartForm") {}
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override {
    Record("SetAvailableUpdate", version, description, date);
  }
  void SetNewsList(const TNewsList& news) override { Record("SetNewsList", news); }
  void SetNewsContent(int32_t newsID, const TBytes& picture) override {
    Record("SetNewsContent", newsID, picture);
  }
  void ShowExecutionFault(const std::string& bandText) override { Record("ShowExecutionFault", bandText); }
};
class TStubBlockchainStatus : public TStubForm, public IBlockchainStatus {
 public:
  explicit TStubBlockchainStatus(TStubJournal& journal) : TStubForm(journal, "BlockchainStatus") {}
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void ShowNetworkSelect() override { Record("ShowNetworkSelect"); }
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override {
    Record("SetAvailableUpdate", version, description, date);
  }
  void ShowWait(const std::string& action, TForm* form) override { Record("ShowWait", action, form); }
  void HideWait() override { Record("HideWait"); }
  void ShowStatus(const std::string& text) override { Record("ShowStatus", text); }
  void ShowText(const std::string& text) override { Record("ShowText", text); }
  void ShowButton(const std::string& text) override { Record("ShowButton", text); }
  void DoProcess(int64_t current, int64_t total) override { Record("DoProcess", current, total); }
  void ShowChainDamaged(const std::string& chain, TChainWayOut wayOut) override {
    Record("ShowChainDamaged", chain, static_cast<int>(wayOut));
  }
  void ShowExecutionFault(const std::string& text) override { Record("ShowExecutionFault", text); }
};
class TStubInstallForm : public TStubForm, public IInstallForm {
 public:
  explicit TStubInstallForm(TStubJournal& journal) : TStubForm(journal, "InstallForm") {}
  void DoInstallAction(const std::string& text, int32_t threshold) override {
    Record("DoInstallAction", text, threshold);
  }
};
class TStubNodeUpdateForm : public TStubForm, public INodeUpdateForm {
 public:
  explicit TStubNodeUpdateForm(TStubJournal& journal) : TStubForm(journal, "NodeUpdateForm") {}
  void SetVersionInfo(const std::string& version, TDateTime date) override {
    Record("SetVersionInfo", version, date);
  }
  void SetAvailableUpdate(const std::string& version, const std::string& description,
                          TDateTime date) override {
    Record("SetAvailableUpdate", version, description, date);
  }
  void DoBeginUpdate() override { Record("DoBeginUpdate"); }
  void DoEndUpdate() override { Record("DoEndUpdate"); }
  void DoCancelUpdate() override { Record("DoCancelUpdate"); }
  void DoReceiveUpdate(int64_t contentLength, int64_t readCount, bool& abort) override {
    Record("DoReceiveUpdate", contentLength, readCount, abort);
  }
};
class TStubViewJSONForm : public TStubForm, public IViewJSONForm {
 public:
  explicit TStubViewJSONForm(TStubJournal& journal) : TStubForm(journal, "ViewJSONForm") {}
  void ShowJSON(const nlohmann::json& json) override { Record("ShowJSON", json.dump()); }
};
class TStubWelcomeNew : public TStubForm, public IWelcomeNew {
 public:
  explicit TStubWelcomeNew(TStubJournal& journal) : TStubForm(journal, "WelcomeNew") {}
};
class TStubAccountRegistrationForm : public TStubForm, public IAccountRegistrationForm {
 public:
  explicit TStubAccountRegistrationForm(TStubJournal& journal)
      : TStubForm(journal, "AccountRegistrationForm") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubAccountsForm : public TStubForm, public IAccountsForm {
 public:
  explicit TStubAccountsForm(TStubJournal& journal) : TStubForm(journal, "AccountsForm") {}
  void SetAccounts(const std::vector<Queries::TAccountItem>& accounts) override {
    Record("SetAccounts", accounts);
  }
  void SetAccount(const std::string& accountName) override { Record("SetAccount", accountName); }
};
class TStubAccountAuthorizationForm : public TStubForm, public IAccountAuthorizationForm {
 public:
  explicit TStubAccountAuthorizationForm(TStubJournal& journal)
      : TStubForm(journal, "AccountAuthorizationForm") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
  void SetAccount(const std::string& accountName) override { Record("SetAccount", accountName); }
};
class TStubAccountAddressForm : public TStubForm, public IAccountAddressForm {
 public:
  explicit TStubAccountAddressForm(TStubJournal& journal) : TStubForm(journal, "AccountAddressForm") {}
};
class TStubAccountCongratulationForm : public TStubForm, public IAccountCongratulationForm {
 public:
  explicit TStubAccountCongratulationForm(TStubJournal& journal)
      : TStubForm(journal, "AccountCongratulationForm") {}
};
class TStubLockScreenForm : public TStubForm, public ILockScreenForm {
 public:
  explicit TStubLockScreenForm(TStubJournal& journal) : TStubForm(journal, "LockScreenForm") {}
  void SetAccount(const std::string& accountName) override { Record("SetAccount", accountName); }
};
class TStubExportPrivateKeyForm : public TStubForm, public IExportPrivateKeyForm {
 public:
  explicit TStubExportPrivateKeyForm(TStubJournal& journal) : TStubForm(journal, "ExportPrivateKeyForm") {}
  void Clear() override { Record("Clear"); }
};
class TStubImportPrivateKeyForm : public TStubForm, public IImportPrivateKeyForm {
 public:
  explicit TStubImportPrivateKeyForm(TStubJournal& journal) : TStubForm(journal, "ImportPrivateKeyForm") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
  void DoSelectFile(const std::string& fileName, int32_t targetID) override {
    Record("DoSelectFile", fileName, targetID);
  }
};
class TStubImportKeySuccessForm : public TStubForm, public IImportKeySuccessForm {
 public:
  explicit TStubImportKeySuccessForm(TStubJournal& journal) : TStubForm(journal, "ImportKeySuccessForm") {}
};
class TStubImportAccForm : public TStubForm, public IImportAccForm {
 public:
  explicit TStubImportAccForm(TStubJournal& journal) : TStubForm(journal, "ImportAccForm") {}
};
class TStubImportAccQRForm : public TStubForm, public IImportAccQRForm {
 public:
  explicit TStubImportAccQRForm(TStubJournal& journal) : TStubForm(journal, "ImportAccQRForm") {}
};
class TStubImportAccScanQRForm : public TStubForm, public IImportAccScanQRForm {
 public:
  explicit TStubImportAccScanQRForm(TStubJournal& journal) : TStubForm(journal, "ImportAccScanQRForm") {}
};
class TStubImportAccEnterPhraseForm : public TStubForm, public IImportAccEnterPhraseForm {
 public:
  explicit TStubImportAccEnterPhraseForm(TStubJournal& journal)
      : TStubForm(journal, "ImportAccEnterPhraseForm") {}
};
class TStubSecretPhraseForm : public TStubForm, public ISecretPhraseForm {
 public:
  explicit TStubSecretPhraseForm(TStubJournal& journal) : TStubForm(journal, "SecretPhraseForm") {}
};
class TStubFaceIDForm : public TStubForm, public IFaceIDForm {
 public:
  explicit TStubFaceIDForm(TStubJournal& journal) : TStubForm(journal, "FaceIDForm") {}
};
class TStubNewMainMenuForm : public TStubForm, public INewMainMenuForm {
 public:
  explicit TStubNewMainMenuForm(TStubJournal& journal) : TStubForm(journal, "NewMainMenuForm") {}
  void SetStorageScope(const Queries::TStorage& storage) override { Record("SetStorageScope", storage); }
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void ShowConnected(bool active, const std::string& serverAddress) override {
    Record("ShowConnected", active, serverAddress);
  }
  void ChangeHiddenWallets(const std::string& symbols) override { Record("ChangeHiddenWallets", symbols); }
  void SetUSDRate(const std::string& symbol, long double rate) override {
    Record("SetUSDRate", symbol, rate);
  }
  void DoUpdateStakings(const TStakings& stakings) override { Record("DoUpdateStakings", stakings); }
  void ShowPaymentWait(const TPayment& payment) override { Record("ShowPaymentWait", payment); }
  void PaymentUpdate(const TPayment& payment) override { Record("PaymentUpdate", payment); }
  void CreatePaymentItems(const TPayments& payments) override { Record("CreatePaymentItems", payments); }
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubWalletsForm : public TStubForm, public IWalletsForm {
 public:
  explicit TStubWalletsForm(TStubJournal& journal) : TStubForm(journal, "WalletsForm") {}
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) override {
    Record("SetCloudBalance", address, amount, symbol);
  }
  void ChangeHiddenWallets(const std::string& symbols) override { Record("ChangeHiddenWallets", symbols); }
  void SetUSDRate(const std::string& symbol, long double rate) override {
    Record("SetUSDRate", symbol, rate);
  }
};
class TStubWalletForm : public TStubForm, public IWalletForm {
 public:
  explicit TStubWalletForm(TStubJournal& journal) : TStubForm(journal, "WalletForm") {}
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void SetImitation(bool imitation) override { Record("SetImitation", imitation); }
  void SetSymbol(const std::string& symbol, const std::string& symbolName) override {
    Record("SetSymbol", symbol, symbolName);
  }
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void SetUSDRate(const std::string& symbol, long double rate) override {
    Record("SetUSDRate", symbol, rate);
  }
};
class TStubCoinWalletForm : public TStubForm, public ICoinWalletForm {
 public:
  explicit TStubCoinWalletForm(TStubJournal& journal) : TStubForm(journal, "CoinWalletForm") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
  void SetImitation(bool imitation) override { Record("SetImitation", imitation); }
  void SetSymbol(const std::string& symbol, const std::string& symbolName) override {
    Record("SetSymbol", symbol, symbolName);
  }
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void SetCloudBalance(const std::string& symbol, const std::string& address, long double amount) override {
    Record("SetCloudBalance", symbol, address, amount);
  }
  void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                          long double commissionETH) override {
    Record("SetCloudCommission", commissionBTC, commissionLTC, commissionETH);
  }
  void DoUpdateLastTransactions(const std::string& symbol,
                                const Balances::TTransactions& transactions) override {
    Record("DoUpdateLastTransactions", symbol, transactions);
  }
  void ShowTransactionsFailed(const std::string& symbol, const std::string& error) override {
    Record("ShowTransactionsFailed", symbol, error);
  }
};
class TStubWalletsWidgetForm : public TStubForm, public IWalletsWidgetForm {
 public:
  explicit TStubWalletsWidgetForm(TStubJournal& journal) : TStubForm(journal, "WalletsWidgetForm") {}
};
class TStubWalletSettingsForm : public TStubForm, public IWalletSettingsForm {
 public:
  explicit TStubWalletSettingsForm(TStubJournal& journal) : TStubForm(journal, "WalletSettingsForm") {}
};
class TStubWalletsWithDrawListForm : public TStubForm, public IWalletsWithDrawListForm {
 public:
  explicit TStubWalletsWithDrawListForm(TStubJournal& journal)
      : TStubForm(journal, "WalletsWithDrawListForm") {}
};
class TStubWalletsFullDepositForm : public TStubForm, public IWalletsFullDepositForm {
 public:
  explicit TStubWalletsFullDepositForm(TStubJournal& journal)
      : TStubForm(journal, "WalletsFullDepositForm") {}
};
class TStubTwoFAuthForm : public TStubForm, public ITwoFAuthForm {
 public:
  explicit TStubTwoFAuthForm(TStubJournal& journal) : TStubForm(journal, "TwoFAuthForm") {}
};
class TStubPopupMailForm : public TStubForm, public IPopupMailForm {
 public:
  explicit TStubPopupMailForm(TStubJournal& journal) : TStubForm(journal, "PopupMailForm") {}
};
class TStubWalletsReplenishForm : public TStubForm, public IWalletsReplenishForm {
 public:
  explicit TStubWalletsReplenishForm(TStubJournal& journal) : TStubForm(journal, "WalletsReplenishForm") {}
};
class TStubWalletsItemReplenishForm : public TStubForm, public IWalletsItemReplenishForm {
 public:
  explicit TStubWalletsItemReplenishForm(TStubJournal& journal)
      : TStubForm(journal, "WalletsItemReplenishForm") {}
};
class TStubTransactionForm : public TStubForm, public ITransactionForm {
 public:
  explicit TStubTransactionForm(TStubJournal& journal) : TStubForm(journal, "TransactionForm") {}
  void setInfoTransactions(const std::string& kind, const std::string& token, const std::string& amount,
                           const std::string& date, const std::string& address,
                           const std::string& hash) override {
    Record("setInfoTransactions", kind, token, amount, date, address, hash);
  }
};
class TStubContractAnyCreateForm : public TStubForm, public IContractAnyCreateForm {
 public:
  explicit TStubContractAnyCreateForm(TStubJournal& journal) : TStubForm(journal, "ContractAnyCreateForm") {}
};
class TStubContractListForm : public TStubForm, public IContractListForm {
 public:
  explicit TStubContractListForm(TStubJournal& journal) : TStubForm(journal, "ContractListForm") {}
  void UpdateContracts() override { Record("UpdateContracts"); }
};
class TStubContractCreateForm : public TStubForm, public IContractCreateForm {
 public:
  explicit TStubContractCreateForm(TStubJournal& journal) : TStubForm(journal, "ContractCreateForm") {}
  void UpdateContracts() override { Record("UpdateContracts"); }
};
class TStubStorageExplorerForm : public TStubForm, public IStorageExplorerForm {
 public:
  explicit TStubStorageExplorerForm(TStubJournal& journal) : TStubForm(journal, "StorageExplorerForm") {}
  void SetStorageScope(const Queries::TStorage& storage) override { Record("SetStorageScope", storage); }
  void DoSelectFile(const std::string& fileName, int32_t targetID) override {
    Record("DoSelectFile", fileName, targetID);
  }
  void SetFiles(const std::vector<Queries::TFileItem>& files) override { Record("SetFiles", files); }
};
class TStubStorageCreateForm : public TStubForm, public IStorageCreateForm {
 public:
  explicit TStubStorageCreateForm(TStubJournal& journal) : TStubForm(journal, "StorageCreateForm") {}
};
class TStubStorageChangeForm : public TStubForm, public IStorageChangeForm {
 public:
  explicit TStubStorageChangeForm(TStubJournal& journal) : TStubForm(journal, "StorageChangeForm") {}
  void SetStorageScope(const Queries::TStorage& storage) override { Record("SetStorageScope", storage); }
};
class TStubStorageSettings : public TStubForm, public IStorageSettings {
 public:
  explicit TStubStorageSettings(TStubJournal& journal) : TStubForm(journal, "StorageSettings") {}
  void SetStorageScope(const Queries::TStorage& storage) override { Record("SetStorageScope", storage); }
};
class TStubStorageUploadForm : public TStubForm, public IStorageUploadForm {
 public:
  explicit TStubStorageUploadForm(TStubJournal& journal) : TStubForm(journal, "StorageUploadForm") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
  void ShowAddFile(const std::string& filePath, int32_t fileCategory) override {
    Record("ShowAddFile", filePath, fileCategory);
  }
  void DoAddUploadFile(const std::string& fileIdentity) override { Record("DoAddUploadFile", fileIdentity); }
  void SetFileIdentity(const std::string& fileIdentity, int64_t fileID) override {
    Record("SetFileIdentity", fileIdentity, fileID);
  }
  void BeginUpload(int64_t fileID) override { Record("BeginUpload", fileID); }
  void DoProcessUploadFile(int64_t fileID, int64_t size, int64_t position) override {
    Record("DoProcessUploadFile", fileID, size, position);
  }
  void EndUpload(int64_t fileID, bool success, const std::string& reason) override {
    Record("EndUpload", fileID, success, reason);
  }
};
class TStubStorageFileForm : public TStubForm, public IStorageFileForm {
 public:
  explicit TStubStorageFileForm(TStubJournal& journal) : TStubForm(journal, "StorageFileForm") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
  void BeginDownload(int64_t fileID) override { Record("BeginDownload", fileID); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    Record("DoProcessDownloadFile", fileID, size, position);
  }
  void EndDownload(const Queries::TFileItem& fileItem) override { Record("EndDownload", fileItem); }
  void RefreshInfo(const Queries::TFileItem& fileItem) override { Record("RefreshInfo", fileItem); }
};
class TStubExplorerForm : public TStubForm, public IExplorerForm {
 public:
  explicit TStubExplorerForm(TStubJournal& journal) : TStubForm(journal, "ExplorerForm") {}
  void SelectFile(TFileNameProc proc) override { Record("SelectFile", proc); }
};
class TStubNewNodeForm : public TStubForm, public INewNodeForm {
 public:
  explicit TStubNewNodeForm(TStubJournal& journal) : TStubForm(journal, "NewNodeForm") {}
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void SetUptime(const std::string& uptimeText, bool connected) override {
    Record("SetUptime", uptimeText, connected);
  }
  void SetBindAddress(const std::string& localIP, const std::string& externalIP) override {
    Record("SetBindAddress", localIP, externalIP);
  }
};
class TStubNewNodeStatisticsForm : public TStubForm, public INewNodeStatisticsForm {
 public:
  explicit TStubNewNodeStatisticsForm(TStubJournal& journal) : TStubForm(journal, "NewNodeStatisticsForm") {}
  void SetUptime(const std::string& uptimeText, bool connected) override {
    Record("SetUptime", uptimeText, connected);
  }
};
class TStubLastActivityForm : public TStubForm, public ILastActivityForm {
 public:
  explicit TStubLastActivityForm(TStubJournal& journal) : TStubForm(journal, "LastActivityForm") {}
};
class TStubdAppsForm : public TStubForm, public IdAppsForm {
 public:
  explicit TStubdAppsForm(TStubJournal& journal) : TStubForm(journal, "dAppsForm") {}
};
class TStubNodeModeForm : public TStubForm, public INodeModeForm {
 public:
  explicit TStubNodeModeForm(TStubJournal& journal) : TStubForm(journal, "NodeModeForm") {}
};
class TStubNetworkInitForm : public TStubForm, public INetworkInitForm {
 public:
  explicit TStubNetworkInitForm(TStubJournal& journal) : TStubForm(journal, "NetworkInitForm") {}
};
class TStubImportQVXForm : public TStubForm, public IImportQVXForm {
 public:
  explicit TStubImportQVXForm(TStubJournal& journal) : TStubForm(journal, "ImportQVXForm") {}
};
class TStubImportQVX2Form : public TStubForm, public IImportQVX2Form {
 public:
  explicit TStubImportQVX2Form(TStubJournal& journal) : TStubForm(journal, "ImportQVX2Form") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubImportQVX2faForm : public TStubForm, public IImportQVX2faForm {
 public:
  explicit TStubImportQVX2faForm(TStubJournal& journal) : TStubForm(journal, "ImportQVX2faForm") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubImportQVX3Form : public TStubForm, public IImportQVX3Form {
 public:
  explicit TStubImportQVX3Form(TStubJournal& journal) : TStubForm(journal, "ImportQVX3Form") {}
  void SetBalances(const TImportTokenBalance& balances) override { Record("SetBalances", balances); }
};
class TStubImportQVX4Form : public TStubForm, public IImportQVX4Form {
 public:
  explicit TStubImportQVX4Form(TStubJournal& journal) : TStubForm(journal, "ImportQVX4Form") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubImportQVX5Form : public TStubForm, public IImportQVX5Form {
 public:
  explicit TStubImportQVX5Form(TStubJournal& journal) : TStubForm(journal, "ImportQVX5Form") {}
};
class TStubZTokensTokenCreateForm : public TStubForm, public IZTokensTokenCreateForm {
 public:
  explicit TStubZTokensTokenCreateForm(TStubJournal& journal)
      : TStubForm(journal, "ZTokensTokenCreateForm") {}
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void DoSelectFile(const std::string& fileName, int32_t targetID) override {
    Record("DoSelectFile", fileName, targetID);
  }
  void SetICO(int64_t icoID) override { Record("SetICO", icoID); }
  void SetFileIdentity(const std::string& fileIdentity, int64_t fileID) override {
    Record("SetFileIdentity", fileIdentity, fileID);
  }
  void EndUpload(int64_t fileID, bool success, const std::string& reason) override {
    Record("EndUpload", fileID, success, reason);
  }
  void DoAddUploadFile(const std::string& fileIdentity) override { Record("DoAddUploadFile", fileIdentity); }
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubZTokensTokenCreateCongratForm : public TStubForm, public IZTokensTokenCreateCongratForm {
 public:
  explicit TStubZTokensTokenCreateCongratForm(TStubJournal& journal)
      : TStubForm(journal, "ZTokensTokenCreateCongratForm") {}
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void SetICO(const Queries::TIco& ico) override { Record("SetICO", ico); }
};
class TStubZTokensListForm : public TStubForm, public IZTokensListForm {
 public:
  explicit TStubZTokensListForm(TStubJournal& journal) : TStubForm(journal, "ZTokensListForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetTokensStatus(const TDexTokens& tokens) override { Record("SetTokensStatus", tokens); }
  void PairsStatus() override { Record("PairsStatus"); }
  void SetFavoritePair(const TDexPair& pair) override { Record("SetFavoritePair", pair); }
  void SetFirstConnection() override { Record("SetFirstConnection"); }
  void SetDEXNotConfigured(bool notConfigured) override { Record("SetDEXNotConfigured", notConfigured); }
};
class TStubZEditTokensForm : public TStubForm, public IZEditTokensForm {
 public:
  explicit TStubZEditTokensForm(TStubJournal& journal) : TStubForm(journal, "ZEditTokensForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetTokensStatus(const TDexTokens& tokens) override { Record("SetTokensStatus", tokens); }
  void SetPairs(const Queries::TIco& ico) override { Record("SetPairs", ico); }
  void PairsStatus() override { Record("PairsStatus"); }
};
class TStubZTokenViewForm : public TStubForm, public IZTokenViewForm {
 public:
  explicit TStubZTokenViewForm(TStubJournal& journal) : TStubForm(journal, "ZTokenViewForm") {}
  void SetTokensStatus(const TDexTokens& tokens) override { Record("SetTokensStatus", tokens); }
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void SetIco(const Queries::TIco& ico) override { Record("SetIco", ico); }
  void PairsStatus() override { Record("PairsStatus"); }
  void SetListingInfo(const std::string& token, const TDexTokenInfo& tokenInfo) override {
    Record("SetListingInfo", token, tokenInfo);
  }
  void SetDEXNotConfigured(bool notConfigured) override { Record("SetDEXNotConfigured", notConfigured); }
};
class TStubZCongratulationsForm : public TStubForm, public IZCongratulationsForm {
 public:
  explicit TStubZCongratulationsForm(TStubJournal& journal) : TStubForm(journal, "ZCongratulationsForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetFavoritePair(const TDexPair& pair) override { Record("SetFavoritePair", pair); }
};
class TStubZTokensForm : public TStubForm, public IZTokensForm {
 public:
  explicit TStubZTokensForm(TStubJournal& journal) : TStubForm(journal, "ZTokensForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetTokensStatus(const TDexTokens& tokens) override { Record("SetTokensStatus", tokens); }
  void SetIco(const Queries::TIco& ico) override { Record("SetIco", ico); }
  void SetCounters(const TDexCounters& counters, const TDexConfig& config) override {
    Record("SetCounters", counters, config);
  }
};
class TStubDEXMarketsForm : public TStubForm, public IDEXMarketsForm {
 public:
  explicit TStubDEXMarketsForm(TStubJournal& journal) : TStubForm(journal, "DEXMarketsForm") {}
  void SetCloudPairSummary(const TPair& pair) override { Record("SetCloudPairSummary", pair); }
  void SetTabIndex(int32_t index) override { Record("SetTabIndex", index); }
  void SetCloudBalance(long double amount, const std::string& symbol) override {
    Record("SetCloudBalance", amount, symbol);
  }
  void SetCloudPrices(long double bidPrice, long double askPrice) override {
    Record("SetCloudPrices", bidPrice, askPrice);
  }
};
class TStubDEXExchangesForm : public TStubForm, public IDEXExchangesForm {
 public:
  explicit TStubDEXExchangesForm(TStubJournal& journal) : TStubForm(journal, "DEXExchangesForm") {}
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override {
    Record("SetCloudNotifyEvent", symbol1, symbol2, eventCode);
  }
  void SetCloudConnected(bool connected) override { Record("SetCloudConnected", connected); }
  void SetCloudConnecting() override { Record("SetCloudConnecting"); }
  void SetPairsSummary(const TPairs& pairs) override { Record("SetPairsSummary", pairs); }
};
class TStubDEXMarketsShedule : public TStubForm, public IDEXMarketsShedule {
 public:
  explicit TStubDEXMarketsShedule(TStubJournal& journal) : TStubForm(journal, "DEXMarketsShedule") {}
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override {
    Record("SetCloudNotifyEvent", symbol1, symbol2, eventCode);
  }
  void FillTheGlass(const TOffers& buys, const TOffers& sells) override {
    Record("FillTheGlass", buys, sells);
  }
  void SetCloudPairSummary(const TPair& pair) override { Record("SetCloudPairSummary", pair); }
  void SetCloudCandles(const std::string& symbol1, const std::string& symbol2, int32_t intervalCode,
                       const TDataCandles& candles) override {
    Record("SetCloudCandles", symbol1, symbol2, intervalCode, candles);
  }
  void SetCloudTradingHistory(const std::string& symbol1, const std::string& symbol2,
                              const TDataTrades& trades) override {
    Record("SetCloudTradingHistory", symbol1, symbol2, trades);
  }
};
class TStubDEXOrdersForm : public TStubForm, public IDEXOrdersForm {
 public:
  explicit TStubDEXOrdersForm(TStubJournal& journal) : TStubForm(journal, "DEXOrdersForm") {}
  void SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                           int32_t eventCode) override {
    Record("SetCloudNotifyEvent", symbol1, symbol2, eventCode);
  }
  void SetCreateOffer(int64_t offerID) override { Record("SetCreateOffer", offerID); }
  void SetKillOffers(const std::vector<int64_t>& offers) override { Record("SetKillOffers", offers); }
  void setActiveOffer(const TOffers& offers) override { Record("setActiveOffer", offers); }
  void UpdateActiveOffer(const TOffers& offers) override { Record("UpdateActiveOffer", offers); }
  void UpdateOtherOffer(const TOffers& offers) override { Record("UpdateOtherOffer", offers); }
  void UpdateHistoryOffer(const TOffers& offers) override { Record("UpdateHistoryOffer", offers); }
};
class TStubDEXWalletForm : public TStubForm, public IDEXWalletForm {
 public:
  explicit TStubDEXWalletForm(TStubJournal& journal) : TStubForm(journal, "DEXWalletForm") {}
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) override {
    Record("SetCloudBalance", address, amount, symbol);
  }
};
class TStubDEXCurrency : public TStubForm, public IDEXCurrency {
 public:
  explicit TStubDEXCurrency(TStubJournal& journal) : TStubForm(journal, "DEXCurrency") {}
  void SetInfo(const std::string& symbol, const std::string& amount, const std::string& address) override {
    Record("SetInfo", symbol, amount, address);
  }
};
class TStubCloudExchangeForm : public TStubForm, public ICloudExchangeForm {
 public:
  explicit TStubCloudExchangeForm(TStubJournal& journal) : TStubForm(journal, "CloudExchangeForm") {}
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) override {
    Record("SetCloudBalance", address, amount, symbol);
  }
  void SetSymbol(const std::string& symbol) override { Record("SetSymbol", symbol); }
  void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                          long double commissionETH) override {
    Record("SetCloudCommission", commissionBTC, commissionLTC, commissionETH);
  }
  void ShowConfirmation(const std::string& symbol, bool reverse, long double amount,
                        int32_t targetID) override {
    Record("ShowConfirmation", symbol, reverse, amount, targetID);
  }
  void ShowResult(const std::string& error) override { Record("ShowResult", error); }
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubFormQuickAccess : public TStubForm, public IFormQuickAccess {
 public:
  explicit TStubFormQuickAccess(TStubJournal& journal) : TStubForm(journal, "FormQuickAccess") {}
};
class TStubProducts : public TStubForm, public IProducts {
 public:
  explicit TStubProducts(TStubJournal& journal) : TStubForm(journal, "Products") {}
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
};
class TStubZPaymentsForm : public TStubForm, public IZPaymentsForm {
 public:
  explicit TStubZPaymentsForm(TStubJournal& journal) : TStubForm(journal, "ZPaymentsForm") {}
};
class TStubFormZTransactions : public TStubForm, public IFormZTransactions {
 public:
  explicit TStubFormZTransactions(TStubJournal& journal) : TStubForm(journal, "FormZTransactions") {}
  void ShowPaymentWait(const TPayment& payment) override { Record("ShowPaymentWait", payment); }
  void PaymentUpdate(const TPayment& payment) override { Record("PaymentUpdate", payment); }
  void CreateTransactionsItems(const TPayments& payments) override {
    Record("CreateTransactionsItems", payments);
  }
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubFormPaymentPaid : public TStubForm, public IFormPaymentPaid {
 public:
  explicit TStubFormPaymentPaid(TStubJournal& journal) : TStubForm(journal, "FormPaymentPaid") {}
  void setInfo(const TPayment& payment) override { Record("setInfo", payment); }
  void ShowPaymentWait() override { Record("ShowPaymentWait"); }
  int64_t PaymentID() const override { return ShownPaymentID; }
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
};
class TStubGameCoinForm : public TStubForm, public IGameCoinForm {
 public:
  explicit TStubGameCoinForm(TStubJournal& journal) : TStubForm(journal, "GameCoinForm") {}
  void DoResult(const TCoinResult& result) override { Record("DoResult", result); }
};
class TStubGameDiceForm : public TStubForm, public IGameDiceForm {
 public:
  explicit TStubGameDiceForm(TStubJournal& journal) : TStubForm(journal, "GameDiceForm") {}
  void DoResult(const TDiceResult& result) override { Record("DoResult", result); }
};
class TStubVoteAForm : public TStubForm, public IVoteAForm {
 public:
  explicit TStubVoteAForm(TStubJournal& journal) : TStubForm(journal, "VoteAForm") {}
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void ForgetVotes() override { Record("ForgetVotes"); }
};
class TStubNftListForm : public TStubForm, public INftListForm {
 public:
  explicit TStubNftListForm(TStubJournal& journal) : TStubForm(journal, "NftListForm") {}
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void BeginDownload(int64_t fileID) override { Record("BeginDownload", fileID); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    Record("DoProcessDownloadFile", fileID, size, position);
  }
  void EndDownload(const Queries::TFileItem& fileItem) override { Record("EndDownload", fileItem); }
  void SetAccountAddress(const std::string& address) override { Record("SetAccountAddress", address); }
  void NftOwnedUpdate(const TNftItems& nfts) override { Record("NftOwnedUpdate", nfts); }
  void NftCreatedUpdate(const TNftsCreated& nfts) override { Record("NftCreatedUpdate", nfts); }
  void NftMarketUpdate(const TNftsMarket& nfts) override { Record("NftMarketUpdate", nfts); }
  void NftUpdated() override { Record("NftUpdated"); }
  void CreatedItemUpdate(const TNftCreated& nft) override { Record("CreatedItemUpdate", nft); }
  void NftUploaded(int64_t nftID) override { Record("NftUploaded", nftID); }
};
class TStubNftTypeForm : public TStubForm, public INftTypeForm {
 public:
  explicit TStubNftTypeForm(TStubJournal& journal) : TStubForm(journal, "NftTypeForm") {}
};
class TStubNftCreateForm : public TStubForm, public INftCreateForm {
 public:
  explicit TStubNftCreateForm(TStubJournal& journal) : TStubForm(journal, "NftCreateForm") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
  void DoSelectFile(const std::string& fileName, int32_t targetID) override {
    Record("DoSelectFile", fileName, targetID);
  }
  void BeginDownload(int64_t fileID) override { Record("BeginDownload", fileID); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    Record("DoProcessDownloadFile", fileID, size, position);
  }
  void EndDownload(const Queries::TFileItem& fileItem) override { Record("EndDownload", fileItem); }
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void SetSingleType() override { Record("SetSingleType"); }
  void SetMultipleType() override { Record("SetMultipleType"); }
  void SetNetwork(const std::string& networkName) override { Record("SetNetwork", networkName); }
  void SetAccountAddress(const std::string& address) override { Record("SetAccountAddress", address); }
  void ShowForging() override { Record("ShowForging"); }
  void ShowCongratulation() override { Record("ShowCongratulation"); }
  void ShowForgeConfirmation(const std::string& commissionSymbol, long double commissionCreate,
                             long double commissionDataFile, int32_t targetID) override {
    Record("ShowForgeConfirmation", commissionSymbol, commissionCreate, commissionDataFile, targetID);
  }
  void ShowGetAssetConfirmation(const std::string& commissionSymbol, long double commission,
                                int32_t targetID) override {
    Record("ShowGetAssetConfirmation", commissionSymbol, commission, targetID);
  }
};
class TStubNftCreatedForm : public TStubForm, public INftCreatedForm {
 public:
  explicit TStubNftCreatedForm(TStubJournal& journal) : TStubForm(journal, "NftCreatedForm") {}
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void BeginDownload(int64_t fileID) override { Record("BeginDownload", fileID); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    Record("DoProcessDownloadFile", fileID, size, position);
  }
  void EndDownload(const Queries::TFileItem& fileItem) override { Record("EndDownload", fileItem); }
  void SetNft(const TNftCreated& nft) override { Record("SetNft", nft); }
  void Update(const TNftCreated& nft) override { Record("Update", nft); }
  void ShowCreateItem(const TNftCreated& nft) override { Record("ShowCreateItem", nft); }
  void ShowCongratulation(const TNftItems& nfts) override { Record("ShowCongratulation", nfts); }
};
class TStubNftItemForm : public TStubForm, public INftItemForm {
 public:
  explicit TStubNftItemForm(TStubJournal& journal) : TStubForm(journal, "NftItemForm") {}
  void UpdateSymbolImage(const std::string& symbol) override { Record("UpdateSymbolImage", symbol); }
  void BeginDownload(int64_t fileID) override { Record("BeginDownload", fileID); }
  void DoProcessDownloadFile(int64_t fileID, int64_t size, int64_t position) override {
    Record("DoProcessDownloadFile", fileID, size, position);
  }
  void EndDownload(const Queries::TFileItem& fileItem) override { Record("EndDownload", fileItem); }
  void SetNft(const TNftItem& nft) override { Record("SetNft", nft); }
  void Update(const TNftItem& nft) override { Record("Update", nft); }
  void ShowBurnConfirmation(const std::string& name, int32_t targetID) override {
    Record("ShowBurnConfirmation", name, targetID);
  }
  void ShowNftSend(const TNftItem& nft) override { Record("ShowNftSend", nft); }
  void ShowNftBurn(const TNftItem& nft) override { Record("ShowNftBurn", nft); }
};
class TStubDEXMarketForm : public TStubForm, public IDEXMarketForm {
 public:
  explicit TStubDEXMarketForm(TStubJournal& journal) : TStubForm(journal, "DEXMarketForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetFavoritePair(const TDexPair& pair) override { Record("SetFavoritePair", pair); }
  void SetPairs(const TDexPairs& pairs, const TDexCounters& counters) override {
    Record("SetPairs", pairs, counters);
  }
  void SetCounter(const std::string& symbol) override { Record("SetCounter", symbol); }
  void SetFirstConnection() override { Record("SetFirstConnection"); }
};
class TStubDEXTradeInfoForm : public TStubForm, public IDEXTradeInfoForm {
 public:
  explicit TStubDEXTradeInfoForm(TStubJournal& journal) : TStubForm(journal, "DEXTradeInfoForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetOffer(const TDexInfoOrder& order, const TDexPair& pair) override {
    Record("SetOffer", order, pair);
  }
  void SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) override {
    Record("SetDEXOrderTrades", orderID, trades);
  }
};
class TStubDEXHistoryForm : public TStubForm, public IDEXHistoryForm {
 public:
  explicit TStubDEXHistoryForm(TStubJournal& journal) : TStubForm(journal, "DEXHistoryForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetPair(const TDexPair& pair) override { Record("SetPair", pair); }
  void SetHistoryFilter(const TDexFilterOrder& filter) override { Record("SetHistoryFilter", filter); }
  void SetPairs(const TDexPairs& pairs) override { Record("SetPairs", pairs); }
  void SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) override {
    Record("SetDEXTradingHistory", pair, orders);
  }
  void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) override {
    Record("SetDEXActiveOrders", pair, orders);
  }
  void OrdersAndTradesAlert() override { Record("OrdersAndTradesAlert"); }
  void CancelOrder(int32_t orderID) override { Record("CancelOrder", orderID); }
};
class TStubDEXTradesForm : public TStubForm, public IDEXTradesForm {
 public:
  explicit TStubDEXTradesForm(TStubJournal& journal) : TStubForm(journal, "DEXTradesForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetPair(const TDexPair& pair, bool orderType) override { Record("SetPair", pair, orderType); }
  void SetPairs(const TDexPairs& pairs, const TDexConfig& config) override {
    Record("SetPairs", pairs, config);
  }
  void OrderBookFilling(const std::string& pair, const TDexOrderBook& orderBook) override {
    Record("OrderBookFilling", pair, orderBook);
  }
  void SetOrder(const TDexPair& pair, const TDexLineBook& line) override { Record("SetOrder", pair, line); }
  void SetOrderPrice(long double price) override { Record("SetOrderPrice", price); }
  void SetDEXTradingHistory(const std::string& pair, const TDexInfoOrders& orders) override {
    Record("SetDEXTradingHistory", pair, orders);
  }
  void SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& orders) override {
    Record("SetDEXActiveOrders", pair, orders);
  }
  void CandleUpdate(const TDexCandleUpdate& update) override { Record("CandleUpdate", update); }
  void CancelOrder(int32_t orderID) override { Record("CancelOrder", orderID); }
  void NewestOrder(const TDexOrder& order, const std::string& symbol, long double amount) override {
    Record("NewestOrder", order, symbol, amount);
  }
  void OrdersAndTradesAlert() override { Record("OrdersAndTradesAlert"); }
  void SetCountActiveOrders(int32_t count) override { Record("SetCountActiveOrders", count); }
  void SetPairConfig(const TDexPairConfig& config) override { Record("SetPairConfig", config); }
  void ForgetAccount() override { Record("ForgetAccount"); }
};
class TStubDEXTrendsForm : public TStubForm, public IDEXTrendsForm {
 public:
  explicit TStubDEXTrendsForm(TStubJournal& journal) : TStubForm(journal, "DEXTrendsForm") {}
  void SetStatusOnline() override { Record("SetStatusOnline"); }
  void SetStatusOffline() override { Record("SetStatusOffline"); }
  void SetPair(const TDexPair& pair) override { Record("SetPair", pair); }
  void OrderBookFilling(const std::string& pair, const TDexOrderBook& orderBook) override {
    Record("OrderBookFilling", pair, orderBook);
  }
  void SetPairs(const TDexPairs& pairs) override { Record("SetPairs", pairs); }
  void SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) override {
    Record("SetDEXHistoryTrades", pair, trades);
  }
  void SetCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                  const TDexCandles& candles) override {
    Record("SetCandles", pair, period, begin, end, candles);
  }
  void CandleUpdate(const TDexCandleUpdate& update) override { Record("CandleUpdate", update); }
  void TradingAlert() override { Record("TradingAlert"); }
  void SetPairConfig(const TDexPairConfig& config) override { Record("SetPairConfig", config); }
};
class TStubStakingListForm : public TStubForm, public IStakingListForm {
 public:
  explicit TStubStakingListForm(TStubJournal& journal) : TStubForm(journal, "StakingListForm") {}
  void DoUpdateStakings(const TStakings& stakings) override { Record("DoUpdateStakings", stakings); }
};
class TStubStakingCreateForm : public TStubForm, public IStakingCreateForm {
 public:
  explicit TStubStakingCreateForm(TStubJournal& journal) : TStubForm(journal, "StakingCreateForm") {}
};
class TStubForgingFrame : public TStubFrame, public IForgingFrame {
 public:
  explicit TStubForgingFrame(TStubJournal& journal) : TStubFrame(journal, "ForgingFrame") {}
  void ShowWait(bool wait) override { Record("ShowWait", wait); }
  void ShowForging(TForm* form) override { Record("ShowForging", form); }
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) override {
    Record("SetCloudBalance", address, amount, symbol);
  }
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) override {
    Record("SetCloudRatio", ratioBTC, ratioLTC, ratioETH);
  }
  void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                          long double commissionETH) override {
    Record("SetCloudCommission", commissionBTC, commissionLTC, commissionETH);
  }
  void SetCloudForgingResult(const std::string& tx) override { Record("SetCloudForgingResult", tx); }
};
class TStubAlertMessageFrame : public TStubFrame, public IAlertMessageFrame {
 public:
  explicit TStubAlertMessageFrame(TStubJournal& journal) : TStubFrame(journal, "AlertMessageFrame") {}
  void StartMessage(TForm* form, const std::string& message) override {
    Record("StartMessage", form, message);
  }
};
class TStubConnectionWaitingFrame : public TStubFrame, public IConnectionWaitingFrame {
 public:
  explicit TStubConnectionWaitingFrame(TStubJournal& journal)
      : TStubFrame(journal, "ConnectionWaitingFrame") {}
  void ConnectWaiting(TForm* form) override { Record("ConnectWaiting", form); }
  void NotConfigured(TForm* form) override { Record("NotConfigured", form); }
  void Ready() override { Record("Ready"); }
};
class TStubStatisticFrame : public TStubFrame, public IStatisticFrame {
 public:
  explicit TStubStatisticFrame(TStubJournal& journal) : TStubFrame(journal, "StatisticFrame") {}
  void ShowStatistic(TForm* form, int32_t stakingNum) override { Record("ShowStatistic", form, stakingNum); }
  void DoUpdateStakings(const TStakings& stakings) override { Record("DoUpdateStakings", stakings); }
};
class TStubZMessageFrame : public TStubFrame, public IZMessageFrame {
 public:
  explicit TStubZMessageFrame(TStubJournal& journal) : TStubFrame(journal, "ZMessageFrame") {}
  void StartMessage(TForm* form, const std::string& message) override {
    Record("StartMessage", form, message);
  }
};

// Registers a recording stub for every screen slot.
inline void RegisterStubScreens(TStubJournal& journal) {
  RegisterScreen(TScreenSlot::Start, [&journal] { return new TStubStartForm(journal); });
  RegisterScreen(TScreenSlot::BlockchainStatus, [&journal] { return new TStubBlockchainStatus(journal); });
  RegisterScreen(TScreenSlot::Install, [&journal] { return new TStubInstallForm(journal); });
  RegisterScreen(TScreenSlot::NodeUpdate, [&journal] { return new TStubNodeUpdateForm(journal); });
  RegisterScreen(TScreenSlot::ViewJSON, [&journal] { return new TStubViewJSONForm(journal); });
  RegisterScreen(TScreenSlot::WelcomeNew, [&journal] { return new TStubWelcomeNew(journal); });
  RegisterScreen(TScreenSlot::AccountRegistration,
                 [&journal] { return new TStubAccountRegistrationForm(journal); });
  RegisterScreen(TScreenSlot::Accounts, [&journal] { return new TStubAccountsForm(journal); });
  RegisterScreen(TScreenSlot::AccountAuthorization,
                 [&journal] { return new TStubAccountAuthorizationForm(journal); });
  RegisterScreen(TScreenSlot::AccountAddress, [&journal] { return new TStubAccountAddressForm(journal); });
  RegisterScreen(TScreenSlot::AccountCongratulation,
                 [&journal] { return new TStubAccountCongratulationForm(journal); });
  RegisterScreen(TScreenSlot::LockScreen, [&journal] { return new TStubLockScreenForm(journal); });
  RegisterScreen(TScreenSlot::ExportPrivateKey,
                 [&journal] { return new TStubExportPrivateKeyForm(journal); });
  RegisterScreen(TScreenSlot::ImportPrivateKey,
                 [&journal] { return new TStubImportPrivateKeyForm(journal); });
  RegisterScreen(TScreenSlot::ImportKeySuccess,
                 [&journal] { return new TStubImportKeySuccessForm(journal); });
  RegisterScreen(TScreenSlot::ImportAcc, [&journal] { return new TStubImportAccForm(journal); });
  RegisterScreen(TScreenSlot::ImportAccQR, [&journal] { return new TStubImportAccQRForm(journal); });
  RegisterScreen(TScreenSlot::ImportAccScanQR, [&journal] { return new TStubImportAccScanQRForm(journal); });
  RegisterScreen(TScreenSlot::ImportAccEnterPhrase,
                 [&journal] { return new TStubImportAccEnterPhraseForm(journal); });
  RegisterScreen(TScreenSlot::SecretPhrase, [&journal] { return new TStubSecretPhraseForm(journal); });
  RegisterScreen(TScreenSlot::FaceID, [&journal] { return new TStubFaceIDForm(journal); });
  RegisterScreen(TScreenSlot::NewMainMenu, [&journal] { return new TStubNewMainMenuForm(journal); });
  RegisterScreen(TScreenSlot::Wallets, [&journal] { return new TStubWalletsForm(journal); });
  RegisterScreen(TScreenSlot::Wallet, [&journal] { return new TStubWalletForm(journal); });
  RegisterScreen(TScreenSlot::CoinWallet, [&journal] { return new TStubCoinWalletForm(journal); });
  RegisterScreen(TScreenSlot::WalletsWidget, [&journal] { return new TStubWalletsWidgetForm(journal); });
  RegisterScreen(TScreenSlot::WalletSettings, [&journal] { return new TStubWalletSettingsForm(journal); });
  RegisterScreen(TScreenSlot::WalletsWithDrawList,
                 [&journal] { return new TStubWalletsWithDrawListForm(journal); });
  RegisterScreen(TScreenSlot::WalletsFullDeposit,
                 [&journal] { return new TStubWalletsFullDepositForm(journal); });
  RegisterScreen(TScreenSlot::TwoFAuth, [&journal] { return new TStubTwoFAuthForm(journal); });
  RegisterScreen(TScreenSlot::PopupMail, [&journal] { return new TStubPopupMailForm(journal); });
  RegisterScreen(TScreenSlot::WalletsReplenish,
                 [&journal] { return new TStubWalletsReplenishForm(journal); });
  RegisterScreen(TScreenSlot::WalletsItemReplenish,
                 [&journal] { return new TStubWalletsItemReplenishForm(journal); });
  RegisterScreen(TScreenSlot::Transaction, [&journal] { return new TStubTransactionForm(journal); });
  RegisterScreen(TScreenSlot::ContractAnyCreate,
                 [&journal] { return new TStubContractAnyCreateForm(journal); });
  RegisterScreen(TScreenSlot::ContractList, [&journal] { return new TStubContractListForm(journal); });
  RegisterScreen(TScreenSlot::ContractCreate, [&journal] { return new TStubContractCreateForm(journal); });
  RegisterScreen(TScreenSlot::StorageExplorer, [&journal] { return new TStubStorageExplorerForm(journal); });
  RegisterScreen(TScreenSlot::StorageCreate, [&journal] { return new TStubStorageCreateForm(journal); });
  RegisterScreen(TScreenSlot::StorageChange, [&journal] { return new TStubStorageChangeForm(journal); });
  RegisterScreen(TScreenSlot::StorageSettings, [&journal] { return new TStubStorageSettings(journal); });
  RegisterScreen(TScreenSlot::StorageUpload, [&journal] { return new TStubStorageUploadForm(journal); });
  RegisterScreen(TScreenSlot::StorageFile, [&journal] { return new TStubStorageFileForm(journal); });
  RegisterScreen(TScreenSlot::Explorer, [&journal] { return new TStubExplorerForm(journal); });
  RegisterScreen(TScreenSlot::NewNode, [&journal] { return new TStubNewNodeForm(journal); });
  RegisterScreen(TScreenSlot::NewNodeStatistics,
                 [&journal] { return new TStubNewNodeStatisticsForm(journal); });
  RegisterScreen(TScreenSlot::LastActivity, [&journal] { return new TStubLastActivityForm(journal); });
  RegisterScreen(TScreenSlot::dApps, [&journal] { return new TStubdAppsForm(journal); });
  RegisterScreen(TScreenSlot::NodeMode, [&journal] { return new TStubNodeModeForm(journal); });
  RegisterScreen(TScreenSlot::NetworkInit, [&journal] { return new TStubNetworkInitForm(journal); });
  RegisterScreen(TScreenSlot::ImportQVX, [&journal] { return new TStubImportQVXForm(journal); });
  RegisterScreen(TScreenSlot::ImportQVX2, [&journal] { return new TStubImportQVX2Form(journal); });
  RegisterScreen(TScreenSlot::ImportQVX2fa, [&journal] { return new TStubImportQVX2faForm(journal); });
  RegisterScreen(TScreenSlot::ImportQVX3, [&journal] { return new TStubImportQVX3Form(journal); });
  RegisterScreen(TScreenSlot::ImportQVX4, [&journal] { return new TStubImportQVX4Form(journal); });
  RegisterScreen(TScreenSlot::ImportQVX5, [&journal] { return new TStubImportQVX5Form(journal); });
  RegisterScreen(TScreenSlot::ZTokensTokenCreate,
                 [&journal] { return new TStubZTokensTokenCreateForm(journal); });
  RegisterScreen(TScreenSlot::ZTokensTokenCreateCongrat,
                 [&journal] { return new TStubZTokensTokenCreateCongratForm(journal); });
  RegisterScreen(TScreenSlot::ZTokensList, [&journal] { return new TStubZTokensListForm(journal); });
  RegisterScreen(TScreenSlot::ZEditTokens, [&journal] { return new TStubZEditTokensForm(journal); });
  RegisterScreen(TScreenSlot::ZTokenView, [&journal] { return new TStubZTokenViewForm(journal); });
  RegisterScreen(TScreenSlot::ZCongratulations,
                 [&journal] { return new TStubZCongratulationsForm(journal); });
  RegisterScreen(TScreenSlot::ZTokens, [&journal] { return new TStubZTokensForm(journal); });
  RegisterScreen(TScreenSlot::DEXMarkets, [&journal] { return new TStubDEXMarketsForm(journal); });
  RegisterScreen(TScreenSlot::DEXExchanges, [&journal] { return new TStubDEXExchangesForm(journal); });
  RegisterScreen(TScreenSlot::DEXMarketsShedule, [&journal] { return new TStubDEXMarketsShedule(journal); });
  RegisterScreen(TScreenSlot::DEXOrders, [&journal] { return new TStubDEXOrdersForm(journal); });
  RegisterScreen(TScreenSlot::DEXWallet, [&journal] { return new TStubDEXWalletForm(journal); });
  RegisterScreen(TScreenSlot::DEXCurrency, [&journal] { return new TStubDEXCurrency(journal); });
  RegisterScreen(TScreenSlot::CloudExchange, [&journal] { return new TStubCloudExchangeForm(journal); });
  RegisterScreen(TScreenSlot::FormQuickAccess, [&journal] { return new TStubFormQuickAccess(journal); });
  RegisterScreen(TScreenSlot::Products, [&journal] { return new TStubProducts(journal); });
  RegisterScreen(TScreenSlot::ZPayments, [&journal] { return new TStubZPaymentsForm(journal); });
  RegisterScreen(TScreenSlot::FormZTransactions, [&journal] { return new TStubFormZTransactions(journal); });
  RegisterScreen(TScreenSlot::FormPaymentPaid, [&journal] { return new TStubFormPaymentPaid(journal); });
  RegisterScreen(TScreenSlot::GameCoin, [&journal] { return new TStubGameCoinForm(journal); });
  RegisterScreen(TScreenSlot::GameDice, [&journal] { return new TStubGameDiceForm(journal); });
  RegisterScreen(TScreenSlot::VoteA, [&journal] { return new TStubVoteAForm(journal); });
  RegisterScreen(TScreenSlot::NftList, [&journal] { return new TStubNftListForm(journal); });
  RegisterScreen(TScreenSlot::NftType, [&journal] { return new TStubNftTypeForm(journal); });
  RegisterScreen(TScreenSlot::NftCreate, [&journal] { return new TStubNftCreateForm(journal); });
  RegisterScreen(TScreenSlot::NftCreated, [&journal] { return new TStubNftCreatedForm(journal); });
  RegisterScreen(TScreenSlot::NftItem, [&journal] { return new TStubNftItemForm(journal); });
  RegisterScreen(TScreenSlot::DEXMarket, [&journal] { return new TStubDEXMarketForm(journal); });
  RegisterScreen(TScreenSlot::DEXTradeInfo, [&journal] { return new TStubDEXTradeInfoForm(journal); });
  RegisterScreen(TScreenSlot::DEXHistory, [&journal] { return new TStubDEXHistoryForm(journal); });
  RegisterScreen(TScreenSlot::DEXTrades, [&journal] { return new TStubDEXTradesForm(journal); });
  RegisterScreen(TScreenSlot::DEXTrends, [&journal] { return new TStubDEXTrendsForm(journal); });
  RegisterScreen(TScreenSlot::StakingList, [&journal] { return new TStubStakingListForm(journal); });
  RegisterScreen(TScreenSlot::StakingCreate, [&journal] { return new TStubStakingCreateForm(journal); });
}
// Registers a recording stub for every overlay slot.
inline void RegisterStubFrames(TStubJournal& journal) {
  RegisterFrame(TFrameSlot::Forging, [&journal] { return new TStubForgingFrame(journal); });
  RegisterFrame(TFrameSlot::AlertMessage, [&journal] { return new TStubAlertMessageFrame(journal); });
  RegisterFrame(TFrameSlot::ConnectionWaiting,
                [&journal] { return new TStubConnectionWaitingFrame(journal); });
  RegisterFrame(TFrameSlot::Statistic, [&journal] { return new TStubStatisticFrame(journal); });
  RegisterFrame(TFrameSlot::ZMessage, [&journal] { return new TStubZMessageFrame(journal); });
}
