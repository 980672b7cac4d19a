#include "Form.PopupMail.h"

#include "Lib.UIText.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.WalletsPages.h"

TPopupMailForm::TPopupMailForm() {
  QVBoxLayout* rows = nullptr;
  Header = MakeWalletsPage(this, UIText(202), false, rows);
  PopupMail = new TWalletsPopup;
  PopupMail->Rectangle1->hide();
  PopupMail->lblDescription->setText(UIText(203));
  PopupMail->Label2->setText(UIText(204));
  PopupMail->Rectangle5->OnClick = [this] { GoMain(); };
  rows->addWidget(PopupMail);
  rows->addStretch();
}

void TPopupMailForm::GoMain() { UI().ShowMenu(); }

void RegisterPopupMailScreen() {
  RegisterScreen(TScreenSlot::PopupMail, [] { return new TPopupMailForm; });
}
