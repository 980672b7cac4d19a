#pragma once
// The token balance chains. A holding (one account's holding of one token) is a
// block of "tokens-owned"; its index there is its token ID and the index of its
// balance in "tokens-state". Token ID 0 is no holding. "tokens-locked" lists
// amounts locked on holdings; nothing writes it but its file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Blockchain.DataChain.h"
#include "Blockchain.DataTypes.h"
#include "Blockchain.DynamicChain.h"
#include "Blockchain.Types.h"

// Status of the holding that receives a new token's whole supply.
constexpr uint8_t kStatusSupplyHolding = 2;

struct TBlockOwnedToken {
  int32_t OwnerID;  // the holder's account ID
  int32_t IcoID;    // the token's ICO ID
  TAddress Address;
  TAmount HoldAmount;  // withheld from spending; fixed at creation

  bool Owned(int32_t accountID, int32_t icoID) const { return OwnerID == accountID && IcoID == icoID; }
};
static_assert(offsetof(TBlockOwnedToken, IcoID) == 4 && offsetof(TBlockOwnedToken, Address) == 8 &&
              offsetof(TBlockOwnedToken, HoldAmount) == 40 && sizeof(TBlockOwnedToken) == 48);
static_assert(offsetof(TDataBlock<TBlockOwnedToken>, Data) == 48 &&
              offsetof(TDataBlock<TBlockOwnedToken>, TimeEvent) == 96 &&
              sizeof(TDataBlock<TBlockOwnedToken>) == 104);

// A holding's balance: the balance its last transfer recorded for its side.
struct TBlockStateToken {
  TAmount Amount;
  int64_t LastBlock;  // the last "tokens-transfer" block that changed it; 0 for none
  TDirect Direct;     // the holding's side in that transfer
};
static_assert(offsetof(TBlockStateToken, LastBlock) == 8 && offsetof(TBlockStateToken, Direct) == 16 &&
              sizeof(TBlockStateToken) == 24);
static_assert(sizeof(TDynamicBlock<TBlockStateToken>) == 40);

struct TBlockLockedToken {
  int64_t TokenID;  // the holding the amount is locked on
  TAmount Amount;
};
static_assert(offsetof(TBlockLockedToken, Amount) == 8 && sizeof(TBlockLockedToken) == 16);
static_assert(sizeof(TDynamicBlock<TBlockLockedToken>) == 32);

// Compiled once, in Blockchain.Token.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockOwnedToken);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockStateToken);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockLockedToken);

// Its lookups scan the chain from the enumeration start (0 unless set) to the
// last block and take the first match; they must not run inside another
// enumeration of the chain.
class TOwnedTokenChain : public TDataChain<TBlockOwnedToken> {
 public:
  using TDataChain::TDataChain;

  // The account's holding of the token. False, and `block` unchanged, when there
  // is none or `accountID` is 0 (then the chain is not read).
  bool GetTokenByAccount(int32_t accountID, int32_t icoID, TBlock& block);
  // The holding whose address is `address` as stored (its first 32 bytes, letter
  // case kept). False, and `block` unchanged, when there is none or `address` is empty.
  bool GetTokenByAddress(const std::string& address, TBlock& block);
};

class TStateTokenChain : public TDynamicChain<TBlockStateToken> {
 public:
  using TDynamicChain::TDynamicChain;

  // Stores the balance, last transfer and side in `block` and rewrites it at its
  // ID. Block 0 (ID 0, the side that is no holding) is left alone, block and chain.
  void UpdateBalance(TBlock& block, TAmount amount, int64_t lastBlock, TDirect direct);
};

class TLockedTokenChain : public TDynamicChain<TBlockLockedToken> {
 public:
  using TDynamicChain::TDynamicChain;

  // The sum of the amounts locked on the holding; ERequireException "amount
  // overflow" when it passes the largest amount. Scans the whole chain.
  TAmount LockedAmount(int64_t tokenID);
};
