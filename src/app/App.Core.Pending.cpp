// The commands whose services or screens join the core later.

#include "App.Core.h"

// Answers a group of core commands with the same "not implemented" error. No body reads its
// arguments or touches the core's state, so a call has no effect beyond the raised error. Several
// of these commands also have bodies in App.Core.Preferences.cpp and App.Core.Staking.cpp, and a
// program may hold just one definition of a member function with a given signature, so a stub and
// its working version cannot be linked together.
void TAppCore::LoadNewsImages(float scale) { RaiseError("not implemented"); }
void TAppCore::SetHiddenWallets(const std::string& symbols) { RaiseError("not implemented"); }
void TAppCore::SetDataWebhook(const std::string& url, int64_t masterIndex) { RaiseError("not implemented"); }
void TAppCore::SetNftWebhook(const std::string& url) { RaiseError("not implemented"); }
void TAppCore::AddFavoriteDEXPair(const std::string& pair) { RaiseError("not implemented"); }
void TAppCore::RemoveFavoriteDEXPair(const std::string& pair) { RaiseError("not implemented"); }
// No return statement follows, so this relies on RaiseError not coming back to the caller.
std::string TAppCore::GetFavoriteDEXPairs() { RaiseError("not implemented"); }
void TAppCore::StakeToken(const std::string& symbol, long double amount, int64_t delegateAccountID,
                          int32_t stakeDays) {
  RaiseError("not implemented");
}
void TAppCore::UnstakeToken(int32_t stakingID) { RaiseError("not implemented"); }
void TAppCore::UpdateStaking() { RaiseError("not implemented"); }
std::string TAppCore::GetStakingSymbol() { RaiseError("not implemented"); }
void TAppCore::SetPaymentsWebhook(const std::string& url, const std::string& payName) {
  RaiseError("not implemented");
}
void TAppCore::SetGamesWebhook(const std::string& url, const std::string& gameURI) {
  RaiseError("not implemented");
}
void TAppCore::SetUSDRate(const std::string& symbol, long double exchangeRate) {
  RaiseError("not implemented");
}
void TAppCore::GetWalletTransactions(const std::string& address, const std::string& symbol) {
  RaiseError("not implemented");
}
