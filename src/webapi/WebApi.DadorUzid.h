#pragma once
// The API of the DadorUzid lottery ("system://epic.dadoruzid").

#include "WebApi.Lottery.h"

class TWebApiDadorUzid : public TWebApiLottery {
 public:
  // The three are borrowed and must outlive the handler.
  TWebApiDadorUzid(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore);

 protected:
  TLotteryTicket ReadTicket(const TResultData& data) const override;
  TLotteryStop ReadStop(const TResultData& data) const override;
  void WriteEdition(const TResultBlock& start, TJSON& entry) override;
  void WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) override;
  bool HasWinMul() const override { return true; }
};
