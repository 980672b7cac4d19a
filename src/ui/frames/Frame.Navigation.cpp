#include "Frame.Navigation.h"

#include <QMouseEvent>

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"

namespace {

constexpr int kSwapTab = 2;
constexpr const char* kTabIcons[] = {"tab_home", "tab_crypto", "tab_swap", "tab_products", "tab_settings"};

QString TabText(int tab) {
  switch (tab) {
    case 0: return QString::fromStdString(GetUIText(278));
    case 1: return QString::fromStdString(GetUIText(1115));
    case 2: return QString::fromStdString(GetUIText(358));
    case 3: return QString::fromStdString(GetUIText(401));
    default: return QString::fromStdString(GetUIText(238));
  }
}

}  // namespace

TNavigationFrame::TNavigationFrame(QWidget* parent) : QWidget(parent) {
  resize(parent != nullptr ? parent->width() : 346, kHeight);
  BottomLayout = new TRectangle(this);
  TopBorder = new TRectangle(BottomLayout);
  TopBorder->FillColor = kStroke;
  PagesLayout = new QWidget(BottomLayout);
  for (int tab = 0; tab < kTabCount; ++tab) {
    QWidget* layout = new QWidget(PagesLayout);
    layout->resize(62, 62);
    TPath* path = new TPath(layout);
    path->Data = KitIcon(kTabIcons[tab]);
    path->SetFillColor(kInactiveColor);
    path->setGeometry(19, 8, 24, 24);
    path->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (tab == 3) path->RotationAngle = 45;
    QLabel* label = MakeLabel(layout, TabText(tab), 11, kInactiveColor);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(0, 36, 62, 20);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->installEventFilter(this);
    TabLayouts[tab] = layout;
    TabLabels[tab] = label;
    TabPaths[tab] = path;
  }
}

void TNavigationFrame::resizeEvent(QResizeEvent*) {
  BottomLayout->setGeometry(rect());
  TopBorder->setGeometry(0, 0, width(), 1);
  PagesLayout->setGeometry(0, 1, width(), 62);
  PagesLayoutResized();
}

void TNavigationFrame::PagesLayoutResized() {
  ArrangeColumns(std::vector<QWidget*>(TabLayouts.begin(), TabLayouts.end()),
                 std::vector<qreal>(kTabCount, kTabFraction), PagesLayout);
  // The icon centred over the caption, the caption as wide as its tab.
  for (int tab = 0; tab < kTabCount; ++tab) {
    const int w = TabLayouts[tab]->width();
    TabPaths[tab]->setGeometry((w - 24) / 2, 8, 24, 24);
    TabLabels[tab]->setGeometry(0, 36, w, 20);
  }
}

void TNavigationFrame::SetActiveTab(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= kTabCount) return;
  SetLabelColor(TabLabels[tabIndex], kActiveColor);
  TabPaths[tabIndex]->SetFillColor(kActiveColor);
}

bool TNavigationFrame::eventFilter(QObject* watched, QEvent* event) {
  for (int tab = 0; tab < kTabCount; ++tab) {
    if (watched != TabLayouts[tab]) continue;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) break;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) break;
    // Swap waits for a full click: a release inside the tab that was pressed.
    if (tab == kSwapTab) {
      if (type == QEvent::MouseButtonPress) return true;
      if (TabLayouts[tab]->rect().contains(mouse->position().toPoint())) Activate(tab);
      return true;
    }
    if (type == QEvent::MouseButtonPress) Activate(tab);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TNavigationFrame::Activate(int tabIndex) {
  switch (tabIndex) {
    case 0: UI().ShowMenu(); break;
    case 1: UI().ShowListWallet(); break;
    case 2: UI().ShowForging(); break;
    case 3: UI().ShowProducts(); break;
    default: UI().ShowNode(); break;
  }
}
