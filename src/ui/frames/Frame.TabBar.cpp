#include "Frame.TabBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"
#include "UI.KitIcons.h"
#include "UI.KitMarkers.h"
#include "UI.Path.h"

TTabBarFrame::TTabBarFrame(const std::vector<TTabBarTab>& tabs, QWidget* parent) : QWidget(parent) {
  MarkKitPiece(this, TKitPiece::TabBar);
  setMinimumHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kSpaceTight, kSpaceTight, kSpaceTight, kSpaceTight);
  row->setSpacing(0);
  for (size_t i = 0; i < tabs.size(); ++i) {
    auto* tab = new TClickRectangle;
    tab->FillColor = 0;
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
    QLabel* caption = MakeLabel(nullptr, tabs[i].Caption, icon != nullptr ? kTypeFloor : kTypeSmall, kTextSecondary);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(caption);
    const int index = static_cast<int>(i);
    tab->OnClick = [this, index] {
      SetActiveTab(index);
      if (OnTab) OnTab(index);
    };
    row->addWidget(tab, 1);
    Tabs.push_back(tab);
    Captions.push_back(caption);
    Icons.push_back(icon);
  }
  if (!tabs.empty()) SetActiveTab(0);
}

void TTabBarFrame::SetActiveTab(int index) {
  FActive = index;
  for (size_t i = 0; i < Tabs.size(); ++i) {
    const uint32_t color = static_cast<int>(i) == index ? kAccent : kTextSecondary;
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
