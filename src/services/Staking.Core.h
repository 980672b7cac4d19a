#pragma once
// The logged-in account's stakes of the native coin and its staked balance,
// read from the staking chains and handed to the screens. Each look reads only
// what was added since the last: the stakes and returns newer than those
// already read (following each block's link to the holding's previous one),
// and, while the account holds no coin yet, the holdings added since. Main
// thread only.

#include <cstdint>
#include <string>

#include "Blockchain.Ico.h"
#include "Services.Intf.h"
#include "Staking.Types.h"

class TBlockchain;
class TQueriesCore;

class TStakingCore final : public IStakingCore {
 public:
  TStakingCore(TBlockchain& blockchain, TQueriesCore& queriesCore);

  void DoSwitchNetwork(const std::string& networkName) override;
  // Starts over for `accountID` (0: none) and reports the stakes at once.
  void SetAccount(int64_t accountID) override;
  // Reads what was added and reports when it held anything new.
  void DoStaking() override;
  // Orders and numbers the stakes (the newest is 1; the list in ID order) and
  // reports them with the balance.
  void DoUpdateStaking() override;
  std::string StakingSymbol() override { return FStakingSymbol; }

  const TStakings& Stakings() const { return FStakings; }
  int64_t TokenID() const { return FTokenID; }

 private:
  void Reset(int64_t accountID);
  // Looks for the account's coin holding among the holdings added since the last look.
  void FindHolding();
  // True when a stake or a return was new.
  bool Scan();
  long double ToCoins(TAmount amount) const;

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  int64_t FAccountID = 0;
  int64_t FLastStakingBlock = 0;
  int64_t FLastUnstakingBlock = 0;
  // The holdings already searched for the account's coin holding.
  int64_t FHoldingsRead = 0;
  TStakings FStakings;
  std::string FStakingSymbol = "QVX";
  int64_t FTokenID = 0;
  long double FStakingAmount = 0;
  TIcoChain::TBlock FIco{};
};
