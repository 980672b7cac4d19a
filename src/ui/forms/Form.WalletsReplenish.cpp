#include "Form.WalletsReplenish.h"

#include "Lib.UIText.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.WalletsPages.h"

TWalletsReplenishForm::TWalletsReplenishForm() {
  QVBoxLayout* rows = nullptr;
  Rectangle1 = MakeWalletsPage(this, UIText(TUIText::Replenish), true, rows);
  DownloadedInStorageListBox =
      MakeCaptionRow(UIText(TUIText::UnderConstruction), ListBoxItem1, [] { UI().ShowReplenishItem(); });
  rows->addWidget(DownloadedInStorageListBox);
  rows->addStretch();
}

void RegisterWalletsReplenishScreen() {
  RegisterScreen(TScreenSlot::WalletsReplenish, [] { return new TWalletsReplenishForm; });
}
