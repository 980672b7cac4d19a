#pragma once
// The DuziVidudEver lottery ("system://epic.duzividudever"): an edition is
// started complete, with its prize table, its one invoice and all its tickets;
// the draw matches a six-digit number position by position. There is no
// holders' share.

#include <cstdint>
#include <string>

#include "Smartcontract.System.DuziVidudEver.Types.h"
#include "Smartcontract.System.Lottery.h"

class TContractSystemDuziVidudEver : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  // The owner's "DoStart" and "DoDraw".
  void DoTransaction() override;

  void DoStart(const std::string& data);
  void DoDraw(const std::string& data);
  void DoEnd(int64_t editionIndex);
};
