#pragma once
// The staking chains: "staking" holds one block per stake of a holding,
// "unstaking" one per stake returned, and block i of "staking-state" the amount
// holding i has staked with its newest stake and return. A holding's stakes, and
// its returns, are linked newest first through FromBlock, ending at 0.

#include <cstddef>
#include <cstdint>

#include "Blockchain.DataChain.h"
#include "Blockchain.DynamicChain.h"
#include "Blockchain.Types.h"

struct TBlockStaking {
  int64_t TokenID;  // the staking holding
  TAmount Amount;
  uint32_t StakeDays;
  int64_t DelegateAccountID;  // as given by the staker
  int64_t FromBlock;          // the holding's previous stake; 0 for its first
  int64_t Reserved;
};
static_assert(offsetof(TBlockStaking, Amount) == 8 && offsetof(TBlockStaking, StakeDays) == 16 &&
              offsetof(TBlockStaking, DelegateAccountID) == 24 && offsetof(TBlockStaking, FromBlock) == 32 &&
              offsetof(TBlockStaking, Reserved) == 40 && sizeof(TBlockStaking) == 48);
static_assert(offsetof(TDataBlock<TBlockStaking>, TimeEvent) == 96 &&
              sizeof(TDataBlock<TBlockStaking>) == 104);

// A stake returned; it subtracts the amount of the stake it names.
struct TBlockUnstaking {
  int64_t StakingBlock;  // the returned stake's "staking" block
  int64_t FromBlock;     // the holding's previous return; 0 for its first
};
static_assert(offsetof(TBlockUnstaking, FromBlock) == 8 && sizeof(TBlockUnstaking) == 16);
static_assert(offsetof(TDataBlock<TBlockUnstaking>, TimeEvent) == 64 &&
              sizeof(TDataBlock<TBlockUnstaking>) == 72);

struct TBlockStateStaking {
  int64_t LastStakingBlock;    // the newest stake applied
  int64_t LastUnstakingBlock;  // the newest return applied
  TAmount Amount;              // staked now
  int64_t Reserved;
};
static_assert(offsetof(TBlockStateStaking, LastUnstakingBlock) == 8 &&
              offsetof(TBlockStateStaking, Amount) == 16 && offsetof(TBlockStateStaking, Reserved) == 24 &&
              sizeof(TBlockStateStaking) == 32);
static_assert(sizeof(TDynamicBlock<TBlockStateStaking>) == 48);

// The weight a running stake of `amount` for `days` days gives its holding in a
// royalty: the amount times the factor of the window its length falls in,
// truncated; 0 for a length outside every window.
TAmount StakeWeightOf(TAmount amount, uint32_t days);
inline constexpr int64_t kSecondsPerStakeDay = 86400;

// Compiled once, in Blockchain.Staking.cpp.
ZT_EXTERN_DATA_CHAIN(TBlockStaking);
ZT_EXTERN_DATA_CHAIN(TBlockUnstaking);
ZT_EXTERN_DYNAMIC_CHAIN(TBlockStateStaking);

class TStakingChain : public TDataChain<TBlockStaking> {
 public:
  using TDataChain::TDataChain;
};

class TUnstakingChain : public TDataChain<TBlockUnstaking> {
 public:
  using TDataChain::TDataChain;
};

class TStateStakingChain : public TDynamicChain<TBlockStateStaking> {
 public:
  using TDynamicChain::TDynamicChain;

  // Adds `amount` for the stake `blockIndex` and rewrites `block` at its ID, when
  // the block is not block 0 and the stake is newer than its LastStakingBlock;
  // otherwise does nothing, so a stake applies once however often it is replayed.
  // ERequireException "amount overflow" leaves the block unchanged.
  void UpdateStaking(TBlock& block, TAmount amount, int64_t blockIndex);
  // The same for the return `blockIndex`, with LastUnstakingBlock and a subtraction.
  void UpdateUnstaking(TBlock& block, TAmount amount, int64_t blockIndex);
};
