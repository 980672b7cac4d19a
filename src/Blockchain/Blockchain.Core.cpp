#include "Blockchain.Core.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Blockchain.FullCheck.h"
#include "Blockchain.Journal.h"
#include "Lib.Exceptions.h"
#include "Lib.Folders.h"
#include "Lib.Log.h"
#include "Lib.Networks.h"
#include "Lib.Types.h"

namespace fs = std::filesystem;

const char* const kExecutedRequestsName = "executed-requests";

namespace {

// Raises the file error of `error` (set by a std::filesystem call) for `path`.
void CheckFileError(const std::error_code& error, const fs::path& path) {
  if (error) RaiseFileError(error.value(), path.string());
}

}  // namespace

bool GetConfigBool(const nlohmann::json& jsConfig, const std::string& path, bool defaultValue) {
  const nlohmann::json* value = &jsConfig;
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find('.', start);
    if (end == std::string::npos) end = path.size();
    if (!value->is_object()) return defaultValue;
    const auto found = value->find(path.substr(start, end - start));
    if (found == value->end()) return defaultValue;
    value = &*found;
    start = end + 1;
  }
  if (value->is_null()) return defaultValue;
  if (!value->is_boolean())
    throw EConvertError("Conversion from " + std::string(value->type_name()) + " to Boolean at \"" + path +
                        "\" is not supported");
  return value->get<bool>();
}

TBlockchain::TBlockchain(TFileIO& io) : FIO(io) {}

TBlockchain::~TBlockchain() {
  // Outside the handler: freeing the database from a thread that may not use it
  // must not pass unseen (it ends the process in check builds).
  FOwnership.CheckAccess();
  try {
    Close();
  } catch (const Exception&) {
    // Only the closing log line can fail; the chains are freed by then.
  }
}

void TBlockchain::Open(const std::string& network, const std::string& dataPath,
                       const nlohmann::json* jsConfig) {
  FOwnership.CheckAccess();
  // The arguments may be this database's own Network() and DataPath(), which Close clears.
  std::string newNetwork = network;
  std::string newDataPath = dataPath;
  Close();
  // A database that was never opened may still hold a value set while closed.
  FCachedUpdates = false;
  FNetwork = std::move(newNetwork);
  FDataPath = std::move(newDataPath);
  FPartDataPath = FDataPath + "-parts";
  std::error_code error;
  try {
    ForcePrivateDirectories(FDataPath);
  } catch (const EInOutError&) {
    // Told below, in the words the user gets for a folder that is not there.
  }
  Panic(!fs::is_directory(FDataPath, error), "can't create data directory \n\n" + FDataPath,
        kPanicEnvironment);
  bool locked = false;
  try {
    locked = LockDataDirectory(FDataPath, LockHandle);
  } catch (const EInOutError& e) {
    // A lock file that cannot be opened stops the node as a locked folder does,
    // with the real reason.
    Panic(true, e.what(), kPanicEnvironment);
  }
  Panic(!locked, "data directory is locked \n\n" + FDataPath, kPanicEnvironment);
  BlockchainLog("Open Blockchain " + FDataPath);
  if (const std::vector<std::string> missing = MissingChainFiles(); !missing.empty()) {
    // Made now, the file would hide that the database lost it.
    FDamage = TChainDamage{missing.front(), missing.front() + " is missing"};
    return;
  }
  RegisterChains();
  // A commit that a crash cut short is undone before anything reads the chains.
  FJournal = std::make_unique<TCommitJournal>(TFolder::Combine(FDataPath, kCommitJournalName), FIO,
                                              std::vector<std::string>{kExecutedRequestsName});
  FJournal->Rollback(FChains);
  FSparse = false;
  ReadDiscardOption(jsConfig);
}

namespace {

constexpr char kDiscardKey[] = "blockchain.discard";

}  // namespace

void TBlockchain::ReadDiscardOption(const nlohmann::json* jsConfig) {
  if (jsConfig != nullptr) FSparse = GetConfigBool(*jsConfig, kDiscardKey, FSparse);
}

void TBlockchain::CheckConfig(const nlohmann::json& jsConfig) { GetConfigBool(jsConfig, kDiscardKey, false); }

void TBlockchain::Close() {
  if (!Opened()) return;
  UnlockDataDirectory(LockHandle);
  FreeChains();
  FDamage.reset();
  FRolledBack.reset();
  const std::string dataPath = FDataPath;
  FDataPath.clear();
  FNetwork.clear();
  BlockchainLog("Close Blockchain " + dataPath);
}

void TBlockchain::FreeChains() {
  // An import that Reindex did not end keeps what it appended; a journal whose
  // rollback failed stays for the next Open.
  try {
    if (FJournal && !FJournal->UndoPending()) FJournal->Finish();
  } catch (const EInOutError&) {
    // Closing goes on: the next Open undoes what the journal still holds.
  }
  FJournal.reset();
  FFullCheck.reset();
  for (auto& chain : FChains) chain.reset();
  FChains.clear();
  FTransaction = {};
  for (const auto& reset : FFieldResets) reset();
  FFieldResets.clear();
  // The next Open starts every chain uncached.
  FCachedUpdates = false;
}

void TBlockchain::Delete() {
  if (!Opened()) return;
  if (FJournal) FJournal->Abandon();
  std::error_code error;
  for (fs::directory_iterator entry(FDataPath, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().filename() == kLockFileName) continue;
    if (entry->is_directory(error)) continue;
    fs::remove(entry->path(), error);
    CheckFileError(error, entry->path());
  }
  CheckFileError(error, FDataPath);
  if (fs::exists(FPartDataPath, error)) fs::remove_all(FPartDataPath, error);
  CheckFileError(error, FPartDataPath);
}

bool TBlockchain::IsMainnet() const {
  FOwnership.CheckAccess();
  return IsMainNet(FNetwork);
}

int64_t TBlockchain::Size() const {
  FOwnership.CheckAccess();
  int64_t size = 0;
  std::error_code error;
  for (fs::directory_iterator entry(FDataPath, error), end; !error && entry != end; entry.increment(error)) {
    if (!entry->is_regular_file(error)) continue;
    size += int64_t(entry->file_size(error));
    CheckFileError(error, entry->path());
  }
  CheckFileError(error, FDataPath);
  return size;
}

TChain& TBlockchain::ChainByID(int32_t id) const {
  FOwnership.CheckAccess();
  for (const auto& chain : FChains)
    if (chain->ID() == id) return *chain;
  RaiseError("unknown chain: " + std::to_string(id));
}

TChain& TBlockchain::ChainByDataName(const std::string& dataName) const {
  FOwnership.CheckAccess();
  for (const auto& chain : FChains)
    if (chain->DataName() == dataName) return *chain;
  RaiseError("unknown chain: " + dataName);
}

void TBlockchain::CheckOpened() const {
  FOwnership.CheckAccess();
  // The master chain is registered last: without it the database is closed or
  // its opening failed part-way.
  if (FMasterChain == nullptr) RaiseError("blockchain not opened");
}

void TBlockchain::ForEachChain(const std::function<void(TChain&)>& operation) {
  FOwnership.CheckAccess();
  for (const auto& chain : FChains) operation(*chain);
}

std::vector<TChain*> TBlockchain::ChainList() const {
  FOwnership.CheckAccess();
  std::vector<TChain*> chains;
  chains.reserve(FChains.size());
  for (const auto& chain : FChains) chains.push_back(chain.get());
  return chains;
}

void TBlockchain::SetChainsCachedUpdates(bool value) {
  FCachedUpdates = value;
  ForEachChain([value](TChain& chain) { chain.SetCachedUpdates(value); });
}

// A database without chains has no transaction to check or end.
void TBlockchain::StartTransaction() {
  FOwnership.CheckAccess();
  if (FChains.empty()) return;
  FTransaction.CheckCanStart();
  FTransaction.Depth = 1;
}

void TBlockchain::RestartTransaction() {
  RollbackTransaction();
  StartTransaction();
}

void TBlockchain::CommitTransaction() { EndTransaction(&TChain::CommitTransaction); }

void TBlockchain::RollbackTransaction() { EndTransaction(&TChain::RollbackTransaction); }

void TBlockchain::EndTransaction(void (TChain::*end)()) {
  FOwnership.CheckAccess();
  if (FChains.empty()) return;
  FTransaction.CheckStarted();
  for (TChain* chain : FTransaction.Joined) (chain->*end)();
  FTransaction.Joined.clear();
  FTransaction.Depth = 0;
}

void TBlockchain::Savepoint() {
  FOwnership.CheckAccess();
  if (FChains.empty()) return;
  FTransaction.CheckStarted();
  for (TChain* chain : FTransaction.Joined) chain->Savepoint();
  ++FTransaction.Depth;
}

void TBlockchain::RollbackToSavepoint() { EndSavepoint(&TChain::RollbackToSavepoint); }

void TBlockchain::ReleaseSavepoint() { EndSavepoint(&TChain::ReleaseSavepoint); }

void TBlockchain::EndSavepoint(void (TChain::*end)()) {
  FOwnership.CheckAccess();
  if (FChains.empty()) return;
  FTransaction.CheckSavepoint();
  for (TChain* chain : FTransaction.Joined) (chain->*end)();
  --FTransaction.Depth;
}

void TBlockchain::RememberCount() {
  ForEachChain([](TChain& chain) { chain.RangeReset(); });
}

void TBlockchain::ResetRememberCount() {
  ForEachChain([](TChain& chain) { chain.RangeInclude(0); });
}

void TBlockchain::RangeEndToCount() {
  ForEachChain([](TChain& chain) { chain.SetRangeEnd(chain.Count() - 1); });
}
