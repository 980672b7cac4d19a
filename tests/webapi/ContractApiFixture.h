#pragma once
// The contract APIs' tests: the lottery fixture's chain database (account 2
// owns the games, accounts 4 to 6 play and pay in "NUBX"), a recording core,
// and the replies and failures of a handler's calls.

#include <exception>
#include <string>

#include "AppCoreDouble.h"
#include "Lib.JSON.h"
#include "LotteryFixture.h"

class TContractApiFixture : public TLotteryFixture {
 protected:
  // The message of the exception `call` raises; "" when it raises none.
  template <typename TCall>
  static std::string FailureOf(const TCall& call) {
    try {
      call();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  // The reply's member `name`, parsed.
  static TJSON Member(const std::string& reply, const std::string& name) {
    return TJSON::parse(reply).at(name);
  }
  // The "index" of every entry of the reply's array `name`.
  static std::vector<int64_t> Indexes(const std::string& reply, const std::string& name,
                                      const char* key = "index") {
    std::vector<int64_t> indexes;
    for (const TJSON& entry : Member(reply, name)) indexes.push_back(entry.at(key).get<int64_t>());
    return indexes;
  }
  std::string TimeOf(int64_t id) { return Result(id).TimeEvent.ToString(); }
  int64_t ResultCount() { return Db.ContractsResultChain()->Count(); }

  TAppCoreDouble AppCore;
};
