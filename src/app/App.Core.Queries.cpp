// The core's read-only answers to the screens and the web API: balances,
// token names, display texts of amounts, coin lists and the account's files.

#include "App.Core.h"

#include "Balances.Core.h"
#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Token.h"
#include "Lib.Folders.h"
#include "Lib.Format.h"
#include "Lib.Text.h"
#include "Nft.Numbers.h"
#include "Queries.Account.h"
#include "Queries.Core.h"
#include "Transaction.Types.h"

namespace {

// The wrapped coins of other chains among the platform's coins.
constexpr const char* kWrappedCoins[] = {"ZBTC", "ZLTC", "ZETH"};
// The native coin, never offered in the coin lists.
constexpr char kNativeCoin[] = "JXT";
// Decimals shown for a symbol no token has.
constexpr uint8_t kUnknownDecimals = 10;

// A token's display name: its short name unless that merely repeats the symbol.
std::string TokenName(const Queries::TIco& ico) {
  return ico.ShortName != ico.Symbol ? ico.ShortName : ico.Name;
}

// The amount with the decimals of `ico` when it is the token asked for, else
// with the fixed fallback; the display symbol after one space when asked.
std::string AmountText(const Queries::TIco& ico, const std::string& symbol, long double amount,
                       bool withSymbol) {
  const uint8_t decimals = ico.Symbol == symbol ? ico.Decimals : kUnknownDecimals;
  std::string text = ::FormatAmount(amount, decimals);
  if (withSymbol) text += " " + ico.DisplaySymbol;
  return text;
}

}  // namespace

long double TAppCore::GetRate(const std::string& symbolFrom, const std::string& symbolTo) {
  return StockCore->GetRate(symbolFrom, symbolTo);
}

long double TAppCore::GetTokenAmount(const std::string& symbol) {
  const TIcoChain::TBlock ico = FBlockchain->IcoChain()->GetBySymbol(symbol);
  TOwnedTokenChain::TBlock holding{};
  // An unknown symbol (ID 0) would match the chain's empty first record.
  if (ico.ID == 0 || !FBlockchain->OwnedTokenChain()->GetTokenByAccount(
                         static_cast<int32_t>(GetAccountID()), static_cast<int32_t>(ico.ID), holding)) {
    return 0;
  }
  return TAmountHelper::SafeGet(holding.Data.HoldAmount, ico.Data.Decimals);
}

long double TAppCore::GetBalance(const std::string& symbol, bool available) {
  for (const auto& balance : BalancesCore->Balances()) {
    if (SameTextAscii(balance.Symbol, symbol)) return available ? balance.AvailableAmount : balance.Amount;
  }
  return 0;
}

std::string TAppCore::GetTokenName(const std::string& symbol) {
  return TokenName(QueriesCore->Tokens().GetBySymbol(symbol));
}

std::string TAppCore::GetCloudTokenName(const std::string& symbol) {
  return TokenName(QueriesCore->Tokens().GetCloudBySymbol(symbol));
}

std::string TAppCore::FormatAmount(const std::string& symbol, long double amount, bool withSymbol) {
  return AmountText(QueriesCore->Tokens().GetBySymbol(symbol), symbol, amount, withSymbol);
}

std::string TAppCore::FormatCloudAmount(const std::string& symbol, long double amount, bool withSymbol) {
  return AmountText(QueriesCore->Tokens().GetCloudBySymbol(symbol), symbol, amount, withSymbol);
}

int TAppCore::GetTokenDecimals(const std::string& symbol) {
  const Queries::TIco ico = QueriesCore->Tokens().GetBySymbol(symbol);
  return ico.Symbol == symbol ? ico.Decimals : kUnknownDecimals;
}

TReceiver TAppCore::FindReceiver(const std::string& receiver) {
  const int64_t accountID = AccountByText(receiver);
  if (accountID <= 0 || !FitsWireID(accountID) || !FBlockchain->AccountChain()->Exists(accountID)) return {};
  return {accountID, QueriesCore->Account().GetAddress(accountID).ToString()};
}

std::string TAppCore::GetNftMarketAddress() { return ::GetNftMarketAddress(); }

std::string TAppCore::GetCloudDisplaySymbol(const std::string& symbol) {
  return QueriesCore->Tokens().GetCloudBySymbol(symbol).DisplaySymbol;
}

std::vector<std::string> TAppCore::GetCoinSymbols() {
  std::vector<std::string> result;
  for (const auto& coin : QueriesCore->Tokens().GetCoins()) {
    if (!SameTextAscii(coin.Symbol, kNativeCoin)) result.push_back(coin.Symbol);
  }
  return result;
}

std::vector<std::string> TAppCore::GetWrappedCoinSymbols() {
  std::vector<std::string> result;
  for (const auto& coin : QueriesCore->Tokens().GetCoins()) {
    for (const char* wrapped : kWrappedCoins) {
      if (SameTextAscii(coin.Symbol, wrapped)) {
        result.push_back(coin.Symbol);
        break;
      }
    }
  }
  return result;
}

std::vector<Queries::TFileItem> TAppCore::GetStorageFiles() {
  RequireLoggedIn();
  std::vector<Queries::TFileItem> files =
      QueriesCore->Storage().GetFiles(static_cast<int32_t>(GetAccountID()));
  for (auto& file : files) file.LocalFilePath = DownloadedFilePath(file.FileName, file.FileID);
  return files;
}

std::vector<Queries::TIco> TAppCore::GetOwnedIcos() {
  return QueriesCore->Tokens().GetOwnedIco(static_cast<int32_t>(GetAccountID()));
}

Queries::TIco TAppCore::GetIco(int32_t icoID) { return QueriesCore->Tokens().GetIco(icoID); }

std::string TAppCore::GetAppVersion() { return UpdateCore->AppVersion(); }

TDateTime TAppCore::GetAppDate() { return UpdateCore->AppDate(); }
