#pragma once
// One DEX order on its way from the tap on Buy or Sell to the confirmation
// drawer. The tap fixes the order and its payment together, priced by the
// configuration of the order's own pair; from then until the drawer closes
// the entry takes no other order, so that neither a retyped entry, a mode
// switch nor a second tap changes what is confirmed and paid. The count of
// active orders opens the drawer only for the order it was asked for, once.

#include <optional>

#include "DEX.OrderPayment.h"

struct TDEXOrderToConfirm {
  TDexOrder Order;
  TDexOrderPayment Payment;
};

class TDEXOrderRequest {
 public:
  // Whether the entry takes an order: none is on its way.
  bool Free() const { return FState == TState::Free; }
  // A count of active orders is asked for the order and not yet answered.
  bool Counting() const { return FState == TState::Counting; }
  // The tap passed the entry's checks: the order is fixed with its payment
  // under `config`. False, and nothing kept, while another order is on its
  // way or before the order's pair's configuration has arrived.
  bool Begin(const TDexOrder& order, const TDexPairConfig& config);
  // The count was answered: the order it was asked for, once, now being
  // confirmed; nothing when no count is asked.
  std::optional<TDEXOrderToConfirm> Answered();
  // The count will not be answered (the connection changed, the pair or the
  // screen was left): the entry is free unless the drawer is open.
  void DropCount();
  // The drawer closed, or will not open: the entry is free.
  void Closed() { FState = TState::Free; }

 private:
  enum class TState { Free, Counting, Confirming };
  TState FState = TState::Free;
  TDEXOrderToConfirm FOrder;
};
