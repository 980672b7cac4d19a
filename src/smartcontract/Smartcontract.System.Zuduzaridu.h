#pragma once
// The Zuduzaridu game ("system://zuduzaridu"): numbered games for a fixed
// number of players at a fixed price. Each participation is an invoice paid
// through the payment contract and may be cancelled with a refund; the owner
// ends a game naming its winners, who must hold a paid entry of it, and pays
// them fixed shares of the pot; finished games yield a profit shared among the
// holders of "ZAVIDU". What the owner's balance cannot pay is recorded as a
// win record with Error 1, never skipped silently.

#include <cstdint>
#include <string>
#include <vector>

#include "Smartcontract.System.Lottery.h"
#include "Smartcontract.System.Zuduzaridu.Types.h"

// A winner's prize, in token units.
struct TPaidWin {
  int64_t AccountID = 0;
  TAmount Amount = 0;
};

class TContractSystemZuduzaridu : public TContractSystemLottery {
 public:
  using TContractSystemLottery::TContractSystemLottery;

  // The owner's "DoStart", "DoBuy", "DoCancelPay", "DoEnd" and "DoProfit".
  void DoTransaction() override;

  void DoStart(const std::string& data);
  void DoBuy(const std::string& data);
  void DoCancel(const std::string& data);
  void DoEnd(const std::string& data);
  void DoProfit(const std::string& data);

 private:
  // A call naming a game's start block (part 1) with its JSON (part 2).
  struct TGameCall {
    std::vector<std::string> Parts;
    int64_t StartIndex = 0;
    TZuduzariduStartData Start{};
    nlohmann::json Params;
  };
  TGameCall ReadGameCall(const std::string& data);
  // Whether a stop record closes the game of `call`: its entries are settled.
  bool Stopped(const TGameCall& call);
  // The payment records of this contract's game `game` from `startIndex` on.
  std::vector<TContractsResultChain::TBlock> GamePayments(int64_t startIndex, int32_t game);
  // The newest paid, uncancelled status record of `account`'s invoice number
  // `payment`; its ID is 0 when there is none.
  TContractsResultChain::TBlock FindPaidPayment(int64_t startIndex, int32_t game, int64_t account,
                                                int32_t payment);
  // Pays `amount` to `accountID`, or records it with Error 1 when the owner's
  // balance cannot.
  void PayOrRecord(Smartcontract::TToken& owner, const Smartcontract::TIco& ico, const std::string& identity,
                   int64_t accountID, int64_t link, int32_t game, TAmount amount);
};
