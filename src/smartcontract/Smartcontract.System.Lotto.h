#pragma once
// The Lotto 6 of 49 lottery ("system://epic.lotto649"): its owner starts
// editions, records the tickets sold through invoices, and draws six different
// numbers of 1 to 49. A ticket's prize is a share of 60 % of the paid prices by
// its matching numbers (2 matches return the price), the 6-match prize takes
// the edition's jackpot too, and what an edition does not pay out carries over.

#include <string>

#include "Smartcontract.System.Lottery.h"
#include "Smartcontract.System.Lotto.Types.h"

class TContractSystemLotto : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  // The owner's "DoStart", "DoBuy" and "DoDraw".
  void DoTransaction() override;

  void DoStart(const std::string& data);
  void DoBuy(const std::string& data);
  void DoEnd(const std::string& data);

 private:
  // The numbers drawn at the draw, or revealed against the start record.
  TLottoNumbers WinNumbers(const TContractsResultChain::TBlock& start, const std::string& revealed);
};
