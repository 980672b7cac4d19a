#include "Frame.ProductItem.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Forms.Palette.h"
#include "UI.Helpers.h"
#include "UI.KitButton.h"

namespace {

constexpr int kProductEmblemSize = 48;
constexpr int kProductLineInset = 15;
constexpr uint32_t kProductTitleColor = kProductTitle;

}  // namespace

TProductItemFrame::TProductItemFrame(QWidget* parent) : TKitButton(parent) {
  Background = new TRectangle(this);
  Background->FillColor = kWhite;
  Background->setAttribute(Qt::WA_TransparentForMouseEvents);
  Layout1 = new QWidget(Background);
  auto* row = new QHBoxLayout(Layout1);
  row->setContentsMargins(kScreenMargin, 12, kScreenMargin, 12);
  row->setSpacing(12);
  Layout2 = new QWidget;
  auto* emblem = new QVBoxLayout(Layout2);
  emblem->setContentsMargins(0, 0, 0, 0);
  imgSymbol = new TImagePanel;
  imgSymbol->setFixedSize(kProductEmblemSize, kProductEmblemSize);
  emblem->addWidget(imgSymbol);
  emblem->addStretch();
  row->addWidget(Layout2);
  Layout3 = new QWidget;
  auto* texts = new QVBoxLayout(Layout3);
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(2);
  lblTitleAsset = MakeLabel(nullptr, {}, kTypeBody, kProductTitleColor);
  lblTitleAsset->setWordWrap(true);
  Label1 = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  Label1->setWordWrap(true);
  texts->addWidget(lblTitleAsset);
  texts->addWidget(Label1);
  row->addWidget(Layout3, 1);
  Line = new TRectangle(this);
  Line->FillColor = kStroke;
  SetTextWeightMedium(lblTitleAsset);
}

void TProductItemFrame::SetContent(const QString& title, const QString& description) {
  lblTitleAsset->setText(title);
  Label1->setText(description);
  resizeEvent(nullptr);
}

QString TProductItemFrame::GetContentText() const {
  return (lblTitleAsset->text() + " " + Label1->text()).toLower();
}

void TProductItemFrame::resizeEvent(QResizeEvent*) {
  // As tall as the texts need at this width; the list stacks by height.
  const int needed = Layout1->layout()->totalHeightForWidth(width());
  // A hidden row gets its resize event only when shown: its parts are
  // placed now, at the size just set.
  if (needed > 0 && needed != height()) resize(width(), needed);
  Background->setGeometry(rect());
  Layout1->setGeometry(Background->rect());
  Line->setGeometry(kProductLineInset, height() - 1, std::max(0, width() - 2 * kProductLineInset), 1);
}

void TProductItemFrame::mousePressEvent(QMouseEvent* event) {
  TKitButton::mousePressEvent(event);
  if (OnMouseDown) OnMouseDown(this, Background->mapFrom(this, event->position()));
}

void TProductItemFrame::mouseReleaseEvent(QMouseEvent*) {
  // The list has given the click already (or the press became a scroll).
  EndPress();
  if (OnMouseUp) OnMouseUp(this);
}
