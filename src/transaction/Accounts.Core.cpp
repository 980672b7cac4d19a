#include "Accounts.Core.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Accounts.KeyFile.h"
#include "Crypto.Address.h"
#include "Crypto.RSA.h"
#include "Lib.Folders.h"
#include "Lib.Text.h"
#include "Lib.TextLines.h"
#include "Lib.Types.h"
#include "Lib.UIText.h"
#include "Lib.Utils.h"
#include "Queries.Core.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUserRandomKeyLength = 32;
// Far above any list of accounts, so that a foreign file is refused before it is read.
constexpr int64_t kMaxAccountsFileSize = 16 * 1024 * 1024;

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  return fs::is_regular_file(fileName, ec);
}

bool LessTextAscii(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// Adds `name` at its place unless the list holds it already.
void InsertAccountName(std::vector<std::string>& list, const std::string& name) {
  const auto at = std::lower_bound(list.begin(), list.end(), name, LessTextAscii);
  if (at == list.end() || !SameTextAscii(*at, name)) list.insert(at, name);
}

bool IsKeyOf(const TBytes& privateKey, const TPublicKey& registered) {
  return TPublicKey::Create(RSAPublicKeyOf(privateKey)) == registered;
}

// Writes every byte that a plain file name cannot hold, and the escape itself, as
// "~" and two hex digits. No plain file name holds a "~", so the names of plain
// e-mails stay as they are, and no two e-mails share a name.
constexpr char kFileNameEscape = '~';

bool NeedsEscape(char c) { return TFolder::GetValidFileName(std::string(1, c)).empty(); }

std::string EmailFileName(const std::string& email) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (const char c : email) {
    if (NeedsEscape(c)) {
      result += kFileNameEscape;
      result += kHex[uint8_t(c) >> 4];
      result += kHex[uint8_t(c) & 15];
    } else {
      result += c;
    }
  }
  return result;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The e-mail that EmailFileName turned into `name`; any other name is the e-mail
// itself, as other installations name their files.
std::string EmailOfFileName(const std::string& name) {
  std::string email;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != kFileNameEscape) {
      email += name[i];
      continue;
    }
    const int high = i + 2 < name.size() ? HexValue(name[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(name[i + 2]) : -1;
    if (low < 0) return name;
    email += char(high << 4 | low);
    i += 2;
  }
  return EmailFileName(email) == name ? email : name;
}

}  // namespace

TAccountsCore::TAccountsCore(TQueriesCore& queriesCore, ICredentialStore& credentials,
                             IHttpClient& httpClient)
    : QueriesCore(queriesCore), Credentials(credentials), HttpClient(httpClient), FPool(NewRSAKey) {}

std::string TAccountsCore::KeyFile(const std::string& name) const {
  return TFolder::Combine(FAccountsPath, name);
}

std::string TAccountsCore::IDFile(int64_t accountID) const { return KeyFile(std::to_string(accountID)); }

std::string TAccountsCore::EmailKeyFile(const std::string& email) const {
  if (!IsValidEmail(email)) return {};
  return KeyFile(EmailFileName(email));
}

void TAccountsCore::ReportAccounts() const {
  if (OnUpdateAccounts) OnUpdateAccounts();
}

void TAccountsCore::DoSwitchNetwork(const std::string& networkName, const std::string& dataPath) {
  FDoRegistrationCandidates = true;
  FAccountsPath = TFolder::Combine(dataPath, "accounts");
  const std::string config = TFolder::Combine(dataPath, "config");
  std::error_code ec;
  if (fs::is_directory(config, ec)) {
    // Keys that cannot move stay where they are and are used there.
    if (TFileIO::Default().Rename(config.c_str(), FAccountsPath.c_str()) != 0) FAccountsPath = config;
  }
  FAccountsFile = KeyFile("accounts");
  // The name is deleted below, so no network name may lead it out of the folder.
  FRecoveryFile = TFolder::Combine(TFolder::GetShareDataPath(),
                                   TFolder::GetValidFileName("." + networkName + ".recovery"));
  SetAccount("");
  LoadAccountsList();
  RecoveryAccounts();
  ReportAccounts();
}

void TAccountsCore::DoSwitchNetworkWeb(const std::string& networkName, const std::string& dataPath) {
  FDoRegistrationCandidates = true;
  FAccountsPath = TFolder::Combine(dataPath, "webaccounts");
  SetAccount("");
}

void TAccountsCore::RecoveryAccounts() {
  if (FileExists(FRecoveryFile)) {
    std::error_code ec;
    fs::remove(FRecoveryFile, ec);
  }
  if (FAccountsList.empty() && FileExists(FRecoveryFile))
    RequestStoragePermission([this](bool) {
      LoadAccountsList();
      ReportAccounts();
    });
}

void TAccountsCore::LoadAccountsList() {
  FAccountsList.clear();
  if (!FileExists(FAccountsFile)) return;
  const TBytes content = ReadFileBytes(FAccountsFile, kMaxAccountsFileSize);
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  ForEachTextLine(text, [this](std::string_view name) {
    if (!name.empty()) InsertAccountName(FAccountsList, std::string(name));
  });
}

void TAccountsCore::SaveAccountsList() const {
  ReplaceFile(FAccountsFile, [this](TStream& file) {
    for (const std::string& name : FAccountsList) {
      file.WriteBuffer(name.data(), name.size());
      file.WriteBuffer("\n", 1);
    }
  });
}

void TAccountsCore::AddAccountName(const std::string& name) {
  InsertAccountName(FAccountsList, name);
  SaveAccountsList();
}

void TAccountsCore::SetAccount(const std::string& accountName) {
  FUserRandomKey = RandomIdString(kUserRandomKeyLength);
  FAccountID = 0;
  FAccountName = accountName;
}

void TAccountsCore::GeneratePoolPrivateKey() { FPool.Generate(); }

void TAccountsCore::GeneratePoolPrivateKeySync() { FPool.Put(NewRSAKey()); }

void TAccountsCore::SetPrivateKey(const TBytes& key) { FPool.Put(key); }

void TAccountsCore::SetCandidate(const std::string& accountName) {
  Require(!FPool.Peek().empty(), "generating private key. try again after 3 seconds...");
  const std::string keyFile = EmailKeyFile(accountName);
  Require(!keyFile.empty(), "wrong email");
  TBytes key;
  if (FileExists(keyFile)) {
    // A registration interrupted earlier keeps its key; the pooled key stays pooled.
    key = ReadKeyFile(keyFile, Credentials);
  } else {
    FPool.TryGetKey(key);
    try {
      ForcePrivateDirectories(FAccountsPath);
      WriteKeyFile(keyFile, key, Credentials);
    } catch (...) {
      // The key was never used: it stays the pooled one.
      FPool.Put(key);
      throw;
    }
  }
  FUserRandomKey = RandomIdString(kUserRandomKeyLength);
  FAccountID = 0;
  FDoRegistrationCandidates = true;
  FCandidate = accountName;
  FCandidatePrivateKey = std::move(key);
}

bool TAccountsCore::DoRegistration() {
  bool done = false;
  if (!FCandidate.empty()) {
    const Queries::TAccount account = QueriesCore.Account().GetByEmail(FCandidate);
    done = account.AccountID != 0 && IsKeyOf(FCandidatePrivateKey, account.PublicKey);
    if (done) {
      FAccountName = FCandidate;
      ForcePrivateDirectories(FAccountsPath);
      MoveKeyFile(EmailKeyFile(FCandidate), IDFile(account.AccountID));
      AddAccountName(FCandidate);
      ReportAccounts();
      FCandidate.clear();
    }
  }
  if (FDoRegistrationCandidates) ScanCandidates();
  return done;
}

void TAccountsCore::ScanCandidates() {
  FDoRegistrationCandidates = false;
  bool changed = false;
  std::error_code ec;
  if (!fs::is_directory(FAccountsPath, ec)) return;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(FAccountsPath, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find('@') != std::string::npos && entry.is_regular_file(ec)) names.push_back(name);
  }
  // Moving files while the folder is listed could list a file twice or not at all.
  for (const std::string& name : names) {
    const Queries::TAccount account = QueriesCore.Account().GetByEmail(EmailOfFileName(name));
    bool completed = false;
    if (account.AccountID != 0) {
      try {
        completed = IsKeyOf(ReadKeyFile(KeyFile(name), Credentials), account.PublicKey);
        if (completed) MoveKeyFile(KeyFile(name), IDFile(account.AccountID));
      } catch (const Exception&) {
        // One file that cannot be read or moved must not hold up the others, nor a
        // registration completed before the scan; it waits for the next scan.
        completed = false;
      }
    }
    if (!completed) {
      FDoRegistrationCandidates = true;
      continue;
    }
    AddAccountName(account.Email);
    changed = true;
  }
  if (changed) ReportAccounts();
}

void TAccountsCore::AuthLocal(const std::string& email, const std::string& password) {
  SignIn(QueriesCore.Account().GetByEmail(email).AccountID, password, {});
}

void TAccountsCore::AuthLocalWeb(const std::string& email, const std::string& password, int32_t accountID) {
  if (accountID == 0) accountID = QueriesCore.Account().GetByEmail(email).AccountID;
  SignIn(accountID, password, EmailKeyFile(email));
}

void TAccountsCore::SignIn(int32_t accountID, const std::string& password, const std::string& emailKeyFile) {
  // Signed out first, so that no failure below leaves an earlier account's key in use.
  FAccountID = 0;
  FPrivateKey.clear();
  FAddress = TAddress{};
  TQueriesAccount& accounts = QueriesCore.Account();
  Require(accountID != 0, "unknown account");
  Require(accounts.IsValidPassword(accountID, password), GetUIText(TUIText::WrongPassword));
  // A web registration's file becomes the account's at its first sign-in; a file
  // with another key would destroy the account's own.
  if (!emailKeyFile.empty() && FileExists(emailKeyFile) &&
      IsKeyOf(ReadKeyFile(emailKeyFile, Credentials), TPublicKey::Create(accounts.GetPublicKey(accountID))))
    MoveKeyFile(emailKeyFile, IDFile(accountID));
  TBytes key = GetPrivateKey(accountID);
  FAddress = accounts.GetAddress(accountID);
  FPrivateKey = std::move(key);
  FAccountID = accountID;
}

bool TAccountsCore::VerifyZentalorEmail(const std::string& email) {
  return IsEmailAvailable(HttpClient, WebAccount, email);
}

TBytes TAccountsCore::GetPrivateKey() const { return FAccountID != 0 ? FPrivateKey : FCandidatePrivateKey; }

TBytes TAccountsCore::GetPrivateKey(int64_t accountID) {
  const std::string keyFile = IDFile(accountID);
  Require(FileExists(keyFile), GetUIText(TUIText::PrivateKeyNotFound) + "\n\n" + keyFile);
  return ReadKeyFile(keyFile, Credentials);
}

bool TAccountsCore::ExistsEmailPrivateKey(const std::string& email) const {
  const std::string keyFile = EmailKeyFile(email);
  return !keyFile.empty() && FileExists(keyFile);
}

Queries::TAccount TAccountsCore::ImportPrivateKey(const TBytes& privateKey) {
  TBytes publicKey;
  try {
    publicKey = RSAPublicKeyOf(privateKey);
  } catch (const std::exception& e) {
    RaiseError(GetUIText(TUIText::KeyDecryptionError) + "\n\n" + e.what());
  }
  Require(!publicKey.empty(), GetUIText(TUIText::KeyDecryptionError));
  const Queries::TAccount account = QueriesCore.Account().GetByPublicKey(publicKey);
  Require(account.AccountID != 0, GetUIText(TUIText::AccountWithKeyNotFound));
  Require(account.PublicKey == TPublicKey::Create(publicKey),
          GetUIText(TUIText::PrivateKeyInactive) + " (" + account.Email + ")");
  const std::string keyFile = IDFile(account.AccountID);
  if (FileExists(keyFile))
    Require(!IsKeyOf(ReadKeyFile(keyFile, Credentials), account.PublicKey),
            GetUIText(TUIText::KeyAlreadyOnDevice) + " (" + account.Email + ")");
  return account;
}

std::string TAccountsCore::GetAccountText() const {
  return FAccountID == 0 ? "(none)" : std::to_string(FAccountID);
}

TBytes TAccountsCore::SignedData(const TBytes& bytes) const {
  return RSASignData(GetPrivateKey(), TBlockHash::Create(bytes).ToBytes());
}

bool TAccountsCore::DoSetAddress() {
  FAddress = QueriesCore.Account().GetAddress(FAccountID);
  return !FAddress.ToString().empty();
}
