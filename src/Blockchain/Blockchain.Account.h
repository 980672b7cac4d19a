#pragma once
// The account chains. An account's ID is the index of its block in "accounts"
// and of its state block in "accounts-state"; its personal details, the history
// of its keys and addresses and the log of sign-ins lie in the other chains, and
// its state block points at its newest block in each of them (0 for none).
// Blocks of one account in a history chain are linked newest first through
// FromBlock, ending at 0.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataTypes.h"
#include "Blockchain.DynamicChain.h"
#include "Blockchain.SparseDataChain.h"

// A registration.
struct TBlockAccount {
  TUnixTime RegDate;  // the time of the registration request
};
static_assert(sizeof(TBlockAccount) == 8 && sizeof(TDataBlock<TBlockAccount>) == 64);

// The personal details written at registration; one block per account.
struct TBlockDetailAccount {
  int64_t AccountID;
  int64_t FromBlock;  // the account's previous detail block; 0 for none
  TString<16> Phone;
  TString<40> Email;
  TString<16> PasswordText;
  TBlockHash PasswordHash;  // block hash of the UTF-8 bytes of the password
  TString<32> PassPhrase;
};
static_assert(offsetof(TBlockDetailAccount, AccountID) == 0 &&
              offsetof(TBlockDetailAccount, FromBlock) == 8 && offsetof(TBlockDetailAccount, Phone) == 16 &&
              offsetof(TBlockDetailAccount, Email) == 48 &&
              offsetof(TBlockDetailAccount, PasswordText) == 128 &&
              offsetof(TBlockDetailAccount, PasswordHash) == 160 &&
              offsetof(TBlockDetailAccount, PassPhrase) == 192 && sizeof(TBlockDetailAccount) == 256);
static_assert(offsetof(TDataBlock<TBlockDetailAccount>, Data) == 48 &&
              offsetof(TDataBlock<TBlockDetailAccount>, TimeEvent) == 304 &&
              sizeof(TDataBlock<TBlockDetailAccount>) == 312);

// A public key of an account.
struct TBlockKeyAccount {
  int64_t AccountID;
  int64_t FromBlock;  // the account's previous key block; 0 for the first
  TPublicKey PublicKey;
};
static_assert(offsetof(TBlockKeyAccount, FromBlock) == 8 && offsetof(TBlockKeyAccount, PublicKey) == 16 &&
              sizeof(TBlockKeyAccount) == 216);
static_assert(offsetof(TDataBlock<TBlockKeyAccount>, TimeEvent) == 264 &&
              sizeof(TDataBlock<TBlockKeyAccount>) == 272);

// An address of an account.
struct TBlockAddressAccount {
  int64_t AccountID;
  int64_t FromBlock;  // the account's previous address block; 0 for the first
  TAddress Address;
};
static_assert(offsetof(TBlockAddressAccount, FromBlock) == 8 &&
              offsetof(TBlockAddressAccount, Address) == 16 && sizeof(TBlockAddressAccount) == 48);
static_assert(offsetof(TDataBlock<TBlockAddressAccount>, TimeEvent) == 96 &&
              sizeof(TDataBlock<TBlockAddressAccount>) == 104);

// Outcomes of a sign-in request.
enum : int32_t {
  kSignIntoSucceeded = 0,
  kSignIntoUnknownAccount = 2,
  kSignIntoWrongPassword = 309,
};

// One sign-in request, whatever its outcome.
struct TBlockSignInto {
  TUserRandomKey UserRandomKey;  // the key a client presents to find its sign-in
  int32_t AccountID;             // the account asked for; 0 when none was named
  int32_t StatusCode;            // kSignInto...
};
static_assert(offsetof(TBlockSignInto, AccountID) == 32 && offsetof(TBlockSignInto, StatusCode) == 36 &&
              sizeof(TBlockSignInto) == 40);
static_assert(offsetof(TDataBlock<TBlockSignInto>, Data) == 44 &&
              offsetof(TDataBlock<TBlockSignInto>, TimeEvent) == 88 &&
              sizeof(TDataBlock<TBlockSignInto>) == 96);

// An account's newest block in each of its chains.
struct TBlockStateAccount {
  int64_t LastAccount;   // in "accounts-detail"
  int64_t LastSignInto;  // in "accounts-signinto"
  int64_t LastKey;       // in "accounts-keys"
  int64_t LastAddress;   // in "accounts-addresses"
};
static_assert(offsetof(TBlockStateAccount, LastSignInto) == 8 &&
              offsetof(TBlockStateAccount, LastKey) == 16 &&
              offsetof(TBlockStateAccount, LastAddress) == 24 && sizeof(TBlockStateAccount) == 32);
static_assert(offsetof(TDynamicBlock<TBlockStateAccount>, Data) == 16 &&
              sizeof(TDynamicBlock<TBlockStateAccount>) == 48);

// Compiled once, in Blockchain.Account.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockAccount);
ZT_EXTERN_DATA_CHAIN(TBlockDetailAccount);
ZT_EXTERN_DATA_CHAIN(TBlockKeyAccount);
ZT_EXTERN_DATA_CHAIN(TBlockAddressAccount);
ZT_EXTERN_SPARSE_DATA_CHAIN(TBlockSignInto);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockStateAccount);

class TAccountChain : public TDataChain<TBlockAccount> {
 public:
  using TDataChain::TDataChain;
};

class TDetailAccountChain : public TDataChain<TBlockDetailAccount> {
 public:
  using TDataChain::TDataChain;
};

class TKeysAccountChain : public TDataChain<TBlockKeyAccount> {
 public:
  using TDataChain::TDataChain;
};

class TAddressAccountChain : public TDataChain<TBlockAddressAccount> {
 public:
  using TDataChain::TDataChain;
};

// Its history can be discarded.
class TSignIntoChain : public TSparseDataChain<TBlockSignInto> {
 public:
  using TSparseDataChain::TSparseDataChain;
};

class TStateAccountChain : public TDynamicChain<TBlockStateAccount> {
 public:
  using TDynamicChain::TDynamicChain;
};

class TBlockchain;

// The key registered for `accountID`: that of its newest key block, empty when
// it has none. An ID outside the account chains fails in the chain read.
TBytes RegisteredPublicKey(TBlockchain& blockchain, int64_t accountID);
