#include "Form.ContractList.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "App.Intf.h"
#include "Frame.StackView.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TContractListForm::TContractListForm() {
  QVBoxLayout* column = MakeFormPage(this);
  NavigationBar = AddActionsBar(column, "logo_pay");
  TitleLabel = AddWrappedLabel(column, UIText(TUIText::ContractsList), kTypeHeadline, kHeadline);
  TitleLabel->setContentsMargins(kScreenMargin, 4, kScreenMargin, 8);
  SetTextWeightMedium(TitleLabel);
  ScrollView = new TScrollViewFrame;
  ListStates = new TListStatesFrame(ScrollView, "pay", UIText(TUIText::NoDataYet));
  column->addWidget(ListStates, 1);
  ControlledScrollBox = ScrollView->ScrollBox;
  RectCreateNftButton = MakeTextButton(UIText(TUIText::AddContract), kAccent, kWhite);
  RectCreateNftButton->OnClick = [] { UI().ShowContractCreate(); };
  auto* bottom = new QVBoxLayout;
  bottom->setContentsMargins(kScreenMargin, 10, kScreenMargin, kScreenMargin);
  bottom->addWidget(RectCreateNftButton);
  column->addLayout(bottom);
  // The viewport moving ends a row's press effect at once.
  QObject::connect(ScrollView->ScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { Ani.Leave(true); });
  ScrollView->Content->installEventFilter(this);
  UpdateContracts();
}

bool TContractListForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollView->Content && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size().width() != resize->oldSize().width()) ScrollView->Content->DoRealign();
  }
  return TBaseForm::eventFilter(watched, event);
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
    row->OnMouseDown = [this](TProductItemFrame* pressed, QPointF point) {
      Ani.Start(pressed->Background, point);
    };
    row->OnMouseUp = [this](TProductItemFrame*) { Ani.Leave(false); };
    row->show();
  }
  const std::vector<TContractItemFrame*> rows = Rows();
  ListStates->ShowAnswer(rows.empty());
  for (TContractItemFrame* row : rows) row->Line->setVisible(row != rows.back());
  SetDisableDisappearRecursive(list);
  list->setUpdatesEnabled(true);
  list->DoRealign();
}

void RegisterContractListScreen() {
  RegisterScreen(TScreenSlot::ContractList, [] { return new TContractListForm; });
}
