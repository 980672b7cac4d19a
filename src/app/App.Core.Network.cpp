// Network selection and switching.

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "Accounts.Core.h"
#include "App.Core.h"
#include "Balances.Core.h"
#include "Blockchain.Core.h"
#include "Lib.Config.h"
#include "Lib.Folders.h"
#include "Lib.JsonErrors.h"
#include "Lib.Log.h"
#include "Lib.Networks.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "Net.Core.h"
#include "Net.SnapshotSettings.h"
#include "Queries.Core.h"
#include "Services.Intf.h"
#include "Transaction.Core.h"
#include "UI.Intf.h"
#include "WebApi.Intf.h"

namespace {

// Bounds of the files read here; both are small texts written by hand.
constexpr int64_t kMaxUseFileSize = 4096;
constexpr int64_t kMaxConfigFileSize = 16 * 1024 * 1024;

std::string ReadText(const std::string& fileName, int64_t maxSize) {
  const TBytes bytes = ReadFileBytes(fileName, maxSize);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  return ValidUtf8(text);
}

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fileName, ec);
}

// Something of that name is there, of whatever type: it must be read as a
// file (a link that leads nowhere is not there).
bool Present(const std::string& fileName) {
  std::error_code ec;
  return std::filesystem::exists(fileName, ec);
}

// The text of `key` in the object `section`; "" when missing or not a text.
std::string StringMember(const nlohmann::json& section, const char* key) {
  const auto it = section.find(key);
  return it != section.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The address the network's configuration names as this node's own ("net.ip4"); "" when none.
std::string OwnAddress(const nlohmann::json& jsConfig) {
  if (!jsConfig.is_object()) return {};
  const auto net = jsConfig.find("net");
  return net != jsConfig.end() && net->is_object() ? StringMember(*net, "ip4") : std::string();
}

// `e` raised again with `prefix` before its message, keeping its class and code.
[[noreturn]] void RaisePrefixed(const std::string& prefix) {
  try {
    throw;
  } catch (const ERequireException& e) {
    throw ERequireException(prefix + e.Message(), e.Code());
  } catch (const EPanicException& e) {
    throw EPanicException(prefix + e.Message(), e.Code());
  } catch (const std::exception& e) {
    throw Exception(prefix + e.what());
  }
}

// "unknown network "<name>"": a NUL, which would end the text where it is
// shown, is written \0 and said.
std::string UnknownNetworkText(const std::string& name) {
  std::string shown;
  for (const char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  std::string text = "unknown network \"" + shown + "\"";
  if (shown.size() != name.size()) text += ": the name holds a NUL character";
  return text;
}

}  // namespace

std::string TAppCore::ReadSavedNetwork() const {
  const std::string useFile = TFolder::Combine(FDataPath, kUseFileName);
  if (!Present(useFile)) return {};
  // The whole text, not trimmed: a name edited by hand is taken as it is.
  std::string name = ReadText(useFile, kMaxUseFileSize);
  return name == kDevNet ? std::string() : name;
}

void TAppCore::StartWork() {
  const std::string name = ReadSavedNetwork();
  UI().ShowBlockchainStatus();
  UI().DoStartWork();
  if (!name.empty()) {
    DoSwitchNetwork(name);
  } else {
    UI().ShowNetworkSelect();
  }
}

nlohmann::json TAppCore::ReadNetworkConfig(const std::string& name) const {
  const std::string unknown = UnknownNetworkText(name);
  // Anything but a plain folder name would reach outside the networks folder.
  Require(IsNetworkName(name), unknown);
  const std::string configFile = TFolder::Combine(TFolder::Combine(FDataPath, name), "config");
  if (!Present(configFile)) {
    Require(SameTextAscii(name, kTestNet) || SameTextAscii(name, kMainNet), unknown);
    return nullptr;
  }
  std::string text;
  try {
    text = ReadText(configFile, kMaxConfigFileSize);
  } catch (const std::exception& e) {
    throw ERequireException(name + ": cannot read the node configuration: " + e.what(), 0);
  }
  nlohmann::json jsConfig = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  Require(!jsConfig.is_discarded(), name + ": error reading node configuration");
  // Every setting is a member of the object: of anything else none would be read.
  Require(jsConfig.is_object(), name + ": the node configuration is not a JSON object");
  // Every value a service would refuse halfway through the switch is refused
  // here, while every service is still on the network it was on.
  try {
    TBlockchain::CheckConfig(jsConfig);
    TNetCore::CheckConfig(jsConfig);
    ReadSnapshotSettings(&jsConfig);
    for (const auto& check : FFactories.SettingsChecks) check(jsConfig);
  } catch (const nlohmann::json::exception& e) {
    // A value of the wrong JSON type.
    throw EConvertError(name + ": " + JsonErrorText(e));
  }
  return jsConfig;
}

void TAppCore::DoSwitchNetwork(const std::string& name) {
  // A switch asked for from inside a switch (a screen or service called back)
  // runs after it; of several, the last.
  if (FSwitching) {
    FNextNetwork = name;
    return;
  }
  FSwitching = true;
  FNextNetwork.reset();
  const TDefer next([this] {
    FSwitching = false;
    if (!FNextNetwork) return;
    ForceQueue(WhileAlive([this, name = std::move(*FNextNetwork)] { DoSwitchNetwork(name); }));
    FNextNetwork.reset();
  });
  SwitchNetwork(name);
}

void TAppCore::ResetFlows() {
  ++FSessionRun;
  FSigningKey.Reset();
  FRegistrationWait.Reset();
  FNftCreation.Reset();
  FCloudExchange.Reset();
  FAddTokenRun.Reset();
  FConfirmations.Reset();
  FSentRequests.Reset(GetUIText(TUIText::RequestEndUnknown));
}

void TAppCore::ResetNetwork() {
  FAfterBlocksReceivedProc = [this] { AutoLogin(); };
  FNetworkSwitched = false;
  FBlocksReceived = false;
  FShowDisconnected = false;
  FShowCloudDisconnected = false;
  FNetwork.clear();
  FNetDataPath.clear();
  // A part-block import may still be on its way to the chains on its own
  // thread: it ends on the chains it began on, never on the next network's.
  if (FNetExchange != nullptr) FNetExchange->EndImport();
  {
    // Other threads read the chains under the monitor.
    std::lock_guard lock(FBlockchain->Monitor());
    FBlockchain->Close();
  }
  MapSymbols.clear();
  MapFiles.clear();
  FAutoLoginName.clear();
  FAutoLoginPassword.clear();
  // Also when nobody is logged in: a registration may be waiting.
  ResetFlows();
  Logout();
  EndSession();
}

void TAppCore::SwitchNetwork(const std::string& name) {
  // A switch that failed on the way is no switch: the same name may be tried again.
  if (name == FNetwork && FNetworkSwitched) return;
  const std::string useFile = TFolder::Combine(FDataPath, kUseFileName);
  if (name.empty()) {
    if (FileExists(useFile)) TFolder::DeleteFile(useFile);
    Panic(true, GetUIText(TUIText::RestartApplication), kPanicEnvironment);
  }
  // Everything that can refuse the switch is checked before anything changes.
  const nlohmann::json jsConfig = ReadNetworkConfig(name);
  const std::string netPath = TFolder::Combine(FDataPath, name);

  ResetNetwork();
  SetLogFolder("");
  SetLogFolder(TFolder::Combine(netPath, "logs"));

  SwitchServices(name, netPath, jsConfig);

  if (jsConfig.is_object()) {
    const auto autoLogin = jsConfig.find("autologin");
    if (autoLogin != jsConfig.end() && autoLogin->is_object()) {
      FAutoLoginName = StringMember(*autoLogin, "name");
      FAutoLoginPassword = StringMember(*autoLogin, "password");
    }
  }
  FNetwork = name;
  FNetDataPath = netPath;
  FShowDisconnected = true;
  FNetworkSwitched = true;
  UI().WaitLock();
  // Written only now: a switch that failed on the way leaves the node starting
  // on the network it worked on before.
  ReplaceFile(useFile, [&name](TStream& stream) { stream.WriteBuffer(name.data(), name.size()); });
}

void TAppCore::SwitchServices(const std::string& name, const std::string& netPath,
                              const nlohmann::json& jsConfig) {
  auto at = [&netPath](const char* folder) { return TFolder::Combine(netPath, folder); };
  UI().SetNetwork(name, jsConfig);
  ValuesStorage->Open(at("values"));
  StockCore->Open();
  FAccountsCore->DoSwitchNetwork(name, netPath);
  FBlockchain->Open(name, at("data"), jsConfig.is_null() ? nullptr : &jsConfig);
  // A damaged chain stops the switch here, before anything writes to it.
  FBlockchain->CheckOnOpen();
  // What the check on opening left out is checked from now on, also when a
  // later step fails on it.
  FFullCheckTimer.SetEnabled(FBlockchain->FullCheckPending());
  if (const TChainRollBack* rolledBack = FBlockchain->RolledBack())
    UI().ShowMessage(
        FormatUIText(TUIText::ChainRolledBack, {std::to_string(rolledBack->Blocks), rolledBack->Kept}));
  FBlockchain->Discard();
  CloudCore->SetNetwork(name, jsConfig);
  StorageCore->DoSwitchNetwork(name, at("data-storage"), at("upload"), at("cache"), OwnAddress(jsConfig));
  Net().DoSwitchNetwork(name, jsConfig, at("temp"));
  FDEXNode->DoSwitchNetwork(name, netPath, jsConfig);
  DEXClient->SetNetwork(name, jsConfig);
  WebAccessCore->DoSwitchNetwork(name, netPath, jsConfig);
  ImportTokenCore->DoSwitchNetwork(name, jsConfig);
  RoyaltyTask->DoSwitchNetwork(name, jsConfig);
  UpdateCore->DoSwitchNetwork(name, jsConfig);
  ContractsResultCore->DoSwitchNetwork(name);
  StakingCore->DoSwitchNetwork(name);
  QueriesCore->DoSwitchNetwork(name, jsConfig);
  WebApiCore->DoSwitchNetwork(name, netPath, jsConfig);
  DataWebhook->DoSwitchNetwork(name, jsConfig);
}

bool TAppCore::ChainHeldElsewhere() const {
  try {
    // Read again: a switch that stopped at the chains kept nothing of it.
    return !TNetCore::IsOnlyServerOf(ReadNetworkConfig(FBlockchain->Network()));
  } catch (const std::exception& e) {
    // No server is known to load the chain from.
    NetLog(std::string("Servers of the chain's network unknown: ") + e.what());
    return false;
  }
}

TChainWayOut TAppCore::ChainWayOut(const TChainDamage& damage) const {
  if (damage.Rebuildable) return TChainWayOut::Rebuild;
  return ChainHeldElsewhere() ? TChainWayOut::Download : TChainWayOut::None;
}

void TAppCore::RepairBlockchain() {
  const TChainDamage* damage = FBlockchain->Damage();
  Require(damage != nullptr, "blockchain not damaged");
  const std::string network = FBlockchain->Network();
  switch (ChainWayOut(*damage)) {
    case TChainWayOut::Rebuild:
      FBlockchain->RebuildStates();
      DoSwitchNetwork(network);
      return;
    case TChainWayOut::None:
      // Set aside, the chain would be lost to the network with its every balance.
      throw ERequireException(GetUIText(TUIText::ChainHeldNowhereElse), 0);
    case TChainWayOut::Download:
      UI().ShowMessageOKCancel(GetUIText(TUIText::DownloadChainQuestion),
                               WhileAlive([this, network](bool ok) {
                                 if (!ok) return;
                                 RunReported([this, &network] { SetAsideAndDownload(network); });
                               }),
                               false);
      return;
  }
}

void TAppCore::SetAsideAndDownload(const std::string& network) {
  // Answered later: by then the chain may be mended, or another network's.
  if (FBlockchain->Damage() == nullptr || FBlockchain->Network() != network) return;
  UI().ShowMessage(FormatUIText(TUIText::ChainKeptAside, {FBlockchain->SetAside()}));
  DoSwitchNetwork(network);
}

void TAppCore::AutoLogin() {
  if (FAutoLoginName.empty()) {
    UI().WaitUnlock();
    return;
  }
  try {
    UI().SetAccount(FAutoLoginName);
    UI().ShowAutoLogin(FAutoLoginName);
    DoSignInto(FAutoLoginName, FAutoLoginPassword);
  } catch (...) {
    RaisePrefixed("autologin: ");
  }
}

void TAppCore::Logout() {
  if (FAccountsCore->AccountID() == 0) return;
  SetAccount("");
}

void TAppCore::EndSession() {
  ++FSession;
  if (ImportTokenCore != nullptr) ImportTokenCore->EndSession();
}

void TAppCore::SetAccount(const std::string& name) {
  // Leaving a logged-in account, for nobody or for another, is its log-out:
  // the screens end its session as well.
  const bool leaving = FAccountsCore->AccountID() != 0;
  if (leaving) {
    // The next batch of blocks reports the token and contract lists again.
    ContractsChainCount = 0;
    IcoDetailChainCount = 0;
    IcoChainCount = 0;
  }
  EndSession();
  // The lock belongs to the session it locked.
  FScreenLocked = false;
  ResetFlows();
  // Nobody is logged in to the DEX again as the user before.
  DEXClient->Disconnect();
  DEXClient->SetAuth("", "", 0);
  StockCore->DEXDisconnect();
  // No history asked for by the account before reaches the screens.
  WalletClient->Cancel();
  // Nor do the cloud steps it queued run under the next account's log-in.
  CloudCore->Cancel();
  CloudCore->SetAuth("", "", 0);
  RoyaltyTask->SetAccount(0);
  FAccountsCore->SetAccount(name);
  const int64_t accountID = FAccountsCore->AccountID();
  ContractsResultCore->SetAccount(accountID);
  BalancesCore->SetAccount(accountID);
  NftCore->SetAccount(accountID);
  StakingCore->SetAccount(accountID);
  if (accountID == 0) FUnlockPassword.clear();
  UI().WaitCancel();
  UI().SetAccount(FAccountsCore->AccountName());
  UI().WaitUnlock();
  if (leaving) UI().DoLogout();
}

std::vector<std::string> TAppCore::GetNetworks() {
  std::vector<std::string> networks = {kTestNet, kMainNet};
  std::vector<std::string> others;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FDataPath, ec)) {
    std::error_code typeError;
    if (!entry.is_directory(typeError)) continue;
    const std::string name = entry.path().filename().string();
    if (SameTextAscii(name, kTestNet) || SameTextAscii(name, kMainNet) || SameTextAscii(name, kDevNet)) {
      continue;
    }
    others.push_back(name);
  }
  // The file system lists in no fixed order; names sort as the user reads them.
  std::sort(others.begin(), others.end());
  networks.insert(networks.end(), others.begin(), others.end());
  return networks;
}

std::string TAppCore::GetExplorerURL(const std::string& path) {
  const char* explorer = FNetwork == kDevNet    ? "explorer/dev"
                         : FNetwork == kTestNet ? "explorer/stage"
                         : FNetwork == kMainNet ? "explorer/main"
                                                : nullptr;
  return explorer == nullptr ? std::string() : ExplorerHost + "/" + explorer + path;
}
