// The screens' small preferences in the value store, the news images and the
// webhook addresses the web API registers. Preferences need no log-in: without
// one they belong to account 0.

#include "App.Core.h"

#include <algorithm>

#include "Lib.Config.h"
#include "Lib.Text.h"
#include "Queries.Core.h"
#include "Transaction.Utils.h"
#include "UI.Intf.h"

namespace {

// Separates the favourite pairs in their stored text.
constexpr char kPairSeparator = '/';

// The ID follows the prefix directly: account 42 gets the prefix plus "42", and no log-in gives
// the prefix plus "0". Values already stored are found only while this form stays the same.
std::string AccountValueKey(const char* prefix, int64_t accountID) {
  return prefix + std::to_string(accountID);
}

// The position of `pair` in `pairs`, letter case of a-z ignored; end when absent.
std::vector<std::string>::const_iterator FindPair(const std::vector<std::string>& pairs,
                                                  const std::string& pair) {
  return std::find_if(pairs.begin(), pairs.end(),
                      [&pair](const std::string& item) { return SameTextAscii(item, pair); });
}

}  // namespace

void TAppCore::LoadNewsImages(float scale) { NewsCore->LoadNewsImages(scale); }

void TAppCore::SetHiddenWallets(const std::string& symbols) {
  // Saved before the screens are told, so an error raised by the store leaves them unchanged.
  ValuesStorage->SaveText(AccountValueKey(kHiddenWalletsValue, GetAccountID()), symbols);
  UI().DoChangeHiddenWallets(symbols);
}

// The key carries no account ID, unlike the other preferences here, so one list serves whichever
// account is logged in. Just the emails of hidden accounts are stored, joined by commas, while the
// screens get the full list with its flags.
void TAppCore::SetHiddenAccounts(const std::vector<Queries::TAccountItem>& accounts) {
  std::vector<std::string> hidden;
  for (const auto& account : accounts) {
    if (account.IsHidden) hidden.push_back(account.Email);
  }
  ValuesStorage->SaveText(kHiddenAccountsValue, JoinParams(hidden, ','));
  UI().SetAccounts(accounts);
}

void TAppCore::SetDataWebhook(const std::string& url, int64_t masterIndex) {
  DataWebhook->SetWebhook(url, masterIndex);
}

void TAppCore::SetNftWebhook(const std::string& url) {
  RequireLoggedIn();
  // Runs before the webhook is set, so an error raised here leaves it unregistered.
  QueriesCore->Contracts().GetMarketContract(GetAccountID(), true);
  NftCore->SetWebhook(url);
}

void TAppCore::SetPaymentsWebhook(const std::string& url, const std::string& payName) {
  RequireLoggedIn();
  ContractsResultCore->SetWebhook(url, payName);
}

void TAppCore::SetGamesWebhook(const std::string& url, const std::string& gameURI) {
  RequireLoggedIn();
  ContractsResultCore->SetGamesWebhook(url, gameURI);
}

// With "A_B/C_D" stored, adding "c_d" returns without a write, and adding "E_F" stores
// "A_B/C_D/E_F". A pair must not contain the separator itself, or it would be read back as two.
void TAppCore::AddFavoriteDEXPair(const std::string& pair) {
  const std::string key = AccountValueKey(kFavoriteDEXPairsValue, GetAccountID());
  const std::string text = ValuesStorage->GetText(key);
  const std::vector<std::string> pairs = SplitParams(text, -1, kPairSeparator);
  if (FindPair(pairs, pair) != pairs.end()) return;
  // The first pair is stored alone, without a leading separator.
  ValuesStorage->SaveText(key, text.empty() ? pair : text + kPairSeparator + pair);
}

void TAppCore::RemoveFavoriteDEXPair(const std::string& pair) {
  const std::string key = AccountValueKey(kFavoriteDEXPairsValue, GetAccountID());
  std::vector<std::string> pairs = SplitParams(ValuesStorage->GetText(key), -1, kPairSeparator);
  const auto found = FindPair(pairs, pair);
  if (found == pairs.end()) return;
  // One erase is enough for lists built by AddFavoriteDEXPair, which refuses duplicates.
  pairs.erase(found);
  ValuesStorage->SaveText(key, JoinParams(pairs, kPairSeparator));
}

// Returns the stored text as it is, pairs still joined by the separator.
std::string TAppCore::GetFavoriteDEXPairs() {
  return ValuesStorage->GetText(AccountValueKey(kFavoriteDEXPairsValue, GetAccountID()));
}
