#include "Frame.NewNavigationBar.h"

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"

TNewNavigationBarFrame::TNewNavigationBarFrame(QWidget* parent) : QWidget(parent) {
  resize(parent != nullptr ? parent->width() : 375, kHeight);
  setContentsMargins(10, 0, 20, 0);
  LogoPanel = new TImagePanel(this, "logo_zentalor");
  LogoPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
  BackButton = new TToolButton(this);
  BackButton->Image->StyleLookup = "button_back";
  SkipLable = new TToolButton(this);
  SkipLable->Image->hide();
  SkipLable->Text->setVisible(true);
  SkipLable->Text->setText(QString::fromStdString(GetUIText(47)));
  SkipLable->Text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetLabelColor(SkipLable->Text, kSecondary);
}

void TNewNavigationBarFrame::resizeEvent(QResizeEvent*) {
  const QMargins padding = contentsMargins();
  BackButton->setGeometry(padding.left(), 0, 39, height());
  const int skipWidth = SkipLable->Text->sizeHint().width() + 10;
  SkipLable->setGeometry(width() - padding.right() - skipWidth, 0, skipWidth, height());
  LogoPanel->setGeometry(rect().adjusted(padding.left() + 49, 10, -padding.right() - skipWidth - 10, -10));
}
