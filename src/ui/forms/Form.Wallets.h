#pragma once
// The wallets screen ("Crypto" tab): the account's total in bitcoin and in
// dollars, and one card per wallet — every token the account holds, the six
// coins of the cloud exchange, and the inactive Telegram card on top. Cards
// sort by dollar value, ticker and cloud flag, largest first (smallest first
// with "Balance"); "Show favorites" hides the hidden
// wallets, which the edit mode chooses and the core stores per account. The
// card set only grows; a card is detached, never deleted.

#include <QCheckBox>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "Frame.EditNavigationBar.h"
#include "Frame.Navigation.h"
#include "Frame.StackView.h"
#include "Frame.Wallet.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"
#include "UI.TouchAnimation.h"

// The order of the cards: dollar value, then ticker (ordinal, case-sensitive),
// then the cloud flag (a token before a cloud coin), all reversed unless
// `ascending`. An exact order (a strict weak ordering, a value that is no
// number counting as 0), so that a stable sort keeps equal cards in place.
bool WalletBefore(const TWalletFrame& a, const TWalletFrame& b, bool ascending);

class TWalletsForm : public TBaseForm, public IWalletsForm, public IEditBarNavigationDelegate {
 public:
  static constexpr const char* kCloudSymbols[] = {"BTC", "LTC", "ETH", "USDT", "TRX", "TRON_USDT"};
  TWalletsForm();

  TEditNavigationBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* FullAccountBalanceLabel;
  QLabel* IDLabel;
  QLabel* BalanceValueLabel;
  QLabel* BalanceValueDollarsLabel;
  QLabel* MyWalletsLabel;
  QWidget* OptionLayout;
  QWidget* RectBalance;
  QCheckBox* cbSortBalance;
  QLabel* txtBalance;
  QWidget* RectShowFavor;
  QCheckBox* cbShowFavorites;
  QLabel* txtShowFavor;
  TStackViewFrame* Content;
  TNavigationFrame* NavigationFrame;
  TTouchAnimation Ani;

  // Every card ever made, in the current order (the Telegram card included).
  std::vector<TWalletFrame*> FWallets;
  bool FChanged = false;
  std::vector<std::string> FHiddenSymbols;
  std::string FNetwork;

  // IWalletsForm
  void SetNetwork(const std::string& network) override;
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) override;
  void ChangeHiddenWallets(const std::string& symbols) override;
  void SetUSDRate(const std::string& symbol, long double rate) override;
  void UpdateSymbolImage(const std::string& symbol) override;

  // IEditBarNavigationDelegate
  void AnimationProcess(float normalizedTime) override;
  void AnimationFinish() override;
  void EditClick() override {}
  void CancelClick() override { FChanged = false; }
  void ReadyClick() override {}
  void ChangeMode() override;

  // The account's line and its wallets, fed from the account state.
  void ShowAccount(const std::string& accountText, bool accountActive);
  void SetWallet(const std::string& symbol, const std::string& address, const std::string& amountS,
                 long double amount);
  // The account's wallets went with its session.
  void DropWallets();
  void DoUpdateBalance();
  void SortWallets(bool ascending);
  void UpdateWalletsVisibility();
  void UpdateTotalBalance();
  bool IsHiddenWallet(const std::string& symbol) const;
  TWalletFrame* FindWallet(const std::string& symbol, bool isCloud) const;
  bool Attached(const TWalletFrame* card) const;
  void OnSortBalanceClick();
  void OnFavoritesClick();

 private:
  TWalletFrame* MakeCard(bool isCloud);
  void AddOrUpdateWallet(const std::string& symbol, const std::string& amountText, bool isCloud,
                         long double amount);
  void CardClick(TWalletFrame* card);
  void Attach(TWalletFrame* card);
  void Detach(TWalletFrame* card);
  void UpdateWalletImage(TWalletFrame* card);
  bool InEditMode() const { return NavigationBar->InEditMode(); }

  // Holds the detached cards (hidden, still owned by the form).
  QWidget* FDetached;
  TAccountSubscription FAccount, FBalances;
};

// Lets the UI core make the wallets screen when it is first shown (a
// registration the program's entry makes).
void RegisterWalletsScreen();
