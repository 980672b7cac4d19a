#include "Form.PopupMail.h"

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.WalletsPages.h"

namespace {

constexpr int kMailPictureSide = 96;

}  // namespace

TPopupMailForm::TPopupMailForm() {
  QVBoxLayout* rows = nullptr;
  // The title is a sentence: it heads the page, wrapped, rather than
  // crowding Back in the bar.
  Header = MakeWalletsPage(this, {}, false, rows);
  Header->Caption->hide();
  Title = MakeLabel(nullptr, UIText(TUIText::CheckYourEmailBox), kTypeHeadline, kHeadline);
  Title->setWordWrap(true);
  SetTextWeightMedium(Title);
  rows->addWidget(Title);
  rows->addSpacing(kSpaceMedium);
  PopupMail = new TWalletsPopup;
  PopupMail->Rectangle1->hide();
  // An envelope drawn at its size, not the deposit's "+" blown up.
  PopupMail->imgPopup->StyleLookup = "MailImage";
  PopupMail->imgPopup->setFixedSize(kMailPictureSide, kMailPictureSide);
  PopupMail->lblDescription->setText(UIText(TUIText::EmailSentWithInstructions));
  PopupMail->Label2->setText(UIText(TUIText::ButtonClose));
  PopupMail->Rectangle5->OnClick = [this] { GoMain(); };
  rows->addWidget(PopupMail);
  rows->addStretch();
}

void TPopupMailForm::GoMain() { UI().ShowMenu(); }

void RegisterPopupMailScreen() {
  RegisterScreen(TScreenSlot::PopupMail, [] { return new TPopupMailForm; });
}
