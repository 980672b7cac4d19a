// The cloud-exchange bridge: the screens' requests go to the cloud client after
// the checks the core answers for, and the client's reports that the core acts
// on are handled here.
// The cloud may also ask the account to pay on chain; it is paid only what the
// user agreed to, once.

#include "App.Core.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "Lib.Log.h"
#include "Lib.Math.h"
#include "Lib.Text.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "Queries.Tokens.h"
#include "UI.Intf.h"

namespace {

// The exchange's error codes that have a text of our own.
enum : int32_t {
  kCloudErrorSwapCurrency = 688,
  kCloudErrorRefundCurrency = 689,
  kCloudErrorInsufficientFunds = 782,
  kCloudErrorOtherChain = 809,
  kCloudErrorRestriction = 9000,
};

// What the other chain answers when the account there cannot pay.
constexpr std::string_view kOtherChainInsufficientFunds[] = {
    "Tron: Account resource insufficient error.",
    "Tron: Contract validate error : Validate TransferContract error, balance is not sufficient.",
    "Tron: class org.tron.core.exception.ContractValidateException : Validate TransferContract error, "
    "balance is not sufficient.",
};

// The coins an offer or a refund may involve on this chain.
constexpr char kNativeSymbol[] = "QVX";
constexpr char kExchangeSymbol[] = "JXT";

enum : int32_t { kOfferBuy = 1, kOfferSell = 2 };

constexpr char kCloudLogTag[] = "cloud";
constexpr char kPaymentNotAgreed[] = "payment not confirmed by the user";

bool IsChainCoin(const std::string& symbol) {
  return SameTextAscii(symbol, kNativeSymbol) || SameTextAscii(symbol, kExchangeSymbol);
}

// The coin and amount the account pays on chain for an offer; false when the
// offer pays nothing on chain.
bool OfferPayment(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                  long double amount, long double ratio, std::string& paySymbol, long double& payAmount) {
  switch (direction) {
    case kOfferBuy:
      paySymbol = symbol2;
      payAmount = amount * ratio;
      break;
    case kOfferSell:
      paySymbol = symbol1;
      payAmount = amount;
      break;
    default: return false;
  }
  return IsChainCoin(paySymbol);
}

// The exchange's error code; 0 for a text that is not a number.
int32_t CloudErrorCode(const std::string& code) {
  int32_t value = 0;
  const char* end = code.data() + code.size();
  const auto [next, error] = std::from_chars(code.data(), end, value);
  return error == std::errc() && next == end ? value : 0;
}

std::string CloudErrorMessage(const std::string& code, const std::string& text) {
  switch (CloudErrorCode(code)) {
    case kCloudErrorSwapCurrency: return GetUIText(TUIText::UnresolvedSwapCurrency);
    case kCloudErrorRefundCurrency: return GetUIText(TUIText::UnresolvedRefundCurrency);
    case kCloudErrorInsufficientFunds: return GetUIText(TUIText::InsufficientFunds);
    case kCloudErrorOtherChain:
      for (const std::string_view known : kOtherChainInsufficientFunds) {
        if (SameTextAscii(text, known)) return GetUIText(TUIText::InsufficientFunds);
      }
      return text;
    case kCloudErrorRestriction:
      return GetUIText(TUIText::TemporaryRestriction) + "\n\n" + GetUIText(TUIText::OneOfferOfEachType);
    default: return text;
  }
}

}  // namespace

void TAppCore::CloudRequestBalance(const std::string& symbol) {
  RequireLoggedIn();
  MarkCloudRequest();
  CloudCore->SendRequestBalance(symbol);
}

void TAppCore::CloudRequestBalances() {
  RequireLoggedIn();
  // The wallets list asks on every visit: without a cloud exchange it shows
  // the chain's wallets alone, without an error.
  if (!CloudCore->Configured()) return;
  MarkCloudRequest();
  CloudCore->SendRequestBalances();
}

void TAppCore::CloudRequestCommission() {
  RequireLoggedIn();
  MarkCloudRequest();
  CloudCore->SendRequestCommission();
}

void TAppCore::CloudTransfer(const std::string& symbol, const std::string& address, long double amount,
                             long double commission, int32_t confirms) {
  RequireLoggedIn();
  Require(amount > 0, "wrong amount");
  Require(commission >= 0, "wrong commission");
  MarkCloudRequest();
  // The screen's report waits for the exchange's answer.
  CloudCore->SendRequestTransfer(symbol, address, amount, commission, confirms, AnswerEnd(HoldReport()));
}

void TAppCore::CloudRequestRatio() {
  RequireLoggedIn();
  MarkCloudRequest();
  CloudCore->SendRequestRatio();
}

void TAppCore::CloudForging(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                            long double payAmount, long double ratio, long double commission) {
  RequireLoggedIn();
  Require(buyAmount > 0, "wrong amount");
  Require(payAmount > 0, "wrong amount");
  Require(!SameTextAscii(tokenSymbol, kNativeSymbol), "forbidden forging token");
  const Queries::TIco token = QueriesCore->Tokens().GetBySymbol(tokenSymbol);
  Require(token.ID != 0, "unknown token");
  MarkCloudRequest();
  CloudCore->SendRequestForging(token.Owner, tokenSymbol, symbol, buyAmount, payAmount, ratio, commission, 0);
}

void TAppCore::CloudRefund(const std::string& tokenSymbol, const std::string& symbol, long double buyAmount,
                           long double payAmount, long double ratio, long double commission) {
  RequireLoggedIn();
  Require(buyAmount > 0, "wrong amount");
  Require(payAmount > 0, "wrong amount");
  Require(!IsChainCoin(tokenSymbol), GetUIText(TUIText::UnresolvedRefundCurrency));
  CheckBalance(tokenSymbol, buyAmount);
  const Queries::TIco token = QueriesCore->Tokens().GetBySymbol(tokenSymbol);
  Require(token.ID != 0, "unknown token");
  MarkCloudRequest();
  CloudCore->SendRequestRefund(token.Owner, tokenSymbol, symbol, buyAmount, payAmount, ratio, commission, 0);
}

void TAppCore::CloudCreateOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                                long double amount, long double ratio, TDateTime endDate) {
  RequireLoggedIn();
  std::string paySymbol;
  long double payAmount = 0;
  // The agreement comes first: the client may ask for the payment at once.
  if (amount > 0 && OfferPayment(direction, symbol1, symbol2, amount, ratio, paySymbol, payAmount)) {
    FCloudExchange.Agreements.Add(CloudPayment(TCloudPaymentKind::Offer, paySymbol, payAmount));
  }
  MarkCloudRequest();
  // The screen's report waits for the exchange's answer alone: the payment
  // the offer makes on the way, now or once the offer account is known, is
  // not one of its requests.
  TRequestReport::TEnded ended = AnswerEnd(HoldReport());
  RunReported(nullptr, [&] {
    CloudCore->SendRequestCreateOffer(direction, symbol1, symbol2, amount, ratio, endDate, std::move(ended));
  });
}

void TAppCore::CloudRequestOffers(const std::string& symbol1, const std::string& symbol2) {
  RequireLoggedIn();
  CloudCore->SendRequestOffers(symbol1, symbol2);
}

void TAppCore::CloudKillOffers(const std::vector<int64_t>& offers) {
  RequireLoggedIn();
  MarkCloudRequest();
  // The screen's report waits for the exchange's answer.
  CloudCore->SendRequestKillOffers(offers, AnswerEnd(HoldReport()));
}

void TAppCore::CloudRequestActiveOffers() {
  RequireLoggedIn();
  CloudCore->SendRequestActiveOffer();
}

void TAppCore::CloudRequestClosedOffers(TDateTime beginDate, TDateTime endDate) {
  RequireLoggedIn();
  CloudCore->SendRequestClosedOffer(beginDate, endDate);
}

void TAppCore::CloudRequestHistoryOffers(TDateTime beginDate, TDateTime endDate) {
  RequireLoggedIn();
  CloudCore->SendRequestHistoryOffer(beginDate, endDate);
}

void TAppCore::CloudRequestPairsSummary() {
  RequireLoggedIn();
  CloudCore->SendRequestPairsSummary();
}

void TAppCore::CloudRequestCandles(const std::string& symbol1, const std::string& symbol2,
                                   TDateTime beginDate, int32_t intervalType) {
  RequireLoggedIn();
  CloudCore->SendRequestCandles(symbol1, symbol2, beginDate, intervalType);
}

void TAppCore::CloudSetNotifications(bool enabled) { CloudCore->SendRequestSetNotifications(enabled); }

void TAppCore::CloudRequestTradingHistory(const std::string& symbol1, const std::string& symbol2,
                                          int32_t count) {
  RequireLoggedIn();
  CloudCore->SendRequestTradingHistory(symbol1, symbol2, count);
}

void TAppCore::DoCloudExchange(const std::string& symbol, bool reverse, long double amount,
                               long double commission) {
  Require(amount > 0, GetUIText(TUIText::WrongAmount));
  if (reverse) {
    FConfirmations.CloudExchange = [this, symbol, amount, commission] {
      CloudCore->SendRequestExchangeBack(symbol, amount, commission);
    };
  } else {
    CheckBalance(symbol, amount);
    FConfirmations.CloudExchange = [this, symbol, amount, commission] {
      FCloudExchange.Agreements.Add(CloudPayment(TCloudPaymentKind::Exchange, symbol, amount));
      CloudCore->SendRequestExchange(symbol, amount, commission);
    };
  }
  UI().ShowCloudExchangeConfirmation(symbol, reverse, amount, kConfirmCloudExchange);
}

void TAppCore::CloudPayOffer(int32_t direction, const std::string& symbol1, const std::string& symbol2,
                             int64_t offerAccount, long double amount, long double ratio) {
  Require(amount > 0, "wrong amount");
  Require(offerAccount != 0, "indefinite offer account");
  std::string paySymbol;
  long double payAmount = 0;
  if (!OfferPayment(direction, symbol1, symbol2, amount, ratio, paySymbol, payAmount)) return;
  const TCloudPayment payment = CloudPayment(TCloudPaymentKind::Offer, paySymbol, payAmount);
  const std::string receiver = std::to_string(offerAccount);
  // The cloud client shows the refusal as the offer's failure.
  Require(CloudPaymentAgreed(payment, receiver), kPaymentNotAgreed);
  PayAgreedCloudPayment(payment, receiver, payAmount);
}

void TAppCore::CloudExchangeTransfer(const std::string& symbol, const std::string& address,
                                     long double amount) {
  const bool waiting = std::exchange(FCloudExchange.Waiting, false);
  try {
    // The amount is the cloud's text read as a number: "nan" is no payment.
    Require(std::isfinite(amount) && amount > 0, "wrong amount");
    const TCloudPayment payment = CloudPayment(TCloudPaymentKind::Exchange, symbol, amount);
    const bool agreed = CloudPaymentAgreed(payment, address);
    if (!agreed && !waiting) UI().ShowException(kPaymentNotAgreed);
    // The cloud client drops its request.
    Require(agreed, kPaymentNotAgreed);
    PayAgreedCloudPayment(payment, address, amount);
  } catch (const std::exception& e) {
    // Whatever refuses the payment ends the exchange screen that waits for it.
    if (waiting) UI().ShowCloudExchangeResult(e.what());
    throw;
  }
  UI().ShowCloudExchangeResult("");
}

void TAppCore::CloudExchangeBack(int32_t actionID) {
  FCloudExchange.Waiting = false;
  FCloudExchange.Agreements.Drop(TCloudPaymentKind::Exchange);
  UI().ShowCloudExchangeResult("");
}

TCloudPayment TAppCore::CloudPayment(TCloudPaymentKind kind, const std::string& symbol, long double amount) {
  const Queries::TIco token = QueriesCore->Tokens().GetBySymbol(symbol);
  return {kind, symbol, token.ID == 0 ? 0 : AmountToInt(amount, token.Decimals)};
}

bool TAppCore::CloudPaymentAgreed(const TCloudPayment& payment, const std::string& receiver) {
  if (FCloudExchange.Agreements.Has(payment)) return true;
  WriteLog(kCloudLogTag, std::string("refused a payment the user did not confirm: ") + payment.Symbol + " " +
                             std::to_string(payment.Amount) + " units to " + receiver);
  return false;
}

void TAppCore::PayAgreedCloudPayment(const TCloudPayment& payment, const std::string& receiver,
                                     long double amount) {
  // A payment that fails keeps its agreement: it has not been made.
  Transfer(payment.Symbol, receiver, amount);
  FCloudExchange.Agreements.Take(payment);
}

void TAppCore::SetCloudConnected(bool connected) {
  FCloudConnected = connected;
  UI().SetCloudConnected(connected);
  if (!connected && FShowCloudDisconnected) UI().ShowToastMessage("no connection");
  FShowCloudDisconnected = false;
}

void TAppCore::SetCloudError(const std::string& code, const std::string& text) {
  if (FCloudExchange.Waiting) {
    FCloudExchange.Waiting = false;
    FCloudExchange.Agreements.Drop(TCloudPaymentKind::Exchange);
    UI().ShowCloudExchangeResult(text);
    return;
  }
  UI().ShowException(CloudErrorMessage(code, text));
}

void TAppCore::SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH,
                             long double ratioTRX) {
  UI().SetCloudRatio(ratioBTC, ratioLTC, ratioETH);
  StockCore->SetCloudRatio(ratioBTC, ratioLTC, ratioETH, ratioTRX);
  // The wallets' USD values follow the new ratios.
  PushWalletBalances();
}

void TAppCore::SetCloudNotifyEvent(const std::string& symbol1, const std::string& symbol2,
                                   int32_t eventCode) {
  UI().SetCloudNotifyEvent(symbol1, symbol2, eventCode);
}
