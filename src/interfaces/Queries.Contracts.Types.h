#pragma once
// What the contract queries answer with.

#include <cstdint>
#include <string>
#include <vector>

#include "Blockchain.Types.h"
#include "Lib.Stream.h"

namespace Queries {

// A registered contract; ID 0 with empty texts when there is none.
struct TContract {
  int64_t ID = 0;
  int64_t OwnerID = 0;
  std::string Name;
  std::string URI;
  std::string SourceHash;  // 64 lower-case hexadecimal digits
  TUnixTime CreateTime;
};
using TContracts = std::vector<TContract>;

struct TContractResult {
  int64_t ID = 0;  // in "contracts-result"
  std::string Identity;
  int64_t ContractID = 0;
  std::string ContractURI;
  int64_t AccountID = 0;
  TBytes ResultData;  // the record's 64 bytes
  TUnixTime ResultTime;
};
using TContractResults = std::vector<TContractResult>;

}  // namespace Queries
