#include "Form.ImportQVX3.h"

#include <QVBoxLayout>

#include "App.Intf.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

constexpr uint32_t kPanel = kLightPanel;

// An amount and its dollar value under a caption.
QLabel* AddAmount(QBoxLayout* column, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, {}, size, color);
  label->setWordWrap(true);
  column->addWidget(label);
  return label;
}

}  // namespace

TImportQVX3Form::TImportQVX3Form() : Page(MakeImportQVXPage(this, false)), FSymbol("QVX") {
  QVBoxLayout* rows = Page.Rows;
  EnterLabel = AddTextLabel(rows, TUIText::ImportQVXTokens, kTypeDisplay, kHeadline);
  Label1 = AddTextLabel(rows, TUIText::AccruedReferralBonus, kTypeBody, kSecondary);
  Label4 = AddAmount(rows, kTypeTitle, kHeadline);
  Label5 = AddAmount(rows, kTypeSmall, kSecondary);
  Label2 = AddTextLabel(rows, TUIText::AccruedBountyTokens, kTypeBody, kSecondary);
  Label9 = AddAmount(rows, kTypeTitle, kHeadline);
  Label10 = AddAmount(rows, kTypeSmall, kSecondary);
  rows->addStretch();
  CreateAccRectangle = new TClickRectangle;
  CreateAccRectangle->FillColor = kPanel;
  CreateAccRectangle->XRadius = CreateAccRectangle->YRadius = kCardRadius;
  auto* card = new QVBoxLayout(CreateAccRectangle);
  card->setContentsMargins(16, 16, 16, 16);
  card->setSpacing(6);
  Label7 = AddAmount(card, kTypeHeadline, kHeadline);
  Label8 = AddAmount(card, kTypeSmall, kSecondary);
  auto* button = new TClickRectangle;
  CreateAccButtonLabel = SetUpTextButton(button, UIText(TUIText::ImportQVXTitle), kAccent, kWhite);
  card->addWidget(button);
  for (TClickRectangle* control : {CreateAccRectangle, button})
    control->OnClick = [] { UI().ShowImportQVX4(); };
  rows->addWidget(CreateAccRectangle);
  Label3 = AddLinkButton(rows, TUIText::ButtonCancel, [] { UI().Cancel(); });
  SetTextWeightMediumAll({EnterLabel, Label7, CreateAccButtonLabel});
  // Dashes, and the import off, until the balances came; then it is offered
  // whatever they are.
  const auto forget = [this] {
    for (QLabel* label : {Label4, Label5, Label9, Label10, Label7, Label8}) label->setText(kNoValue);
    CreateAccRectangle->setEnabled(false);
  };
  forget();
  OnShow = forget;
}

void TImportQVX3Form::SetBalances(const TImportTokenBalance& balances) {
  const long double rate = AppCore().GetRate(FSymbol, "USD");
  const struct {
    QLabel* Amount;
    QLabel* Dollars;
    long double Balance;
  } rows[] = {{Label4, Label5, balances.PersBalance},
              {Label9, Label10, balances.ParthBalance},
              {Label7, Label8, balances.TotalBalance}};
  for (const auto& row : rows) {
    row.Amount->setText(QString::fromStdString(AppCore().FormatAmount(FSymbol, row.Balance, true)));
    row.Dollars->setText(rate > 0 ? QString::fromStdString(FormatDollars(row.Balance * rate))
                                  : UIText(TUIText::NoRate));
  }
  CreateAccRectangle->setEnabled(true);
}

void RegisterImportQVX3Screen() {
  RegisterScreen(TScreenSlot::ImportQVX3, [] { return new TImportQVX3Form; });
}
