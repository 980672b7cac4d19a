// Staking of the native coin, its USD rate and the request for the history of
// external-chain wallets for the screens.

#include "App.Core.h"

#include "Accounts.Core.h"
#include "Lib.UIText.h"
#include "Transaction.Core.h"
#include "Transaction.Types.h"
#include "UI.Intf.h"

namespace {

// The only coin with a minimum stake here, and that minimum in whole coins.
constexpr char kMinimumStakeSymbol[] = "QVX";
constexpr long double kMinimumStake = 10;

}  // namespace

void TAppCore::StakeToken(const std::string& symbol, long double amount, int64_t delegateAccountID,
                          int32_t stakeDays) {
  CheckBalance(symbol, amount);
  if (symbol == kMinimumStakeSymbol) {
    Require(amount >= kMinimumStake,
            FormatUIText(TUIText::MinimumStake, {FormatAmount(symbol, kMinimumStake, true)}));
  }
  Require(stakeDays != 0, "Staking period error");
  // Account IDs are 32-bit on chain: a larger delegate must not wrap round to another account.
  Require(delegateAccountID >= 0 && FitsWireID(delegateAccountID), "invalid delegate account");
  // A negative period becomes one far above the longest, which the builder refuses.
  SendOwnRequest(Signer().GetRequestStakeToken(FAccountsCore->AccountID(), symbol, amount,
                                               static_cast<int32_t>(delegateAccountID),
                                               static_cast<uint32_t>(stakeDays)));
}

void TAppCore::UnstakeToken(int64_t stakingID) {
  // Cut to the request's 32 bits, a larger ID would name another stake.
  Require(stakingID >= 0 && FitsWireID(stakingID), "invalid stake id");
  SendOwnRequest(
      Signer().GetRequestUnstakeToken(FAccountsCore->AccountID(), static_cast<int32_t>(stakingID)));
}

void TAppCore::UpdateStaking() { StakingCore->DoUpdateStaking(); }

std::string TAppCore::GetStakingSymbol() { return StakingCore->StakingSymbol(); }

void TAppCore::SetUSDRate(const std::string& symbol, long double exchangeRate) {
  RequireLoggedIn();
  UI().SetUSDRate(symbol, exchangeRate);
}

void TAppCore::GetWalletTransactions(const std::string& address, const std::string& symbol) {
  WalletClient->GetTransactions(address, symbol);
}
