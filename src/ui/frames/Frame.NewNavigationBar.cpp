#include "Frame.NewNavigationBar.h"

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"

TNewNavigationBarFrame::TNewNavigationBarFrame(QWidget* parent) : TTopBarFrame(parent, "logo_zentalor") {
  resize(parent != nullptr ? parent->width() : 375, kHeight);
  LogoPanel = Logo;
  LogoPanel->setFixedHeight(kHeight - 2 * kSpaceSmall);
  LogoPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
  BackButton = new TToolButton;
  BackButton->setFixedWidth(kButtonSide);
  BackButton->Image->StyleLookup = "button_back";
  SkipLable = new TToolButton;
  SkipLable->Image->hide();
  SkipLable->Text->setVisible(true);
  SkipLable->Text->setText(QString::fromStdString(GetUIText(TUIText::ButtonSkip)));
  SkipLable->Text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetLabelColor(SkipLable->Text, kSecondary);
  // The text's own width, and the inset the tool button gives its text.
  SkipLable->setFixedWidth(SkipLable->Text->sizeHint().width() + kSpaceMedium);
  PlaceBack(BackButton);
  PlaceAction(SkipLable);
}
