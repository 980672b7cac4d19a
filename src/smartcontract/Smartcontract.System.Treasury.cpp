/*
 * Turns mints and burns into invoices of the payment contract. A mint moves the units first and
 * leaves a settled invoice as its record, while a burn only writes an open one. The units of a
 * burn are destroyed in DoPaid, which works from the payer, currency and amount of the payment.
 */
#include "Smartcontract.System.Treasury.h"

#include "Lib.Types.h"
#include "Smartcontract.System.Payment.h"
#include "Smartcontract.System.Treasury.Types.h"
#include "Transaction.Types.h"
#include "Transaction.Utils.h"

namespace {

// The direction fills the first byte, where TPaymentTreasuryData has it; the rest stays zero.
TPaymentContractData TreasuryData(TTreasuryDirection direction) {
  TPaymentContractData data{};
  data[0] = direction;
  return data;
}

}  // namespace

void TContractSystemTreasury::DoTransaction() {
  if (Request.Method == "DoMint")
    DoMint(Request.Params);
  else if (Request.Method == "DoBurn")
    DoBurn(Request.Params);
  else
    RaiseUnknownCall(Request.Method);
}

void TContractSystemTreasury::DoMint(const std::string& params) {
  const auto [identity, rest] = SplitIdentity(params);
  const TDataTokenBuy data = TDataTokenBuy::Parse(rest);
  TOwnedTokenChain::TBlock token;
  // A block with ID 0 counts as not found, here and for the ICO below.
  Require(Blockchain.OwnedTokenChain()->TryGet(data.FromTokenID, token) && token.ID != 0, "invalid token");
  TIcoChain::TBlock ico;
  Require(Blockchain.IcoChain()->TryGet(token.Data.IcoID, ico) && ico.ID != 0, "invalid ico");
  Require(IsOwner(ico.Data.OwnerID), "sender is not ico owner");

  // Runs before the invoice is written, so a mint that raises leaves no paid record. DoPayment
  // takes only unpaid invoices, so this one cannot lead to a burn.
  TokenContract.ForgingWithCommission(data);
  PaymentContractOf(Request, Blockchain)
      .AddPayment(identity, data.ToClientID, data.Payment, ico.Data.Symbol.ToString(), data.Amount, 0,
                  ContractBlock.ID, TreasuryData(TREASURY_MINT), PAYMENT_PAID);
}

void TContractSystemTreasury::DoBurn(const std::string& params) {
  const auto [identity, rest] = SplitIdentity(params);
  const TDataTokenSell data = TDataTokenSell::Parse(rest);
  TIcoChain::TBlock ico;
  // The invoice takes its currency from the ICO found here, not from the text of the request.
  Require(Blockchain.IcoChain()->GetBySymbol(data.TokenSymbol, ico), "invalid ico symbol");
  PaymentContractOf(Request, Blockchain)
      .AddPayment(identity, data.ToClientID, data.Payment, ico.Data.Symbol.ToString(), data.Amount, 0,
                  ContractBlock.ID, TreasuryData(TREASURY_BURN), PAYMENT_UNPAID);
}

// Goes from currency to ICO to the payer's own token, as the burn needs a token ID and the payment
// brings only a symbol.
void TContractSystemTreasury::DoPaid(int64_t payer, const std::string& currency, long double amount) {
  TIcoChain::TBlock ico;
  Require(Blockchain.IcoChain()->GetBySymbol(currency, ico), "invalid ico");
  TOwnedTokenChain::TBlock token;
  Require(Blockchain.OwnedTokenChain()->GetTokenByAccount(int32_t(payer), int32_t(ico.ID), token),
          "unknown token");
  TDataTokenBurn burn;
  burn.FromTokenID = int32_t(token.ID);
  burn.Amount = amount;
  TokenContract.Burn(burn);
}
