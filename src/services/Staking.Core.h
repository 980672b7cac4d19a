#pragma once
// The logged-in account's stakes of the native coin and its staked balance,
// read from the staking chains and handed to the screens. Each look reads only
// what was added since the last: the stakes and returns newer than those
// already read (following each block's link to the holding's previous one),
// and, while the account holds no coin yet, the holdings added since.
//
// A stake earns its part of each royalty the holding receives in the coin
// while the stake runs: the holding's share, split among its running stakes by
// the weight the royalty gave each. Shares paid in other tokens go to other
// holdings and are not a stake's profit. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Blockchain.Ico.h"
#include "Services.Intf.h"
#include "Staking.Reports.h"
#include "Staking.Types.h"

class TBlockchain;
class TQueriesCore;

class TStakingCore final : public IStakingCore {
 public:
  TStakingCore(TBlockchain& blockchain, TQueriesCore& queriesCore, TStakingReports reports);

  void DoSwitchNetwork(const std::string& networkName) override;
  // Starts over for `accountID` (0: none) and reports the stakes at once.
  void SetAccount(int64_t accountID) override;
  // Reads what was added and reports when it held anything new.
  void DoStaking() override;
  // Reports the stakes, numbered (the newest is 1) and in ID order, with the
  // balance.
  void DoUpdateStaking() override;
  std::string StakingSymbol() override { return FStakingSymbol; }

  // How many days of profit a stake's Profits hold, the oldest first and
  // today's last.
  static constexpr size_t kProfitDays = 30;
  // The clock that decides today and how long a stake has run (settable for tests).
  std::function<TUnixTime()> Clock = &TUnixTime::Now;

  const TStakings& Stakings() const { return FStakings; }
  int64_t TokenID() const { return FTokenID; }

 private:
  // A stake's place in time, which decides its number.
  struct TRank {
    TDateTime StakeDate;
    int64_t ID;
  };
  // Oldest first: the earlier stake date, the lower ID at equal dates.
  static bool Older(const TRank& a, const TRank& b) {
    return a.StakeDate != b.StakeDate ? a.StakeDate < b.StakeDate : a.ID < b.ID;
  }

  // What a look reads of a stake it has not listed yet.
  struct TFound {
    int64_t ID;
    int64_t DelegateAccountID;
    TAmount Amount;
    TDateTime StakeDate;
    uint32_t StakeDays;
  };

  // What decides a stake's part of a royalty, and the parts it earned.
  struct TEarning {
    int64_t Time;
    long double Coins;
  };
  struct TTerms {
    int64_t Start;  // the stake's block time, UTC seconds
    uint32_t Days;
    TAmount Amount;
    std::vector<TEarning> Earnings;
  };

  void Reset(int64_t accountID);
  // Looks for the account's coin holding among the holdings added since the last look.
  void FindHolding();
  // True when a stake or a return was new.
  bool Scan();
  // Reads the royalties added since the last look; true when a stake earned.
  bool ScanRoyalties();
  // Splits the holding's `share` of the royalty paid at `time` among its stakes
  // running then; true when one earned.
  bool Share(int64_t time, TAmount share);
  // The figures that depend on today: the daily profits, the average per day
  // and the yearly rate so far.
  void DescribeEarnings(TStaking& staking, const TTerms& terms, int64_t now, long double today) const;
  // The stake of `id`, or null.
  TStaking* Find(int64_t id);
  // Adds the stakes found (in the walk's order) to the list, keeping it in ID
  // order and every stake numbered.
  void Insert(const std::vector<TFound>& found);
  // Fills in a new stake of the list.
  void Describe(TStaking& staking, const TFound& found, int32_t num) const;
  long double ToCoins(TAmount amount) const;

  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
  TStakingReports FReports;
  int64_t FAccountID = 0;
  int64_t FLastStakingBlock = 0;
  int64_t FLastUnstakingBlock = 0;
  // The holdings already searched for the account's coin holding.
  int64_t FHoldingsRead = 0;
  // The royalty blocks already read.
  int64_t FRoyaltiesRead = 0;
  // By stake ID.
  std::map<int64_t, TTerms> FTerms;
  // The stakes that earned, so that an update describes only those and stays
  // as cheap as the new blocks it read.
  std::vector<int64_t> FEarning;
  // In ID order.
  TStakings FStakings;
  // The stakes oldest first, so that new stakes, the newest as a rule, go at the end.
  std::vector<TRank> FRanks;
  // Room for the stakes a look finds and their ranks, kept from look to look.
  std::vector<TFound> FFound;
  std::vector<TRank> FFreshRanks;
  TStakings FAdded;
  std::string FStakingSymbol = "QVX";
  int64_t FTokenID = 0;
  long double FStakingAmount = 0;
  TIcoChain::TBlock FIco{};
  // One coin in the coin's smallest units, for every amount converted.
  long double FCoinUnit = 1;
};
