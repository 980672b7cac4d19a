#include "Frame.ToolButton.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"

void TPressableWidget::SetOpacity(double value) {
  FOpacity = value;
  ApplyOpacity(this, value);
}

void TPressableWidget::SetPressTransform(double scaleX, double paddingLeft) {
  FScaleX = scaleX;
  FPaddingLeft = paddingLeft;
  LayoutContent();
}

void TPressableWidget::resizeEvent(QResizeEvent* event) {
  TKitButton::resizeEvent(event);
  LayoutContent();
}

QRectF TPressableWidget::ContentRect() const { return QRectF(FPaddingLeft, 0, width() * FScaleX, height()); }

TPressAnimation::TPressAnimation(TPressableWidget& target) : FTarget(target) {
  Duration = kDuration;
  StartValue = 1;
  StopValue = kPressedOpacity;
  Setter = [this](double opacity) { FTarget.SetOpacity(opacity); };
}

void TPressAnimation::ProcessAnimation() {
  TValueAnimation::ProcessAnimation();
  const double t = NormalizedTime();
  if (UseScale) FTarget.SetPressTransform(1 - 0.04 * t, t * FTarget.width() * 0.06);
}

void TPressAnimation::Restore() {
  StopAtCurrent();
  FTarget.SetOpacity(1);
  FTarget.SetPressTransform(1, 0);
}

TToolButton::TToolButton(QWidget* parent) : TPressableWidget(parent) {
  resize(kWidth, kHeight);
  connect(this, &QAbstractButton::pressed, this, [this] {
    FPressShown = true;
    OpacityAnimation.Start();
  });
  connect(this, &QAbstractButton::released, this, [this] { EndPressLook(); });
  Image = new TImagePanel(this);
  Text = new TKitLabel({}, this);
  QFont font = Text->font();
  SetFontSize(font, kTypeButton);
  Text->setFont(font);
  SetLabelColor(Text, kAccent);
  Text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Text->setVisible(false);
  Image->setAttribute(Qt::WA_TransparentForMouseEvents);
  Text->setAttribute(Qt::WA_TransparentForMouseEvents);
  Text->installEventFilter(this);
  LayoutContent();
}

bool TToolButton::event(QEvent* event) {
  // A click may close its screen, and a deferred delete frees the button.
  const QPointer<TToolButton> alive = this;
  const bool handled = TPressableWidget::event(event);
  if (!alive) return handled;
  // A release outside the button ends its press without Qt's released.
  if (!isDown() && FPressShown) EndPressLook();
  return handled;
}

void TToolButton::EndPressLook() {
  FPressShown = false;
  OpacityAnimation.Restore();
}

bool TToolButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text && event->type() == QEvent::ShowToParent) LayoutContent();
  return TPressableWidget::eventFilter(watched, event);
}

void TToolButton::LayoutContent() {
  const QRect r = ContentRect().toRect();
  const bool leftText = (Text->alignment() & (Qt::AlignHCenter | Qt::AlignRight)) == 0;
  if (!Text->isHidden() && leftText && !Image->StyleLookup.empty()) {
    // A text at the left edge with an icon ("Back" and its arrow): the icon
    // first, the text after it.
    const int side = std::min(kIconBesideText, r.height());
    Image->setGeometry(r.x(), r.y() + (r.height() - side) / 2, side, side);
    Image->show();
    Text->setGeometry(r.adjusted(side + kSpaceTight, 0, 0, 0));
    return;
  }
  Image->setGeometry(r);
  // A text beside the left edge keeps off it; a centred one keeps off both.
  constexpr int kTextInset = 10;
  const bool centred = (Text->alignment() & Qt::AlignHCenter) != 0;
  Text->setGeometry(r.adjusted(kTextInset, 0, centred ? -kTextInset : 0, 0));
  // Any other button that shows its text is a text button: its icon would lie under the text.
  if (!Text->isHidden()) Image->hide();
}

TActionButton::TActionButton(QWidget* parent) : TToolButton(parent) {
  Text->setVisible(true);
  Text->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  LayoutContent();
}

void TActionButton::LayoutContent() {
  const QRect r = ContentRect().toRect();
  const int textHeight = Text->sizeHint().height();
  Image->setGeometry(r.adjusted(0, 0, 0, -textHeight));
  Text->setGeometry(r.x(), r.bottom() - textHeight + 1, r.width(), textHeight);
}

TFilledButton::TFilledButton(const QString& caption, uint32_t color) : FColor(color) {
  Image->hide();
  Text->setVisible(true);
  Text->setAlignment(Qt::AlignCenter);
  Text->setText(caption);
  SetLabelColor(Text, kWhite);
  SetTextWeightMedium(Text);
}

void TFilledButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ArgbColor(FColor));
  painter.drawRoundedRect(QRectF(rect()), kButtonRadius, kButtonRadius);
}
