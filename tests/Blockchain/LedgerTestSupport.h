#pragma once
// What the ledger tests share: appending a block whose payload a test fills in,
// and the message of the Exception a call raises.

#include <cstdint>
#include <string>

#include "Lib.Exceptions.h"

// Appends a block with Status 1, the payload `fill` sets on a zero record and,
// in a data block, time `timeEvent`; returns its index.
template <typename TChainClass, typename TFill>
int64_t AppendBlock(TChainClass& chain, const TFill& fill, int64_t timeEvent = 0) {
  auto block = chain.NewBlock();
  block.Status = 1;
  if constexpr (requires { block.TimeEvent; }) block.TimeEvent.Data = timeEvent;
  fill(block.Data);
  return chain.Add(block);
}

// The message of the Exception `call` raises; "no exception" when it returns.
template <typename TCall>
std::string MessageOf(const TCall& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no exception";
}
