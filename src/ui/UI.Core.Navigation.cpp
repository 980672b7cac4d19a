// The navigation stack: back, savepoint, cancel, log-out and leaving the DEX.

#include <algorithm>

#include "App.Intf.h"
#include "UI.Core.h"

void TUICore::PopBackwardInto(TForm*& target) {
  if (FBackwardStack.empty()) {
    target = nullptr;
    return;
  }
  target = FBackwardStack.back();
  FBackwardStack.pop_back();
}

void TUICore::TruncateBackwardAfter(TForm* form) {
  auto it = std::find(FBackwardStack.rbegin(), FBackwardStack.rend(), form);
  if (it == FBackwardStack.rend()) return;
  FBackwardStack.erase(it.base(), FBackwardStack.end());
}

void TUICore::Backward() {
  TForm* current = GetActiveForm();
  if (current == nullptr) return;
  TForm* target = nullptr;
  do {
    PopBackwardInto(target);
  } while (target != nullptr && target == current);
  if (target != nullptr) {
    FEnableBackward = false;
    try {
      target->Show();
    } catch (...) {
      FEnableBackward = true;
      throw;
    }
    FEnableBackward = true;
    SetMainForm(target);
  }
  // With an empty stack this closes the only screen, which ends the program.
  CloseForm(current);
}

void TUICore::Savepoint() { CancelForm = GetActiveForm(); }

void TUICore::Cancel() {
  TruncateBackwardAfter(CancelForm);
  FEnableBackward = false;
  try {
    ActivateForm(CancelForm, false);
  } catch (...) {
    FEnableBackward = true;
    throw;
  }
  FEnableBackward = true;
  CancelForm = nullptr;
}

void TUICore::DoLogout() {
  // What the session left open is answered Cancel and closed, as by the lock.
  CloseEverythingOpen();
  // The account's figures go before any screen is shown again.
  AccountState().EndSession();
  ShowStart();
  FStorage = Queries::TStorage();
  FCloudPair = TPair();
  FCloudPairs.clear();
  FDEXNotConfigured = false;
  const std::vector<TForm*> forms = FApplication->Forms();
  for (TForm* form : forms) {
    if (form != FApplication->MainForm()) CloseForm(form);
  }
  // The screens bound to the account, in this order.
  for (TScreenSlot slot :
       {TScreenSlot::Wallets, TScreenSlot::Wallet, TScreenSlot::CoinWallet, TScreenSlot::DEXMarket,
        TScreenSlot::NewMainMenu, TScreenSlot::GameCoin, TScreenSlot::GameDice, TScreenSlot::ZTokensList,
        TScreenSlot::DEXExchanges, TScreenSlot::DEXMarketsShedule, TScreenSlot::DEXMarkets,
        TScreenSlot::NftList, TScreenSlot::ContractList, TScreenSlot::ContractCreate}) {
    ReleaseScreen(slot, true);
  }
  // The upload screen keeps a file's name for the next file, not for the next
  // account; the chat's typed passwords are the user's, not the next one's.
  ReleaseScreen(TScreenSlot::StorageUpload, true);
  ReleaseScreen(TScreenSlot::SecretChat, true);
  CancelForm = nullptr;
  // The voting screen stays; the account's votes go.
  Fwd<IVoteAForm>([](IVoteAForm& s) { s.ForgetVotes(); });
  Fwd<IDEXTradesForm>([](IDEXTradesForm& s) { s.ForgetAccount(); });
  // The creation wizard stays; its entries go with the account's address.
  FAccountAddress.clear();
  Fwd<INftCreateForm>([](INftCreateForm& s) { s.SetAccountAddress(""); });
}

void TUICore::DoLockScreen() {
  CloseEverythingOpen();
  if (ShowScreen<ILockScreenForm>() == nullptr) return;
  Fwd<ILockScreenForm>([&](ILockScreenForm& s) { s.SetAccount(AccountState().AccountName()); });
}

void TUICore::DoUnlockScreen() { Backward(); }

void TUICore::CheckDEXClosing() {
  if (CancelForm == nullptr || GetActiveForm() != CancelForm) return;
  if (HasAppCore()) AppCore().DEXDisconnect();
  Fwd<IDEXMarketForm>([](IDEXMarketForm& s) { s.SetFirstConnection(); });
  Fwd<IZTokensListForm>([](IZTokensListForm& s) { s.SetFirstConnection(); });
}
