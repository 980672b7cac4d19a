#include "Form.Accounts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "App.Intf.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.PinnedAction.h"
#include "UI.TapRouter.h"

namespace {

constexpr int kPadding = 20;
constexpr int kMinCardHeight = 250;
constexpr int kImportMinHeight = 70;

}  // namespace

TAccountsForm::TAccountsForm() {
  QVBoxLayout* column = MakeFormPage(this);
  resize(kWidth, 736);
  NavigationBar = new TEditNavigationBarFrame(this);
  NavigationBar->setFixedHeight(TEditNavigationBarFrame::kHeight);
  NavigationBar->Caption->hide();
  column->addWidget(NavigationBar);

  QVBoxLayout* rows = nullptr;
  VertScrollBox =
      AddControlledScrollBox(this, column, rows, TPageScroll::Both, {kPadding, 0, kPadding, kPadding});

  EnterLabel = AddTextLabel(rows, TUIText::ButtonLogIn, kTypeDisplay, kHeadline);
  SelectAccLabel = AddTextLabel(rows, TUIText::SelectAccountToStart, kTypeBody, kSecondary);

  NoAccLayout = new QWidget;
  auto* none = new QVBoxLayout(NoAccLayout);
  NoAccountsImage = new TImagePanel(nullptr, "NoAccountsImage");
  NoAccountsImage->setFixedHeight(160);
  none->addWidget(NoAccountsImage);
  NoAccountsLabel = AddTextLabel(none, TUIText::NoAccounts, kTypeTitle, kHeadline);
  NoAccountsLabel->setAlignment(Qt::AlignCenter);
  rows->addWidget(NoAccLayout);

  YesAccLayout = new QWidget;
  auto* some = new QVBoxLayout(YesAccLayout);
  some->setContentsMargins(0, 0, 0, 0);
  ExistingAccountsLabel = AddTextLabel(some, TUIText::ExistingAccounts, kTypeTitle, kHeadline);
  AccountsRectangle = new TRectangle;
  AccountsRectangle->XRadius = AccountsRectangle->YRadius = kAccountCardRadius;
  // A panel of the page's own colour: the rows are the one card on it.
  AccountsRectangle->FillColor = 0;
  auto* card = new QVBoxLayout(AccountsRectangle);
  card->setContentsMargins(0, kPadding, 0, kPadding);
  Content = new TStackViewFrame;
  Content->FScrollBox = VertScrollBox;
  card->addWidget(Content, 0, Qt::AlignTop);
  some->addWidget(AccountsRectangle, 0, Qt::AlignTop);
  some->addStretch();
  rows->addWidget(YesAccLayout);

  CreateAccRectangle = new TClickRectangle;
  CreateAccDescrLabel = SetUpTextButton(
      CreateAccRectangle, QString::fromStdString(GetUIText(TUIText::CreateNewAccount)), kAccent, kWhite);
  CreateAccRectangle->setFixedHeight(53);
  CreateAccRectangle->OnClick = [] { GuardedCall([] { AppCore().ShowRegistration(); }); };

  ImportAccRectangle = new TClickRectangle;
  ImportAccRectangle->StrokeColor = kImportStroke;
  ImportAccRectangle->XRadius = ImportAccRectangle->YRadius = kButtonRadius;
  ImportAccRectangle->setMinimumHeight(kImportMinHeight);
  auto* import = new QVBoxLayout(ImportAccRectangle);
  import->setContentsMargins(16, 12, 16, 12);
  ImportAccLabel = AddTextLabel(import, TUIText::Import, kTypeButton, kHeadline);
  ImportAccDescrLabel = AddTextLabel(import, TUIText::PrivateKeyForTransferAccount, kTypeBody, kSecondary);
  ImportAccRectangle->OnClick = [] { GuardedCall([] { AppCore().ShowImportPrivateKey(); }); };
  rows->addStretch();
  // However long the list, both ways to a new account stay whole under it.
  PinActions(column, CreateAccRectangle, ImportAccRectangle, true);
  SetTextWeightMediumAll(
      {EnterLabel, NoAccountsLabel, ExistingAccountsLabel, CreateAccDescrLabel, ImportAccLabel});
  SetDisableDisappearRecursive(VertScrollBox);

  // Taps on the rows come through the scroll box, so that a drag never
  // presses a row.
  new TTapRouter(VertScrollBox,
                 {[this](QWidget* control, QPointF point) { Content->ControlMouseDown(control, point); },
                  [this](QWidget* control, QPointF point) {
                    Content->ControlMouseUp(control, point);
                    Ani.Leave(false);
                  },
                  [this] {
                    Ani.Leave(true);
                    Content->Leave();
                    Content->UpdateVisibleItems();
                  }});
  NavigationBar->SetDelegate(this);
  Rebuild();
}

std::vector<TAccItemFrame*> TAccountsForm::Rows() const {
  std::vector<TAccItemFrame*> rows;
  for (QObject* child : Content->children()) {
    if (auto* row = dynamic_cast<TAccItemFrame*>(child)) rows.push_back(row);
  }
  return rows;
}

void TAccountsForm::SetAccounts(const std::vector<Queries::TAccountItem>& accounts) {
  FChanged = false;
  FAccounts = accounts;
  Rebuild();
}

void TAccountsForm::SetAccount(const std::string&) {}

void TAccountsForm::Rebuild() {
  const bool editing = NavigationBar->InEditMode();
  Ani.Cancel();
  Content->setUpdatesEnabled(false);
  Content->Clear();
  TAccItemFrame* first = nullptr;
  TAccItemFrame* last = nullptr;
  for (const Queries::TAccountItem& account : FAccounts) {
    auto* row = new TAccItemFrame(Content);
    row->SetAccount(account.Email);
    row->OnMouseDown = [this](TAccItemFrame* pressed, QPointF point) {
      Ani.Start(pressed->MainRectangle, point);
    };
    row->OnMouseUp = [this](TAccItemFrame*) { Ani.Leave(false); };
    row->OnClick = [this, row] { GuardedCall([this, row] { RowClick(row); }); };
    row->SetChecked(!account.IsHidden);
    if (editing) row->DoAnimationCheck(1);
    const bool visible = editing || !account.IsHidden;
    row->setVisible(visible);
    if (!visible) continue;
    row->SetCorners(first == nullptr ? kCornerTopLeft | kCornerTopRight : 0);
    if (first == nullptr) first = row;
    last = row;
  }
  if (last != nullptr) {
    last->SetCorners(last->Corners | kCornerBottomLeft | kCornerBottomRight);
    last->Line1->hide();
  }
  Content->DoRealign();
  Content->setUpdatesEnabled(true);
  NoAccLayout->setVisible(last == nullptr);
  YesAccLayout->setVisible(last != nullptr);
  // Hidden accounts are shown again through the edit mode; without any
  // account there is nothing to edit.
  NavigationBar->NavigationBar->ActionButton->setVisible(editing || !FAccounts.empty());
  if (last != nullptr) {
    AccountsRectangle->setFixedHeight(Content->height() + 2 * kPadding);
    YesAccLayout->setFixedHeight(std::max(AccountsRectangle->height(), kMinCardHeight) +
                                 ExistingAccountsLabel->sizeHint().height() + kPadding);
  }
}

void TAccountsForm::RowClick(TAccItemFrame* row) {
  if (NavigationBar->InEditMode()) {
    FChanged = true;
    row->SetChecked(!row->Checked());
    return;
  }
  AppCore().SetAccount(row->FEmail);
  UI().ShowEnterPassword();
}

void TAccountsForm::CancelClick() { FChanged = false; }

void TAccountsForm::ChangeMode() {
  if (NavigationBar->InEditMode()) Rebuild();
}

void TAccountsForm::AnimationProcess(float value) {
  for (TAccItemFrame* row : Rows()) row->DoAnimationCheck(value);
}

void TAccountsForm::AnimationFinish() {
  if (FChanged) {
    const std::vector<TAccItemFrame*> rows = Rows();
    for (size_t i = 0; i < FAccounts.size() && i < rows.size(); ++i)
      FAccounts[i].IsHidden = !rows[i]->Checked();
    // Sent once: the core answers with the list, which clears the mark too.
    FChanged = false;
    AppCore().SetHiddenAccounts(FAccounts);
  }
  if (!NavigationBar->InEditMode()) Rebuild();
}

void RegisterAccountsScreen() {
  RegisterScreen(TScreenSlot::Accounts, [] { return new TAccountsForm; });
}
