/*
 * Builds a settings page from shared parts: a back link, a title and a scrolling column of switch
 * rows. All the switches are made by one local helper that starts them switched on, gives them the
 * same "under construction" answer and appends them to Switches. Nothing reads or stores their
 * positions here.
 */
#include "Form.LastActivity.h"

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

QLabel* ActivityText(QBoxLayout* rows, TUIText textNumber, TTypeStep size, uint32_t color) {
  QLabel* label = AddWrappedLabel(rows, UIText(textNumber), size, color);
  label->setContentsMargins(kScreenMargin, 10, kScreenMargin, 4);
  return label;
}

}  // namespace

TLastActivityForm::TLastActivityForm() {
  QVBoxLayout* column = MakeFormPage(this);
  Back = AddSettingsBackLink(column);
  Back.Link->OnClick = [] { UI().Backward(); };
  AddSettingsTitle(column, UIText(TUIText::LastActivity));
  QVBoxLayout* rows = nullptr;
  AddControlledScrollBox(this, column, rows, TPageScroll::Vertical, {0, 0, 0, kScreenMargin});
  rows->setSpacing(1);
  // The order of the calls is both the order on screen and the index in Switches: "show on main
  // page" is 0, and the four below the bookmarks heading are 1 to 4.
  const auto addSwitch = [&](TUIText text) {
    TShapeSwitchFrame* toggle = AddSwitchRow(rows, UIText(text), true);
    toggle->FOnChange = [] { UI().ShowUnderConstruction(); };
    Switches.push_back(toggle);
  };
  addSwitch(TUIText::ShowOnMainPage);
  SetTextWeightMedium(ActivityText(rows, TUIText::Bookmarks, kTypeTitle, kHeadline));
  for (TUIText text : {TUIText::All, TUIText::MenuWallets, TUIText::MenuNode, TUIText::Storage})
    addSwitch(text);
  ActivityText(rows, TUIText::ManageInformationAndNotifications, kTypeSmall, kSecondary);
  rows->addStretch();
}

void RegisterLastActivityScreen() {
  RegisterScreen(TScreenSlot::LastActivity, [] { return new TLastActivityForm; });
}
