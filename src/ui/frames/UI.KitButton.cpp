#include "UI.KitButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.IconNames.h"
#include "UI.ImagePanel.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.Path.h"

namespace {

constexpr char kKitButtonProperty[] = "ztKitButton";

// What assistive tools see of a kit button: a button (or its own role)
// named by its captions, whose press action clicks it. Qt's own
// button interface names a button by its text, which a kit button leaves
// empty: its captions are labels of its own.
class TKitButtonAccessible final : public QAccessibleWidget {
 public:
  explicit TKitButtonAccessible(TKitButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
  QAccessible::Role role() const override { return Button()->AccessibleRole; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return KitCaption(widget());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->isDown();
    state.checkable = Button()->isCheckable();
    state.checked = Button()->isChecked();
    return state;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) Button()->click();
  }

 private:
  TKitButton* Button() const { return static_cast<TKitButton*>(widget()); }
};

QAccessibleInterface* KitButtonAccessible(const QString&, QObject* object) {
  auto* button = dynamic_cast<TKitButton*>(object);
  return button != nullptr ? new TKitButtonAccessible(button) : nullptr;
}

void InstallKitButtonAccessible() {
  [[maybe_unused]] static const bool installed = [] {
    QAccessible::installFactory(KitButtonAccessible);
    return true;
  }();
}

// The ring over a focused kit button, laid over it while it has the focus.
class TFocusRing final : public QWidget {
 public:
  static constexpr char kName[] = "ztFocusRing";
  explicit TFocusRing(QWidget* button) : QWidget(button) {
    setObjectName(kName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto* shape = dynamic_cast<const TRectangleLooks*>(parentWidget());
    const qreal inset = kFocusRingWidth / 2.0;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(ArgbColor(kFocusRing), kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    if (shape != nullptr)
      painter.drawPath(RoundedRectPath(r, shape->XRadius, shape->YRadius, shape->Corners));
    else
      painter.drawRoundedRect(r, kButtonRadius, kButtonRadius);
  }
};

bool IsEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

QString KitCaption(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  QStringList texts;
  for (const QLabel* label : control->findChildren<QLabel*>())
    if (label->isVisibleTo(control) && !label->text().isEmpty()) texts << label->text();
  if (!texts.isEmpty()) return texts.join(QLatin1Char(' '));
  // An icon button is named by its icon's action: "path_menu_white" is "Menu".
  for (const QWidget* child : control->findChildren<QWidget*>()) {
    const auto* icon = dynamic_cast<const TImagePanel*>(child);
    if (icon == nullptr || !icon->isVisibleTo(control) || icon->StyleLookup.empty()) continue;
    return IconName(icon->StyleLookup);
  }
  return {};
}

TKitButton::TKitButton(QWidget* parent) : QAbstractButton(parent) {
  InstallKitButtonAccessible();
  setProperty(kKitButtonProperty, true);
  // Laid out and coloured as the plain widget it replaces, not as a push
  // button of fixed height (whose labels would take the button text colour).
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setBackgroundRole(QPalette::Window);
  setForegroundRole(QPalette::WindowText);
  // The keyboard reaches it by Tab; a click does not take the focus away
  // from a field being typed in.
  setFocusPolicy(Qt::TabFocus);
  FRing = new TFocusRing(this);
  connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
}

void TKitButton::Clicked() {
  if (OnClick) OnClick();
}

void TKitButton::paintEvent(QPaintEvent*) {}

void TKitButton::keyPressEvent(QKeyEvent* event) {
  if (!IsEnterKey(event)) {
    QAbstractButton::keyPressEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) click();
}

void TKitButton::focusInEvent(QFocusEvent* event) {
  // A window that opens gives its first control the focus; a button takes it
  // only from the keyboard (or back when its window returns), so that Enter
  // on a new screen presses nothing.
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
    FKeyboardFocus = true;
  } else if (reason == Qt::ActiveWindowFocusReason && !FKeyboardFocus) {
    FTakingFocusBack = true;
    clearFocus();
    FTakingFocusBack = false;
    return;
  }
  QAbstractButton::focusInEvent(event);
  ShowRing();
}

void TKitButton::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::ActiveWindowFocusReason) FKeyboardFocus = false;
  // The focus the kit takes back as a window opens ends no press.
  if (FTakingFocusBack)
    QWidget::focusOutEvent(event);
  else
    QAbstractButton::focusOutEvent(event);
  ShowRing();
}

bool TKitButton::event(QEvent* event) {
  if (event->type() == QEvent::Resize) ShowRing();
  return QAbstractButton::event(event);
}

void TKitButton::ShowRing() {
  FRing->setGeometry(rect());
  FRing->setVisible(hasFocus());
  FRing->raise();
}

TClickRectangle::TClickRectangle(QWidget* parent) : TKitButton(parent) {
  setAttribute(Qt::WA_Hover);
  FVeil = new TRectangle(this);
  FVeil->FillColor = 0;
  FVeil->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TClickRectangle::paintEvent(QPaintEvent*) {
  PaintLooks(this);
  if (StrokeColor == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ArgbColor(StrokeColor), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(RoundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), XRadius, YRadius, Corners));
}

void TClickRectangle::SetLooksShape(TRectangle* shape) {
  FShape = shape;
  FVeil->setParent(shape);
  FVeil->setGeometry(shape->rect());
  FVeil->show();
  UpdateFade();
  UpdateVeil();
}

void TClickRectangle::UpdateFade() {
  const bool faded = !isEnabled() && FShape != nullptr;
  if (faded && graphicsEffect() == nullptr) {
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(kDisabledOpacity);
    setGraphicsEffect(fade);
  } else if (!faded && FShape != nullptr && graphicsEffect() != nullptr) {
    setGraphicsEffect(nullptr);
  }
}

void TClickRectangle::UpdateVeil() {
  const bool faded = !isEnabled() && FShape != nullptr;
  const uint32_t veil = faded          ? 0
                        : !isEnabled() ? kDisabledVeil
                        : isDown()     ? kPressedVeil
                        : underMouse() ? kHoverVeil
                                       : 0;
  const TRectangleLooks& shape = FShape != nullptr ? static_cast<const TRectangleLooks&>(*FShape) : *this;
  if (FVeil->FillColor == veil && FVeil->XRadius == shape.XRadius && FVeil->YRadius == shape.YRadius &&
      FVeil->Corners == shape.Corners)
    return;
  FVeil->FillColor = veil;
  FVeil->XRadius = shape.XRadius;
  FVeil->YRadius = shape.YRadius;
  FVeil->Corners = shape.Corners;
  // Always shown (clear when at rest): showing or making a child while the
  // pointer enters would move the pointer's target under it.
  if (veil != 0) {
    FVeil->raise();
    if (auto* ring = findChild<QWidget*>(TFocusRing::kName, Qt::FindDirectChildrenOnly)) ring->raise();
  }
  FVeil->update();
}

bool TClickRectangle::event(QEvent* event) {
  if (event->type() == QEvent::Resize && FShape == nullptr && FVeil != nullptr) FVeil->setGeometry(rect());
  // A click may close its screen, and a deferred delete frees the button.
  const QPointer<TClickRectangle> alive = this;
  const bool handled = TKitButton::event(event);
  if (!alive) return handled;
  if (event->type() == QEvent::EnabledChange) UpdateFade();
  // Qt's press, hover and enabled paths all end in an event here; setDown
  // does in its repaint. (None while the veil is being made.)
  if (FVeil != nullptr) UpdateVeil();
  return handled;
}

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : TKitButton(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Caption = new TKitLabel(text);
  Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(Caption);
}

TClickRectangle* MakeIconButton(const char* icon, uint32_t color, int side, int inset, TPath** path) {
  auto* button = new TClickRectangle;
  button->FillColor = 0;
  button->setFixedSize(side, side);
  button->setAccessibleName(IconName(icon));
  auto* picture = new TPath(button);
  picture->Data = KitIcon(icon);
  picture->FillColor = color;
  picture->setGeometry(inset, inset, side - 2 * inset, side - 2 * inset);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (path != nullptr) *path = picture;
  return button;
}

namespace {

struct TButtonLooks {
  uint32_t Fill;
  uint32_t Text;
};

TButtonLooks LooksOf(TButtonRole role) {
  switch (role) {
    case TButtonRole::Primary: return {kAccent, kTextOnAccent};
    case TButtonRole::Secondary: return {kSecondaryFill, kAccent};
    case TButtonRole::Danger: return {kDanger, kTextOnAccent};
  }
  return {kAccent, kTextOnAccent};
}

}  // namespace

QLabel* StyleTextButton(TClickRectangle* button, const QString& caption, TButtonRole role) {
  button->XRadius = button->YRadius = kButtonRadius;
  button->setMinimumHeight(kButtonHeight);
  auto* layout = new QVBoxLayout(button);
  // A caption that wraps keeps as clear of the edges as one line does in the
  // button's own height.
  layout->setContentsMargins(kSpaceMedium, kSpaceMedium, kSpaceMedium, kSpaceMedium);
  QLabel* label = MakeLabel(nullptr, caption, kTypeButton, 0);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  SetTextWeightMedium(label);
  layout->addWidget(label);
  RestyleTextButton(button, label, role);
  return label;
}

void RestyleTextButton(TClickRectangle* button, QLabel* caption, TButtonRole role) {
  const TButtonLooks looks = LooksOf(role);
  button->FillColor = looks.Fill;
  SetLabelColor(caption, looks.Text);
  button->update();
}
