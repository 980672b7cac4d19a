// The exchange clients' reports, calls and questions, wired to the core's
// own members.

#include <utility>

#include "App.Core.h"

namespace {

// A procedure that calls `Method` of `core` with its arguments.
template <auto Method>
auto CoreMember(TAppCore* core) {
  // The closure keeps the bare `core` pointer, so the core has to outlive each struct filled with
  // it. Arguments are forwarded as they came, lvalue or rvalue. The lambda's plain return type
  // drops a reference, so a member that returned one would hand back a copy. `Method` is deduced
  // from the member's address, so an overloaded member cannot be named here without a cast.
  return [core](auto&&... args) { return (core->*Method)(std::forward<decltype(args)>(args)...); };
}

}  // namespace

// Designated initialisers have to follow the order in which the struct declares its fields; this
// holds for the functions below too.
TDEXNodeAppReports TAppCore::DEXNodeAppReports() {
  return {.SendRequest = CoreMember<&TAppCore::SendRequest>(this)};
}

TDEXClientAppReports TAppCore::DEXClientAppReports() {
  return {.SetDEXPairs = CoreMember<&TAppCore::SetDEXPairs>(this),
          .SetDEXOrderNew = CoreMember<&TAppCore::SetDEXOrderNew>(this),
          .SetDEXOrderDelete = CoreMember<&TAppCore::SetDEXOrderDelete>(this),
          .SetDEXPairConfig = CoreMember<&TAppCore::SetDEXPairConfig>(this),
          .SetDEXListingNew = CoreMember<&TAppCore::SetDEXListingNew>(this),
          .SetDEXListingDelete = CoreMember<&TAppCore::SetDEXListingDelete>(this)};
}

TStockAppReports TAppCore::StockAppReports() {
  return {.DEXRequestPairs = CoreMember<&TAppCore::DEXRequestPairs>(this),
          .DEXConnect = CoreMember<&TAppCore::DEXConnect>(this),
          .DEXDisconnect = CoreMember<&TAppCore::DEXDisconnect>(this),
          .SetUSDRate = CoreMember<&TAppCore::SetUSDRate>(this)};
}

// Unlike a plain report, a question needs its answer: the value the core's member returns goes
// straight back to the asking client, on the thread that asked.
TStockAppQuestions TAppCore::StockAppQuestions() {
  return {.IsDEXReady = CoreMember<&TAppCore::IsDEXReady>(this),
          .GetAccountID = CoreMember<&TAppCore::GetAccountID>(this)};
}

TCloudAppReports TAppCore::CloudAppReports() {
  return {.SetCloudConnected = CoreMember<&TAppCore::SetCloudConnected>(this),
          .SetCloudError = CoreMember<&TAppCore::SetCloudError>(this),
          .SetCloudRatio = CoreMember<&TAppCore::SetCloudRatio>(this),
          .CloudExchangeBack = CoreMember<&TAppCore::CloudExchangeBack>(this)};
}

TCloudAppCalls TAppCore::CloudAppCalls() {
  return {.ForgingBySymbol = CoreMember<&TAppCore::ForgingBySymbol>(this),
          .CloudExchangeTransfer = CoreMember<&TAppCore::CloudExchangeTransfer>(this),
          .BurnToken = CoreMember<&TAppCore::BurnToken>(this),
          .CloudPayOffer = CoreMember<&TAppCore::CloudPayOffer>(this),
          .GetBalance = CoreMember<&TAppCore::GetBalance>(this)};
}
