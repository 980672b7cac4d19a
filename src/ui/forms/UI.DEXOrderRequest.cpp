#include "UI.DEXOrderRequest.h"

bool TDEXOrderRequest::Begin(const TDexOrder& order, const TDexPairConfig& config) {
  if (FState != TState::Free || config.Pair != order.Pair) return false;
  FOrder = {order, DexOrderPayment(order, config)};
  FState = TState::Counting;
  return true;
}

std::optional<TDEXOrderToConfirm> TDEXOrderRequest::Answered() {
  if (FState != TState::Counting) return std::nullopt;
  FState = TState::Confirming;
  return FOrder;
}

void TDEXOrderRequest::DropCount() {
  if (FState == TState::Counting) FState = TState::Free;
}
