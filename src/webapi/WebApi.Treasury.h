#pragma once
// The treasury's API ("system://treasury"): an outside payment service has the
// platform's USD token "NUBX" minted to a buyer against a payment it took, or
// burnt back, and reads the settled treasury payments. The router checked the
// signature of a command before it gets here; a mint checks that its payment
// number is new itself. The request goes out signed by the logged-in account,
// which must own the token's definition for the contract to accept a mint.

#include <string>

#include "WebApi.Contract.h"

class TReplayStore;

class TWebApiTreasury : public TWebApiContract {
 public:
  // The four are borrowed and must outlive the handler; `usedPayments` keeps
  // the payment numbers that mints used.
  TWebApiTreasury(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore,
                  TReplayStore& usedPayments);

  // "payments[?index=n]": the settled payments from block n on, then "index".
  std::string DoGet(const std::string& tail);
  // "mint" or "burn" (any tail that begins so) with "address", "amount",
  // "token" and "payment"; the empty text for {"success": true}. A mint raises
  // "payment already used" for a payment number a mint used before.
  std::string DoMethod(const std::string& tail, const TJSON& data);

 private:
  struct TOrder;
  TOrder ReadOrder(const TJSON& data);
  void Mint(const TJSON& data);
  void Burn(const TJSON& data);

  IAppCore& AppCore;
  TReplayStore& UsedPayments;
};
