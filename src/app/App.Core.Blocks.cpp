// Deferred work, the fan-out of received blocks, the connection state and the
// answers of confirmation dialogs.

#include "Accounts.Core.h"
#include "App.Core.h"
#include "Balances.Core.h"
#include "Blockchain.Contracts.h"
#include "Blockchain.Core.h"
#include "Blockchain.Ico.h"
#include "Lib.Config.h"
#include "Queries.Core.h"
#include "Queries.Tokens.h"
#include "UI.Intf.h"

void TAppCore::RunWhenChainReady(TThreadProcedure proc) {
  if (FBlocksReceived) {
    FAfterBlocksReceivedProc = nullptr;
    proc();
    return;
  }
  // Only one action waits: the newest request replaces the one before.
  FAfterBlocksReceivedProc = std::move(proc);
  UI().ShowWaitingBlockchain();
}

void TAppCore::BlocksReceived() {
  // A switch that has not finished leaves services on two networks: none of
  // them gets blocks until one has.
  if (!FNetworkSwitched) return;
  if (!FBlocksReceived) {
    FBlocksReceived = true;
    UI().HideWaitingBlockchain();
    // Runs after this call, never inside the fan-out.
    if (FAfterBlocksReceivedProc) ForceQueue(WhileAlive(std::move(FAfterBlocksReceivedProc)));
    FAfterBlocksReceivedProc = nullptr;
  }
  // A service that fails is reported; the others still get the batch.
  RunReported([this] {
    if (!FAccountsCore->DoRegistration()) return;
    if (FRegistrationWait.Has(TWaitData::WaitRegistration)) {
      FRegistrationWait.Clear(TWaitData::WaitRegistration);
      FRegistrationWait.Timer.SetEnabled(false);
      UI().WaitCancel();
      UI().ShowCongrats();
      UI().WaitUnlock();
    }
    if (FRegistrationWait.Has(TWaitData::WaitSetKey)) {
      FRegistrationWait.Clear(TWaitData::WaitSetKey);
      UI().WaitCancel();
      UI().ShowImportKeySuccess();
      UI().WaitUnlock();
    }
  });
  RunReported([this] {
    if (!FRegistrationWait.Has(TWaitData::WaitSetAddress) || !FAccountsCore->DoSetAddress()) return;
    FRegistrationWait.Clear(TWaitData::WaitSetAddress);
    BalancesCore->DoSetAddress();
    UI().DoCreatedAccountAddress(FAccountsCore->GetAddressText());
    UI().DoSetAccountAddress(FAccountsCore->GetAddressText());
  });
  RunReported([this] {
    // Counts only: three reads per batch, no chain scan.
    const int64_t icoDetailCount = FBlockchain->IcoDetailChain()->GetCount();
    const int64_t icoCount = FBlockchain->IcoChain()->GetCount();
    if (icoDetailCount == IcoDetailChainCount && icoCount == IcoChainCount) return;
    IcoDetailChainCount = icoDetailCount;
    IcoChainCount = icoCount;
    QueriesCore->Tokens().ResetCache();
    UI().DoTokensChange();
  });
  RunReported([this] {
    const int64_t contractsCount = FBlockchain->ContractsChain()->GetCount();
    if (contractsCount == ContractsChainCount) return;
    ContractsChainCount = contractsCount;
    UI().DoContractsChange();
  });
  RunReported([this] { UpdateBalances(); });
  RunReported([this] { ContractsResultCore->DoContractsResult(); });
  RunReported([this] {
    StorageCore->ChangeStorage();
    StorageCore->Upload();
  });
  RunReported([this] { RoyaltyTask->UpdateTimer(); });
  RunReported([this] { WebAccessCore->BlocksReceived(); });
  RunReported([this] { WebApiCore->BlocksReceived(); });
  RunReported([this] { FDEXNode->BlocksReceived(); });
  RunReported([this] { NftCore->Update(); });
  RunReported([this] { NoteNftForged(); });
  RunReported([this] { DataWebhook->DoWebhook(); });
  RunReported([this] { StakingCore->DoStaking(); });
  RunReported([this] { CloudCore->BlocksReceived(); });
}

void TAppCore::UpdateBalances() {
  if (FAccountsCore->AccountID() == 0) return;
  BalancesCore->Update();
  PushWalletBalances();
  if (BalancesCore->LastTransactionsUpdated()) {
    UI().DoUpdateLastTransactions(BalancesCore->LastTransactions());
  }
}

void TAppCore::PushWalletBalances() {
  for (const auto& balance : BalancesCore->Balances()) {
    UI().SetWalletBalance(balance.Symbol, balance.Address, balance.AmountS, balance.Amount);
  }
}

void TAppCore::UpdateWallets() {
  PushWalletBalances();
  UI().DoUpdateLastTransactions(BalancesCore->LastTransactions());
  UI().DoChangeHiddenWallets(
      ValuesStorage->GetText(kHiddenWalletsValue + std::to_string(FAccountsCore->AccountID())));
}

void TAppCore::UpdatePayments() { ContractsResultCore->DoUpdatePayments(); }

void TAppCore::SetConnected(bool connected, const std::string& serverAddress) {
  FConnected = connected;
  UI().ShowConnected(connected, serverAddress);
  if (connected) {
    FUptime.Start();
  } else {
    FUptime.Stop();
  }
  FUptimeTimer.SetEnabled(true);
}

void TAppCore::DoSetConnected(bool connected) {
  // After a fatal error networking is gone for good: nothing to switch.
  if (FNetExchange != nullptr) FNetExchange->DoSetConnected(connected);
  FUptime.Reset();
}

void TAppCore::SetBindAddress(const std::string& localIP, const std::string& externalIP) {
  UI().SetBindAddress(localIP, externalIP);
}

void TAppCore::ConfirmResult(bool confirmed, int32_t code) {
  switch (code) {
    case kConfirmNftForge:
      // Kept: the user may be asked again.
      if (confirmed && FConfirmations.NftForge) {
        // A copy runs: the action releases the stored one.
        const TThreadProcedure proc = FConfirmations.NftForge;
        proc();
      }
      break;
    case kConfirmNftBurn: {
      const TThreadProcedure proc = std::move(FConfirmations.NftBurn);
      FConfirmations.NftBurn = nullptr;
      if (confirmed && proc) proc();
      break;
    }
    case kConfirmNftGetCoins:
      if (confirmed) OpenTokenSite(FNftCreation.FeeSymbol, FNftCreation.FeeTotal);
      break;
    case kConfirmCloudExchange: {
      const TThreadProcedure proc = std::move(FConfirmations.CloudExchange);
      FConfirmations.CloudExchange = nullptr;
      if (confirmed && proc) {
        proc();
        FCloudExchange.Waiting = true;
      }
      break;
    }
    default: break;
  }
}
