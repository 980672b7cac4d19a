#include "Form.WalletsReplenish.h"

#include "Lib.UIText.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.WalletsPages.h"

TWalletsReplenishForm::TWalletsReplenishForm() {
  QVBoxLayout* rows = nullptr;
  Rectangle1 = MakeWalletsPage(this, UIText(193), true, rows);
  DownloadedInStorageListBox = MakeCaptionRow(UIText(186), ListBoxItem1, [] { UI().ShowReplenishItem(); });
  rows->addWidget(DownloadedInStorageListBox);
  rows->addStretch();
}

void RegisterWalletsReplenishScreen() {
  RegisterScreen(TScreenSlot::WalletsReplenish, [] { return new TWalletsReplenishForm; });
}
