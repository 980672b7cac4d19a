#pragma once
// The contract-side token definition record: one ICO loaded with its current
// fee and detail and their state blocks, and the operations that create a
// definition and change its fee and detail. Every data block is appended with
// its master entry; state blocks are rewritten in place.

#include <cstdint>
#include <string>

#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Lib.Types.h"
#include "Transaction.Types.h"

namespace Smartcontract {

struct TIco {
  // `blockchain` is borrowed; every block written carries `timeEvent`.
  TIco(TBlockchain& blockchain, TUnixTime timeEvent);

  // A new definition owned by `ownerID` with its fee and detail states and its
  // first detail. Refuses an invalid symbol (its own message), a look-alike of an
  // existing one ("duplicate ico") and a negative supply ("wrong amount"). A
  // supply of 0 makes an unlimited token (a coin).
  void Add(int64_t ownerID, const TDataIcoCategory& data);
  // Loads ICO `icoID`; invalid "not found" when the chain has no such block.
  TBoolean Get(int64_t icoID);
  // Loads the first ICO whose symbol equals `symbol`, letter case of a-z
  // ignored; invalid "unknown symbol: <symbol>" when there is none.
  TBoolean Get(const std::string& symbol);
  void SetFee(int64_t accountID, float innerFee, float outerFee);
  // `price` in fiat per whole unit, stored with 10 decimals ("amount overflow").
  void SetDetail(uint8_t fiatCurrency, int64_t imageID, long double price);

  TBlockchain& Blockchain;
  TUnixTime TimeEvent;
  TIcoChain::TBlock Ico;
  TStateIcoChain::TBlock StateIco;
  TIcoFeeChain::TBlock IcoFee;
  TIcoDetailChain::TBlock IcoDetail;
  TStateIcoDetailChain::TBlock StateIcoDetail;
};

}  // namespace Smartcontract
