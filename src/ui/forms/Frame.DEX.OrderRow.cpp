#include "Frame.DEX.OrderRow.h"

#include <QHBoxLayout>

#include "App.Intf.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.KitIcons.h"
#include "UI.MakeFigure.h"

namespace {

constexpr int kStateButtonHeight = 28;
constexpr int kClockSide = 12;
constexpr uint32_t kTintAlpha = kStateTintAlpha;

}  // namespace

TDEXOrderRow::TDEXOrderRow(QWidget* parent) : TClickRectangle(parent) {
  FillColor = 0;
  Line = new TRectangle(this);
  Line->FillColor = kStroke;
  Line->hide();
  OnClick = [this] { GuardedCall([this] { FrameClick(); }); };
}

void TDEXOrderRow::Keep(const TDexInfoOrder& order, const TDexPair& pair) {
  FDexInfoOrder = order;
  FDexPair = pair;
  Tag = order.ID;
}

void TDEXOrderRow::FrameClick() { UI().ShowDEXTradeInfo(FDexInfoOrder, FDexPair); }

void TDEXOrderRow::CancelClick() {
  if (AppCore().IsDEXReady()) UI().SetDexCanceledOrder(FDexInfoOrder.ID);
}

TClickRectangle* TDEXOrderRow::MakeStateButton(QLabel*& label) {
  auto* button = new TClickRectangle;
  button->XRadius = button->YRadius = kButtonRadius;
  button->setFixedHeight(kStateButtonHeight);
  auto* inside = new QHBoxLayout(button);
  inside->setContentsMargins(12, 0, 12, 0);
  label = RowLabel({}, kTypeCaption, kDexHeadline);
  label->setAlignment(Qt::AlignCenter);
  SetTextWeightMedium(label);
  inside->addWidget(label);
  button->OnClick = [this] { GuardedCall([this] { CancelClick(); }); };
  return button;
}

void TDEXOrderRow::SetState(TClickRectangle* button, QLabel* label, TUIText text, bool enabled, uint32_t font,
                            uint32_t fill) {
  label->setText(UIText(text));
  SetLabelColor(label, font);
  button->FillColor = fill;
  button->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
  button->setFocusPolicy(enabled ? Qt::TabFocus : Qt::NoFocus);
  button->update();
}

QLabel* TDEXOrderRow::RowLabel(const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

QLabel* TDEXOrderRow::RowFigure(TTypeStep size, uint32_t color) {
  QLabel* label = MakeFigure(nullptr, {}, size, color);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

TPath* TDEXOrderRow::ClockImage() {
  auto* clock = new TPath;
  clock->Data = KitIcon("clock");
  clock->FillColor = kSecondary;
  clock->setFixedSize(kClockSide, kClockSide);
  clock->setAttribute(Qt::WA_TransparentForMouseEvents);
  return clock;
}

uint32_t TDEXOrderRow::Tint(uint32_t color) { return WithAlpha(color, kTintAlpha); }

void TDEXOrderRow::resizeEvent(QResizeEvent* event) {
  TClickRectangle::resizeEvent(event);
  Line->setGeometry(0, height() - 1, width(), 1);
}
