#pragma once
// What the draw games share: editions opened by a start record and closed by
// the stop record of the same edition, tickets bought through invoices of the
// payment contract, the collection of the paid tickets at the draw, the payout
// of prizes from the owner's balance, and the referral and holders' shares.
//
// The winning numbers of an edition cannot be known before its draw: unless the
// owner fixed them at the start (given or as a hash commitment, only off
// "mainnet"), the start record holds no trace of them and the draw draws them
// from the random utilities.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lib.Stream.h"
#include "Smartcontract.Ico.Types.h"
#include "Smartcontract.System.Json.h"
#include "Smartcontract.System.Lottery.Types.h"
#include "Smartcontract.System.Payment.h"
#include "Smartcontract.System.h"

// HashLen with bit 7 set: WinNumberHash holds the enciphered numbers.
constexpr uint8_t kHashCiphered = 0x80;
// Bit 7 and no bytes: nothing was fixed at the start; the draw draws.
constexpr uint8_t kDrawnAtDraw = 0x80;
// The network on which no caller can fix the winning numbers.
constexpr char kMainNetwork[] = "mainnet";
constexpr char kReferralContractURI[] = "system://epic.referral";

// A ticket as the draw settles it.
template <typename TTicket>
struct TPaidTicket {
  TTicket Ticket;
  int64_t AccountID = 0;  // the ticket block's account
  bool Paid = false;
};

class TContractSystemLottery : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  // Raises unless the edition started at block `index` (0: none asked) is
  // still open: "wrong block contract", "wrong start lotto block", "edition closed".
  void CheckOpened(int64_t index);

 protected:
  // Runs the method of `methods` the request names, for the owner only
  // ("unknown call <method>" for any other).
  template <typename TGame>
  void DispatchOwnerCall(
      TGame& game,
      std::initializer_list<std::pair<const char*, void (TGame::*)(const std::string&)>> methods) {
    RequireOwner();
    for (const auto& [name, method] : methods)
      if (Request.Method == name) return (game.*method)(Request.Params);
    RaiseUnknownCall(Request.Method);
  }

  // The first `count` prizes of the JSON array `values` (coins) with 10 decimals.
  static void ReadPrizes(const nlohmann::json& values, TAmount* prizes, size_t count);
  // The prize table block of an edition ("indefinite jackpot", "wrong jackpot block").
  TResultData JackpotOf(int64_t jackpotLink);

  // Whether the caller may fix the winning numbers: not on the main network.
  bool MayFixNumbers() const;
  // Part `text` as a block index; `message` unless a decimal integer.
  static int64_t ParseIndex(const std::string& text, const char* message);
  // Block `index` of the result chain; `message` unless it is this contract's
  // block of type `dataType`.
  TContractsResultChain::TBlock StartBlock(int64_t index, uint8_t dataType, const char* message);

  // Seals `numbers` into a start record under `identity`, which the draw reads
  // back from the start block ("wrong identity" when it would not fit there).
  static void SealNumbers(const TBytes& numbers, const std::string& identity, uint8_t& hashLen,
                          uint8_t* hash);
  // The numbers a start record sealed with its bit 7 set; nullopt when it
  // left them to the draw.
  static std::optional<TBytes> SealedNumbers(uint8_t hashLen, const uint8_t* hash, const TIdentity& identity);

  // The numbers of a digit or ZorizOdur start record: `clearLength` bytes in
  // clear for HashLen 0, sealed ones, or nullopt when the draw draws them. A
  // hash is not taken ("not implements win_number hash").
  static std::optional<TBytes> StartNumbers(uint8_t hashLen, const uint8_t* hash, const TIdentity& identity,
                                            size_t clearLength);
  // Seals `numbers` when the caller may fix them and gave them, else leaves
  // them to the draw.
  void SealOrDraw(const std::optional<TBytes>& numbers, const std::string& identity, uint8_t& hashLen,
                  uint8_t* hash) const;

  // The blocks of the result chain from `index` on, in order.
  template <typename TVisit>
  void ScanFrom(int64_t index, const TVisit& visit) {
    TContractsResultChain& results = *Blockchain.ContractsResultChain();
    results.SetEnumerationStartIndex(index);
    for (const auto& block : results) visit(block);
  }

  // The paid tickets of `edition` started at `startIndex`, their results
  // zeroed, with the total price of the paid ones; "edition closed" after its
  // stop record. A ticket is paid when a status record pays its invoice.
  template <typename TTicket>
  std::vector<TPaidTicket<TTicket>> CollectTickets(int64_t startIndex, int32_t edition, TAmount& total);

  // Pays 90 % of each ticket's WinAmount from the owner's balance of
  // `currency`; a prize the balance cannot cover sets the ticket's Error.
  template <typename TTicket>
  void PayOutPrizes(std::vector<TPaidTicket<TTicket>>& tickets, const std::string& currency);
  // The stop record of a draw of `win`: the paid tickets' `total` and what
  // their prizes sum to, counting each ticket with a prize as a winner.
  template <typename TStop, typename TTicket, typename TNumbers>
  static TStop StopOf(int32_t edition, TAmount total, const TContractCurrency& currency, const TNumbers& win,
                      const std::vector<TPaidTicket<TTicket>>& tickets) {
    TStop stop{};
    stop.DataType = RESULT_TYPE_STOP;
    stop.Edition = edition;
    stop.Amount = total;
    stop.Currency = currency;
    stop.WinNumbers = win;
    for (const auto& ticket : tickets) {
      if (ticket.Ticket.WinAmount == 0) continue;
      stop.WinAmount = TAmountHelper::SafeAdd(stop.WinAmount, ticket.Ticket.WinAmount);
      ++stop.WinCount;
    }
    return stop;
  }

  // Ends a draw: pays the prizes, records the tickets that `recorded` selects
  // as wins of the edition started at `startIndex`, appends `stop` and pays the
  // referral share and, when given, the holders' share.
  template <typename TTicket, typename TStop, typename TRecorded>
  void SettleDraw(std::vector<TPaidTicket<TTicket>>& tickets, const TRecorded& recorded, int64_t startIndex,
                  const std::string& identity, const TStop& stop, std::optional<TAmount> holdersShare) {
    const std::string currency = stop.Currency.ToString();
    PayOutPrizes(tickets, currency);
    for (auto& ticket : tickets) {
      if (!recorded(ticket.Ticket)) continue;
      ticket.Ticket.DataType = RESULT_TYPE_WIN;
      ticket.Ticket.Link = startIndex;
      AddResult(ticket.AccountID, identity, PackResult(ticket.Ticket));
    }
    AddResult(Request.SenderID, identity, PackResult(stop));
    ReferralShare(currency, stop.Amount, stop.WinAmount);
    if (holdersShare) HoldersShare(currency, *holdersShare);
  }
  // The referral contract's owner's share of the ticket prices and prizes.
  void ReferralShare(const std::string& currency, TAmount total, TAmount totalWin);
  // `h` (10 decimals) shared out among the holders of "ET".
  void HoldersShare(const std::string& currency, TAmount h);

  // A "DoBuy" call: the edition's start block (part 1, this contract's) and
  // the purchase (part 2); the holder is "data"."account" when `holderInData`,
  // else the payer, and must exist ("unknown account").
  struct TPurchase {
    std::string Identity;
    int64_t StartIndex = 0;
    TContractsResultChain::TBlock Start;
    nlohmann::json Params;
    nlohmann::json Tickets;  // a non-empty array
    int64_t Payer = 0, Holder = 0;
    int32_t Invoice = 0, Edition = 0;
    std::string Currency;
    long double Amount = 0;  // all tickets, in coins
    TAmount Price = 0;       // of one ticket, 10 decimals, the remainder dropped
  };
  TPurchase ReadPurchase(const std::string& data, bool holderInData);

  // Records the invoice of a purchase of `edition`'s tickets and then the
  // tickets, each linked to the invoice, for `holder`.
  template <typename TTicket>
  void AddTickets(const std::string& identity, int64_t startIndex, int32_t edition, int64_t payer,
                  int64_t holder, int32_t invoice, const std::string& currency, long double amount,
                  std::vector<TTicket>& tickets);
  // The tickets of `purchase`, `read` filling each one's numbers (and the
  // game's own fields) from its JSON element; the rest comes from the purchase.
  template <typename TTicket, typename TRead>
  void AddTickets(const TPurchase& purchase, const TRead& read) {
    std::vector<TTicket> records;
    for (const nlohmann::json& element : purchase.Tickets) {
      TTicket record{};
      record.DataType = RESULT_TYPE_TICKET;
      record.Edition = purchase.Edition;
      record.Num = int32_t(JsonInt(element, "id"));
      record.Amount = purchase.Price;
      record.Currency = TContractCurrency::Create(purchase.Currency);
      read(element, record);
      records.push_back(record);
    }
    AddTickets(purchase.Identity, purchase.StartIndex, purchase.Edition, purchase.Payer, purchase.Holder,
               purchase.Invoice, purchase.Currency, purchase.Amount, records);
  }

  // The owner's holding of the ICO of `currency` ("token not found").
  Smartcontract::TToken OwnerToken(const Smartcontract::TIco& ico);
  // Moves `amount` from `from` to `accountID`'s holding, made when missing;
  // false, moving nothing, when `from`'s balance cannot cover it or the account
  // does not exist.
  bool PayFrom(Smartcontract::TToken& from, const Smartcontract::TIco& ico, int64_t accountID,
               TAmount amount);
};

long double Round(long double value);
