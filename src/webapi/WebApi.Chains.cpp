#include "WebApi.Chains.h"

#include <limits>

#include "Blockchain.Core.h"
#include "Lib.Types.h"
#include "Lib.Utils.h"
#include "WebApi.BlockToJSON.h"
#include "WebApi.Types.h"

std::string TWebApiChains::GetChains() {
  TJSON reply = TJSON::object();
  TJSON& chains = AddJSONArray(reply, "chains");
  for (const auto& chain : Blockchain.Chains()) {
    if (!chain->Distributed()) continue;
    AddJSONObject(chains)[chain->DataName()] = chain->Count() - 1;
  }
  return JSONText(reply);
}

std::string TWebApiChains::GetChain(const std::string& name, int64_t page, int64_t pageSize) {
  TChain& chain = Blockchain.ChainByDataName(name);
  const int64_t count = chain.Count();
  int64_t start = 0;
  int64_t length = 0;
  CalcPageRange(page, pageSize, 1, count, start, length);
  // A start pushed far out by a negative page must not overflow the end; the
  // range read refuses it anyway.
  const int64_t end = length > 0 && start > std::numeric_limits<int64_t>::max() - (length - 1)
                          ? std::numeric_limits<int64_t>::max()
                          : start + length - 1;
  // The range is only this reply's: the next user of the chain finds it empty
  // (as RangeReset leaves it, without touching the file on the way out).
  const TDefer clearRange([&chain, count] {
    chain.SetRangeStart(count);
    chain.SetRangeEnd(0);
  });
  chain.SetRangeStart(start);
  chain.SetRangeEnd(end);
  TJSON reply = TJSON::object();
  ChainToJSON(chain, reply);
  return JSONText(reply);
}
