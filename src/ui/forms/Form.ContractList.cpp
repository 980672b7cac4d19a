#include "Form.ContractList.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Frame.StackView.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TContractListForm::TContractListForm() {
  resize(kWidth, kHeight);
  QVBoxLayout* column = MakePageColumn(this);
  NavigationBar = new TActionsNavigationBarFrame;
  NavigationBar->setFixedHeight(TNavigationBarFrame::kHeight);
  NavigationBar->LogoPanel->StyleLookup = "logo_pay";
  column->addWidget(NavigationBar);
  TitleLabel = MakeLabel(nullptr, UIText(856), 28, kHeadline);
  TitleLabel->setWordWrap(true);
  TitleLabel->setContentsMargins(kScreenMargin, 4, kScreenMargin, 8);
  SetTextWeightMedium(TitleLabel);
  column->addWidget(TitleLabel);
  ScrollView = new TScrollViewFrame;
  column->addWidget(ScrollView, 1);
  ControlledScrollBox = ScrollView->ScrollBox;
  RectCreateNftButton = MakeTextButton(UIText(857), kAccent, kWhite);
  RectCreateNftButton->OnClick = [] { UI().ShowContractCreate(); };
  auto* bottom = new QVBoxLayout;
  bottom->setContentsMargins(kScreenMargin, 10, kScreenMargin, kScreenMargin);
  bottom->addWidget(RectCreateNftButton);
  column->addLayout(bottom);
  // The viewport moving ends a row's press effect at once.
  QObject::connect(ScrollView->ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { Ani.Leave(true); });
  UpdateContracts();
}

std::vector<TContractItemFrame*> TContractListForm::Rows() const {
  std::vector<TContractItemFrame*> rows;
  for (QObject* child : ScrollView->Content->children())
    if (auto* row = dynamic_cast<TContractItemFrame*>(child)) rows.push_back(row);
  return rows;
}

void TContractListForm::UpdateContracts() {
  Contracts = AppCore().GetOwnedContracts();
  Ani.Cancel();
  TStackViewFrame* list = ScrollView->Content;
  list->setUpdatesEnabled(false);
  list->Clear();
  for (const Queries::TContract& contract : Contracts) {
    auto* row = new TContractItemFrame(list);
    row->SetContract(contract);
    row->OnMouseDown = [this](TProductItemFrame* pressed, QPointF point) { Ani.Start(pressed->Background, point); };
    row->OnMouseUp = [this](TProductItemFrame*) { Ani.Leave(false); };
    row->show();
  }
  const std::vector<TContractItemFrame*> rows = Rows();
  for (TContractItemFrame* row : rows) row->Line->setVisible(row != rows.back());
  SetDisableDisappearRecursive(list);
  list->setUpdatesEnabled(true);
  list->DoRealign();
}

void RegisterContractListScreen() {
  RegisterScreen(TScreenSlot::ContractList, [] { return new TContractListForm; });
}
