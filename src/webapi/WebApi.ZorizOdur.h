#pragma once
// The API of the ZorizOdur lottery ("system://epic.zorizodur").

#include "WebApi.Lottery.h"

class TWebApiZorizOdur : public TWebApiLottery {
 public:
  // The three are borrowed and must outlive the handler.
  TWebApiZorizOdur(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore);

 protected:
  TLotteryTicket ReadTicket(const TResultData& data) const override;
  TLotteryStop ReadStop(const TResultData& data) const override;
  void WriteEdition(const TResultBlock& start, TJSON& entry) override;
  void WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) override;
};
