#pragma once
// The API of the DuziVidudEver lottery ("system://epic.duzividudever"): no
// tickets listing and no "buy"; payments and wins are read with a cursor.

#include "WebApi.Lottery.h"

class TWebApiDuziVidudEver : public TWebApiLottery {
 public:
  // The three are borrowed and must outlive the handler.
  TWebApiDuziVidudEver(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore);

 protected:
  TLotteryTicket ReadTicket(const TResultData& data) const override;
  TLotteryStop ReadStop(const TResultData& data) const override;
  void WriteEdition(const TResultBlock& start, TJSON& entry) override;
  void WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) override;
  bool OffersTickets() const override { return false; }
  bool OffersBuy() const override { return false; }
  // Both read from the query's "index" cursor, not an edition.
  std::string Payments() override;
  std::string WinResult() override;
};
