#include "Blockchain.Account.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Blockchain.Master.h"
#include "Blockchain.Royalty.h"
#include "Blockchain.Staking.h"
#include "Blockchain.Token.h"
#include "Blockchain.Transfer.h"

// The order is a network format: it is the order of the chains in the block
// stream. The master chain comes last, after every chain its entries name.
void TBlockchain::RegisterChains() {
  RegisterChain(AccountChain, "accounts", 1);
  RegisterChain(DetailAccountChain, "accounts-detail", 2);
  RegisterChain(KeysAccountChain, "accounts-keys", 14);
  RegisterChain(AddressAccountChain, "accounts-addresses", 15);
  RegisterChain(SignIntoChain, "accounts-signinto", 3);
  RegisterChain(StateAccountChain, "accounts-state", 0);
  RegisterChain(IcoChain, "tokens", 4);
  RegisterChain(IcoFeeChain, "tokens-fee", 5);
  RegisterChain(StateIcoChain, "tokens-fee-state", 0);
  RegisterChain(IcoDetailChain, "tokens-detail", 23);
  RegisterChain(StateIcoDetailChain, "tokens-detail-state", 0);
  RegisterChain(OwnedTokenChain, "tokens-owned", 6);
  RegisterChain(StateTokenChain, "tokens-state", 0);
  RegisterChain(LockedTokenChain, "tokens-locked", 0);
  RegisterChain(TransferChain, "tokens-transfer", 7);
  RegisterChain(RoyaltyChain, "royalty", 20);
  RegisterChain(StakingChain, "staking", 21);
  RegisterChain(UnstakingChain, "unstaking", 22);
  RegisterChain(StateStakingChain, "staking-state", 0);
  RegisterChain(MasterChain, "master", 0);
}
