#include "Frame.StorageNavigation.h"

#include <QKeyEvent>

#include "UI.Application.h"
#include "UI.FormHost.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"

namespace {

std::vector<TTabBarTab> StorageTabs() {
  return {{"storage", UIText(TUIText::Files)},
          {"import", UIText(TUIText::ButtonCreate)},
          {"tab_settings", UIText(TUIText::Settings)}};
}

// Runs `show` with the bar's screen kept off the back stack while it is left.
void ShowInPlaceOf(QWidget* bar, const std::function<void()>& show) {
  auto* host = dynamic_cast<TForm*>(FormOf(bar));
  if (host == nullptr) return show();
  const int32_t tag = host->Tag;
  host->Tag = -1;
  try {
    show();
  } catch (...) {
    host->Tag = tag;
    throw;
  }
  host->Tag = tag;
}

bool TextFieldHasFocus(const QWidget* form) {
  const QWidget* focus = form->focusWidget();
  return focus != nullptr && focus->hasFocus() && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace

void InstallStorageBackKeys(TForm* form) {
  form->OnKeyUp = [form](uint16_t& key) {
    if (key != kHardwareBackKey) return;
    key = 0;
    ClearFormFocus(form);
    UI().Backward();
  };
}

bool StorageBackspaceReleased(QWidget* form, const QKeyEvent* event) {
  if (event->key() != Qt::Key_Backspace || event->isAutoRepeat() || TextFieldHasFocus(form)) return false;
  GuardedCall([form] {
    ClearFormFocus(form);
    UI().Backward();
  });
  return true;
}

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

void TStorageNavigationFrame::FilesLayoutClick() {
  ShowInPlaceOf(this, [] { UI().ShowStorage(); });
}
void TStorageNavigationFrame::SettingsLayoutClick() {
  ShowInPlaceOf(this, [] { UI().ShowStorageSettings(); });
}
