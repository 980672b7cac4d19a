/*
 * Holds one account's blocks in memory and writes changes back to their chains. GetByEmail and Get
 * fill the four block members through Load, and Create makes them anew. The key, address and
 * sign-in writers append a block to its own chain first, then put its ID into StateAccount and
 * update the state chain. Load or create an account before adding a key or address, because those
 * writers take the account's ID and the previous link from the members.
 */
#include "Smartcontract.Account.Types.h"

#include "Lib.Text.h"
#include "Smartcontract.Types.h"

namespace Smartcontract {

namespace {

// The width of the stored password text, and of the passwords older nodes hashed.
constexpr size_t kPasswordTextWidth = 16;

}  // namespace

TAccount::TAccount(TBlockchain& blockchain, TUnixTime timeEvent)
    : Blockchain(blockchain),
      TimeEvent(timeEvent),
      Account(blockchain.AccountChain()->NewBlock()),
      DetailAccount(blockchain.DetailAccountChain()->NewBlock()),
      SignInto(blockchain.SignIntoChain()->NewBlock()),
      StateAccount(blockchain.StateAccountChain()->NewBlock()) {}

// The state block's own ID is also the account's ID, while LastAccount and LastSignInto are IDs in
// two other chains. The account and state chains must therefore stay numbered alike.
void TAccount::Load(const TStateAccountChain::TBlock& state) {
  StateAccount = state;
  Account = Blockchain.AccountChain()->Get(state.ID);
  DetailAccount = Blockchain.DetailAccountChain()->Get(state.Data.LastAccount);
  SignInto = Blockchain.SignIntoChain()->Get(state.Data.LastSignInto);
}

bool TAccount::GetByEmail(const std::string& email) {
  // Held until the function returns, because the search below reads the detail chain again for
  // each state block that has a detail.
  const TDefer holdDetails = Blockchain.DetailAccountChain()->OpenDefer();
  // Only the detail that LastAccount points at is compared, so an address found only in an older
  // detail block does not match.
  const auto found = Blockchain.StateAccountChain()->FindFirst([&](const TStateAccountChain::TBlock& state) {
    return state.Data.LastAccount != 0 &&
           SameTextAscii(Blockchain.DetailAccountChain()->Get(state.Data.LastAccount).Data.Email.ToString(),
                         email);
  });
  if (found) {
    Load(*found);
    return true;
  }
  // Clears what an earlier load left behind; otherwise SetSignInto would record the attempt under
  // the previous account.
  Account = Blockchain.AccountChain()->NewBlock();
  DetailAccount = Blockchain.DetailAccountChain()->NewBlock();
  SignInto = Blockchain.SignIntoChain()->NewBlock();
  StateAccount = Blockchain.StateAccountChain()->NewBlock();
  return false;
}

bool TAccount::Get(int64_t accountID) {
  if (accountID == 0 || !Blockchain.AccountChain()->Exists(accountID)) return false;
  Load(Blockchain.StateAccountChain()->Get(accountID));
  return true;
}

// The order follows the links: the detail block needs the account's ID, and the state block needs
// the detail's ID.
void TAccount::Create(const TDataRegistrationLight& data) {
  Account = Blockchain.AccountChain()->NewBlock();
  Account.Data.RegDate = TimeEvent;
  AppendBlock(Blockchain, *Blockchain.AccountChain(), Account, TimeEvent);

  DetailAccount = Blockchain.DetailAccountChain()->NewBlock();
  DetailAccount.Data.AccountID = Account.ID;
  DetailAccount.Data.Email = TString<40>::Create(data.Email);
  DetailAccount.Data.PasswordHash = PasswordToHash(data.Password);
  AppendBlock(Blockchain, *Blockchain.DetailAccountChain(), DetailAccount, TimeEvent);

  StateAccount = Blockchain.StateAccountChain()->NewBlock();
  StateAccount.Status = 1;
  StateAccount.Data.LastAccount = DetailAccount.ID;
  // The state block is added directly, not through AppendBlock; later changes go to the same ID
  // with Update.
  Blockchain.StateAccountChain()->Add(StateAccount);

  // Drops the sign-in of any account loaded before, since the new one has none yet.
  SignInto = Blockchain.SignIntoChain()->NewBlock();
}

// Key blocks form a backward list. If the first key is block 7 with FromBlock 0, its replacement,
// say block 9, has FromBlock 7 and LastKey becomes 9.
void TAccount::AddKey(const TBytes& key, int64_t fromBlock) {
  auto block = Blockchain.KeysAccountChain()->NewBlock();
  block.Data.AccountID = Account.ID;
  block.Data.FromBlock = fromBlock;
  block.Data.PublicKey = TPublicKey::Create(key);
  StateAccount.Data.LastKey = AppendBlock(Blockchain, *Blockchain.KeysAccountChain(), block, TimeEvent);
  Blockchain.StateAccountChain()->Update(StateAccount.ID, StateAccount);
}

void TAccount::SetPublicKey(const TBytes& key) { AddKey(key, 0); }

// LastKey is passed by value before AddKey overwrites it, so the new block links to the key it
// replaces.
void TAccount::SetKey(const TBytes& key) { AddKey(key, StateAccount.Data.LastKey); }

void TAccount::SetSignInto(const std::string& userRandomKey, int32_t statusCode) {
  SignInto = Blockchain.SignIntoChain()->NewBlock();
  SignInto.Data.AccountID = int32_t(Account.ID);
  SignInto.Data.UserRandomKey = TUserRandomKey::Create(userRandomKey);
  SignInto.Data.StatusCode = statusCode;
  AppendBlock(Blockchain, *Blockchain.SignIntoChain(), SignInto, TimeEvent);
  // The attempt is already on the chain here; without an account there is no state block to point
  // at it.
  if (Account.ID == 0) return;
  StateAccount.Data.LastSignInto = SignInto.ID;
  Blockchain.StateAccountChain()->Update(StateAccount.ID, StateAccount);
}

void TAccount::SetAddress(const TAddress& address) {
  auto block = Blockchain.AddressAccountChain()->NewBlock();
  block.Data.AccountID = Account.ID;
  // Must be read before LastAddress is replaced below, or the link to the previous address is
  // lost.
  block.Data.FromBlock = StateAccount.Data.LastAddress;
  block.Data.Address = address;
  StateAccount.Data.LastAddress =
      AppendBlock(Blockchain, *Blockchain.AddressAccountChain(), block, TimeEvent);
  Blockchain.StateAccountChain()->Update(StateAccount.ID, StateAccount);
}

TBlockHash TAccount::PasswordToHash(const std::string& password) {
  return TBlockHash::Create(password.data(), uint32_t(password.size()));
}

bool TAccount::SamePassword(const std::string& password) const {
  const std::string storedText = DetailAccount.Data.PasswordText.ToString();
  // The empty test matters: Create leaves PasswordText unset, and without the test an empty
  // password would equal an empty stored text.
  if (!storedText.empty() && SameTextAscii(storedText, password)) return true;
  if (PasswordToHash(password) == DetailAccount.Data.PasswordHash) return true;
  // A 20-character password is hashed here by its first 16 characters; one of 16 or fewer gives
  // the same hash as the test above.
  const std::string cut = TString<kPasswordTextWidth>::Create(password).ToString();
  return PasswordToHash(cut) == DetailAccount.Data.PasswordHash;
}

}  // namespace Smartcontract
