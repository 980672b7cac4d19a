/*
 * Holds the steps the draw games share, from selling tickets to settling a draw, with the
 * contract-result chain as the record between calls. ReadPurchase checks a purchase against its
 * start block, AddTickets appends an invoice and the tickets linked to it, and CollectTickets
 * later rescans the chain to join tickets with payment records. Once the game has set each
 * WinAmount, SettleDraw takes prizes, referral share and holders' share in that order from the one
 * owner's balance, so what the prizes use up is gone for the shares.
 */
#include "Smartcontract.System.Lottery.h"

#include <cmath>
#include <map>

#include "Blockchain.Account.h"
#include "Crypto.Encrypt.h"
#include "Lib.Types.h"
#include "Smartcontract.System.DadorUzid.Types.h"
#include "Smartcontract.System.DuziVidudEver.Types.h"
#include "Smartcontract.System.Lotto.Types.h"
#include "Smartcontract.System.Types.h"
#include "Smartcontract.System.ZorizOdur.Types.h"
#include "Transaction.Utils.h"

namespace {

// The edition of a start or stop record.
int32_t EditionOf(const TResultData& data) {
  return ReadResult<TEditionHead>(data, {RESULT_TYPE_START, RESULT_TYPE_STOP}).Edition;
}

// The stored WinAmount stays the full prize and the cut is made at the transfer, so a prize of 50
// coins moves 45.
constexpr long double kPayoutRate = 0.9L;
constexpr long double kOutsidePoolRate = 0.4L;
constexpr long double kReferralRate = 0.1L;
constexpr char kHoldersSymbol[] = "ET";

TAmount Truncated(long double value) { return TAmount(std::truncl(value)); }

}  // namespace

// Ties to even, as the amounts of every draw are rounded.
long double Round(long double value) { return std::nearbyintl(value); }

// Index 0 passes at once. Otherwise the start block gives the edition number, and the later blocks
// of this contract are searched for a stop record with that number; stops of other editions are
// passed over.
void TContractSystemLottery::CheckOpened(int64_t index) {
  if (index == 0) return;
  TContractsResultChain::TBlock start;
  Require(
      Blockchain.ContractsResultChain()->TryGet(index, start) && start.Data.ContractID == ContractBlock.ID,
      "wrong block contract");
  Require(ResultDataType(start.Data.ResultData) == RESULT_TYPE_START, "wrong start lotto block");
  const int32_t edition = EditionOf(start.Data.ResultData);
  ScanFrom(index + 1, [&](const TContractsResultChain::TBlock& block) {
    if (block.Data.ContractID == ContractBlock.ID &&
        ResultDataType(block.Data.ResultData) == RESULT_TYPE_STOP)
      Require(EditionOf(block.Data.ResultData) != edition, "edition closed");
  });
}

void TContractSystemLottery::ReadPrizes(const nlohmann::json& values, TAmount* prizes, size_t count) {
  for (size_t i = 0; i < values.size() && i < count; ++i) {
    Require(values[i].is_number(), "wrong member jackpot");
    TAmountHelper::SafeSet(prizes[i], values[i].get<long double>(), 10);
  }
}

TResultData TContractSystemLottery::JackpotOf(int64_t jackpotLink) {
  Require(jackpotLink != 0, "indefinite jackpot");
  TContractsResultChain::TBlock jackpot;
  Require(Blockchain.ContractsResultChain()->TryGet(jackpotLink, jackpot) &&
              ResultDataType(jackpot.Data.ResultData) == RESULT_TYPE_JACKPOT,
          "wrong jackpot block");
  return jackpot.Data.ResultData;
}

bool TContractSystemLottery::MayFixNumbers() const { return Blockchain.Network() != kMainNetwork; }

int64_t TContractSystemLottery::ParseIndex(const std::string& text, const char* message) {
  int64_t index = 0;
  Require(TryParamToInt64(text, index), message);
  return index;
}

TContractsResultChain::TBlock TContractSystemLottery::StartBlock(int64_t index, uint8_t dataType,
                                                                 const char* message) {
  TContractsResultChain::TBlock block;
  // A missing block and a block of another contract both raise "wrong contract"; the caller's
  // message is kept for a block of this contract that has the wrong type.
  Require(Blockchain.ContractsResultChain()->TryGet(index, block) && block.ID != 0 &&
              block.Data.ContractID == ContractBlock.ID,
          "wrong contract");
  Require(ResultDataType(block.Data.ResultData) == dataType, message);
  return block;
}

void TContractSystemLottery::SealNumbers(const TBytes& numbers, const std::string& identity, uint8_t& hashLen,
                                         uint8_t* hash) {
  // The draw deciphers with the identity as the start block stores it.
  Require(TIdentity::Create(identity).ToString() == identity, "wrong identity");
  const TBytes sealed = EncryptBytes(numbers, identity);
  Require(sealed.size() <= 32, "wrong numbers");
  // The length shares its byte with the cipher flag: 32 sealed bytes give 0x80 | 0x20 = 0xA0, and
  // SealedNumbers clears bit 7 to get 32 back. The limit above is the size of the start record's
  // hash field.
  hashLen = uint8_t(kHashCiphered | sealed.size());
  std::copy(sealed.begin(), sealed.end(), hash);
}

std::optional<TBytes> TContractSystemLottery::SealedNumbers(uint8_t hashLen, const uint8_t* hash,
                                                            const TIdentity& identity) {
  if (hashLen == kDrawnAtDraw) return std::nullopt;
  const TBytes sealed(hash, hash + (hashLen & ~kHashCiphered));
  return DecryptBytes(sealed, identity.ToString());
}

std::optional<TBytes> TContractSystemLottery::StartNumbers(uint8_t hashLen, const uint8_t* hash,
                                                           const TIdentity& identity, size_t clearLength) {
  // The order of the tests matters: 0 means clear bytes, any other length without bit 7 is a hash,
  // from which numbers cannot be read back, and the rest is sealed or left to the draw.
  if (hashLen == 0) return TBytes(hash, hash + clearLength);
  if ((hashLen & kHashCiphered) == 0) RaiseError("not implements win_number hash");
  return SealedNumbers(hashLen, hash, identity);
}

void TContractSystemLottery::SealOrDraw(const std::optional<TBytes>& numbers, const std::string& identity,
                                        uint8_t& hashLen, uint8_t* hash) const {
  if (numbers && MayFixNumbers())
    SealNumbers(*numbers, identity, hashLen, hash);
  else
    hashLen = kDrawnAtDraw;
}

// Makes one pass over the blocks after the start, gathering the edition's tickets and the paid
// invoices side by side. They are joined by invoice ID after the scan, because the paid record of
// an invoice can follow its tickets. Unpaid tickets are returned too, with Paid false, and add
// nothing to total.
template <typename TTicket>
std::vector<TPaidTicket<TTicket>> TContractSystemLottery::CollectTickets(int64_t startIndex, int32_t edition,
                                                                         TAmount& total) {
  const int64_t payments = PaymentContractOf(Request, Blockchain).ContractBlock.ID;
  std::vector<TPaidTicket<TTicket>> tickets;
  std::map<int64_t, TAmount> paid;
  ScanFrom(startIndex + 1, [&](const TContractsResultChain::TBlock& block) {
    const TResultData& data = block.Data.ResultData;
    if (block.Data.ContractID == ContractBlock.ID) {
      if (ResultDataType(data) == RESULT_TYPE_STOP) Require(EditionOf(data) != edition, "edition closed");
      TTicket ticket;
      if (!TryReadResult(data, RESULT_TYPE_TICKET, ticket) || ticket.Edition != edition) return;
      // The prize starts from zero whatever the ticket record held, because PayOutPrizes and
      // StopOf take any other value as a win.
      ticket.WinAmount = 0;
      tickets.push_back({ticket, block.Data.AccountID, false});
    } else if (block.Data.ContractID == payments) {
      TPaymentData payment;
      if (!TryReadResult(data, RESULT_TYPE_PAYMENT, payment)) return;
      TPaymentLottoData paidEdition;
      std::memcpy(&paidEdition, payment.ContractData, sizeof paidEdition);
      // The payment must be paid, issued for this contract and for this edition. Link names the
      // invoice, so a second paid record for it only overwrites the entry.
      if (payment.Status == PAYMENT_PAID && payment.ContractID == ContractBlock.ID &&
          paidEdition.Edition == edition)
        paid[payment.Link] = payment.Amount;
    }
  });
  total = 0;
  // One paid invoice settles each ticket linked to it. The total adds ticket prices, not the
  // payment's amount, so three tickets bought together for 1 coin add 0.9999999999.
  for (auto& ticket : tickets) {
    ticket.Paid = paid.contains(ticket.Ticket.Link);
    if (ticket.Paid) total = TAmountHelper::SafeAdd(total, ticket.Ticket.Amount);
  }
  return tickets;
}

Smartcontract::TToken TContractSystemLottery::OwnerToken(const Smartcontract::TIco& ico) {
  Smartcontract::TToken owner(Blockchain, Request.TimeEvent);
  Require(owner.Get(0, ContractBlock.Data.OwnerID, ico.Ico.ID));
  return owner;
}

bool TContractSystemLottery::PayFrom(Smartcontract::TToken& from, const Smartcontract::TIco& ico,
                                     int64_t accountID, TAmount amount) {
  // Tested before the receiving holding is created, so a prize that cannot be covered leaves no
  // new holding behind.
  if (!from.AvailableAmount(amount, 1)) return false;
  // Nobody holds for an account that does not exist: the prize is recorded unpaid.
  if (accountID == 0 || !Blockchain.AccountChain()->Exists(accountID)) return false;
  Smartcontract::TToken to(Blockchain, Request.TimeEvent);
  to.Create(0, accountID, ico.Ico.ID, "", 1, 0);
  // When the owner is also the winner, both ends are the same holding: the prize counts as paid
  // with no transfer.
  if (to.OwnedToken.ID == from.OwnedToken.ID) return true;
  TTransferChain::TBlock transfer;
  from.TransferTo(to, amount, transfer);
  return true;
}

// Pays in ticket order and goes on after a failure, so a smaller prize further down may still be
// paid. Error is set on the tickets in place, which is why SettleDraw calls this before it writes
// the win records.
template <typename TTicket>
void TContractSystemLottery::PayOutPrizes(std::vector<TPaidTicket<TTicket>>& tickets,
                                          const std::string& currency) {
  Smartcontract::TIco ico(Blockchain, Request.TimeEvent);
  Require(ico.Get(currency));
  Smartcontract::TToken owner = OwnerToken(ico);
  for (auto& ticket : tickets) {
    if (ticket.Ticket.WinAmount == 0) continue;
    const TAmount amount = ico.Ico.Data.ToAmount(ResultAmountValue(ticket.Ticket.WinAmount) * kPayoutRate);
    if (!PayFrom(owner, ico, ticket.AccountID, amount)) ticket.Ticket.Error = 1;
  }
}

// Adds 4 % of the ticket money (0.4 * 0.1) to 10 % of the prizes, the part PayOutPrizes holds
// back: 100 coins of tickets and 50 of prizes give 4 + 5 = 9 coins. Nothing is paid when the
// referral contract is missing or has this contract's owner, who would only be paying himself.
void TContractSystemLottery::ReferralShare(const std::string& currency, TAmount total, TAmount totalWin) {
  TContractsChain::TBlock referral;
  if (!Blockchain.ContractsChain()->GetByURI(kReferralContractURI, referral) ||
      referral.Data.OwnerID == ContractBlock.Data.OwnerID)
    return;
  const TAmount share =
      TAmountHelper::SafeAdd(Truncated((long double)total * kOutsidePoolRate * kReferralRate),
                             Truncated((long double)totalWin * kReferralRate));
  Smartcontract::TIco ico(Blockchain, Request.TimeEvent);
  Require(ico.Get(currency));
  const TAmount amount = ico.Ico.Data.ToAmount(ResultAmountValue(share));
  if (amount == 0) return;
  Smartcontract::TToken owner = OwnerToken(ico);
  PayFrom(owner, ico, referral.Data.OwnerID, amount);
}

void TContractSystemLottery::HoldersShare(const std::string& currency, TAmount h) {
  if (h == 0) return;
  Smartcontract::TIco ico(Blockchain, Request.TimeEvent);
  Require(ico.Get(currency));
  Smartcontract::TToken owner = OwnerToken(ico);
  // SettleDraw asks for this share last, so the balance tested is what the prizes and the referral
  // share have left. A balance too small skips the whole award rather than shrinking it.
  if (!owner.AvailableAmount(ico.Ico.Data.ToAmount(ResultAmountValue(h)), 1)) return;
  TokenContract.Award(kHoldersSymbol, currency, ContractBlock.Data.OwnerID, ResultAmountValue(h));
}

TContractSystemLottery::TPurchase TContractSystemLottery::ReadPurchase(const std::string& data,
                                                                       bool holderInData) {
  const std::vector<std::string> parts = SplitParams(data, 3);
  TPurchase purchase;
  purchase.Identity = parts[0];
  purchase.StartIndex = ParseIndex(parts[1], "wrong block index");
  purchase.Start = StartBlock(purchase.StartIndex, RESULT_TYPE_START, "wrong start edition block");
  purchase.Params = ParseJsonObject(parts[2]);
  const nlohmann::json& bought = JsonObject(purchase.Params, "data");
  purchase.Tickets = JsonArray(bought, "tickets");
  purchase.Payer = JsonInt(purchase.Params, "account");
  purchase.Amount = JsonNumber(purchase.Params, "amount");
  TAmount amount = 0;
  TAmountHelper::SafeSet(amount, purchase.Amount, 10);
  purchase.Currency = JsonText(purchase.Params, "currency");
  purchase.Invoice = int32_t(JsonInt(bought, "payment"));
  purchase.Edition = int32_t(JsonInt(bought, "edition"));
  purchase.Holder = holderInData ? JsonInt(bought, "account") : purchase.Payer;
  Require(purchase.Holder != 0 && Blockchain.AccountChain()->Exists(purchase.Holder), "unknown account");
  Require(EditionOf(purchase.Start.Data.ResultData) == purchase.Edition, "wrong edition");
  Require(!purchase.Tickets.empty(), "wrong numbers");
  // The empty check above keeps the divisor from being zero. Integer division drops the remainder:
  // 1 coin for 3 tickets is 10000000000 / 3 = 3333333333 each.
  purchase.Price = amount / purchase.Tickets.size();
  return purchase;
}

template <typename TTicket>
void TContractSystemLottery::AddTickets(const std::string& identity, int64_t startIndex, int32_t edition,
                                        int64_t payer, int64_t holder, int32_t invoice,
                                        const std::string& currency, long double amount,
                                        std::vector<TTicket>& tickets) {
  // The data starts zeroed, so the bytes after the edition are defined. CollectTickets reads the
  // edition back from the same place, so the two copies must change together.
  TPaymentContractData contractData{};
  const TPaymentLottoData paidEdition{edition};
  std::memcpy(contractData.data(), &paidEdition, sizeof paidEdition);
  // The invoice goes first because its block ID becomes each ticket's Link. It names the payer,
  // while the ticket blocks belong to the holder, whose account later receives the prize.
  const auto invoiceBlock = PaymentContractOf(Request, Blockchain)
                                .AddPayment(identity, payer, invoice, currency, amount, startIndex,
                                            ContractBlock.ID, contractData, PAYMENT_UNPAID);
  for (TTicket& ticket : tickets) {
    ticket.Link = invoiceBlock.ID;
    AddResult(holder, identity, PackResult(ticket));
  }
}

// The template bodies stand in this source file, so each ticket type must be instantiated here for
// the games' own sources to link; a new game needs its line below.
#define ZT_LOTTERY_TEMPLATES(TTicket)                                                                      \
  template std::vector<TPaidTicket<TTicket>> TContractSystemLottery::CollectTickets<TTicket>(              \
      int64_t, int32_t, TAmount&);                                                                         \
  template void TContractSystemLottery::PayOutPrizes<TTicket>(std::vector<TPaidTicket<TTicket>>&,          \
                                                              const std::string&);                         \
  template void TContractSystemLottery::AddTickets<TTicket>(const std::string&, int64_t, int32_t, int64_t, \
                                                            int64_t, int32_t, const std::string&,          \
                                                            long double, std::vector<TTicket>&);
ZT_LOTTERY_TEMPLATES(TLottoTicketData)
ZT_LOTTERY_TEMPLATES(TDuziVidudEverTicketData)
ZT_LOTTERY_TEMPLATES(TDadorUzidTicketData)
ZT_LOTTERY_TEMPLATES(TZorizOdurTicketData)
