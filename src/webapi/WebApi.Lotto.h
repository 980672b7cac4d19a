#pragma once
// The API of the Lotto lottery ("system://epic.lotto649").

#include "WebApi.Lottery.h"

class TWebApiLotto : public TWebApiLottery {
 public:
  // The three are borrowed and must outlive the handler.
  TWebApiLotto(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore);

 protected:
  TLotteryTicket ReadTicket(const TResultData& data) const override;
  TLotteryStop ReadStop(const TResultData& data) const override;
  void WriteEdition(const TResultBlock& start, TJSON& entry) override;
  void WriteWin(const TResultBlock& block, const TLotteryTicket& win, TJSON& entry) override;
  bool HasGameAmount() const override { return true; }
  bool ListsPaymentIndex() const override { return false; }
  std::string StartParams(const std::string& dataText) override;
};
