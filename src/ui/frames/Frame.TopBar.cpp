#include "Frame.TopBar.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.KitMarkers.h"
#include "UI.Path.h"

namespace {

constexpr int kIconInset = 8;
constexpr int kLogoHeight = TTopBarFrame::kHeight - 2 * kSpaceMedium;

// A text button without fill: its caption in the accent, after its icon.
TClickRectangle* MakeTextAction(const char* icon, const QString& caption) {
  auto* button = new TClickRectangle;
  button->FillColor = 0;
  button->setMinimumHeight(TTopBarFrame::kButtonSide);
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kSpaceTight);
  if (icon != nullptr) {
    auto* path = new TPath;
    path->Data = KitIcon(icon);
    path->FillColor = kAccent;
    path->setFixedSize(TTopBarFrame::kButtonSide - 2 * kIconInset,
                       TTopBarFrame::kButtonSide - 2 * kIconInset);
    path->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(path);
  }
  QLabel* label = MakeLabel(nullptr, caption, kTypeBody, kAccent);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label);
  return button;
}

}  // namespace

TTopBarFrame::TTopBarFrame(const TTopBarLook& look, QWidget* parent) : TFadeWidget(parent) {
  MakeGrid();
  setMinimumHeight(kHeight);
  TClickRectangle* back = nullptr;
  switch (look.Back) {
    case TTopBarLook::TBack::None: break;
    case TTopBarLook::TBack::Icon:
      back = MakeIconButton("back", kTextPrimary, kButtonSide, kIconInset);
      break;
    case TTopBarLook::TBack::IconAndText: back = MakeTextAction("back", UIText(TUIText::Back)); break;
  }
  TClickRectangle* action = nullptr;
  switch (look.Action) {
    case TTopBarLook::TAction::None: break;
    case TTopBarLook::TAction::Menu:
      action = MakeIconButton("menu", kTextPrimary, kButtonSide, kIconInset);
      break;
    case TTopBarLook::TAction::Close:
      action = MakeIconButton("close", kTextSecondary, kButtonSide, kIconInset);
      break;
    case TTopBarLook::TAction::Text: action = MakeTextAction(nullptr, look.ActionText); break;
  }
  if (back != nullptr) {
    PlaceBack(back, Qt::AlignLeft | Qt::AlignVCenter);
    back->OnClick = [this] { GoBack(); };
  }
  if (action != nullptr) {
    PlaceAction(action, Qt::AlignRight | Qt::AlignVCenter);
    if (look.Action == TTopBarLook::TAction::Menu) {
      action->OnClick = [this] {
        ClearFormFocus(this);
        UI().ShowQuickAccess();
      };
    } else {
      action->OnClick = [this] {
        if (OnAction) OnAction();
      };
    }
  }
  if (look.Logo) MakeLogo("logo_zentalor");
  SetCaption(look.Caption);
}

TTopBarFrame::TTopBarFrame(QWidget* parent, const std::string& logoStyle) : TFadeWidget(parent) {
  MakeGrid();
  MakeLogo(logoStyle);
  Caption->setVisible(false);
}

void TTopBarFrame::MakeGrid() {
  MarkKitPiece(this, TKitPiece::TopBar);
  FGrid = new QGridLayout(this);
  // The bars' heights are the screens' own: the buttons take the whole height.
  FGrid->setContentsMargins(kSpaceSmall, 0, kSpaceSmall, 0);
  // No spacing: Qt leaves it out beside an empty column, which would pull
  // the caption off the middle; the side columns' widths keep it clear.
  FGrid->setHorizontalSpacing(0);
  FGrid->setColumnStretch(1, 1);
  Caption = MakeLabel(nullptr, {}, kTypeButton, kTextPrimary);
  Caption->setAlignment(Qt::AlignCenter);
  Caption->setWordWrap(true);
  SetTextWeightMedium(Caption);
  FGrid->addWidget(Caption, 0, 1);
  BalanceSides();
}

void TTopBarFrame::MakeLogo(const std::string& style) {
  Logo = new TImagePanel(nullptr, style);
  Logo->setFixedHeight(kLogoHeight);
  FGrid->addWidget(Logo, 0, 1);
}

void TTopBarFrame::PlaceBack(QWidget* widget, Qt::Alignment alignment) {
  BackButton = widget;
  FGrid->addWidget(widget, 0, 0, alignment);
  BalanceSides();
}

void TTopBarFrame::PlaceAction(QWidget* widget, Qt::Alignment alignment) {
  ActionButton = widget;
  FGrid->addWidget(widget, 0, 2, alignment);
  BalanceSides();
}

void TTopBarFrame::GoBack() {
  ClearFormFocus(this);
  if (OnBack)
    OnBack();
  else
    UI().Backward();
}

bool TTopBarFrame::event(QEvent* event) {
  // A side widget shown, hidden or resized asks for a new layout, which the
  // grid has made by now: the columns follow the widget, and the grid is laid
  // out again at once rather than a turn of the loop later.
  const bool handled = TFadeWidget::event(event);
  // A new caption asks for a layout too: its columns first, then its size.
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
    if (BalanceSides()) FGrid->activate();
    FitCaption();
  }
  return handled;
}

void TTopBarFrame::FitCaption() {
  const int width = Caption->contentsRect().width();
  if (width <= 0 || Caption->isHidden()) return;
  QFont font = Caption->font();
  for (const int size : {kTypeButton, kTypeBody, kTypeSmall}) {
    SetFontSize(font, size);
    if (WidestUnbreakable(Caption->text(), QFontMetrics(font)).Width <= width) break;
  }
  // Only a change: a new font asks for a layout again.
  if (font.pixelSize() != Caption->font().pixelSize()) Caption->setFont(font);
}

bool TTopBarFrame::BalanceSides() {
  // Equal side columns keep the middle one centred on the bar.
  const auto need = [](const QWidget* button) {
    if (button == nullptr || button->isHidden()) return 0;
    return std::max(button->minimumWidth(), button->sizeHint().width()) + kSpaceSmall;
  };
  const int back = need(BackButton);
  const int action = need(ActionButton);
  const int side = std::max({kButtonSide + kSpaceSmall, back, action});
  int left = side;
  int right = side;
  // A caption that would wrap between equal columns but fits on one line
  // beside the buttons the bar has is moved off the middle rather than broken.
  const QMargins margins = FGrid->contentsMargins();
  const int inner = width() - margins.left() - margins.right();
  const int line = Caption->isHidden() ? 0 : Caption->fontMetrics().horizontalAdvance(Caption->text()) + 1;
  if (line > inner - 2 * side && line <= inner - back - action) {
    left = back;
    right = action;
  }
  // Only a change: setting a width asks for a layout again.
  if (FGrid->columnMinimumWidth(0) == left && FGrid->columnMinimumWidth(2) == right) return false;
  FGrid->setColumnMinimumWidth(0, left);
  FGrid->setColumnMinimumWidth(2, right);
  return true;
}

void TTopBarFrame::SetCaption(const QString& caption) {
  Caption->setText(caption);
  Caption->setVisible(!caption.isEmpty());
  if (Logo != nullptr) Logo->setVisible(caption.isEmpty());
  if (BalanceSides()) FGrid->activate();
}
