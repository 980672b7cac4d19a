// The DEX bridge: the screens' requests go to the DEX client as they are, an
// order or a listing after its on-chain payment to the DEX's account, and the
// client's reports go to the screens.

#include "App.Core.h"

#include "UI.Intf.h"

void TAppCore::DEXRequestPairs() { DEXClient->SendRequestPairs(); }
void TAppCore::DEXSubscribe(const std::string& pair) { DEXClient->SendRequestSubscription(pair); }
void TAppCore::DEXUnsubscribe() { DEXClient->SendRequestUnSubscription(); }

void TAppCore::DEXPlaceOrder(const TDexOrder& order, const std::string& symbol, long double amount) {
  // The DEX never sees an order whose payment failed; a payment made stays made.
  Transfer(symbol, DEXClient->AccountDEX(), amount);
  DEXClient->SendRequestOrder(order);
}

void TAppCore::DEXRequestOrderBook(const std::string& pair) { DEXClient->SendRequestOrderBook(pair); }
void TAppCore::DEXCancelOrder(int32_t orderID) { DEXClient->SendRequestOrderCancel(orderID); }
bool TAppCore::IsDEXReady() { return DEXClient->IsReady(); }
void TAppCore::DEXRequestActiveOrders(const TDexFilterOrder& filter) { DEXClient->SendRequestActiveOrders(filter); }
void TAppCore::DEXRequestHistoryOrders(const TDexFilterOrder& filter) { DEXClient->SendRequestHistoryOrders(filter); }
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
  if (config.ListingPrice > 0 && !config.ListingCurrency.empty()) {
    Transfer(config.ListingCurrency, DEXClient->AccountDEX(), config.ListingPrice);
  }
  DEXClient->SendRequestAddListing(token, counter, tokenInfo);
}

void TAppCore::DEXRequestListingInfo(const std::string& pair) { DEXClient->SendRequestListingInfo(pair); }

void TAppCore::DEXUnListing(const std::string& token, const std::string& counter) {
  DEXClient->SendRequestUnListing(token, counter);
}

void TAppCore::DEXViewListing() { DEXClient->SendRequestViewListing(); }

void TAppCore::SetDEXInfoListing(const std::string& token, const TDexTokenInfo& tokenInfo) {
  UI().SetDEXInfoListing(token, tokenInfo);
}

void TAppCore::SetDEXReady(const std::string& error) { UI().SetDEXReady(error); }

void TAppCore::SetDEXPairs(const TDexPairs& dexPairs, const TDexConfig& config, const TDexCounters& counters) {
  UI().SetDEXPairs(dexPairs, config, counters);
  StockCore->SetDEXPairs(dexPairs);
}

void TAppCore::SetDEXOrderBook(const std::string& pair, const TDexOrderBook& orderBook) {
  UI().SetDEXOrderBook(pair, orderBook);
}

void TAppCore::SetDEXActiveOrders(const std::string& pair, const TDexInfoOrders& infoOrders) {
  UI().SetDEXActiveOrders(pair, infoOrders);
}

void TAppCore::SetDEXHistoryOrders(const std::string& pair, const TDexInfoOrders& infoOrders) {
  UI().SetDEXHistoryOrders(pair, infoOrders);
}

void TAppCore::SetDEXHistoryTrades(const std::string& pair, const TDexTrades& trades) {
  UI().SetDEXHistoryTrades(pair, trades);
}

void TAppCore::SetDEXOrderTrades(int32_t orderID, const TDexTrades& trades) { UI().SetDEXOrderTrades(orderID, trades); }

void TAppCore::SetDEXCandles(const std::string& pair, int32_t period, int32_t begin, int32_t end,
                             const TDexCandles& candles) {
  UI().SetDEXCandles(pair, period, begin, end, candles);
}

void TAppCore::SetDEXCandleUpdate(const TDexCandleUpdate& candleUpdate) { UI().SetDEXCandleUpdate(candleUpdate); }
void TAppCore::SetDEXOrderAlert() { UI().SetDEXOrderAlert(); }
void TAppCore::SetDEXTradeAlert() { UI().SetDEXTradeAlert(); }
void TAppCore::SetDEXOrderAndTradeAlert() { UI().SetDEXOrderAndTradeAlert(); }
void TAppCore::SetDEXPairConfig(const TDexPairConfig& pairConfig) { UI().SetDEXPairConfig(pairConfig); }
void TAppCore::SetZTokenEditTokens(const TDexTokens& tokens) { UI().SetZTokenEditTokens(tokens); }
void TAppCore::SetDEXCountActiveOrders(int32_t countOrders) { UI().SetDEXCountActiveOrders(countOrders); }
