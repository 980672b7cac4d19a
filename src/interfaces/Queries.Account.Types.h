#pragma once
// What the account queries answer with.

#include <cstdint>
#include <string>

#include "Blockchain.DataTypes.h"

namespace Queries {

// An account as its newest records describe it; AccountID 0 when there is none.
struct TAccount {
  int32_t AccountID = 0;
  std::string Address;  // 32 characters, empty when the account has none
  std::string Email;
  TPublicKey PublicKey{};  // all zero when unknown
};

struct TSignInto {
  int32_t AccountID = 0;
  int32_t StatusCode = 0;
};

// An entry of the node's list of local accounts.
struct TAccountItem {
  int32_t AccountID = 0;
  std::string Email;
  bool IsHidden = false;
};

}  // namespace Queries
