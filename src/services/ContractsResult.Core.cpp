/*
 * Turns the contract results stored for one account into a list of payment requests and reports of
 * game outcomes, and sends payment answers and bets as contract calls. SetAccount rewinds the
 * reading position; DoContractsResult then fetches what follows it and passes each result to
 * DoPaymentResult or DoGameResult. An answer travels from DoPayment through the confirmation step
 * to SendPayment, which marks the request as waiting until a later result with the same identity
 * updates it. A bet leaves a random identity behind, by which DoGameResult recognises its outcome.
 */
#include "ContractsResult.Core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "App.Intf.h"
#include "Blockchain.Core.h"
#include "ContractsResult.Games.Types.h"
#include "Crypto.Address.h"
#include "Lib.FormatString.h"
#include "Lib.Report.h"
#include "Lib.UIText.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Payment.Types.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.System.Utils.h"
#include "Transaction.Utils.h"

namespace {

constexpr char kPaymentsURI[] = "system://payments";
constexpr char kDiceURI[] = "system://dice.games";
constexpr char kCoinURI[] = "system://coin.games";
constexpr char kMarketplacePrefix[] = "system://marketplace/";
constexpr char kTreasuryURI[] = "system://treasury";
constexpr const char* kLotteryURIs[] = {"system://epic.lotto649", "system://epic.duzividudever",
                                        "system://epic.dadoruzid", "system://epic.zorizodur"};
// One bit per face, the lowest for face 1: with a kDiceFaces of 6 the mask would be 63. DoDiceGame
// uses it to drop bits that name no face.
constexpr uint8_t kDiceFaceBits = (1 << kDiceFaces) - 1;
// A bet is at most this share of what the game's owner holds.
constexpr long double kMaxBetShare = 40;
constexpr uint8_t kAmountDecimals = 10;

TResultData ResultBytes(const TBytes& bytes) {
  TResultData data;
  std::memcpy(data.Data, bytes.data(), std::min(bytes.size(), sizeof data.Data));
  return data;
}

// Copied with memcpy because the bytes may not be aligned for an int32_t. The machine's byte order
// applies: 2A 00 00 00 reads as 42 on a little-endian one.
int32_t FirstWord(const uint8_t* bytes) {
  int32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The detail a request shows, by the URI of the contract that asks for it.
std::string PaymentDetail(const std::string& uri, const TPaymentData& data, const std::string& converted) {
  for (const char* lottery : kLotteryURIs)
    if (uri == lottery) return "#" + std::to_string(FirstWord(data.ContractData));
  if (uri == kTreasuryURI) {
    if (data.ContractData[0] == 0) return "mint";
    if (data.ContractData[0] == 1) return "burn";
    return converted;
  }
  // The word is printed unsigned here but signed for the lotteries: the bytes FF FF FF FF give
  // #4294967295 here and #-1 there.
  if (uri.starts_with(kMarketplacePrefix))
    return "#" + std::to_string(static_cast<uint32_t>(FirstWord(data.ContractData)));
  return converted;
}

}  // namespace

TContractsResultCore::TContractsResultCore(TBlockchain& blockchain, TQueriesCore& queriesCore,
                                           TValuesStorage&, TContractsResultReports reports)
    : FBlockchain(blockchain), FQueriesCore(queriesCore), FReports(std::move(reports)) {}

void TContractsResultCore::DoSwitchNetwork(const std::string&) { SetAccount(0); }

// Everything tied to the old account goes before reading starts again at index 1. Clearing the bet
// identities keeps a late outcome of an earlier bet from matching.
void TContractsResultCore::SetAccount(int64_t accountID) {
  FAccountID = accountID;
  FStartIndex = 1;
  FPayments.clear();
  FDiceIdentity.clear();
  FCoinIdentity.clear();
  DoContractsResult();
  // No screen keeps the previous account's requests: without any of this
  // account's (or without an account) the screens get the empty list.
  if (FPayments.empty()) DoUpdatePayments();
}

void TContractsResultCore::DoContractsResult() {
  if (FAccountID == 0) return;
  int64_t stopIndex = FStartIndex;
  const Queries::TContractResults results =
      FQueriesCore.Contracts().GetContractResultOfAccount(FAccountID, FStartIndex, stopIndex);
  FStartIndex = stopIndex;
  bool added = false;
  for (const Queries::TContractResult& result : results) {
    const TDateTime time = result.ResultTime.ToLocalDateTime();
    if (result.ContractURI == kPaymentsURI) {
      // DoPaymentResult stands on the left of || so that it runs for each payment result, even
      // once `added` is true.
      added = DoPaymentResult(result, time) || added;
    } else {
      DoGameResult(result, time);
    }
  }
  if (added) DoUpdatePayments();
}

// A result whose identity is already listed changes that entry and is reported alone; an unpaid
// one with a new identity becomes a new entry. Only the latter returns true, which makes the
// caller send the whole list again. Data that does not read as a payment changes nothing.
bool TContractsResultCore::DoPaymentResult(const Queries::TContractResult& result, TDateTime time) {
  TPaymentData data;
  if (!TryReadResult(ResultBytes(result.ResultData), {RESULT_TYPE_PAYMENT}, data)) return false;
  const TPayment status = TPayment::From(data);
  const auto known = std::find_if(FPayments.begin(), FPayments.end(), [&](const TPayment& payment) {
    return payment.PaymentIdentity == result.Identity;
  });
  if (known != FPayments.end()) {
    known->Status = status.Status;
    known->StatusText = status.StatusText;
    known->ChangeDate = time;
    // Whatever status arrives ends the wait, so after PAYMENT_TRANSFER_ERROR, where CanPay turns
    // true, the user can answer again.
    known->Waiting = false;
    known->CanPay = data.Status == PAYMENT_UNPAID || data.Status == PAYMENT_TRANSFER_ERROR;
    Report(FReports.ShowPaymentUpdate, *known);
    return false;
  }
  // A status of a request this list never had is not a request.
  if (data.Status != PAYMENT_UNPAID) return false;
  TPayment payment = status;
  payment.ID = result.ID;
  payment.PaymentIdentity = result.Identity;
  payment.PaymentDate = time;
  payment.ChangeDate = time;
  const Queries::TContract contract = FQueriesCore.Contracts().GetContract(payment.PaymentContractID, false);
  payment.PaymentContractName = contract.Name;
  payment.SellerID = contract.OwnerID;
  payment.Detail = PaymentDetail(contract.URI, data, payment.Detail);
  payment.CanPay = true;
  FPayments.push_back(std::move(payment));
  return true;
}

void TContractsResultCore::DoGameResult(const Queries::TContractResult& result, TDateTime time) {
  const TResultData data = ResultBytes(result.ResultData);
  // Results of bets other than the last one placed here are dropped.
  if (result.ContractURI == kCoinURI) {
    TResultCoinData coin;
    // The test for an empty identity is needed: with no bet placed since SetAccount, a result with
    // an empty identity would otherwise match.
    if (FCoinIdentity.empty() || result.Identity != FCoinIdentity ||
        !TryReadResult(data, {RESULT_TYPE_GAME}, coin))
      return;
    TCoinResult outcome = TCoinResult::From(coin);
    outcome.ID = result.ID;
    outcome.ContractID = FQueriesCore.Contracts().GetContract(kCoinURI, true).ID;
    outcome.GameTime = time;
    Report(FReports.DoCoinResult, outcome);
  } else if (result.ContractURI == kDiceURI) {
    TResultDiceData dice;
    if (FDiceIdentity.empty() || result.Identity != FDiceIdentity ||
        !TryReadResult(data, {RESULT_TYPE_GAME}, dice))
      return;
    TDiceResult outcome = TDiceResult::From(dice);
    outcome.ID = result.ID;
    outcome.ContractID = FQueriesCore.Contracts().GetContract(kDiceURI, true).ID;
    outcome.GameTime = time;
    Report(FReports.DoDiceResult, outcome);
  } else {
    Report(FReports.DoContractResult, result.Identity, result.ContractURI, result.ResultData);
  }
}

void TContractsResultCore::DoUpdatePayments() {
  // Stable, so requests with the same date keep their order between calls. Sorting moves entries,
  // so code must look them up by ID or identity rather than hold on to a position.
  std::stable_sort(FPayments.begin(), FPayments.end(),
                   [](const TPayment& a, const TPayment& b) { return a.PaymentDate > b.PaymentDate; });
  Report(FReports.DoContractPayments, FPayments);
}

// Returns true once the question has been handed to the screens, which does not mean that anything
// was sent: SendPayment decides that when the answer comes.
bool TContractsResultCore::DoPayment(int64_t paymentID, TPaymentStatus status,
                                     const TPaymentAnswer& answered) {
  const auto payment = std::find_if(FPayments.begin(), FPayments.end(),
                                    [&](const TPayment& item) { return item.ID == paymentID; });
  // Gone from the list (started over meanwhile): nothing is sent, and the tap
  // that asked is given back.
  if (payment == FPayments.end()) {
    Report(FReports.WaitCancel);
    return false;
  }
  if (status != TPaymentStatus::PAID && status != TPaymentStatus::DECLAIN)
    RaiseError("forbidden payment status");
  // One answer per request: none while an earlier one waits to be executed.
  if (payment->Waiting) {
    Report(FReports.WaitCancel);
    return false;
  }
  const std::string text = FormatUIText(
      TUIText::ConfirmPayInvoice, {std::to_string(payment->Invoice), payment->PaymentContractName,
                                   AppCore().FormatAmount(payment->CurrencySymbol, payment->Amount, true)});
  // Paying waits for the user's OK; declining goes at once.
  Report(
      FReports.ShowMessageOKCancel, text,
      [this, paymentID, status, answered](bool ok) {
        // The callback keeps the ID, not the iterator, because the list can be sorted or cleared
        // before the answer arrives. The returned bool tells `answered` whether a status went out.
        answered([this, paymentID, status, ok] {
          // Cancelled, the screens give the request's buttons back.
          if (ok) return SendPayment(paymentID, status);
          Report(FReports.WaitCancel);
          return false;
        });
      },
      status != TPaymentStatus::PAID);
  return true;
}

bool TContractsResultCore::SendPayment(int64_t paymentID, TPaymentStatus status) {
  // The list may have been started over while the question was open, and
  // another question on the same request may have been answered meanwhile.
  const auto payment = std::find_if(FPayments.begin(), FPayments.end(),
                                    [&](const TPayment& item) { return item.ID == paymentID; });
  if (payment == FPayments.end() || payment->Waiting) {
    Report(FReports.WaitCancel);
    return false;
  }
  // Waiting is set only after DoContract returns, so a call that throws leaves the request open
  // for another answer. The call carries the request's own identity, the one DoPaymentResult looks
  // entries up by.
  AppCore().DoContract(payment->PaymentIdentity, kPaymentsURI, "DoPayment",
                       JoinParams({std::to_string(paymentID), std::to_string(static_cast<int>(status))}));
  payment->Waiting = true;
  Report(FReports.ShowPaymentWait, *payment);
  return true;
}

void TContractsResultCore::CheckBet(const std::string& gameURI, long double amount,
                                    const std::string& currency) {
  const long double minimum = GetMinBet(currency);
  Require(amount <= AppCore().GetBalance(currency, true), GetUIText(TUIText::InsufficientFunds));
  Require(amount >= minimum,
          FormatUIText(TUIText::MinimumBet, {FloatToStrGeneral(minimum) + " " + currency}));
  const Queries::TContract game = FQueriesCore.Contracts().GetContract(gameURI, true);
  // The owner's holding is divided by 40 and cut to whole units: 1010 gives 25.25 and so a maximum
  // of 25, while 39 gives 0 and refuses any positive bet.
  const long double maximum =
      std::trunc(FQueriesCore.Tokens().GetToken(game.OwnerID, currency).Amount / kMaxBetShare);
  Require(amount <= maximum,
          FormatUIText(TUIText::MaximumBet, {FloatToStrGeneral(maximum) + " " + currency}));
}

void TContractsResultCore::DoDiceGame(uint8_t sides, long double amount, const std::string& currency) {
  const uint8_t choice = sides & kDiceFaceBits;
  Require(choice != 0, "no choice");
  CheckBet(kDiceURI, amount, currency);
  // With the identity replaced before the call, the outcome can be matched as soon as it is read.
  // An earlier bet still without a result loses its match and goes unreported.
  FDiceIdentity = RandomIdString(kIdentityLength);
  AppCore().DoContract(FDiceIdentity, kDiceURI, "DoGame",
                       JoinParams({std::to_string(choice), FloatToParam(kAmountDecimals, amount), currency}));
}

void TContractsResultCore::DoCoinGame(TCoinSide side, long double amount, const std::string& currency) {
  // CheckBet raises before a new identity is made, so a refused bet leaves the previous one's
  // result still awaited.
  CheckBet(kCoinURI, amount, currency);
  FCoinIdentity = RandomIdString(kIdentityLength);
  AppCore().DoContract(
      FCoinIdentity, kCoinURI, "DoGame",
      JoinParams({std::to_string(static_cast<int>(side)), FloatToParam(kAmountDecimals, amount), currency}));
}

void TContractsResultCore::RequireLogged() const {
  if (FAccountID == 0) RaiseError("not logged");
}

void TContractsResultCore::SetWebhook(const std::string&, const std::string&) { RequireLogged(); }

void TContractsResultCore::SetGamesWebhook(const std::string&, const std::string&) { RequireLogged(); }
