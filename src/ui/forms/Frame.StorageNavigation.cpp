#include "Frame.StorageNavigation.h"

#include "UI.Application.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

std::vector<TTabBarTab> StorageTabs() {
  return {{"storage", UIText(228)}, {"import", UIText(121)}, {"tab_settings", UIText(238)}};
}

}  // namespace

TStorageNavigationFrame::TStorageNavigationFrame(QWidget* parent) : TTabBarFrame(StorageTabs(), parent) {
  FilesLayout = Tabs[0];
  CreateLayout = Tabs[1];
  SettingsLayout = Tabs[2];
  for (size_t tab = 0; tab < kTabCount; ++tab) {
    TabLabels[tab] = Captions[tab];
    TabIcons[tab] = Icons[tab];
  }
  FilesLayout->OnClick = [this] { GuardedCall([this] { FilesLayoutClick(); }); };
  SettingsLayout->OnClick = [this] { GuardedCall([this] { SettingsLayoutClick(); }); };
}

void TStorageNavigationFrame::FilesLayoutClick() { UI().ShowStorage(); }
void TStorageNavigationFrame::SettingsLayoutClick() { UI().ShowStorageSettings(); }
