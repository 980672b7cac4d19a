#include "Frame.TabBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"
#include "UI.KitIcons.h"
#include "UI.KitMarkers.h"
#include "UI.Path.h"

TTabBarFrame::TTabBarFrame(const std::vector<TTabBarTab>& tabs, QWidget* parent, const TTabBarLook& look)
    : QWidget(parent), FActiveColor(look.ActiveColor) {
  MarkKitPiece(this, TKitPiece::TabBar);
  setMinimumHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kSpaceTight, kSpaceTight, kSpaceTight, kSpaceTight);
  row->setSpacing(0);
  // A tab weighs two, so that an inset end weighs half a tab.
  constexpr int kTabStretch = 2;
  if (look.InsetEnds) row->addStretch(kTabStretch / 2);
  for (size_t i = 0; i < tabs.size(); ++i) {
    auto* tab = new TClickRectangle;
    tab->FillColor = 0;
    // A tab, checked while it is the chosen one.
    tab->AccessibleRole = QAccessible::PageTab;
    tab->setCheckable(true);
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(kSpaceHair, kSpaceTight, kSpaceHair, kSpaceTight);
    column->setSpacing(kSpaceHair);
    TPath* icon = nullptr;
    if (!tabs[i].Icon.empty()) {
      icon = new TPath;
      icon->Data = KitIcon(tabs[i].Icon);
      icon->setFixedSize(kIconSide, kIconSide);
      icon->setAttribute(Qt::WA_TransparentForMouseEvents);
      column->addWidget(icon, 0, Qt::AlignHCenter);
    }
    QLabel* caption =
        MakeLabel(nullptr, tabs[i].Caption, icon != nullptr ? kTypeFloor : kTypeSmall, kTextSecondary);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(caption);
    const int index = static_cast<int>(i);
    tab->OnClick = [this, index] { Choose(index); };
    // The press chooses; the release that follows must not choose again.
    if (tabs[i].OnPress) tab->installEventFilter(this);
    row->addWidget(tab, kTabStretch);
    Tabs.push_back(tab);
    Captions.push_back(caption);
    Icons.push_back(icon);
    FOnPress.push_back(tabs[i].OnPress);
  }
  if (look.InsetEnds) row->addStretch(kTabStretch / 2);
  SetActiveTab(look.Active < static_cast<int>(tabs.size()) ? look.Active : -1);
}

void TTabBarFrame::Choose(int index) {
  SetActiveTab(index);
  if (OnTab) OnTab(index);
}

bool TTabBarFrame::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(watched, event);
  for (size_t i = 0; i < Tabs.size(); ++i) {
    if (watched != Tabs[i] || !FOnPress[i]) continue;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
    // The tab's own click, whatever its owner made of it, only sooner.
    if (type == QEvent::MouseButtonPress) Tabs[i]->Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TTabBarFrame::SetActiveTab(int index) {
  FActive = index;
  for (size_t i = 0; i < Tabs.size(); ++i) {
    Tabs[i]->setChecked(static_cast<int>(i) == index);
    const uint32_t color = static_cast<int>(i) == index ? FActiveColor : kTextSecondary;
    SetLabelColor(Captions[i], color);
    if (Icons[i] != nullptr) Icons[i]->SetFillColor(color);
  }
}

void TTabBarFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ArgbColor(kSurface));
  // The hair line that parts the bar from the page above it.
  painter.fillRect(QRect(0, 0, width(), 1), ArgbColor(kHairline));
}
