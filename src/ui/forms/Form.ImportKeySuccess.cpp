#include "Form.ImportKeySuccess.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"

namespace {

constexpr int kSuccessPictureHeight = 160;
// The picture gives way to longer texts (Russian) down to this, never
// squeezed under the line below it.
constexpr int kSuccessPictureMinHeight = 110;
constexpr int kWarningIconSide = 20;
// The danger colour, faint: the warning card's fill.
constexpr uint32_t kDangerTint = WithAlpha(kDanger, kStateTintAlpha);

}  // namespace

TImportKeySuccessForm::TImportKeySuccessForm() {
  setWindowTitle("Zentalor");
  resize(kWidth, kHeight);
  FillPage(this, kBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kScreenMargin, 40, kScreenMargin, kScreenMargin);
  column->setSpacing(12);
  lblImport = AddTextLabel(column, TUIText::PrivateKeyImported, kTypeHeadline, kHeadline);
  lblDescriptionImport = AddTextLabel(column, TUIText::PrivateKeyImportedOnDevice, kTypeBody, kSecondary);
  PictureLayout1 = new QWidget;
  PictureLayout1->setMinimumHeight(kSuccessPictureMinHeight);
  PictureLayout1->setMaximumHeight(kSuccessPictureHeight);
  auto* picture = new QVBoxLayout(PictureLayout1);
  picture->setContentsMargins(0, 0, 0, 0);
  Image4 = new TImagePanel(nullptr, "Image1");
  picture->addWidget(Image4);
  // It shares the room left with the gap above the buttons.
  column->addWidget(PictureLayout1, 1);
  Label1 = MakeLabel(nullptr, UIText(TUIText::PrivateKeyChangedForAccount), kTypeBody, kHeadline);
  Label1->setWordWrap(true);
  column->addWidget(Label1);
  // The old key no longer opens the account: said as a warning, in the
  // danger colour on its own card, never as one more line of text.
  KeyWarningCard = new TRectangle;
  KeyWarningCard->FillColor = kDangerTint;
  KeyWarningCard->XRadius = KeyWarningCard->YRadius = kButtonRadius;
  auto* warning = new QHBoxLayout(KeyWarningCard);
  warning->setContentsMargins(kSpaceMedium, kSpaceMedium, kSpaceMedium, kSpaceMedium);
  warning->setSpacing(kSpaceSmall);
  auto* sign = new TPath;
  sign->Data = KitIcon("lock");
  sign->SetFillColor(kDanger);
  sign->setFixedSize(kWarningIconSide, kWarningIconSide);
  warning->addWidget(sign, 0, Qt::AlignTop);
  KeyWarningLabel = MakeLabel(nullptr, UIText(TUIText::ExportedPrivateKeyInvalid), kTypeBody, kDanger);
  KeyWarningLabel->setWordWrap(true);
  SetTextWeightMedium(KeyWarningLabel);
  warning->addWidget(KeyWarningLabel, 1);
  column->addWidget(KeyWarningCard);
  column->addStretch();
  CreateAccRectangle = new TClickRectangle;
  CreateAccButtonLabel =
      StyleTextButton(CreateAccRectangle, UIText(TUIText::SaveCopyPrivateKey), TButtonRole::Primary);
  CreateAccRectangle->OnClick = [] { UI().ShowExportPrivateKey(); };
  column->addWidget(CreateAccRectangle);
  // The whole button is the Done button: a secondary one, plainly enabled.
  Rectangle1 = new TClickRectangle;
  Label6 = StyleTextButton(Rectangle1, UIText(TUIText::ButtonDone), TButtonRole::Secondary);
  Rectangle1->OnClick = [] { UI().ShowSelectAccount(); };
  column->addWidget(Rectangle1);
  SetTextWeightMediumAll({lblImport});
}

void RegisterImportKeySuccessScreen() {
  RegisterScreen(TScreenSlot::ImportKeySuccess, [] { return new TImportKeySuccessForm; });
}
