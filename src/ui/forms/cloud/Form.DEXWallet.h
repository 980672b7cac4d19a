#pragma once
// A screen of the cloud exchange: it works with the cloud core, not the DEX
// client, and keeps the DEX name its class was given.
// The cloud exchange's wallet: four fixed coins with the user's balance of
// each (JXT from the chain at once, BTC and LTC asked of the exchange, ETH
// without a source), the BTC balance as the full balance, Deposit and
// Withdraw, and a bottom bar to the markets list and the orders. A coin
// opens the currency screen. Main thread only.

#include <QLabel>
#include <array>
#include <string>

#include "Frame.Transfer.h"
#include "Frame.WalletsReplenish.h"
#include "UI.Form.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"

enum class TSourceBalance { None, Blockchain, Cloud };

struct TWallet {
  long double Amount = 0;
  std::string Symbol;
  TSourceBalance SourceBalance = TSourceBalance::None;
  std::string Address;   // the deposit address on the exchange, from the balance answer
  bool Waiting = false;  // a balance is expected and not yet known
};
using TWallets = std::vector<TWallet>;

// A coin row: its ticker and its balance ("-" while it is not known).
class TDEXWalletItem : public TClickRectangle {
 public:
  static constexpr int kHeight = 60;
  explicit TDEXWalletItem(int tag, QWidget* parent = nullptr);
  int Tag;
  QLabel* Text;
  QLabel* TextAmountCrypto;
};

class TDEXWalletForm : public TForm, public IDEXWalletForm {
 public:
  // The bottom bar is this part of the form's height.
  static constexpr double kBottomBarPart = 9.275;
  TDEXWalletForm();

  QLabel* lblWallet;
  QLabel* lblFAB;
  QLabel* lblAmountCrypt;
  QLabel* lblAmountCurrency;
  TClickRectangle* AddButton;
  QLabel* lblAdd;
  TClickRectangle* ExtrButton;
  QLabel* lblExtr;
  QLabel* lblHEB;
  QLabel* AlphabeticallyText;
  QWidget* lstCrypto;
  TDEXWalletItem* lstJXT;
  TDEXWalletItem* lstBTC;
  TDEXWalletItem* lstLTC;
  TDEXWalletItem* lstETH;
  QWidget* BottomBar;
  TClickRectangle* MarketItem;
  TClickRectangle* OrdersItem;
  TClickRectangle* WalletsItem;
  QWidget* mltvwDepositWithdraw;
  TWalletsReplenish* Deposit;
  TWalletsTransfer* Transfer;

  TWallets Wallets;
  std::string FSymbol;
  long double FAmount = 0;

  // IDEXWalletForm
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) override;

  // The drawers of a coin, which no control of this screen opens.
  void ShowDeposit(const TDEXWalletItem* item);
  void ShowWithdraw(const TDEXWalletItem* item);
  void CloseDrawer();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::array<TDEXWalletItem*, 4> Items() const { return {lstJXT, lstBTC, lstLTC, lstETH}; }
  void RefreshBalances();
  void ShowItem(int index);
  void ItemClick(const TDEXWalletItem* item);
  void ShowDrawer(QWidget* panel);
  void TransferClick();
};

void RegisterDEXWalletScreen();
