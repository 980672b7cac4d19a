#include "Frame.StorageNavigation.h"

#include <QKeyEvent>

#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kTabIconSide = 22;
constexpr int kTabHeight = 46;
constexpr const char* kTabIconNames[] = {"storage", "import", "tab_settings"};
constexpr int kTabTexts[] = {228, 121, 238};
constexpr uint32_t kTabColor = kSecondaryDark;

// Runs `show` with the bar's screen kept off the back stack while it is left.
void ShowInPlaceOf(QWidget* bar, const std::function<void()>& show) {
  auto* host = dynamic_cast<TForm*>(bar->window());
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

TStorageNavigationFrame::TStorageNavigationFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  BottomLayout = new TRectangle(this);
  BottomLayout->FillColor = kWhite;
  auto* border = new TRectangle(BottomLayout);
  border->FillColor = kStroke;
  border->setObjectName("BottomBorder");
  PagesLayout = new QWidget(BottomLayout);
  std::array<TClickRectangle*, kTabCount> tabs{};
  for (size_t tab = 0; tab < kTabCount; ++tab) {
    auto* button = new TClickRectangle(PagesLayout);
    button->FillColor = 0;
    TPath* icon = new TPath(button);
    icon->Data = KitIcon(kTabIconNames[tab]);
    icon->SetFillColor(kTabColor);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* label = MakeLabel(button, UIText(kTabTexts[tab]), 11, kTabColor);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    tabs[tab] = button;
    TabLabels[tab] = label;
    TabIcons[tab] = icon;
  }
  FilesLayout = tabs[0];
  CreateLayout = tabs[1];
  SettingsLayout = tabs[2];
  FilesLayout->OnClick = [this] { GuardedCall([this] { FilesLayoutClick(); }); };
  SettingsLayout->OnClick = [this] { GuardedCall([this] { SettingsLayoutClick(); }); };
}

void TStorageNavigationFrame::SetActiveTab(int index) {
  if (index < 0 || index >= kTabCount) return;
  SetLabelColor(TabLabels[static_cast<size_t>(index)], kAccent);
  TabIcons[static_cast<size_t>(index)]->SetFillColor(kAccent);
}

void TStorageNavigationFrame::FilesLayoutClick() {
  ShowInPlaceOf(this, [] { UI().ShowStorage(); });
}
void TStorageNavigationFrame::SettingsLayoutClick() {
  ShowInPlaceOf(this, [] { UI().ShowStorageSettings(); });
}

void TStorageNavigationFrame::resizeEvent(QResizeEvent*) {
  BottomLayout->setGeometry(rect());
  if (auto* border = BottomLayout->findChild<TRectangle*>("BottomBorder")) border->setGeometry(0, 0, width(), 1);
  PagesLayout->setGeometry(0, (height() - kTabHeight) / 2, width(), kTabHeight);
  PagesLayoutResized();
}

void TStorageNavigationFrame::PagesLayoutResized() {
  ArrangeColumns({nullptr, FilesLayout, CreateLayout, SettingsLayout, nullptr}, {0.10, 0.19, 0.19, 0.19, 0.10},
                 PagesLayout);
  for (size_t tab = 0; tab < kTabCount; ++tab) {
    QWidget* button = TabLabels[tab]->parentWidget();
    button->setGeometry(button->x(), 0, button->width(), kTabHeight);
    const int w = button->width();
    TabIcons[tab]->setGeometry((w - kTabIconSide) / 2, 2, kTabIconSide, kTabIconSide);
    TabLabels[tab]->setGeometry(0, kTabIconSide + 6, w, kTabHeight - kTabIconSide - 6);
  }
}
