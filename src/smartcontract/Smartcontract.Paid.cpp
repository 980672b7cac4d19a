#include "Smartcontract.Paid.h"

#include "Lib.Types.h"
#include "Smartcontract.Nft.h"
#include "Smartcontract.System.DadorUzid.h"
#include "Smartcontract.System.DuziVidudEver.h"
#include "Smartcontract.System.Lotto.h"
#include "Smartcontract.System.Treasury.h"
#include "Smartcontract.System.ZorizOdur.h"
#include "Smartcontract.System.Zuduzaridu.h"

namespace {

// What one paid contract is asked; a null question is not asked (the
// contract is not checked, or the amount goes to its owner).
using TAskOpened = void (*)(TPaidContract& paid, const TContractsChain::TBlock& contract, int64_t link);
using THandlePaid = bool (*)(TPaidContract& paid, const TContractsChain::TBlock& contract, int64_t payer,
                             int64_t paymentID, const std::string& currency, int64_t link,
                             long double amount);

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

// A lottery or game: the edition that the invoice links to must still be open.
template <typename TLottery>
void AskLottery(TPaidContract& paid, const TContractsChain::TBlock& contract, int64_t link) {
  TLottery(contract, paid.Request, paid.Blockchain).CheckOpened(link);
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
    {kLotto649URI, false, AskLottery<TContractSystemLotto>, nullptr},
    {kZuduzariduURI, false, AskLottery<TContractSystemZuduzaridu>, nullptr},
    {kDadorUzidURI, false, AskLottery<TContractSystemDadorUzid>, nullptr},
    {kZorizOdurURI, false, AskLottery<TContractSystemZorizOdur>, nullptr},
    // Its editions close like the others': a drawn edition's tickets cannot win.
    {kDuziVidudEverURI, false, AskLottery<TContractSystemDuziVidudEver>, nullptr},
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
