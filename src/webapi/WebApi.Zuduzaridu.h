#pragma once
// The API of the Zuduzaridu game under "/api/contract/zuduzaridu/": its
// editions, results and payments (GET), and the owner's commands that start
// and end an edition, record or cancel a participation and pay out the profit.

#include <cstdint>
#include <string>

#include "WebApi.Types.h"

class IAppCore;
class TBlockchain;
class TQueriesCore;

class TWebApiZuduzaridu {
 public:
  // Every argument is borrowed and must outlive the object.
  TWebApiZuduzaridu(TBlockchain& blockchain, TQueriesCore& queriesCore, IAppCore& appCore)
      : Blockchain(blockchain), QueriesCore(queriesCore), AppCore(appCore) {}

  // "games", "payments", "payment" or "results" with its query.
  std::string DoGet(const std::string& rest);
  // "start", "end", "buy", "cancelpay" or "profit" with the command's `data`,
  // sent as the contract owner; an empty text on success. A refused command
  // sends nothing.
  std::string DoMethod(const std::string& method, const TJSON& data);

 private:
  // The payments of `edition` recorded from its start on: paid or declined
  // ones, or with `invoice` those of that invoice whatever their status.
  std::string GetPayments(int32_t edition, const int32_t* invoice);

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  TWebQuery Query;
  IAppCore& AppCore;
};
