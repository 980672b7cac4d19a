#include "Frame.TopBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.ImagePanel.h"
#include "UI.Intf.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"
#include "UI.Path.h"

namespace {

constexpr int kTextBack = 8;
constexpr int kIconInset = 8;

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
    path->setFixedSize(TTopBarFrame::kButtonSide - 2 * kIconInset, TTopBarFrame::kButtonSide - 2 * kIconInset);
    path->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(path);
  }
  QLabel* label = MakeLabel(nullptr, caption, kTypeBody, kAccent);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(label);
  return button;
}

}  // namespace

TTopBarFrame::TTopBarFrame(const TTopBarLook& look, QWidget* parent) : QWidget(parent) {
  MarkKitPiece(this, TKitPiece::TopBar);
  setMinimumHeight(kHeight);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(kSpaceSmall, kSpaceSmall, kSpaceSmall, kSpaceSmall);
  // No spacing: Qt leaves it out beside an empty column, which would pull
  // the caption off the middle; the side columns' widths keep it clear.
  grid->setHorizontalSpacing(0);
  switch (look.Back) {
    case TTopBarLook::TBack::None: break;
    case TTopBarLook::TBack::Icon: BackButton = MakeIconButton("back", kTextPrimary, kButtonSide, kIconInset); break;
    case TTopBarLook::TBack::IconAndText: BackButton = MakeTextAction("back", UIText(kTextBack)); break;
  }
  switch (look.Action) {
    case TTopBarLook::TAction::None: break;
    case TTopBarLook::TAction::Menu: ActionButton = MakeIconButton("menu", kTextPrimary, kButtonSide, kIconInset); break;
    case TTopBarLook::TAction::Close:
      ActionButton = MakeIconButton("close", kTextSecondary, kButtonSide, kIconInset);
      break;
    case TTopBarLook::TAction::Text: ActionButton = MakeTextAction(nullptr, look.ActionText); break;
  }
  if (BackButton != nullptr) {
    grid->addWidget(BackButton, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    BackButton->OnClick = [this] {
      ClearFormFocus(this);
      if (OnBack) OnBack();
      else UI().Backward();
    };
  }
  if (ActionButton != nullptr) {
    grid->addWidget(ActionButton, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    if (look.Action == TTopBarLook::TAction::Menu) {
      ActionButton->OnClick = [this] {
        ClearFormFocus(this);
        UI().ShowQuickAccess();
      };
    } else {
      ActionButton->OnClick = [this] {
        if (OnAction) OnAction();
      };
    }
  }
  // Equal side columns keep the middle one centred on the bar.
  int side = kButtonSide + kSpaceSmall;
  for (QWidget* button : {static_cast<QWidget*>(BackButton), static_cast<QWidget*>(ActionButton)})
    if (button != nullptr) side = std::max(side, button->sizeHint().width() + kSpaceSmall);
  grid->setColumnMinimumWidth(0, side);
  grid->setColumnMinimumWidth(2, side);
  grid->setColumnStretch(1, 1);
  Caption = MakeLabel(nullptr, look.Caption, kTypeButton, kTextPrimary);
  Caption->setAlignment(Qt::AlignCenter);
  Caption->setWordWrap(true);
  SetTextWeightMedium(Caption);
  grid->addWidget(Caption, 0, 1);
  if (look.Logo) {
    Logo = new TImagePanel(nullptr, "logo_zentalor");
    Logo->setFixedHeight(kHeight - 2 * kSpaceMedium);
    grid->addWidget(Logo, 0, 1);
  }
  SetCaption(look.Caption);
}

void TTopBarFrame::SetCaption(const QString& caption) {
  Caption->setText(caption);
  Caption->setVisible(!caption.isEmpty());
  if (Logo != nullptr) Logo->setVisible(caption.isEmpty());
}
