#pragma once
// The home screen of a logged-in account: a carousel with one block per
// wallet (NUBX first, JXT before the last block, others appended, hidden
// tickers left out), the node's status, the storage use, the staking block,
// the feature tiles, the last 20 transactions and the open payment requests
// with their count on the "Zentalor Pay" tile (a Pay tap is one answer, as in
// the request list). It shows what the UI core
// forwards and asks the core for data only when it is made. A press of more
// than 5 s on the header logo opens the administration entry; Backspace and
// the back key log out.

#include <QLabel>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Frame.Arc.h"
#include "Frame.LastTransactionItem.h"
#include "Frame.Navigation.h"
#include "Frame.NavigationTextBar.h"
#include "Frame.Slider.h"
#include "Frame.StakingState.h"
#include "Frame.UpdateVersion.h"
#include "Frame.WalletMainMenu.h"
#include "Frame.ZPayments.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.PaymentAnswers.h"
#include "UI.Screens.h"
#include "UI.TouchAnimation.h"

// A row of a list: it holds one frame (TagObject) and tells its owner of the
// press and the release; a release inside it is its click.
class TListBoxItem : public TClickRectangle {
 public:
  explicit TListBoxItem(QWidget* parent = nullptr);
  int32_t Tag = 0;
  QWidget* TagObject = nullptr;
  std::function<void(QPointF point)> OnMouseDown;
  std::function<void()> OnMouseUp;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// A page of the wallet carousel: one wallet block filling it, a kit button
// named by its texts.
class TWalletPage : public TClickRectangle {
 public:
  explicit TWalletPage(TMainMenuWalletFrame* frame);
  TMainMenuWalletFrame* Frame;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class TEmptyStateFrame;
class TLoadingStateFrame;

// A feature tile: an icon over a caption.
class TTile : public TClickRectangle {
 public:
  TTile(const QString& caption, const std::string& style);
  TImagePanel* Icon;
  QLabel* Caption;
};

class TNewMainMenuForm : public TBaseForm, public INewMainMenuForm {
 public:
  // A press on the header logo longer than this opens the administration entry.
  static constexpr uint32_t kAdminHoldMs = 5000;
  static constexpr size_t kMaxTransactions = 20;
  static constexpr int kMaxBadge = 99;
  static constexpr int kMiddleHeight = 295;
  static constexpr int kMiddleHeightStaking = 320;
  static constexpr uint16_t kBackspaceKey = 8;

  TNewMainMenuForm();
  ~TNewMainMenuForm() override;

  TNavigationTextBarFrame* NavigationBar;
  TScrollBox* VertScrollBox;
  QLabel* MyBalanceLabel;
  TSliderFrame* WalletsSlider;
  // Shown in the slider's place while the wallets are asked for, then while
  // the answer shows none (a network without the platform's tokens, or every
  // wallet hidden).
  TLoadingStateFrame* BalanceLoading;
  TEmptyStateFrame* BalanceEmpty;
  QLabel* CurrentStatusLabel;
  QWidget* MiddleLayout;
  TClickRectangle* TopMiddleRectangle;
  QLabel* ModeLabel;
  QLabel* StatusModeLabel;
  TClickRectangle* MiddleRectangle;
  TArcFrame* Circle;
  QLabel* PercentsText;
  QLabel* UsedLabel;
  QLabel* HowMuchIsFreeLabel;
  QLabel* ControlStorageLabel;
  QWidget* MydAppsRectangle;
  QLabel* MydAppsLabel;
  TSliderFrame* dAppsSlider;
  QWidget* MydAppsLayout;
  TTile* FirstLayout;
  TTile* SecondLayout;
  TTile* ThirdLayout;
  TTile* FourthLayout;
  TTile* FifthLayout;
  TTile* PaymentLayout;
  TRectangle* NotifyCircle;
  QLabel* NotifyLabel;
  QTabWidget* TabControl;
  QWidget* TabItem2;
  QWidget* TabItem4;
  TScrollBox* FinanceListBox;
  TRectangle* PaymentsTitle;
  QLabel* lblUnpaidId;
  QLabel* lblUnpaidDeFiName;
  QLabel* lblUnpaidAmount;
  QLabel* lblUnpaidPayNow;
  TScrollBox* PaymentsListBox;
  TNavigationFrame* NavigationFrame;

  std::unique_ptr<TTouchAnimation> Ani;
  uint32_t HeadLogoTickCount = 0;
  std::string FStakingSymbol;
  TStakingStateFrame* StakingStateFrame;
  // The wallet blocks in carousel order, hidden ones included.
  std::vector<TMainMenuWalletFrame*> Wallets;
  std::vector<std::string> FHiddenSymbols;
  TPayments Payments;

  // INewMainMenuForm
  void SetStorageScope(const Queries::TStorage& storage) override;
  // The network banner is the UI core's: nothing to do.
  void SetNetwork(const std::string&) override {}
  void ShowConnected(bool active, const std::string& serverAddress) override;
  // The account's balance of `symbol`, fed from the account state: its
  // wallet block, made on the first, and the staking block.
  void SetWallet(const std::string& symbol, const std::string& address, const std::string& amountS,
                 long double amount);
  // The part of it staked, fed from the account state: the staking block.
  void SetStakingBalance(const std::string& symbol, long double amount);
  // The account's last transactions, fed from the account state (none while
  // they are not known).
  void DoUpdateLastTransactions(const Balances::TTransactions& transactions);
  void ChangeHiddenWallets(const std::string& symbols) override;
  void SetUSDRate(const std::string& symbol, long double rate) override;
  void DoUpdateStakings(const TStakings& stakings) override;
  void ShowPaymentWait(const TPayment& payment) override;
  void PaymentUpdate(const TPayment& payment) override;
  void CreatePaymentItems(const TPayments& payments) override;
  // IScreenWait: the end of a wait (false) gives back the Pay buttons of
  // requests that are not waiting.
  void ShowWait(bool wait) override;

  // The first block of the ticker (exact match), or nullptr.
  TMainMenuWalletFrame* GetWallet(const std::string& symbol) const;
  // The carousel's pages in order, and the rows of the two lists.
  std::vector<TWalletPage*> WalletPages() const;
  std::vector<TListBoxItem*> TransactionRows() const;
  std::vector<TListBoxItem*> PaymentRows() const;

  void HeadLogoImageMouseDown();
  void HeadLogoImageClick();
  void FormKeyUp(uint16_t& key);
  void WalletsSliderResize();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void BuildMiddle(class QVBoxLayout* rows);
  void BuildTiles(class QVBoxLayout* rows);
  void BuildTabs(class QVBoxLayout* rows);
  void RebuildWallets();
  void RebuildPayments();
  TListBoxItem* AddRow(TScrollBox* list, QWidget* frame);
  void ClearRows(TScrollBox* list);
  void PayClick(int32_t tag);
  // Each row's Pay enabled exactly when its request takes an answer.
  void ApplyWait();
  void PaymentRowClick(int32_t tag);
  void TransactionRowClick(const TLastTransactionItem* item);

  // Pages of hidden wallets wait here, off the carousel.
  QWidget* FShelf;
  // The core's answer to the wallets came: it ends with the hidden wallets.
  bool FWalletsAnswered = false;
  TPaymentAnswers FAnswers;
  // Feed SetWallet, SetStakingBalance and DoUpdateLastTransactions from the
  // account state.
  TAccountSubscription FBalances, FStakes, FTransactions;
};

// Lets the UI core make the main menu when it is first shown (a registration
// the program's entry makes).
void RegisterNewMainMenuScreen();
