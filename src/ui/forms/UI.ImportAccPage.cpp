#include "UI.ImportAccPage.h"

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"

namespace {

constexpr int kPictureSize = 96;
constexpr int kFirstStepText = 88;
constexpr int kStepCount = 3;

}  // namespace

TImportAccPage::TImportAccPage(int headerText) {
  QVBoxLayout* column = MakeLogoPage(this, headerText, NavigationBar, HeaderLabel);
  VertScrollBox = AddPageScrollBox(column, FRows);
  ControlledScrollBox = VertScrollBox;
}

QLabel* TImportAccPage::AddText(QVBoxLayout* column, int textNumber) {
  return AddTextLabel(column, textNumber, kTypeBody, kSecondary);
}

void TImportAccPage::AddQRSteps(QVBoxLayout* column) {
  for (int step = 0; step < kStepCount; ++step) AddText(column, kFirstStepText + step);
}

TClickRectangle* TImportAccPage::AddUnavailableButton(QVBoxLayout* column, int textNumber) {
  auto* button = new TClickRectangle;
  SetUpTextButton(button, UIText(textNumber), kAccent, kWhite);
  button->OnClick = [] { UI().ShowUnderConstruction(); };
  column->addWidget(button);
  return button;
}

TClickRectangle* TImportAccPage::AddUnavailablePicture(QVBoxLayout* column, const char* icon) {
  auto* picture = new TClickRectangle;
  picture->FillColor = 0;
  picture->setFixedSize(kPictureSize, kPictureSize);
  QWidget* shown = nullptr;
  if (const QPainterPath data = KitIcon(icon); !data.isEmpty()) {
    auto* path = new TPath(picture);
    path->Data = data;
    path->SetFillColor(kAccent);
    shown = path;
  } else {
    shown = new TImagePanel(picture, icon);
  }
  shown->setGeometry(picture->rect());
  shown->setAttribute(Qt::WA_TransparentForMouseEvents);
  picture->OnClick = [] { UI().ShowUnderConstruction(); };
  column->addWidget(picture, 0, Qt::AlignHCenter);
  return picture;
}
