/*
 * Keeps invoices as blocks that are appended and then left as they are. DoNew and AddPayment write
 * an invoice; DoPayment later reads it, moves the tokens through Pay and appends a copy that
 * carries the outcome and links back to the invoice. Because the invoice block itself keeps saying
 * unpaid, its real state comes from the blocks after it, which Settled searches. IsStatusBlock
 * tells those copies from invoices, since both have the same data type.
 */
#include "Smartcontract.System.Payment.h"

#include <cstring>

#include "Lib.Log.h"
#include "Lib.Types.h"
#include "Smartcontract.System.Types.h"
#include "Transaction.Types.Storage.h"
#include "Transaction.Utils.h"

TContractSystemPayment::TContractSystemPayment(const TContractsChain::TBlock& contractBlock,
                                               const TRequest& request, TBlockchain& blockchain)
    : TContractSystem(contractBlock, request, blockchain), PaidContract(request, blockchain) {}

// Looks the contract up by URI instead of using the requested one, so that checks against
// ContractBlock.ID compare with the payment contract even when the request runs another contract.
TContractSystemPayment PaymentContractOf(const TRequest& request, TBlockchain& blockchain) {
  TContractsChain::TBlock contract;
  Require(blockchain.ContractsChain()->GetByURI(kPaymentsContractURI, contract));
  return TContractSystemPayment(contract, request, blockchain);
}

void TContractSystemPayment::DoTransaction() {
  if (Request.Method == "DoPayment")
    DoPayment(Request.Params);
  else if (Request.Method == "DoNew")
    DoNew(Request.Params);
  else
    RaiseUnknownCall(Request.Method);
}

TContractsResultChain::TBlock TContractSystemPayment::AddPayment(
    const std::string& identity, int64_t accountID, int32_t invoice, const std::string& currency,
    long double amount, int64_t link, int64_t contractID, const TPaymentContractData& contractData,
    uint8_t status) {
  // Starts from zeros, because IsStatusBlock compares whole records byte by byte and a field left
  // unset must not differ by chance.
  TPaymentData payment{};
  payment.DataType = RESULT_TYPE_PAYMENT;
  payment.Status = status;
  payment.Link = link;
  payment.Invoice = invoice;
  payment.Amount = ResultAmount(amount);
  payment.Currency = TContractCurrency::Create(currency);
  payment.ContractID = contractID;
  std::copy(contractData.begin(), contractData.end(), payment.ContractData);
  const int64_t id = AddResult(accountID, identity, ToResultData(payment));
  return Blockchain.ContractsResultChain()->Get(id);
}

// Writes two blocks: first the pay block that names the receiver, then the invoice. The order
// matters, as the invoice's link is the pay block's index.
void TContractSystemPayment::DoNew(const std::string& params) {
  const auto [identity, rest] = SplitIdentity(params);
  const TDataPayment data = TDataPayment::Parse(rest);

  TPayData pay{};
  pay.DataType = RESULT_TYPE_PAY;
  pay.ToClientID = data.ToClientID;
  pay.SetCommission(data.Commission);
  pay.ClientAddress = data.ClientAddress;
  auto payBlock = Blockchain.ContractsResultChain()->NewBlock();
  // The pay block is filed under the merchant's contract and the billed account. Pay compares both
  // before it uses the receiver named here.
  payBlock.Data.ContractID = data.ContractID;
  payBlock.Data.AccountID = data.FromClientID;
  payBlock.Data.Identity = TIdentity::Create(identity);
  payBlock.Data.ResultData = ToResultData(pay);
  const int64_t link =
      AppendBlock(Blockchain, *Blockchain.ContractsResultChain(), payBlock, Request.TimeEvent);

  AddPayment(identity, data.FromClientID, data.Payment, data.TokenSymbol, data.Amount, link, data.ContractID,
             {}, PAYMENT_UNPAID);
}

// The second field is the invoice's block index and the third the wanted status. The identity of
// the status block is taken from the invoice, not from the parameters.
void TContractSystemPayment::DoPayment(const std::string& params) {
  // Until there is an invoice to record a status for, a failure writes nothing.
  const std::vector<std::string> fields = SplitParams(params, 3);
  int64_t paymentID = 0;
  Require(TryParamToInt64(fields[1], paymentID), "incorrect data");
  TContractsResultChain::TBlock invoiceBlock;
  Require(Blockchain.ContractsResultChain()->TryGet(paymentID, invoiceBlock) &&
              invoiceBlock.Data.ContractID == ContractBlock.ID,
          "wrong contract");
  // Only an invoice is paid: a pay block of this contract is no bill.
  TPaymentData payment = ReadResult<TPaymentData>(invoiceBlock.Data.ResultData, RESULT_TYPE_PAYMENT);
  const int64_t payer = invoiceBlock.Data.AccountID;
  const std::string identity = invoiceBlock.Data.Identity.ToString();
  Require(IsOwner(payer), "wrong sender");

  TContractsChain::TBlock paidContract{};
  // Follows the progress of the steps below: it is set before each step that may raise, so after a
  // failure it names the step that stopped. A raise in CheckOpened, for example, leaves
  // PAYMENT_CONTRACT_CLOSED.
  uint8_t failureCode = PAYMENT_INCORRECT_DATA;
  const std::string failure = RunUndoable([&] {
    uint8_t status = 0;
    // The stored status alone proves little, since it stays unpaid after a payment. The other two
    // tests refuse a status block passed as an invoice and an invoice that a later block has
    // settled.
    Require(payment.Status == PAYMENT_UNPAID && !IsStatusBlock(paymentID, payment) && !Settled(paymentID),
            "incorrect data format");
    Require(TryParamToByte(fields[2], status), "incorrect data format");
    payment.Status = status;
    Require(Blockchain.ContractsChain()->TryGet(payment.ContractID, paidContract),
            "unknown contract " + std::to_string(payment.ContractID));
    // A zero amount or a status other than paid moves nothing, so the open check and the transfer
    // are skipped, but the wanted status is still recorded.
    if (payment.Amount == 0 || status != PAYMENT_PAID) return;
    failureCode = PAYMENT_CONTRACT_CLOSED;
    PaidContract.CheckOpened(paidContract, payment.Link);
    failureCode = PAYMENT_TRANSFER_ERROR;
    Pay(paidContract, payer, paymentID, payment);
  });
  if (!failure.empty()) {
    BlockchainLog(failure);
    payment.Status = failureCode;
  }

  // The link may change only now: Pay needs the invoice's own link to find the pay block, while
  // Settled and IsStatusBlock need the copy to point at the invoice.
  payment.Link = paymentID;
  AddResult(payer, identity, ToResultData(payment));
  // The status is paid only if the steps above ran to their end, so paidContract has been filled
  // by then.
  if (payment.Status == PAYMENT_PAID) PaidContract.DoPaid(paidContract);
}

bool TContractSystemPayment::IsStatusBlock(int64_t id, const TPaymentData& payment) {
  // A status block is appended after its invoice, so its link must point backwards; zero, itself
  // or a later block rules it out.
  if (payment.Link <= 0 || payment.Link >= id) return false;
  const auto linked = Blockchain.ContractsResultChain()->Get(payment.Link);
  if (linked.Data.ContractID != ContractBlock.ID) return false;
  // A status block copies its invoice but for the status and the link; a
  // marketplace invoice's link is a condition block, whose index may well be
  // that of another invoice.
  TPaymentData invoice, status = payment;
  if (!TryReadResult(linked.Data.ResultData, RESULT_TYPE_PAYMENT, invoice)) return false;
  // Clears in both copies the two fields that may differ. If block 15 links to invoice 12 and the
  // rest of their bytes agree, 15 is a status block of 12.
  invoice.Status = status.Status = 0;
  invoice.Link = status.Link = 0;
  return std::memcmp(&invoice, &status, sizeof invoice) == 0;
}

bool TContractSystemPayment::Settled(int64_t paymentID) {
  TContractsResultChain& results = *Blockchain.ContractsResultChain();
  // Status blocks come after their invoice, so earlier blocks need no search. Failure codes do not
  // match below, which leaves a failed invoice open for another try.
  results.SetEnumerationStartIndex(paymentID + 1);
  return results
      .FindFirst([&](const TContractsResultChain::TBlock& block) {
        if (block.Data.ContractID != ContractBlock.ID) return false;
        TPaymentData status;
        return TryReadResult(block.Data.ResultData, RESULT_TYPE_PAYMENT, status) &&
               status.Link == paymentID &&
               (status.Status == PAYMENT_PAID || status.Status == PAYMENT_DECLINED);
      })
      .has_value();
}

// Picks one of three routes: the receiver of a merchant's pay block, the paid contract's own
// handling, or its owner. It runs inside DoPayment's undoable part, so a raise here ends up as
// PAYMENT_TRANSFER_ERROR.
void TContractSystemPayment::Pay(const TContractsChain::TBlock& paidContract, int64_t payer,
                                 int64_t paymentID, const TPaymentData& invoice) {
  const long double amount = ResultAmountValue(invoice.Amount);
  const std::string currency = invoice.Currency.ToString();
  const std::string paidURI = paidContract.Data.URI.ToString();
  // A merchant's contract: the receiver is named by the invoice's pay block.
  if (paidURI.starts_with(ContractBlock.Data.URI.ToString())) {
    TContractsResultChain::TBlock payBlock;
    Require(Blockchain.ContractsResultChain()->TryGet(invoice.Link, payBlock), "invalid pay data");
    // The linked block must belong to the paid contract and to this payer, or a link to some other
    // pay block would decide who receives the money.
    Require(payBlock.Data.ContractID == paidContract.ID, "invalid pay data");
    Require(payBlock.Data.AccountID == payer, "invalid pay data");
    TPayData pay;
    Require(TryReadResult(payBlock.Data.ResultData, RESULT_TYPE_PAY, pay), "invalid pay data");
    TokenContract.Transfer(payer, pay.ToClientID, currency, pay.ClientAddress.ToString(), amount);
  } else if (!PaidContract.DoHandlePaidTransfer(paidContract, payer, paymentID, currency, invoice.Link,
                                                amount)) {
    // Reached when DoHandlePaidTransfer returns false; the amount then goes to the paid contract's
    // owner.
    TokenContract.Transfer(payer, paidContract.Data.OwnerID, currency, amount);
  }
}
