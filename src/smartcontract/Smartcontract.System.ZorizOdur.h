#pragma once
// The ZorizOdur lottery ("system://epic.zorizodur"): six different numbers of
// 1 to 16 and a letter; a ticket wins a fixed multiple of its price by the
// category of its matching numbers and letter.

#include <string>

#include "Smartcontract.System.Lottery.h"
#include "Smartcontract.System.ZorizOdur.Types.h"

// The prize category of `matches` numbers with or without the letter: 1 (all
// six and the letter) to 8 pay, 9 records a near miss, 0 nothing.
uint8_t ZorizOdurCategory(uint8_t matches, bool letter);

class TContractSystemZorizOdur : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  // The owner's "DoStart", "DoBuy" and "DoDraw".
  void DoTransaction() override;

  void DoStart(const std::string& data);
  void DoBuy(const std::string& data);
  void DoDraw(const std::string& data);
};
