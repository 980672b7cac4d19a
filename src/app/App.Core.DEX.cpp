// The DEX bridge: the screens' requests go to the DEX client as they are, an
// order or a listing after its on-chain payment to the DEX's account, and the
// client's reports that the core acts on are handled here.

#include "App.Core.h"

#include "DEX.OrderPayment.h"
#include "Lib.FormatString.h"
#include "Lib.Log.h"
#include "UI.Intf.h"

namespace {

constexpr char kNotConnected[] = "the DEX is not connected";
constexpr char kPaymentMismatch[] = "payment does not match the order";

// Pays the DEX's account when `pay` and sends what the payment is for. Nothing
// is paid unless the DEX is connected and logged in, so that no payment goes out
// for a request that cannot follow, nor unless `due` (the payment is what the
// request needs); a request that still fails after its payment is reported
// with that payment, never dropped unseen.
template <class TSend>
void PayAndSend(IAppCore& core, IDEXClient& dex, const char* what, bool pay, bool due,
                const std::string& symbol, long double amount, const TSend& send) {
  Require(dex.IsReady(), kNotConnected);
  Require(due, kPaymentMismatch);
  const std::string account = dex.AccountDEX();
  if (pay) core.Transfer(symbol, account, amount);
  if (send()) return;
  Require(pay, kNotConnected);
  const std::string message = std::string(what) + " was not sent to the DEX (" + kNotConnected +
                              "); its payment of " + FloatToStrGeneral(amount) + " " + symbol +
                              " to the DEX account " + account + " has been made";
  WriteLog("dex", message);
  throw Exception(message);
}

}  // namespace

void TAppCore::DEXRequestPairs() { DEXClient->SendRequestPairs(); }
void TAppCore::DEXSubscribe(const std::string& pair) { DEXClient->SendRequestSubscription(pair); }
void TAppCore::DEXUnsubscribe() { DEXClient->SendRequestUnSubscription(); }

void TAppCore::DEXPlaceOrder(const TDexOrder& order, const std::string& symbol, long double amount) {
  // Only the payment the order needs under the DEX's own terms for its pair
  // leaves the account: what the user confirmed, never a figure reckoned
  // since or under another pair's fee.
  const auto config = FDexPairConfigs.find(order.Pair);
  const bool due =
      config != FDexPairConfigs.end() && DexPaymentMatches(order, config->second, symbol, amount);
  // The DEX never sees an order whose payment failed; a payment made stays made.
  PayAndSend(*this, *DEXClient, "the order", true, due, symbol, amount,
             [&] { return DEXClient->SendRequestOrder(order); });
}

void TAppCore::DEXRequestOrderBook(const std::string& pair) { DEXClient->SendRequestOrderBook(pair); }
void TAppCore::DEXCancelOrder(int32_t orderID) { DEXClient->SendRequestOrderCancel(orderID); }
bool TAppCore::IsDEXReady() { return DEXClient->IsReady(); }
void TAppCore::DEXRequestActiveOrders(const TDexFilterOrder& filter) {
  DEXClient->SendRequestActiveOrders(filter);
}
void TAppCore::DEXRequestHistoryOrders(const TDexFilterOrder& filter) {
  DEXClient->SendRequestHistoryOrders(filter);
}
void TAppCore::DEXRequestTrades(const std::string& pair) { DEXClient->SendRequestTrades(pair); }
void TAppCore::DEXRequestOrderTrades(int32_t orderID) { DEXClient->SendRequestOrderTrades(orderID); }
void TAppCore::DEXConnect() { DEXClient->ConnectAndLogin(); }

void TAppCore::DEXRequestCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end) {
  DEXClient->SendRequestCandles(pair, period, begin, end);
}

void TAppCore::DEXDisconnect() { DEXClient->Disconnect(); }
void TAppCore::DEXRequestCountActiveOrders() { DEXClient->SendRequestCountActiveOrders(); }
void TAppCore::DEXRequestPairConfig(const std::string& pair) { DEXClient->SendRequestPairConfig(pair); }

void TAppCore::DEXAddListing(const std::string& token, const std::string& counter, const TDexConfig& config,
                             const TDexTokenInfo& tokenInfo) {
  const bool priced = config.ListingPrice > 0 && !config.ListingCurrency.empty();
  // The screen's report waits for the DEX's answer to the listing sent.
  PayAndSend(
      *this, *DEXClient, "the listing", priced, true, config.ListingCurrency, config.ListingPrice, [&] {
        const bool sent = DEXClient->SendRequestAddListing(token, counter, tokenInfo, AnswerEnd(FReport));
        if (sent) HoldReport();
        return sent;
      });
}

void TAppCore::DEXRequestListingInfo(const std::string& pair) { DEXClient->SendRequestListingInfo(pair); }

void TAppCore::DEXUnListing(const std::string& token, const std::string& counter) {
  // The screen's report waits for the DEX's answer to the removal sent.
  Require(DEXClient->SendRequestUnListing(token, counter, AnswerEnd(FReport)), kNotConnected);
  HoldReport();
}

void TAppCore::DEXViewListing() { DEXClient->SendRequestViewListing(); }

void TAppCore::SetDEXReady(const std::string& error) { UI().SetDEXReady(error); }

void TAppCore::SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config,
                           const TDexCounters& counters) {
  UI().SetDEXPairs(dexPairs, config, counters);
  StockCore->SetDEXPairs(dexPairs);
}

void TAppCore::SetDEXPairConfig(const TDexPairConfig& pairConfig) {
  // Kept before the screens hear of it, so that an order they price with it
  // finds it here. The DEX names the pairs: past the bound one is let go.
  if (!FDexPairConfigs.contains(pairConfig.Pair) && FDexPairConfigs.size() >= kMaxDexPairConfigs)
    FDexPairConfigs.erase(FDexPairConfigs.begin());
  FDexPairConfigs[pairConfig.Pair] = pairConfig;
  UI().SetDEXPairConfig(pairConfig);
}
