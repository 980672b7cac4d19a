#pragma once
// The screen of one platform token: its balance and dollar value in the
// token's colours, Deposit, Transfer and Exchange, and the last 15
// transactions in that token. Deposit opens the receive panel with the
// account's address as a QR code in a drawer from the bottom; Transfer opens
// the send panel, whose button asks for confirmation and then hands the
// transfer to the core. In imitation mode the screen shows the token's look
// only: it ignores every update and its buttons are disabled.

#include <QImage>
#include <QLabel>
#include <string>

#include "App.Intf.h"
#include "Frame.ConfirmTransfer.h"
#include "Frame.LastTransaction.h"
#include "Frame.LastTransactionItem.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.Transfer.h"
#include "Frame.WalletsReplenish.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.Resources.h"
#include "UI.Screens.h"
#include "UI.TouchAnimation.h"
#include "UI.WalletImages.h"

class TLoadingStateFrame;

class TWalletForm : public TBaseForm, public IWalletForm, public ILockClosable {
 public:
  static constexpr int kMaxRows = 15;
  static constexpr int kQRSize = TWalletsReplenish::kQRSize;
  static constexpr int kQuietZone = 4;
  TWalletForm();
  ~TWalletForm() override;

  TBitmapRectangle* TopBackgroundImage;
  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* CurrentWalletBalanceLabel;
  QLabel* AccountBalanceValueLabel;
  QLabel* AccountDollarsBalanceValueLabel;
  // Shown in the figures' place until the balance is read.
  TLoadingStateFrame* BalanceLoading;
  QWidget* BottomBackgroundRectangle;
  QWidget* OperationsLayout;
  TClickRectangle* DepositLayout;
  TClickRectangle* TransferLayout;
  TClickRectangle* ExchangeLayout;
  QLabel* DepositLabel;
  QLabel* TransferLabel;
  QLabel* ExchangeLabel;
  QWidget* InfoLayout;
  QWidget* MultiView;

  TTouchAnimation Ani;
  TLastTransaction* LastTransaction;
  long double FAmount = 0;
  TWalletsReplenish* Deposit;
  TWalletsTransfer* Transfer;
  std::string FSymbol;
  std::string FWalletAddress;
  TSymbolResource FRes;
  long double FStakingAmount = 0;
  QImage FBitmap;
  bool FIsImitation = false;
  TConfirmTransferFrame* FConfirmTransferFrame = nullptr;
  // The account and the amount the shown question asks about: what is sent.
  TReceiver FReceiver;
  long double FConfirmAmount = 0;
  uint32_t FFillColor = kAccent;
  // Pressed rows of the list light up.
  bool FRowTouchFeedback = true;

  // IWalletForm
  void SetImitation(bool imitation) override;
  void SetSymbol(const std::string& symbol, const std::string& symbolName) override;
  void SetNetwork(const std::string&) override {}
  // The account's balance of `symbol`, fed from the account state: FSymbol's
  // is shown, every one is the transfer's to check.
  void SetWallet(const std::string& symbol, const std::string& address, const std::string& amountS,
                 long double amount);
  // The part of it staked, fed from the account state.
  void SetStakingBalance(const std::string& symbol, long double amount);
  // The account's last transactions, fed from the account state: FSymbol's
  // are shown.
  void DoUpdateLastTransactions(const Balances::TTransactions& transactions);
  void SetUSDRate(const std::string& symbol, long double rate) override;
  void UpdateSymbolImage(const std::string& symbol) override;

  void DepositLayoutClick();
  void TransferLayoutClick();
  void ExchangeLayoutClick();
  void CopyAddress();
  void CloseMultiView();
  // The drawer closes, with what was typed in it.
  void CloseForLock() override { CloseMultiView(); }
  void MultiViewHidden();
  // The coin wallet screen has its own send handlers.
  virtual void MaxLabelClick();
  virtual void TransferRectangleClick();
  virtual void ConfirmRectangleClick();
  void LastTransactionClick(const TLastTransactionItem* row);
  void FormKeyUp(uint16_t& key);
  void FormVirtualKeyboardShown(QRect bounds) { Transfer->DoVirtualKeyboard(true, bounds); }
  void FormVirtualKeyboardHidden(QRect bounds) { Transfer->DoVirtualKeyboard(false, bounds); }
  // Draws the QR code of `text` into FBitmap.
  void PaintQRCode(const std::string& text);
  bool DrawerShown() const;

 protected:
  // FRes for FSymbol, and the emblems, header picture (its `background`
  // image, faded) and fill it names.
  void TakeSymbolLook(bool cloud, std::string TSymbolResource::*background);
  void SetCaption(const std::string& caption);
  // The loading state in place of the balance and its dollar value, or them.
  void ShowBalanceLoading(bool loading);
  // The look-only balance of imitation mode: none of FSymbol.
  void ShowImitationBalance();
  // The rows of `transactions` in FSymbol, at most `maxRows`, in their order.
  void ShowRows(const Balances::TTransactions& transactions, int maxRows);
  // The question, made on first use, with `emblem` and its confirm button
  // enabled; the button runs ConfirmRectangleClick.
  TConfirmTransferFrame* ConfirmFrame(const std::string& emblem);
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  void ShowMaster(QWidget* panel);
  void NavigationBarCaptionResized();
  void OperationsLayoutResized();

 private:
  std::string FCaption;
  // The account state's last transactions, or that they are loading while
  // they are not known.
  void ShowLastTransactions();

  // Feed SetWallet, SetStakingBalance and DoUpdateLastTransactions from the
  // account state.
  TAccountSubscription FBalances, FStakes, FTransactions;
};

// Lets the UI core make the wallet screen when it is first shown (a
// registration the program's entry makes).
void RegisterWalletScreen();
