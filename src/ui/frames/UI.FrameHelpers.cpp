#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "UI.FrameHelpers.h"

#include "Frame.NavigationTextBar.h"
#include "UI.Form.h"
#include "UI.FormHost.h"
#include "UI.Intf.h"
#include "UI.KitLabel.h"
#include "UI.ValueAnimation.h"

void ClearFormFocus(QWidget* widget) {
  if (widget == nullptr) return;
  if (QWidget* focused = FormOf(widget)->focusWidget()) focused->clearFocus();
}

QColor ArgbColor(uint32_t argb) { return QColor::fromRgba(argb); }

void SetLabelColor(QLabel* label, uint32_t color) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ArgbColor(color));
  label->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, qreal size, uint32_t color) {
  auto* label = new TKitLabel(text, parent);
  SetWidgetFontSize(label, size);
  SetLabelColor(label, color);
  return label;
}

void SendMouse(QWidget* control, QEvent::Type type, QPointF local, Qt::MouseButtons buttons) {
  QMouseEvent event(type, local, control->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(control, &event);
}

namespace {

constexpr char kMarginsProperty[] = "ztControlMargins";

// A text bar without logo, added to `column`, with `caption` in its middle
// unless that is empty.
TNavigationTextBarFrame* AddTextBar(QVBoxLayout* column, const QString& caption) {
  auto* bar = new TNavigationTextBarFrame;
  bar->setFixedHeight(TNavigationTextBarFrame::kHeight);
  bar->LogoPanel->hide();
  if (!caption.isEmpty()) {
    bar->Caption->setText(caption);
    bar->Caption->show();
  }
  column->addWidget(bar);
  return bar;
}

}  // namespace

QMarginsF ControlMargins(const QWidget* control) {
  const QVariant value = control->property(kMarginsProperty);
  return value.isValid() ? value.value<QMarginsF>() : QMarginsF();
}

void SetControlMargins(QWidget* control, QMarginsF margins) {
  control->setProperty(kMarginsProperty, QVariant::fromValue(margins));
}

void TFadeWidget::FadeIn(TValueAnimation& fade) {
  setFocusPolicy(Qt::StrongFocus);
  fade.Inverse = false;
  SetOpacity(0);
  show();
  raise();
  fade.Start();
}

void ApplyOpacity(QWidget* widget, double value) {
  // An effect costs an off-screen pass: only while the widget is see-through.
  if (value >= 1) {
    widget->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (effect == nullptr) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(value);
}

void TFadeWidget::SetOpacity(double value) {
  FOpacity = value;
  ApplyOpacity(this, value);
}

void TKeyUpHook::Install(QWidget* widget, std::function<void(uint16_t& key)> handler) {
  Restore();
  auto* form = widget != nullptr ? dynamic_cast<TForm*>(FormOf(widget)) : nullptr;
  FForm = form;
  if (form == nullptr) return;
  FPrevious = form->OnKeyUp;
  form->OnKeyUp = [handler = std::move(handler), previous = FPrevious](uint16_t& key) {
    handler(key);
    if (key != 0 && previous) previous(key);
  };
}

void TKeyUpHook::Restore() {
  // A form being destroyed (its children freed, the hook's owner among them)
  // is no TForm any more and keeps nothing.
  if (auto* form = dynamic_cast<TForm*>(FForm.data())) form->OnKeyUp = FPrevious;
  FForm = nullptr;
  FPrevious = nullptr;
}

void SetWindowColor(QWidget* page, uint32_t color) {
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, ArgbColor(color));
  page->setPalette(palette);
}

QVBoxLayout* MakePageColumn(QWidget* page) {
  page->setWindowTitle("Zentalor");
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

TNavigationTextBarFrame* AddCaptionBar(QVBoxLayout* column, const QString& caption) {
  TNavigationTextBarFrame* bar = AddTextBar(column, caption);
  bar->ActionButton->hide();
  return bar;
}

TNavigationTextBarFrame* AddMenuBar(QVBoxLayout* column, const QString& caption) {
  TNavigationTextBarFrame* bar = AddTextBar(column, caption);
  bar->ActionButton->OnClick = [] { UI().ShowQuickAccess(); };
  return bar;
}
