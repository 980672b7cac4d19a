#pragma once
// The fee confirmation of an NFT creation, slid in by the creation screen over
// its page: the wallet that pays (its address shortened in the middle), the
// two fee parts and their sum in the pay token, the available balance, a way
// to get the pay token, and Pay and Edit NFT. What Pay and Edit NFT do is the
// owner's; the close button acts as Edit NFT. Made once and filled anew for
// every show. Main thread only.

#include <QLabel>
#include <functional>
#include <string>

#include "Frame.ClosedBar.h"
#include "UI.BaseForm.h"
#include "UI.ImagePanel.h"
#include "UI.KitButton.h"

class TNftCommissionsFrame : public TBaseFrame {
 public:
  explicit TNftCommissionsFrame(QWidget* parent = nullptr);

  TClosedBarFrame* ClosedBar;
  TScrollBox* VertScrollBox;
  QLabel* lbPayTopText;
  QLabel* lbWalletForPay;
  TRectangle* RectWalletSymbol;
  QLabel* lbYourWallet;
  QLabel* lbWalletText;
  TImagePanel* imgItemIcon;
  QLabel* lbWalletSymbol;
  TClickRectangle* RectButtonGetCoins;
  QLabel* lbGetCoins;
  QLabel* lbYouPay;
  QLabel* lbYouPayText;
  TRectangle* RectAvailableCoins;
  QLabel* lbAvailableCoins;
  QLabel* lbAvailableCoinsText;
  TClickRectangle* RectGetCoins2;
  QLabel* lbGetCoins2;
  TRectangle* RectTokenFee;
  QLabel* lbTokenFee;
  QLabel* lbTokenFeeText;
  QLabel* lbFileSizeFee;
  QLabel* lbFileSizeFeeText;
  TClickRectangle* RectButtonPay;
  QLabel* lbButtonPay;
  TClickRectangle* RectButtonEditNft;
  QLabel* lbEditNft;
  std::function<void()> FOnPayClick;
  // Edit NFT and the close button.
  std::function<void()> FOnEditClick;

  // Shows the fee parts and their sum in `paySymbol`, and that token's name
  // on the wallet line until SetAccountAddress names the account.
  void SetCommissions(const std::string& paySymbol, long double tokenFee, long double fileSizeFee);
  // Shows `balance` when `symbol` is the pay token; any other token's balance
  // changes nothing.
  void SetBalance(const std::string& symbol, long double balance);
  void SetAccountAddress(const std::string& address);
  const std::string& PaySymbol() const { return FPaySymbol; }
  // The sum shown: token fee plus file-size fee.
  long double Commission() const { return FCommission; }

  void RectButtonPayClick();
  void RectButtonEditNftClick();
  // Opens the site where the pay token is got (IAppCore.OpenTokenSite).
  void RectButtonGetCoinsClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The address shortened in the middle to the room the wallet line leaves.
  void ShowWalletLine();

  std::string FAccountAddress;
  std::string FPaySymbol;
  long double FCommission = 0;
};
