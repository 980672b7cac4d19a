#pragma once
// What the APIs of the four draw games share: the listings of editions,
// payments, tickets, results and wins read from "contracts-result", and the
// owner's commands "start", "draw", "buy" and "setwebhook". A command is sent
// as a contract request of the contract's owner through the core; the reply
// does not wait for its block. Each game supplies its record layouts and the
// keys of its entries.

#include <cstdint>
#include <string>

#include "Smartcontract.System.Lottery.Types.h"
#include "WebApi.Contract.h"

// A game's ticket or win record, whatever its layout.
struct TLotteryTicket {
  uint8_t Error = 0;
  int64_t Link = 0;  // the invoice's block
  int32_t Edition = 0;
  int32_t Num = 0;
  std::string Numbers;
  std::string WinNumbers;
  TAmount Amount = 0;
  TContractCurrency Currency;
  uint8_t WinCount = 0;
  uint8_t WinMul = 0;  // tenths
  uint8_t WinCategory = 0;
  TAmount WinAmount = 0;
};

// A game's stop record.
struct TLotteryStop {
  int32_t Edition = 0;
  TAmount Amount = 0;
  TAmount GameAmount = 0;
  TContractCurrency Currency;
  std::string WinNumbers;
  TAmount WinAmount = 0;
  int32_t WinCount = 0;
};

class TWebApiLottery : public TWebApiContract {
 public:
  virtual ~TWebApiLottery() = default;

  // "editions[/n]", "payments?edition=n", "tickets?edition=n",
  // "results[?edition=n]", "winresult?edition=n".
  std::string DoGet(const std::string& tail);
  // "start", "draw", "buy", "setwebhook"; the empty text for {"success": true}.
  std::string DoMethod(const std::string& tail, const TJSON& data);

 protected:
  // `appCore` is borrowed and must outlive the handler.
  TWebApiLottery(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore, std::string uri);

  virtual TLotteryTicket ReadTicket(const TResultData& data) const = 0;
  virtual TLotteryStop ReadStop(const TResultData& data) const = 0;
  // One entry of "editions" from the start block.
  virtual void WriteEdition(const TResultBlock& start, TJSON& entry) = 0;
  // One entry of "winresult" from a win record.
  virtual void WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) = 0;
  // "game_amount" in the entries of "results".
  virtual bool HasGameAmount() const { return false; }
  // "index" in the entries of "payments" of an edition.
  virtual bool ListsPaymentIndex() const { return true; }
  // "winmul" in the entries of "tickets" where the game has a multiplier.
  virtual bool HasWinMul() const { return false; }
  virtual bool OffersTickets() const { return true; }
  virtual bool OffersBuy() const { return true; }
  // The listings the game reads otherwise.
  virtual std::string Payments();
  virtual std::string WinResult();
  // The parameters of "DoStart" after the identity.
  virtual std::string StartParams(const std::string& dataText);

  // The edition entry of the games whose start links a prize table of `size`
  // amounts (the table's block; 0 for none): "jackpot" lists them.
  void WriteJackpotEdition(const TResultBlock& start, size_t size, TJSON& entry);
  // The block of the contract's start of `edition`; raises "unknown edition '%d'".
  int64_t StartIndex(int32_t edition);

  IAppCore& AppCore;
  const std::string URI;

 private:
  std::string Editions(const std::string& tail);
  std::string Results();
  std::string Tickets();
  void SendCommand(const std::string& method, const std::string& params);
};

// The stop record of a draw game's `TStop` layout.
template <typename TStop, typename TNumberText>
TLotteryStop ReadLotteryStop(const TResultData& data, TNumberText numberText) {
  const auto stop = ReadResult<TStop>(data, RESULT_TYPE_STOP);
  TLotteryStop record;
  record.Edition = stop.Edition;
  record.Amount = stop.Amount;
  record.GameAmount = stop.GameAmount;
  record.Currency = stop.Currency;
  record.WinNumbers = numberText(stop.WinNumbers);
  record.WinAmount = stop.WinAmount;
  record.WinCount = stop.WinCount;
  return record;
}

// The fields every ticket layout has, from `TTicket`.
template <typename TTicket, typename TNumberText>
TLotteryTicket ReadLotteryTicket(const TResultData& data, TNumberText numberText) {
  const auto ticket = ReadResult<TTicket>(data, {RESULT_TYPE_TICKET, RESULT_TYPE_WIN});
  TLotteryTicket record;
  record.Error = ticket.Error;
  record.Link = ticket.Link;
  record.Edition = ticket.Edition;
  record.Num = ticket.Num;
  record.Numbers = numberText(ticket.Numbers);
  record.Amount = ticket.Amount;
  record.Currency = ticket.Currency;
  record.WinAmount = ticket.WinAmount;
  return record;
}
