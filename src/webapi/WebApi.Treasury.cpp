/*
 * Turns the payment service's mint and burn commands into calls of the treasury contract and lists
 * the settled payments. DoMethod picks the command, ReadOrder reads the fields both share, and
 * Mint or Burn adds its own checks before packing a data record for AppCore.DoContract. Mint also
 * consults the store of used payment numbers before the call and updates it afterwards.
 */
#include "WebApi.Treasury.h"

#include "App.Intf.h"
#include "Lib.Types.h"
#include "Queries.Core.h"
#include "Smartcontract.System.Treasury.Types.h"
#include "Smartcontract.System.h"
#include "Transaction.Types.h"
#include "WebApi.Core.Replay.h"

namespace {

// The only token the treasury issues.
constexpr char kTreasuryToken[] = "NUBX";
constexpr long double kMintCommission = 0.03L;

// The first byte of the contract data tells the two directions apart.
std::string DirectionText(const TPaymentData& payment) {
  switch (payment.ContractData[0]) {
    case TREASURY_MINT: return "mint";
    case TREASURY_BURN: return "burn";
    default: return "unknown";
  }
}

TJSON StatusNumber(uint8_t status) { return status; }

}  // namespace

// What a mint and a burn read alike: the client's account (0 when the address
// is unknown), the amount and the token's definition.
struct TWebApiTreasury::TOrder {
  int32_t Client = 0;
  long double Amount = 0;
  Queries::TIco Ico;
};

TWebApiTreasury::TWebApiTreasury(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                                 TReplayStore& usedPayments)
    : TWebApiContract(blockchain, queriesCore), AppCore(appCore), UsedPayments(usedPayments) {}

std::string TWebApiTreasury::DoGet(const std::string& tail) {
  SetQuery(tail);
  if (!Query.Route("payments")) UnknownRequest(tail);
  return SettledPayments(ContractID(kTreasuryURI), DirectionText, StatusNumber);
}

std::string TWebApiTreasury::DoMethod(const std::string& tail, const TJSON& data) {
  SetQuery(tail);
  if (Query.Route("mint"))
    Mint(data);
  else if (Query.Route("burn"))
    Burn(data);
  else
    UnknownMethod(tail);
  return "";
}

// Raises for a missing field or another token, but lets an unknown address through as client 0,
// because Mint and Burn each refuse it with their own message.
TWebApiTreasury::TOrder TWebApiTreasury::ReadOrder(const TJSON& data) {
  TOrder order;
  order.Client = QueriesCore.Account().GetByAddress(data.at("address").get<std::string>());
  order.Amount = data.at("amount").get<long double>();
  const std::string token = TokenSymbolOf(data);
  Require(token == kTreasuryToken, "invalid token");
  order.Ico = QueriesCore.Tokens().GetBySymbol(token);
  Require(order.Ico.ID != 0, "unknown symbol");
  return order;
}

void TWebApiTreasury::Mint(const TJSON& data) {
  const TOrder order = ReadOrder(data);
  Require(order.Client != 0, "unknown bayer");
  // With the owner as the buyer, both token lookups below would name the same holding.
  Require(order.Client != order.Ico.Owner, "yourself");
  Require(order.Amount > 0, "invalid amount");
  TDataTokenBuy buy;
  buy.Payment = Int32Of(data, "payment");
  // Checked here, where every spelling of the method that mints arrives: one
  // outside payment mints once.
  UsedPayments.CheckPayment(buy.Payment);
  buy.FromTokenID = static_cast<int32_t>(QueriesCore.Tokens().GetTokenBy(order.Ico.Owner, order.Ico.ID));
  buy.ToTokenID = static_cast<int32_t>(QueriesCore.Tokens().GetTokenBy(order.Client, order.Ico.ID));
  buy.ToClientID = order.Client;
  buy.Amount = order.Amount;
  // The commission travels beside the full amount and is not taken off it here: an amount of 200
  // goes out as 200 with a commission of 6.
  buy.Commission = order.Amount * kMintCommission;
  buy.ClientAddress = TAddress::GenerateNew();
  AppCore.DoContract(NewIdentity(), kTreasuryURI, "DoMint", buy.Format());
  // Marked only once DoContract has returned: if that call raises, the number stays free and the
  // same payment can be sent again.
  UsedPayments.UsePayment(buy.Payment);
}

void TWebApiTreasury::Burn(const TJSON& data) {
  const TOrder order = ReadOrder(data);
  Require(order.Client != 0, "unknown seller");
  Require(order.Amount > 0, "invalid amount");
  TDataTokenSell sell;
  sell.Payment = Int32Of(data, "payment");
  sell.ToClientID = order.Client;
  sell.TokenSymbol = order.Ico.Symbol;
  sell.Amount = order.Amount;
  AppCore.DoContract(NewIdentity(), kTreasuryURI, "DoBurn", sell.Format());
}
