/*
 * Builds a settings page from a fixed table of four switches, with a back link above the scrolling
 * list. The positions come from the table, and a change does nothing but call
 * UI().ShowUnderConstruction(). The screen is registered as a factory, so the form is made by
 * whoever calls it.
 */
#include "Form.NodeMode.h"

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FeatureParts.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

TNodeModeForm::TNodeModeForm() {
  QVBoxLayout* column = MakeFormPage(this);
  Back = AddSettingsBackLink(column);
  Back.Link->OnClick = [] { UI().Backward(); };
  AddSettingsTitle(column, UIText(TUIText::NodeMode));
  QVBoxLayout* rows = nullptr;
  AddControlledScrollBox(this, column, rows, TPageScroll::Vertical, {0, 0, 0, 0});
  rows->setSpacing(1);
  // On is only the switch's starting position; no stored setting is read for it.
  const struct {
    TUIText Text;
    bool On;
  } rowsShown[] = {{TUIText::ShowOnMainPage, true},
                   {TUIText::NodeMode, true},
                   {TUIText::NetworkStatus, true},
                   {TUIText::NodeTransactions, false}};
  for (const auto& row : rowsShown) {
    TShapeSwitchFrame* toggle = AddSwitchRow(rows, UIText(row.Text), row.On);
    toggle->FOnChange = [] { UI().ShowUnderConstruction(); };
    Switches.push_back(toggle);
  }
  rows->addStretch();
}

void RegisterNodeModeScreen() {
  RegisterScreen(TScreenSlot::NodeMode, [] { return new TNodeModeForm; });
}
