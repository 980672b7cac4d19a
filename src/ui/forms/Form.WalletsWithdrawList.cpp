#include "Form.WalletsWithdrawList.h"

#include <QHBoxLayout>

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.Resources.h"
#include "UI.WalletRows.h"
#include "UI.WalletsPages.h"

TWalletsWithDrawListForm::TWalletsWithDrawListForm() {
  QVBoxLayout* rows = nullptr;
  Rectangle1 = MakeWalletsPage(this, UIText(TUIText::Withdraw), true, rows);
  lblWallet = MakeLabel(nullptr, UIText(TUIText::MenuWallets), kTypeTitle, kHeadline);
  rows->addWidget(lblWallet);
  // Shown with the first wallet: no heading over an empty list.
  lblWallet->hide();
  lstWallets = new QVBoxLayout;
  lstWallets->setSpacing(8);
  rows->addLayout(lstWallets);
  lblFacil = MakeLabel(nullptr, UIText(TUIText::Assets), kTypeTitle, kHeadline);
  rows->addWidget(lblFacil);
  auto* tabs = new QHBoxLayout;
  const TUIText tabTexts[] = {TUIText::Zentalor, TUIText::Coins, TUIText::Tokens};
  for (int i = 0; i < 3; ++i) {
    QLabel* caption = nullptr;
    TabControl1[static_cast<size_t>(i)] =
        MakeCaptionRow(UIText(tabTexts[i]), caption, [this, i] { SetActiveTab(i); });
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(false);
    // A third of the row each: the captions take the segment's whole width.
    TabControl1[static_cast<size_t>(i)]->layout()->setContentsMargins(kSpaceTight, 10, kSpaceTight, 10);
    tabs->addWidget(TabControl1[static_cast<size_t>(i)]);
  }
  rows->addLayout(tabs);
  for (QWidget*& page : TabItems) {
    page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(page);
  }
  QLabel* design = nullptr;
  DownloadedInStorageListBox = MakeCaptionRow("Bitcoin", design, [] { UI().ShowWalletsDeposit(); });
  TabItems[0]->layout()->addWidget(DownloadedInStorageListBox);
  rows->addStretch();
  SetTextWeightMediumAll({lblWallet, lblFacil});
  SetActiveTab(0);
  FBalances = AccountState().FollowBalances(
      [this](const std::string& symbol, const TWalletBalance& balance) {
        SetWallet(symbol, balance.Address, balance.Amount);
      },
      [this] {
        DropWalletRows(FWallets, lstWallets);
        lblWallet->hide();
      });
}

void TWalletsWithDrawListForm::SetActiveTab(int index) {
  FActiveTab = index;
  for (size_t i = 0; i < TabItems.size(); ++i) {
    TabItems[i]->setVisible(static_cast<int>(i) == index);
    TabControl1[i]->FillColor = static_cast<int>(i) == index ? kStroke : kLightPanel;
    TabControl1[i]->update();
  }
}

void TWalletsWithDrawListForm::SetWallet(const std::string& symbol, const std::string&, long double amount) {
  TWidgetItem2Frame* row = nullptr;
  for (TWidgetItem2Frame* r : FWallets)
    if (r->FSymbol == symbol) row = r;
  if (row == nullptr) {
    row = new TWidgetItem2Frame;
    // The coin's picture when the resources have one by the ticker's name.
    if (ResourcesForm != nullptr && ResourcesForm->GetBitmap(symbol) != nullptr)
      row->imgBack->StyleLookup = symbol;
    row->setObjectName(QString::fromStdString("Wallet" + std::to_string(FWallets.size())));
    row->OnClick = [] { UI().ShowUnderConstruction(); };
    lstWallets->addWidget(row);
    FWallets.push_back(row);
  }
  row->SetAmount(symbol, amount);
  lblWallet->show();
}

void RegisterWalletsWithDrawListScreen() {
  RegisterScreen(TScreenSlot::WalletsWithDrawList, [] { return new TWalletsWithDrawListForm; });
}
