/*
 * Keeps a working copy of one holding's blocks and writes changes from that copy back to the
 * chains. Create or Get fills the copy, AvailableAmount and Available judge it, and TransferTo,
 * Stake and Unstake append a block and then point the holding's state at it. An owned-token block
 * and its two state blocks are looked up by one shared ID, so the three chains must grow in step.
 * TransferTo checks the balance but not the reserves; a caller that must respect stakes, holds and
 * locks asks AvailableAmount first.
 */
#include "Smartcontract.Token.Types.h"

#include <algorithm>

#include "Blockchain.Account.h"
#include "Smartcontract.Types.h"

namespace Smartcontract {

namespace {

// The side of `transfer` with code `direct`. A state block names only the
// paying or the receiving side; any other code is a damaged chain.
TTknFromTo& SideOf(TTransferChain::TBlock& transfer, TDirect direct) {
  Panic(direct != TDirect::From && direct != TDirect::To, "tokens-state wrong direct");
  // TransferTo puts the payer in Tkn[0] and the receiver in Tkn[1], so From must have code 1 and
  // To code 2 for this index to hit the right side.
  return transfer.Data.Tkn[uint8_t(direct) - 1];
}

}  // namespace

TToken::TToken(TBlockchain& blockchain, TUnixTime timeEvent) : Blockchain(blockchain), TimeEvent(timeEvent) {
  Indefinite();
}

// Replaces all four blocks, because a reused record with a leftover StateToken.ID would make
// TransferTo debit the earlier holding instead of issuing the amount.
void TToken::Indefinite() {
  OwnedToken = Blockchain.OwnedTokenChain()->NewBlock();
  StateToken = Blockchain.StateTokenChain()->NewBlock();
  LastTransfer = Blockchain.TransferChain()->NewBlock();
  StateStaking = Blockchain.StateStakingChain()->NewBlock();
}

void TToken::Create(int64_t accountID, int64_t icoID, const std::string& address, uint8_t status,
                    TAmount holdAmount) {
  Require(accountID != 0 && Blockchain.AccountChain()->Exists(accountID), "unknown account");
  Require(icoID != 0, "unknown ico");

  OwnedToken = Blockchain.OwnedTokenChain()->NewBlock();
  OwnedToken.Data.OwnerID = int32_t(accountID);
  OwnedToken.Data.IcoID = int32_t(icoID);
  OwnedToken.Data.Address = address.empty() ? TAddress::GenerateNew() : TAddress::Create(address);
  OwnedToken.Data.HoldAmount = holdAmount;
  AppendBlock(Blockchain, *Blockchain.OwnedTokenChain(), OwnedToken, TimeEvent, status);

  StateToken = Blockchain.StateTokenChain()->NewBlock();
  StateToken.Status = 1;
  // Needed before any transfer exists: Get passes this code to SideOf, which panics on anything
  // but From or To.
  StateToken.Data.Direct = TDirect::To;
  // Must receive the same ID as OwnedToken, since Get finds both state blocks by OwnedToken.ID.
  Blockchain.StateTokenChain()->Add(StateToken);

  StateStaking = Blockchain.StateStakingChain()->NewBlock();
  StateStaking.Status = 1;
  Blockchain.StateStakingChain()->Add(StateStaking);

  LastTransfer = Blockchain.TransferChain()->NewBlock();
}

void TToken::Create(int64_t tokenID, int64_t accountID, int64_t icoID, const std::string& address,
                    uint8_t status, TAmount holdAmount) {
  // A nonzero tokenID makes Get ignore accountID and icoID, so the caller has to check itself that
  // the loaded holding is of the token it expects, as LoadReceiver does.
  if (!Get(tokenID, accountID, icoID)) Create(accountID, icoID, address, status, holdAmount);
}

TBoolean TToken::Get(int64_t tokenID, int64_t accountID, int64_t icoID) {
  if (tokenID != 0) {
    OwnedToken = Blockchain.OwnedTokenChain()->Get(tokenID);
  } else if (accountID == 0 || icoID == 0 ||
             !Blockchain.OwnedTokenChain()->GetTokenByAccount(int32_t(accountID), int32_t(icoID),
                                                              OwnedToken)) {
    // StateToken, LastTransfer and StateStaking keep their earlier contents here, so after a
    // failed Get the record needs Create, Indefinite or another Get before use.
    return TBoolean::Create(false, "token not found");
  }
  StateToken = Blockchain.StateTokenChain()->Get(OwnedToken.ID);
  LastTransfer = Blockchain.TransferChain()->Get(StateToken.Data.LastBlock);
  // A holding that last paid has Direct From and reads Tkn[0].Amount, what was left after paying;
  // one that last received reads Tkn[1].Amount.
  StateToken.Data.Amount = SideOf(LastTransfer, StateToken.Data.Direct).Amount;
  StateStaking = Blockchain.StateStakingChain()->Get(OwnedToken.ID);
  return TBoolean::Create(true);
}

TBoolean TToken::AvailableAmount(TAmount amount, TAmount divisor) {
  if (divisor == 0) throw EDivByZero("Division by zero");
  // Rounds down, and divides the balance only, not the reserve. Balance 1000 with divisor 3 gives
  // 333, which covers amount 300 with reserve 33 but not 301.
  const TAmount balance = StateToken.Data.Amount / divisor;
  return TBoolean::Create(balance >= TAmountHelper::SafeAdd(amount, LargestReserve()), "insufficient funds");
}

// With a balance of 100, 30 staked, 50 held and 20 locked, the reserve is 50, not the sum 100, so
// 50 may leave.
TAmount TToken::Available() {
  const TAmount reserve = LargestReserve();
  return StateToken.Data.Amount > reserve ? StateToken.Data.Amount - reserve : 0;
}

TAmount TToken::LargestReserve() {
  // Each reserve counts alone: a held amount may also be staked or locked.
  return std::max({StateStaking.Data.Amount, OwnedToken.Data.HoldAmount,
                   Blockchain.LockedTokenChain()->LockedAmount(OwnedToken.ID)});
}

void TToken::TransferTo(TToken& receiver, TAmount amount, TTransferChain::TBlock& transfer) {
  transfer = Blockchain.TransferChain()->NewBlock();
  // The indefinite token issues exactly what it sends.
  if (StateToken.ID == 0) StateToken.Data.Amount = amount;
  transfer.Data.Delta = amount;
  // Both new balances are computed before the append, so an overflow raises with nothing written.
  // Moving 30 from a balance of 100 to one of 20 records 70 and 50. The last field links each side
  // to its previous transfer.
  transfer.Data.Tkn[0] = {OwnedToken.ID, TAmountHelper::SafeSub(StateToken.Data.Amount, amount),
                          StateToken.Data.LastBlock};
  transfer.Data.Tkn[1] = {receiver.OwnedToken.ID,
                          TAmountHelper::SafeAdd(receiver.StateToken.Data.Amount, amount),
                          receiver.StateToken.Data.LastBlock};
  // Has to precede the state updates, which store the ID that the transfer gets here.
  AppendBlock(Blockchain, *Blockchain.TransferChain(), transfer, TimeEvent);
  // The fee move in TContractToken::Transfer uses the same record right after the main one, so
  // StateToken must carry the new balance and last block by then. LastTransfer is not refreshed;
  // the new block is in `transfer`.
  Blockchain.StateTokenChain()->UpdateBalance(StateToken, transfer.Data.Tkn[0].Amount, transfer.ID,
                                              TDirect::From);
  Blockchain.StateTokenChain()->UpdateBalance(receiver.StateToken, transfer.Data.Tkn[1].Amount, transfer.ID,
                                              TDirect::To);
}

void TToken::Stake(TAmount amount, int64_t delegateAccountID, uint32_t stakeDays) {
  auto block = Blockchain.StakingChain()->NewBlock();
  block.Data.TokenID = OwnedToken.ID;
  block.Data.Amount = amount;
  block.Data.StakeDays = stakeDays;
  block.Data.DelegateAccountID = delegateAccountID;
  // Read before UpdateStaking receives the new ID, so that the new stake links to the previous
  // one.
  block.Data.FromBlock = StateStaking.Data.LastStakingBlock;
  AppendBlock(Blockchain, *Blockchain.StakingChain(), block, TimeEvent);
  Blockchain.StateStakingChain()->UpdateStaking(StateStaking, amount, block.ID);
}

// Nothing here compares `staking` with this holding, so the caller must pass one of its own stakes
// that is still to be returned. Unstaking blocks form a list separate from the stakes.
void TToken::Unstake(const TStakingChain::TBlock& staking) {
  auto block = Blockchain.UnstakingChain()->NewBlock();
  block.Data.StakingBlock = staking.ID;
  block.Data.FromBlock = StateStaking.Data.LastUnstakingBlock;
  AppendBlock(Blockchain, *Blockchain.UnstakingChain(), block, TimeEvent);
  Blockchain.StateStakingChain()->UpdateUnstaking(StateStaking, staking.Data.Amount, block.ID);
}

}  // namespace Smartcontract
