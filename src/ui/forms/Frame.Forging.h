#pragma once
// The swap drawer over whatever screen is active: made once, at the first
// show, and kept; each show lays it on the active form, below the network
// banner, and each hide takes it off again. While it is shown it takes the
// form's key-up handler: the Back key closes the keyboard first, then the
// drawer. It hides with its form, and a tap on the veil above it hides it; a
// form freed with the drawer on it takes the drawer with it.

#include <QPointer>

#include "Frame.Wallet.Forging.h"
#include "UI.AccountState.h"
#include "UI.Screens.h"

class TForgingFrame : public QWidget, public IForgingFrame, public ILockClosable {
 public:
  // The gap the drawer leaves above it.
  static constexpr int kTopGap = 40;
  TForgingFrame();
  ~TForgingFrame() override;

  QWidget* MultiView1;
  TForging* Forging;
  // The form the drawer is on (a widget: it is also watched while it goes).
  QPointer<QWidget> Form;
  // That form's own key-up handler, kept while the drawer is shown.
  std::function<void(uint16_t& key)> FFormOnKeyUp;

  bool DrawerShown() const { return !MultiView1->isHidden() && parentWidget() != nullptr; }
  void HideDrawer();

  // IForgingFrame
  void ShowForging(TForm* form) override;
  // The account's balance of `symbol`, fed from the account state.
  void SetWallet(const std::string& symbol, const std::string& address, long double amount);
  void SetCloudBalance(const std::string& address, long double amount, const std::string& symbol) override;
  void SetCloudRatio(long double ratioBTC, long double ratioLTC, long double ratioETH) override;
  void SetCloudCommission(long double commissionBTC, long double commissionLTC,
                          long double commissionETH) override;
  void SetCloudForgingResult(const std::string& tx) override;
  void ShowWait(bool wait) override;
  void CloseForLock() override { HideDrawer(); }

  void MultiView1Shown();
  void MultiView1Hidden();
  void FrameKeyUp(uint16_t& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void PlaceOnForm();
  // The form, while it is whole (not being freed).
  TForm* HostForm() const { return dynamic_cast<TForm*>(Form.data()); }
  void GiveKeyUpBack();

  // Feeds SetWallet from the account state.
  TAccountSubscription FBalances;
};

// Lets the UI core make the drawer when it is first shown.
void RegisterForgingFrame();
