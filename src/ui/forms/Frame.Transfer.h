#pragma once
// The send panel of the wallet screens: receiver, amount and, for coins of
// the cloud exchange, the fee; it shows the amount about to be sent with its
// ticker and the balance that can be spent. It sends nothing: the hosting
// screen owns the buttons' handlers and calls the core. The amount is checked
// as it is typed (a plain decimal number within the token's decimals, above
// zero and, in token mode, within the spendable balance), and the panel says
// under the field why one fails; such an amount counts as 0 and is never shown
// as another figure. In token mode balances come from the chain and the
// spendable balance is the balance less its staked part; in cloud mode the
// exchange reports them. Unreadable fee text counts as -1. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>

#include "Frame.DrawerPanel.h"
#include "Frame.UpdateVersion.h"
#include "Lib.AmountEntry.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"
#include "UI.ValueAnimation.h"

// The address prompt: "Enter wallet address or account id" with only A to Z lowered.
QString TransferAddressPrompt();

class TWalletsTransfer : public TDrawerPanel {
 public:
  static constexpr double kKeyboardDuration = 0.1;
  static constexpr double kKeyboardDelay = 0.07;
  // The spacer's height while no keyboard is shown.
  static constexpr int kKeyboardRest = 10;
  explicit TWalletsTransfer(QWidget* parent = nullptr);

  TImagePanel* EmblemImage;
  QLabel* AddressLabel;
  // In the largest of the body, small and caption sizes that shows its
  // prompt whole.
  QLineEdit* EnterAddressEdit;
  // Why the receiver cannot be sent to; hidden while there is nothing to say.
  QLabel* AddressErrorLabel;
  QLabel* AmountLabel;
  QLineEdit* AmountEdit;
  TClickLabel* MaxLabel;
  QLabel* Label2;
  // Why the amount cannot be sent; hidden while there is nothing to say.
  QLabel* AmountErrorLabel;
  QWidget* FeeLayout;
  QLabel* FeeLabel;
  QLineEdit* FeeEdit;
  QLabel* Label1;
  QLabel* Label3;
  QLabel* YouWillTransferLabel;
  QLabel* AmountToTransferLabel;
  TClickRectangle* TransferRectangle;
  // The pinned bar holding TransferRectangle under the rows.
  TRectangle* ActionBar;
  QLabel* TransferLabel;
  QWidget* KeyboardLayout;
  TValueAnimation ShowKeyboardAnimation;

  bool FIsCloud = false;
  std::string FSymbol;
  std::string FCommissionSymbol;
  long double FAmountValue = 0;
  // The amount as read from the edit, and the decimals it is read with.
  TAmountEntry FAmountEntry;
  int FDecimals = 0;
  long double FCommissionValue = 0;
  long double FBalanceAmount = 0;
  long double FStakingAmount = 0;

  // Chooses the ticker, the fee ticker (empty: no fee on this panel) and the
  // mode; the balances start at 0.
  void SetSymbol(const std::string& symbol, const std::string& commissionSymbol, bool isCloud);
  // The fee the core proposes; ignored for another ticker than the fee's.
  void SetCommissionValue(const std::string& symbol, long double value);
  void SetBalance(const std::string& symbol, long double amount);
  // The staked part of the token's balance; ignored in cloud mode.
  void SetStakingBalance(const std::string& symbol, long double amount);
  // Puts `amount` into the amount edit, formatted for the ticker (a negative
  // one too).
  void SetAmountValue(long double amount);
  // Whether the amount can be sent; when not, the field says why (an empty
  // one too) and takes the focus.
  bool CheckAmount();
  // Says under the receiver's field why it cannot be sent to (empty: nothing),
  // giving it the focus; typing there clears it.
  void ShowAddressFault(const QString& text);
  // The host's keyboard-shown and keyboard-hidden events.
  void DoVirtualKeyboard(bool keyboardVisible, QRect bounds);

  void AmountEditChange();
  void FeeEditChange();
  // The panel ends 20 below the send button.
  void AmountToTransferLabelResized();
  void ShowKeyboardAnimationFinish();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateAmounts();
  void ReadAmount();
  // The amount's fault in words; the empty entry's only when `empty`.
  void ShowAmountFault(bool empty);
  std::string Format(const std::string& symbol, long double amount, bool withSymbol) const;
};
