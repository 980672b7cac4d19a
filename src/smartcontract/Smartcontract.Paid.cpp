#include "Smartcontract.Paid.h"

#include "Lib.Types.h"
#include "Smartcontract.Nft.h"
#include "Smartcontract.System.Treasury.h"

namespace {

// What one paid contract is asked; a null question is not asked (the
// contract is not checked, or the amount goes to its owner).
using TAskOpened = void (*)(TPaidContract& paid, const TContractsChain::TBlock& contract, int64_t link);
using THandlePaid = bool (*)(TPaidContract& paid, const TContractsChain::TBlock& contract, int64_t payer,
                             int64_t paymentID, const std::string& currency, int64_t link, long double amount);

// A contract whose class is not present yet can neither accept nor take a payment.
[[noreturn]] void RaiseNotImplemented(const TContractsChain::TBlock& contract) {
  RaiseError("not implemented contract " + contract.Data.URI.ToString());
}
void AskNotImplemented(TPaidContract&, const TContractsChain::TBlock& contract, int64_t) {
  RaiseNotImplemented(contract);
}

// A marketplace's item must still be offered through the invoice's condition.
void AskMarketplace(TPaidContract& paid, const TContractsChain::TBlock&, int64_t link) {
  TContractNft(paid.Request, paid.Blockchain).CheckOpened(link);
}
// A sale is settled with every share; an invoice on an approval goes to the
// marketplace's owner.
bool HandleMarketplace(TPaidContract& paid, const TContractsChain::TBlock&, int64_t payer, int64_t paymentID,
                       const std::string& currency, int64_t link, long double amount) {
  return TContractNft(paid.Request, paid.Blockchain).DoPaid(payer, paymentID, currency, link, amount);
}

// The treasury burns what its burn invoices are paid; nothing goes to its owner.
bool HandleTreasury(TPaidContract& paid, const TContractsChain::TBlock& contract, int64_t payer, int64_t,
                    const std::string& currency, int64_t, long double amount) {
  TContractSystemTreasury(contract, paid.Request, paid.Blockchain).DoPaid(payer, currency, amount);
  return true;
}

struct TPaidRow {
  const char* URI;
  bool Prefix;  // the URI begins with it, else equals it
  TAskOpened AskOpened;
  THandlePaid HandlePaid;
};

// The lotteries and the game sell tickets of editions that close; the
// treasury burns what it is paid; a marketplace settles its sales.
constexpr TPaidRow kPaidContracts[] = {
    {kLotto649URI, false, AskNotImplemented, nullptr},
    {kZuduzariduURI, false, AskNotImplemented, nullptr},
    {kDadorUzidURI, false, AskNotImplemented, nullptr},
    {kZorizOdurURI, false, AskNotImplemented, nullptr},
    // Its editions close like the others': a drawn edition's tickets cannot win.
    {kDuziVidudEverURI, false, AskNotImplemented, nullptr},
    {kTreasuryURI, false, nullptr, HandleTreasury},
    {kMarketplacesURIPrefix, true, AskMarketplace, HandleMarketplace},
};

const TPaidRow* FindPaidRow(const TContractsChain::TBlock& contract) {
  const std::string uri = contract.Data.URI.ToString();
  for (const TPaidRow& row : kPaidContracts)
    if (row.Prefix ? uri.starts_with(row.URI) : uri == row.URI) return &row;
  return nullptr;
}

}  // namespace

void TPaidContract::DoTransaction() { RaiseUnknownCall(Request.Method); }

void TPaidContract::CheckOpened(const TContractsChain::TBlock& paidContract, int64_t link) {
  const TPaidRow* row = FindPaidRow(paidContract);
  if (row != nullptr && row->AskOpened != nullptr) row->AskOpened(*this, paidContract, link);
}

bool TPaidContract::DoHandlePaidTransfer(const TContractsChain::TBlock& paidContract, int64_t payer,
                                         int64_t paymentID, const std::string& currency, int64_t link,
                                         long double amount) {
  const TPaidRow* row = FindPaidRow(paidContract);
  return row != nullptr && row->HandlePaid != nullptr &&
         row->HandlePaid(*this, paidContract, payer, paymentID, currency, link, amount);
}
