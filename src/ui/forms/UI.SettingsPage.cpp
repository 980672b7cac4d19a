#include "UI.SettingsPage.h"

#include <QHBoxLayout>

#include "UI.ControlNames.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitIcons.h"
#include "UI.Rectangle.h"

namespace {

constexpr int kSettingsBarHeight = 70;
constexpr int kSwitchRowHeight = 60;

}  // namespace

TSettingsBackLink AddSettingsBackLink(QVBoxLayout* column, QWidget* right) {
  auto* bar = new QWidget;
  bar->setFixedHeight(kSettingsBarHeight);
  auto* line = new QHBoxLayout(bar);
  line->setContentsMargins(10, 0, kScreenMargin, 0);
  TSettingsBackLink back{new TClickRectangle, new TPath, nullptr};
  back.Link->FillColor = 0;
  auto* inside = new QHBoxLayout(back.Link);
  inside->setContentsMargins(4, 0, 4, 0);
  back.Arrow->Data = KitIcon("back");
  back.Arrow->SetFillColor(kAccent);
  back.Arrow->setFixedSize(20, 20);
  back.Arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(back.Arrow);
  back.Label = MakeLabel(nullptr, UIText(TUIText::Back), kTypeButton, kAccent);
  back.Label->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(back.Label);
  line->addWidget(back.Link);
  line->addStretch();
  if (right != nullptr) line->addWidget(right);
  column->addWidget(bar);
  return back;
}

QLabel* AddSettingsTitle(QVBoxLayout* column, const QString& title) {
  QLabel* label = MakeLabel(nullptr, title, kTypeDisplay, kHeadline);
  label->setWordWrap(true);
  label->setContentsMargins(kScreenMargin, 0, kScreenMargin, 10);
  SetTextWeightMedium(label);
  column->addWidget(label);
  return label;
}

TShapeSwitchFrame* AddSwitchRow(QBoxLayout* rows, const QString& caption, bool on, QWidget* icon,
                                QWidget** row) {
  auto* background = new TRectangle;
  background->FillColor = kWhite;
  background->setMinimumHeight(kSwitchRowHeight);
  auto* line = new QHBoxLayout(background);
  line->setContentsMargins(kScreenMargin, 4, kScreenMargin, 4);
  line->setSpacing(12);
  if (icon != nullptr) line->addWidget(icon);
  QLabel* label = MakeLabel(nullptr, caption, kTypeBody, kHeadline);
  label->setWordWrap(true);
  line->addWidget(label, 1);
  auto* toggle = new TShapeSwitchFrame;
  toggle->setFixedSize(56, 32);
  toggle->SetIsChecked(on);
  NameAfter(toggle, label);
  line->addWidget(toggle);
  rows->addWidget(background);
  if (row != nullptr) *row = background;
  return toggle;
}
