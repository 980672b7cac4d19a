#include "Frame.TwoFA.h"

#include <QVBoxLayout>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

TTwoFA::TTwoFA(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  imgGoogle = new TImagePanel(nullptr, "TwoFactorImage");
  imgGoogle->setFixedSize(kHeroSide, kHeroSide);
  column->addWidget(imgGoogle, 0, Qt::AlignHCenter);
  lblGoogleAuth = MakeLabel(nullptr, UIText(TUIText::GoogleAuthenticator), kTypeButton, kHeadline);
  lblGoogleAuth->setAlignment(Qt::AlignCenter);
  lblCode = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  lblCode->setAlignment(Qt::AlignCenter);
  column->addWidget(lblGoogleAuth);
  column->addWidget(lblCode);
  rctnglBackSixLines = new QWidget;
  grdlyt1 = new QGridLayout(rctnglBackSixLines);
  grdlyt1->setContentsMargins(10, 0, 10, 0);
  grdlyt1->setSpacing(0);
  for (size_t i = 0; i < Edits.size(); ++i) {
    Edits[i] = new QLineEdit;
    ApplyAppStyle(Edits[i], "UEditStyle");
    // The cells take their side from the row (FrameResize), not from the
    // padded field's wider hint.
    Edits[i]->setMinimumSize(1, 1);
    Edits[i]->setMaxLength(1);
    Edits[i]->setAlignment(Qt::AlignCenter);
    Edits[i]->setObjectName(QString("edt%1").arg(i + 1));
    Edits[i]->setAccessibleName(
        QString::fromStdString(FormatUIText(TUIText::CodeDigit, {std::to_string(i + 1)})));
    grdlyt1->addWidget(Edits[i], 0, static_cast<int>(i));
  }
  column->addWidget(rctnglBackSixLines);
  Rectangle5 = new TClickRectangle;
  Label2 = SetUpTextButton(Rectangle5, {}, kAccent, kWhite);
  column->addWidget(Rectangle5);
  Layout1 = new QWidget;
  column->addWidget(Layout1);
}

void TTwoFA::FrameResize() {
  const int cell = std::max(0, (rctnglBackSixLines->width() - 20) / 6);
  for (QLineEdit* edit : Edits) edit->setFixedSize(cell, cell);
}

void TTwoFA::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FrameResize();
}
