#include "Form.WalletsWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.KitMarkers.h"
#include "UI.Resources.h"
#include "UI.WalletRows.h"

namespace {

constexpr int kWidgetTopHeight = 70;

std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

TWalletsWidgetForm::TWalletsWidgetForm() {
  QVBoxLayout* column = MakeFormPage(this);

  TopLayout = new QWidget;
  TopLayout->setFixedHeight(kWidgetTopHeight);
  auto* top = new QHBoxLayout(TopLayout);
  top->setContentsMargins(10, 0, kScreenMargin, 0);
  Rectangle8 = new TClickRectangle;
  Rectangle8->FillColor = 0;
  auto* back = new QHBoxLayout(Rectangle8);
  back->setContentsMargins(4, 0, 4, 0);
  Image1 = new TPath;
  Image1->Data = KitIcon("back");
  Image1->setFixedSize(20, 20);
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
  back->addWidget(Image1);
  Label5 = MakeLabel(nullptr, UIText(TUIText::Back), kTypeButton, kNormalColor);
  Label5->setAttribute(Qt::WA_TransparentForMouseEvents);
  back->addWidget(Label5);
  Rectangle8->OnClick = [this] { Rectangle8Click(); };
  top->addWidget(Rectangle8);
  top->addStretch();
  // "Change" and "Done" take turns in one place.
  auto* rectangle7 = new QWidget;
  rectangle7->setMinimumSize(90, 44);
  auto* modes = new QGridLayout(rectangle7);
  modes->setContentsMargins(0, 0, 0, 0);
  Label9 = MakeHeaderTextButton(TUIText::ButtonChange);
  Label9->OnClick = [this] { Label9Click(); };
  // Nothing to change until the first wallet's row is there.
  Label9->setEnabled(false);
  Label10 = MakeHeaderTextButton(TUIText::ButtonDone);
  Label10->OnClick = [this] { Label10Click(); };
  Label10->hide();
  modes->addWidget(Label9, 0, 0);
  modes->addWidget(Label10, 0, 0);
  top->addWidget(rectangle7);
  column->addWidget(TopLayout);

  Label2 = MakeLabel(nullptr, UIText(TUIText::MenuWallets), kTypeDisplay, kHeadline);
  Label2->setContentsMargins(kScreenMargin, 0, kScreenMargin, 10);
  column->addWidget(Label2);
  QVBoxLayout* rows = nullptr;
  VertScrollBox = AddControlledScrollBox(this, column, rows, TPageScroll::Vertical, {0, 0, 0, 0});
  rows->setSpacing(0);
  FRows = rows;

  WalletRect = new TWalletWidgetFrame;
  WalletRect->setObjectName("RectWidget");
  WalletRect->SetEmblem(GetImage("REC"));
  if (const QImage* sign = GetImage("AddWalletStyle")) {
    WalletRect->Image4->setPixmap(QPixmap::fromImage(*sign));
  } else {
    // The kit's plus, unstretched, where the resources have no sign of their own.
    constexpr int kSignSide = 22;
    WalletRect->Image4->setScaledContents(false);
    WalletRect->Image4->setAlignment(Qt::AlignCenter);
    WalletRect->Image4->setPixmap(KitQIcon("plus", kSignSide, kAccent).pixmap(kSignSide));
  }
  WalletRect->Label2->hide();
  WalletRect->Label1->setText(UIText(TUIText::AddWallet));
  WalletRect->Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  WalletRect->SetLeftWidth(0);
  WalletRect->Rectangle1->OnClick = [this] { RowClick(); };
  rows->addWidget(WalletRect);
  rows->addStretch();
  // The "Add wallet" row fades as a whole, and is gone while editing.
  FAddFade.Duration = TWalletWidgetFrame::kDuration;
  FAddFade.StartFromCurrent = true;
  FAddFade.Getter = [this] { return WalletRect->Opacity(); };
  FAddFade.Setter = [this](double value) { WalletRect->SetOpacity(value); };
  FAddFade.OnFinish = [this] { WalletRect->setVisible(!FEditMode); };
  SetTextWeightMediumAll({Label2});
  FBalances = AccountState().FollowBalances(
      [this](const std::string& symbol, const TWalletBalance& balance) {
        SetWallet(symbol, balance.Address, balance.Amount);
      },
      [this] {
        DropWalletRows(FWallets, FRows);
        Label9->setEnabled(false);
      });
}

const QImage* TWalletsWidgetForm::GetImage(const std::string& imageName) {
  if (ResourcesForm == nullptr) return nullptr;
  if (ResourcesForm->GetStyleResource(imageName) == nullptr) return ResourcesForm->GetBitmap("PRS");
  return ResourcesForm->GetBitmap(imageName);
}

std::vector<TWalletWidgetFrame*> TWalletsWidgetForm::Rows() const {
  std::vector<TWalletWidgetFrame*> rows;
  for (int i = 0; i < FRows->count(); ++i)
    if (auto* row = dynamic_cast<TWalletWidgetFrame*>(FRows->itemAt(i)->widget())) rows.push_back(row);
  return rows;
}

void TWalletsWidgetForm::SetWallet(const std::string& symbol, const std::string&, long double) {
  auto found = std::find_if(FWallets.begin(), FWallets.end(),
                            [&](const TWalletWidgetFrame* row) { return row->FSymbol == symbol; });
  TWalletWidgetFrame* row = found != FWallets.end() ? *found : nullptr;
  if (row == nullptr) {
    row = new TWalletWidgetFrame;
    row->setObjectName(QString::fromStdString(symbol + "Wallet" + std::to_string(FWallets.size())));
    row->SetEmblem(GetImage(symbol));
    row->Label1->setText(QString::fromStdString(AppCore().GetTokenName(symbol)));
    MarkKitPiece(row->Label1, TKitPiece::Data);
    row->Rectangle1->OnClick = [this] { RowClick(); };
    // Before "Add wallet", which stays last.
    FRows->insertWidget(FRows->indexOf(WalletRect), row);
    FWallets.push_back(row);
    if (FEditMode) row->AnimateEditMode(true);
    row->setVisible(FEditMode || !IsHidden(symbol));
  }
  row->SetAmount(symbol);
  Label9->setEnabled(true);
}

void TWalletsWidgetForm::UpdateVisibleSymbols(const std::string& hiddenWallets) {
  FHiddenSymbols = SplitAtCommas(hiddenWallets);
  for (TWalletWidgetFrame* row : FWallets) row->setVisible(!IsHidden(row->FSymbol));
}

bool TWalletsWidgetForm::IsHidden(const std::string& symbol) const {
  return std::find(FHiddenSymbols.begin(), FHiddenSymbols.end(), symbol) != FHiddenSymbols.end();
}

void TWalletsWidgetForm::RowClick() {
  if (!FEditMode) UI().ShowWalletSettings();
}

void TWalletsWidgetForm::SetEditColors() {
  const uint32_t color = FEditMode ? kEditColor : kNormalColor;
  SetLabelColor(Label5, color);
  Image1->SetFillColor(color);
  Label9->setVisible(!FEditMode);
  Label10->setVisible(FEditMode);
}

void TWalletsWidgetForm::Label9Click() {
  if (FEditMode) return;
  FEditMode = true;
  SetEditColors();
  FAddFade.Stop();
  FAddFade.StopValue = 0;
  FAddFade.Start();
  for (TWalletWidgetFrame* row : FWallets) row->AnimateEditMode(true);
}

void TWalletsWidgetForm::Label10Click() {
  if (!FEditMode) return;
  FEditMode = false;
  SetEditColors();
  FAddFade.Stop();
  WalletRect->show();
  FAddFade.StopValue = 1;
  FAddFade.Start();
  for (TWalletWidgetFrame* row : FWallets) {
    row->setVisible(!IsHidden(row->FSymbol));
    row->AnimateEditMode(false);
  }
}

void TWalletsWidgetForm::Rectangle8Click() {
  if (FEditMode) return Label10Click();
  UI().Backward();
}

void RegisterWalletsWidgetScreen() {
  RegisterScreen(TScreenSlot::WalletsWidget, [] { return new TWalletsWidgetForm; });
}
