#pragma once
// The content of the swap drawer: a coin kept on the cloud exchange (BTC,
// LTC, ETH) forged into the platform token that wraps it, or a token refunded
// into its coin. The upper block is the side given, the lower the side
// received; the arrow between them flips the direction and the blocks change
// places. A tap on the given side's balance enters its maximum. Swap hands
// the amounts to the core once and waits, taking no further tap, until the
// result or the end of the wait arrives. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "Cloud.Converter.h"
#include "Frame.Arc.h"
#include "Frame.DrawerPanel.h"
#include "UI.AccountFields.h"
#include "UI.KitButton.h"
#include "UI.KitChoice.h"
#include "UI.Path.h"
#include "UI.ValueAnimation.h"

class TForging : public TDrawerPanel {
 public:
  static constexpr double kSwapDuration = 0.6;
  // The blocks' height and the arrow's between them; the lower block, and
  // its caption, start this far below the upper one.
  static constexpr int kBlockHeight = 120;
  static constexpr int kArrowHeight = 40;
  static constexpr int kLowerTop = kBlockHeight + kArrowHeight;
  explicit TForging(QWidget* parent = nullptr);

  TScrollBox*& vrtscrlbxForging = VertScrollBox;
  QWidget* Layout2;
  QLabel* lblFrom;
  QLabel* lblTo;
  // The coin side.
  QWidget* CryptoLayout;
  TClickRectangle* lytToBalance;
  QLabel* lblBalanceR;
  QLabel* lblCurrentBalanceR;
  TArcFrame* arcfrm1;
  QLineEdit* edtTo;
  TKitChoice* cbbTo;
  // The arrow.
  TClickRectangle* Layout1;
  TPath* pthArrow;
  // The token side.
  QWidget* TokenLayout;
  TClickRectangle* lytFromBalance;
  QLabel* lblBalanceB;
  QLabel* lblCurrentBalanceB;
  QLineEdit* edtAmountToGet;
  TKitChoice* cbbFrom;
  QLabel* MaxLabel;
  QLabel* lblExchangeRate;
  QLabel* lblNumberEchangeRate;
  QLabel* lblFee;
  QLabel* lblNumberFee;
  // The Swap button; its caption and spinner are its Label and Circle.
  TWaitButton* rctnglBackExchange;
  QLabel* lblAmountToSend;
  QWidget* lytRaisingKeybord;
  TValueAnimation SwapAnimation;
  TConverter Converter;

  // The account's balance of `symbol`: shown when it is the token chosen.
  void SetWallet(const std::string& symbol, const std::string& address, long double amount);
  // The session's balances went: the drawer outlives it, its token figure not.
  void ForgetWallet();
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol);
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH);
  void SetCloudCommission(long double commissionBTC, long double commissionLTC, long double commissionETH);
  void SetCloudForgingResult(const std::string& tx);
  // false ends the waits (the balance's spinner keeps its text); true does nothing.
  void ShowWait(bool value);
  // Fresh amounts, then the ratios and commissions asked for.
  void ShowForging();
  void ShowWaitBalance(bool value, const std::string& text);
  bool Waiting() const { return rctnglBackExchange->Waiting(); }

  // `sender`: the chooser or the edit that changed, nullptr for none.
  void ValuesChange(const QObject* sender);
  void cbbToChange();
  void cbbFromChange();
  void pthArrowClick();
  void rctnglBackExchangeClick();
  // The given side's balance less the fee in its units, at least 0.
  void MaxClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillTokens();
  void DirectionSetUp();
  void UpdateView();
  void RequestCloudBalance();
  void SwapAnimationProcess(double eased);
  void PlaceBlocks();
  // Gives the token's balance its width: its own, or for the note of a chain
  // without wrapped tokens the room the side captions leave.
  void FitTokenNote();
  // Puts the two side captions on the line of the balance captions.
  void PlaceCaptions();
  bool Forging() const { return Converter.Direction == TDirection::Forging; }

  // Set while the view puts the choosers on the converter's symbols.
  bool FInView = false;
  int FSwapStart = 0;
  int FSwapStop = 0;
};
