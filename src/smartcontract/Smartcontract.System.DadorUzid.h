#pragma once
// The DadorUzid lottery ("system://epic.dadoruzid"): a winning number of seven
// digits matched position by position, prizes fixed per edition by matching
// positions, and a multiplier on tickets whose last digit (the joker) matches.

#include <string>

#include "Smartcontract.System.DadorUzid.Types.h"
#include "Smartcontract.System.Lottery.h"

class TContractSystemDadorUzid : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  // The owner's "DoStart", "DoBuy" and "DoDraw".
  void DoTransaction() override;

  void DoStart(const std::string& data);
  void DoBuy(const std::string& data);
  void DoDraw(const std::string& data);
};
