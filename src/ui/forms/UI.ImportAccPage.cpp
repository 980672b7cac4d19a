#include "UI.ImportAccPage.h"
#include "UI.IconNames.h"

#include <QRegularExpression>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.Path.h"

namespace {

constexpr int kPictureSize = 96;
// The steps of reading a key from a QR code, in their order.
constexpr TUIText kQRStepTexts[] = {TUIText::LogInToZentalorAccount, TUIText::QRCodeWhereToFind,
                                    TUIText::ScanQRCodeWithCamera};
constexpr int kPhraseFieldHeight = 110;

}  // namespace

TImportAccPage::TImportAccPage(TUIText headerText) {
  QVBoxLayout* column = MakeLogoPage(this, headerText, NavigationBar, HeaderLabel);
  VertScrollBox = AddPageScrollBox(column, FRows);
  ControlledScrollBox = VertScrollBox;
}

QLabel* TImportAccPage::AddText(QVBoxLayout* column, TUIText textNumber) {
  return AddTextLabel(column, textNumber, kTypeBody, kSecondary);
}

void TImportAccPage::AddQRSteps(QVBoxLayout* column) {
  for (const TUIText step : kQRStepTexts) AddText(column, step);
}

TClickRectangle* TImportAccPage::AddUnavailableButton(QVBoxLayout* column, TUIText textNumber) {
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
  picture->setAccessibleName(IconName(icon));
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

QStringList TImportAccPage::PhraseWords(const QPlainTextEdit* field) {
  static const QRegularExpression blanks("\\s+");
  return field->toPlainText().split(blanks, Qt::SkipEmptyParts);
}

QPlainTextEdit* TImportAccPage::AddPhraseEntry(QVBoxLayout* column, TUIText buttonText,
                                               TClickRectangle*& button) {
  QLabel* label = AddTextLabel(column, TUIText::PassphraseTitle, kTypeBody, kSecondary);
  auto* field = new QPlainTextEdit;
  field->setFixedHeight(kPhraseFieldHeight);
  ApplyAppStyle(field, "UMultiEditStyle");
  // The phrase is a secret: no keyboard may learn or correct it.
  field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  field->setTabChangesFocus(true);
  label->setBuddy(field);
  field->setAccessibleName(label->text());
  column->addWidget(field);
  button = AddUnavailableButton(column, buttonText);
  button->setEnabled(false);
  QObject::connect(field, &QPlainTextEdit::textChanged, button,
                   [field, button] { button->setEnabled(PhraseWords(field).size() == kPhraseWords); });
  FPhraseFields.push_back(field);
  return field;
}

void TImportAccPage::hideEvent(QHideEvent* event) {
  for (QPlainTextEdit* field : FPhraseFields) field->clear();
  TBaseForm::hideEvent(event);
}
