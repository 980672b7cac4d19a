#pragma once
// The swap of a wallet token for its counterpart "rEDO" at the cloud
// exchange, and back: an amount, a commission in ETH (the cloud's ETH
// balance beside it) and the direction, flipped by the symbol button.
// Exchange hands the swap to the core, which asks for confirmation through
// ShowConfirmation: the user answers a question with the amount, both symbols
// and the commission. From the tap until the result, the question's Cancel or
// the end of the wait, Exchange takes no further tap.

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "Frame.NavigationBar.h"
#include "UI.AccountFields.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TCloudExchangeForm : public TBaseForm, public ICloudExchangeForm {
 public:
  static constexpr int kMaxAmountLength = 32;
  static constexpr int kMaxCommissionLength = 60;
  static constexpr int kKeyboardGap = 20;
  TCloudExchangeForm();

  TNavigationBarFrame* NavigationBar;
  TScrollBox* ScrollBox;
  QLabel* TitleLabel;
  QLabel* AmountLabel;
  QLineEdit* AmountEdit;
  TClickRectangle* SymbolButton;
  QLabel* SymbolLabel;
  QLabel* BalanceLabel;
  QLabel* CommissionLabel;
  QLineEdit* CommissionEdit;
  QLabel* CryptoLabel;
  QLabel* BalanceETHLabel;
  QWidget* BottomLayout;
  TWaitButton* ExchangeButton;
  TKeyboardSpacer* KeyboardLayout;

  std::string FSymbol;
  std::string FSymbolBack;
  bool FReverse = false;
  std::string FSymbolBalance;
  std::string FSymbolBackBalance;
  int32_t FConfirmationTargetID = 0;
  // The commission of the swap asked for last, for its question.
  long double FCommission = 0;

  // ICloudExchangeForm
  void SetSymbol(const std::string& symbol) override;
  // The account's balance of `symbol`, fed from the account state.
  void SetWallet(const std::string& symbol, const std::string& address, const std::string& amountS,
                 long double amount);
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) override;
  void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                          long double commissionETH) override;
  void ShowConfirmation(const std::string& symbol, bool reverse, long double amount,
                        int32_t targetID) override;
  void ShowResult(const std::string& error) override;
  void ShowWait(bool wait) override;

  void SymbolButtonClick();
  void ExchangeButtonClick();
  void ShowKeyboardAnimationFinish();

 private:
  void RefreshLabels();
  void PlaceSymbolButton();
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Feeds SetWallet from the account state.
  TAccountSubscription FBalances;
};

void RegisterCloudExchangeScreen();
