// Registration, sign-in, the address of the account and the lock screen.

#include "App.Core.h"

#include "Accounts.Core.h"
#include "Balances.Core.h"
#include "Crypto.Address.h"
#include "Lib.UIText.h"
#include "Lib.Utils.h"
#include "Queries.Core.h"
#include "Transaction.Core.h"
#include "UI.Intf.h"

namespace {

// Length of a new account address.
constexpr int kAddressLength = 32;
// The account that refers every registration from this program.
constexpr int32_t kReferrerID = 1;
// How often the cloud connection of a token issuer is kept alive.
constexpr int32_t kKeepAliveIntervalMs = 10000;

bool HasBlank(const std::string& text) { return text.find(' ') != std::string::npos; }

}  // namespace

void TAppCore::RequireNetworkSwitched() const {
  Require(FNetworkSwitched, "during network initialization error occurred");
}

void TAppCore::DoRegistration(const std::string& email, const std::string& password,
                              const std::string& confirmation, const std::string& passPhrase) {
  if (FRegistrationWait.Has(TWaitData::WaitRegistration)) return;
  Require(!HasBlank(email), GetUIText(TUIText::AccountNameMustBeEmail));
  Require(IsValidEmail(email), GetUIText(TUIText::AccountNameMustBeEmail));
  Require(!password.empty(), GetUIText(TUIText::EmptyPassword));
  Require(!HasBlank(password), GetUIText(TUIText::WrongPassword));
  Require(password == confirmation, GetUIText(TUIText::DifferentPasswords));
  RunWhenChainReady([this, email, password, passPhrase] {
    Require(QueriesCore->Account().GetByEmail(email).AccountID == 0, "duplicate user");
    FAccountsCore->SetCandidate(email);
    const int32_t accountID = FAccountsCore->AccountID();
    FSigningKey.Set(accountID, FAccountsCore->GetPrivateKey());
    SendOwnRequest(Signer().GetRequestRegistrationLight(accountID, FAccountsCore->UserRandomKey(), email,
                                                        password, passPhrase, kReferrerID));
    FRegistrationWait.Set(TWaitData::WaitRegistration);
    FRegistrationWait.Timer.SetEnabled(true);
    UI().WaitLock();
  });
}

void TAppCore::RegistrationTimedOut() {
  FRegistrationWait.Timer.SetEnabled(false);
  if (!FRegistrationWait.Has(TWaitData::WaitRegistration)) return;
  FRegistrationWait.Clear(TWaitData::WaitRegistration);
  UI().WaitCancel();
}

void TAppCore::DoSignInto(const std::string& name, const std::string& password) {
  RequireNetworkSwitched();
  Require(!password.empty(), GetUIText(TUIText::EmptyPassword));
  RunWhenChainReady([this, name, password] {
    Logout();
    FAccountsCore->AuthLocal(name, password);
    // Nothing asked for while nobody was logged in answers into this session.
    EndSession();
    // The screens learn whose session this is before any of its figures, so
    // that none of another account's stays, whoever called the sign-in.
    UI().SetAccount(name);
    FUnlockPassword = password;
    const int32_t accountID = FAccountsCore->AccountID();
    FSigningKey.Set(accountID, FAccountsCore->GetPrivateKey(accountID));
    DEXClient->SetAuth(name, password, accountID);
    StockCore->Authorization();
    CloudCore->SetAuth(name, password, accountID);
    Net().SetAccount(accountID);
    RoyaltyTask->SetAccount(accountID);
    // Without a cloud exchange there is nothing to ask it for; asking would
    // greet every log-in with its error.
    if (CloudCore->Configured()) {
      CloudCore->SetKeepAlive(!QueriesCore->Tokens().GetOwnedIco(accountID).empty(), kKeepAliveIntervalMs);
      CloudCore->SendRequestRatio();
    }
    UI().ShowAccount(FAccountsCore->GetAccountText(), FAccountsCore->GetAccountEntering());
    ContractsResultCore->SetAccount(accountID);
    BalancesCore->SetAccount(accountID);
    NftCore->SetAccount(accountID);
    StakingCore->SetAccount(accountID);
    const std::string address = FAccountsCore->GetAddressText();
    if (!address.empty()) {
      UI().DoSetAccountAddress(address);
      UI().ShowMenu();
    } else {
      UI().ShowAccountAddress();
    }
    BlocksReceived();
  });
}

void TAppCore::SetAccountAddress(const std::string& address) {
  const int32_t accountID = FAccountsCore->AccountID();
  const std::string text = address.empty() ? NewAccountAddress(accountID) : address;
  SendOwnRequest(Signer().GetRequestSetAccountAddress(accountID, text));
  FRegistrationWait.Set(TWaitData::WaitSetAddress);
  UI().ShowMenu();
}

std::string TAppCore::NewAccountAddress(int64_t accountID) {
  return EncodeAccountAddress(accountID, kAddressLength);
}

int64_t TAppCore::GetAddressAccountID(const std::string& address) { return DecodeAccountAddress(address); }

void TAppCore::LockScreen() {
  if (GetAccountID() == 0) return;
  FScreenLocked = true;
  UI().DoLockScreen();
}

void TAppCore::UnlockScreen(const std::string& password) {
  Require(password == FUnlockPassword, GetUIText(TUIText::WrongPassword));
  FScreenLocked = false;
  UI().DoUnlockScreen();
}

void TAppCore::ShowRegistration() {
  RequireNetworkSwitched();
  FAccountsCore->GeneratePoolPrivateKey();
  UI().ShowRegistration();
}

void TAppCore::ShowImportPrivateKey() {
  FAccountsCore->GeneratePoolPrivateKey();
  UI().ShowImportPrivateKey();
}

void TAppCore::ShowSelectAccount() {
  RequireNetworkSwitched();
  UI().ShowSelectAccount();
}
