#pragma once
// An alternative wallet list: one row per token whose balance the core
// reports (a second balance refreshes its row) and "Add wallet" always last.
// "Change" enters the edit mode (rows show their menu and delete column, the
// "Add wallet" row fades away, taps open nothing); "Done", or Back while
// editing, leaves it. Outside edit mode a row opens the wallet's settings
// and Back goes back. The edit mode is a Boolean; "Back" is grey while it is on.

#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "Frame.WalletWidget.h"
#include "UI.BaseForm.h"
#include "UI.Screens.h"

class TWalletsWidgetForm : public TBaseForm, public IWalletsWidgetForm {
 public:
  static constexpr uint32_t kEditColor = 0xFF6B7F9D;
  static constexpr uint32_t kNormalColor = 0xFF1167E7;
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

  // IScreenWalletAmount: adds or refreshes the ticker's row.
  void SetWallet(const std::string& symbol, const std::string& address, long double amount) override;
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

 private:
  void RowClick();
  void SetEditColors();
  bool IsHidden(const std::string& symbol) const;

  QVBoxLayout* FRows;
  TValueAnimation FAddFade;
};

void RegisterWalletsWidgetScreen();
