#pragma once
// The wallet of one coin the account keeps on the cloud exchange (BTC, LTC,
// ETH, USDT, TRX, TRON_USDT, rEDO): the token wallet screen's layout and
// drawer with the exchange's balance, deposit address and withdrawal fee. The
// receive panel shows the deposit address and its QR code; the send panel
// withdraws to an outside address through the exchange, after the question;
// the list shows the address's history from the coin's own chain. In
// imitation mode only the coin's look and a zero balance are shown.

#include <string>

#include "Form.Wallet.h"

class TCoinWalletForm : public TWalletForm, public ICoinWalletForm {
 public:
  // Passed through to the exchange's withdrawal command.
  static constexpr int32_t kWithdrawConfirms = 6;
  TCoinWalletForm();

  // ICoinWalletForm
  void SetImitation(bool imitation) override;
  void SetSymbol(const std::string& symbol, const std::string& symbolName) override;
  void SetNetwork(const std::string&) override {}
  void SetCloudBalance(const std::string& symbol, const std::string& address, long double amount) override;
  void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                          long double commissionETH) override;
  void ShowWait(bool wait) override;
  void DoUpdateLastTransactions(const std::string& symbol,
                                const Balances::TTransactions& transactions) override;
  // The reason is the explorer's, in English: the panel says it in the user's language.
  void ShowTransactionsFailed(const std::string& symbol, const std::string& error) override;

  // The whole balance, less the fee when it is paid in the coin itself.
  void MaxLabelClick() override;
  void TransferRectangleClick() override;
  void ConfirmRectangleClick() override;

 protected:
  // The drawer stays as it is when the screen is left.
  void closeEvent(QCloseEvent* event) override;

 private:
  // `answered`: the exchange has named the address (or said it has none).
  void SetAddress(const std::string& address, bool answered);
  // Shows FWalletAddress, and its QR code when one was received.
  void ShowAddress(bool received);
  // Deposit and Transfer, on once the exchange has answered the balance.
  void ShowCoinActions(bool answered);
  std::string FFeeSymbol;
  bool FAddressReceived = false;
  // The coin's chain has answered the history request of this card.
  bool FHistoryAnswered = false;
};

// Lets the UI core make the coin wallet screen when it is first shown (a
// registration the program's entry makes).
void RegisterCoinWalletScreen();
