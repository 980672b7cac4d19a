#include "Queries.Account.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Crypto.Address.h"
#include "Lib.Text.h"

namespace {

TBlockHash PasswordDigest(const std::string& password) {
  return TBlockHash::Create(TBytes(password.begin(), password.end()));
}

// The first 16 UTF-16 units of `password`, as a password field holds them.
std::string PasswordPrefix(const std::string& password) {
  return Utf16ToUtf8(Utf8ToUtf16(password).substr(0, 16));
}

}  // namespace

void TQueriesAccount::FillAccount(Queries::TAccount& result, int64_t lastAccount, int64_t lastAddress,
                                  int64_t lastKey) {
  // A pointer of 0 reads the initial block: an empty text or a zero key.
  const TBlockDetailAccount detail = Blockchain.DetailAccountChain()->Get(lastAccount).Data;
  result.AccountID = int32_t(detail.AccountID);
  result.Email = detail.Email.ToString();
  result.Address = Blockchain.AddressAccountChain()->Get(lastAddress).Data.Address.ToString();
  result.PublicKey = Blockchain.KeysAccountChain()->Get(lastKey).Data.PublicKey;
}

Queries::TAccount TQueriesAccount::Get(int64_t accountID) {
  const TBlockStateAccount state = Blockchain.StateAccountChain()->Get(accountID).Data;
  Queries::TAccount result;
  FillAccount(result, state.LastAccount, state.LastAddress, state.LastKey);
  result.AccountID = int32_t(accountID);
  return result;
}

Queries::TAccount TQueriesAccount::GetByEmail(const std::string& email) {
  Queries::TAccount result;
  // One pass over the details finds the records that carry the e-mail; the first
  // account whose current record is among them is the lowest such account. So
  // each chain is read once, in order, instead of one detail read per account.
  const std::u16string key = Utf8ToUtf16(email);
  std::vector<int64_t> carrying;  // ascending, as the scan finds them
  for (const auto& detail : *Blockchain.DetailAccountChain())
    if (detail.Data.Email.SameTextAscii(key)) carrying.push_back(detail.ID);
  if (carrying.empty()) return result;
  const auto state = Blockchain.StateAccountChain()->FindFirst([&](const auto& block) {
    return block.Data.LastAccount != 0 &&
           std::binary_search(carrying.begin(), carrying.end(), block.Data.LastAccount);
  });
  if (state) FillAccount(result, state->Data.LastAccount, state->Data.LastAddress, state->Data.LastKey);
  return result;
}

Queries::TAccount TQueriesAccount::GetByPublicKey(const TBytes& publicKey) {
  Queries::TAccount result;
  const TPublicKey key = TPublicKey::Create(publicKey);
  // Every key ever registered counts, so a replaced key still finds its account.
  const auto found = Blockchain.KeysAccountChain()->FindFirst(
      [&](const auto& block) { return block.Data.PublicKey == key; });
  if (!found) return result;
  const TBlockStateAccount state = Blockchain.StateAccountChain()->Get(found->Data.AccountID).Data;
  FillAccount(result, state.LastAccount, state.LastAddress, state.LastKey);
  return result;
}

Queries::TSignInto TQueriesAccount::GetSignInto(const std::string& userRandomKey) {
  const TDefer hold = Blockchain.SignIntoChain()->OpenDefer();
  for (const auto& state : *Blockchain.StateAccountChain()) {
    if (state.Data.LastSignInto == 0) continue;
    const TBlockSignInto signInto = Blockchain.SignIntoChain()->Get(state.Data.LastSignInto).Data;
    if (signInto.UserRandomKey == userRandomKey) return {signInto.AccountID, signInto.StatusCode};
  }
  return {0, kSignIntoUnknownAccount};
}

bool TQueriesAccount::IsValidPassword(int64_t accountID, const std::string& password) {
  const int64_t lastAccount = Blockchain.StateAccountChain()->Get(accountID).Data.LastAccount;
  const TBlockDetailAccount detail = Blockchain.DetailAccountChain()->Get(lastAccount).Data;
  // Password fields keep 16 characters, so a longer password was hashed cut.
  if (detail.PasswordHash == PasswordDigest(password) ||
      detail.PasswordHash == PasswordDigest(PasswordPrefix(password)))
    return true;
  const std::string text = detail.PasswordText.ToString();
  return !text.empty() && SameTextAscii(text, password);
}

TBytes TQueriesAccount::GetPublicKey(int64_t accountID) { return RegisteredPublicKey(Blockchain, accountID); }

TAddress TQueriesAccount::GetAddress(int64_t accountID) {
  if (accountID <= 0 || accountID > Blockchain.AccountChain()->Count() - 1) return {};
  const int64_t lastAddress = Blockchain.StateAccountChain()->Get(accountID).Data.LastAddress;
  if (lastAddress == 0) return {};
  return Blockchain.AddressAccountChain()->Get(lastAddress).Data.Address;
}

int32_t TQueriesAccount::GetByAddress(const std::string& accountAddress) {
  // An address names its account; only one that was replaced needs the scan.
  const int64_t decoded = DecodeAccountAddress(accountAddress);
  if (decoded > 0 && decoded <= std::numeric_limits<int32_t>::max() &&
      GetAddress(int32_t(decoded)).ToString() == accountAddress)
    return int32_t(decoded);
  const TAddress key = TAddress::Create(accountAddress);
  const auto found = Blockchain.AddressAccountChain()->FindFirst(
      [&](const auto& block) { return block.Data.Address == key; });
  return found ? int32_t(found->Data.AccountID) : 0;
}
