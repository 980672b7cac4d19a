#pragma once
// The payment contracts the logged-in account owns, one row each (a
// separator under every row but the last), and "Add Contract". The list is
// read at creation and again whenever the contracts on chain change; without
// contracts the list says so.

#include <QLabel>
#include <vector>

#include "Frame.ActionsNavigationBar.h"
#include "Frame.ContractItem.h"
#include "Frame.PageState.h"
#include "Frame.ScrollView.h"
#include "Queries.Contracts.Types.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.Screens.h"
#include "UI.TouchAnimation.h"

class TContractListForm : public TBaseForm, public IContractListForm {
 public:
  TContractListForm();

  TActionsNavigationBarFrame* NavigationBar;
  QLabel* TitleLabel;
  TClickRectangle* RectCreateNftButton;
  TScrollViewFrame* ScrollView;
  TListStatesFrame* ListStates;
  std::vector<Queries::TContract> Contracts;
  TTouchAnimation Ani;

  void UpdateContracts() override;
  // The rows in list order.
  std::vector<TContractItemFrame*> Rows() const;

 protected:
  // The list lays its rows out again at its new width (rows made before the
  // window had its size would keep their first width).
  bool eventFilter(QObject* watched, QEvent* event) override;
};

void RegisterContractListScreen();
