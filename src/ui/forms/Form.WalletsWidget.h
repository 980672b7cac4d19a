#pragma once
// An alternative wallet list: one row per token whose balance the account
// state holds (a second balance refreshes its row; the rows go with the
// session) and "Add wallet" always last.
// "Change" enters the edit mode (rows show their menu and delete column, the
// "Add wallet" row fades away, taps open nothing); "Done", or Back while
// editing, leaves it. Outside edit mode a row opens the wallet's settings
// and Back goes back. The edit mode is a Boolean; "Back" is grey while it is on.

#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "Frame.WalletWidget.h"
#include "UI.AccountState.h"
#include "UI.BaseForm.h"
#include "UI.DesignTokens.h"
#include "UI.Screens.h"

class TWalletsWidgetForm : public TBaseForm, public IWalletsWidgetForm {
 public:
  static constexpr uint32_t kEditColor = kSecondary;
  static constexpr uint32_t kNormalColor = kAccent;
  TWalletsWidgetForm();

  QWidget* TopLayout;
  TClickRectangle* Rectangle8;
  TPath* Image1;
  QLabel* Label5;
  TClickRectangle* Label9;
  TClickRectangle* Label10;
  QLabel* Label2;
  TScrollBox* VertScrollBox;
  // The wallet rows in creation order.
  std::vector<TWalletWidgetFrame*> FWallets;
  std::vector<std::string> FHiddenSymbols;
  TWalletWidgetFrame* WalletRect;
  bool FEditMode = false;

  void UpdateVisibleSymbols(const std::string& hiddenWallets);
  // The picture of a named image of the resources form; the "PRS" picture
  // when there is no resource of that name; nullptr when neither exists or
  // the name is no picture.
  static const QImage* GetImage(const std::string& imageName);

  void Rectangle8Click();
  void Label9Click();
  void Label10Click();
  // The rows in their order on the screen, "Add wallet" included.
  std::vector<TWalletWidgetFrame*> Rows() const;
  // The account's balance of `symbol`, fed from the account state: adds or
  // refreshes the ticker's row.
  void SetWallet(const std::string& symbol, const std::string& address, long double amount);

 private:
  void RowClick();
  void SetEditColors();
  bool IsHidden(const std::string& symbol) const;

  QVBoxLayout* FRows;
  TValueAnimation FAddFade;
  // Feeds SetWallet from the account state; the rows go with the session.
  TAccountSubscription FBalances;
};

void RegisterWalletsWidgetScreen();
