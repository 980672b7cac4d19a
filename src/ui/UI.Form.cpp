#include "UI.Form.h"

#include <QPainter>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QShowEvent>

#include "UI.Application.h"

TForm::TForm(QWidget* parent) : QWidget(parent, parent == nullptr ? Qt::Window : Qt::Widget) {}

TForm::~TForm() {
  if (auto* app = TApplication::Instance()) app->FormDestroyed(this);
}

void TForm::Show() {
  if (!CanShow()) return;
  if (!isVisible()) {
    if (auto* app = TApplication::Instance()) app->FormBeforeShown(this);
  }
  show();
}

void TForm::DoShow() {
  if (OnShow) OnShow();
}

void TForm::ReleaseCapturedControl() {
  QPointer<QWidget> captured = FCaptured;
  FCaptured = nullptr;
  if (captured.isNull()) return;
  const QPointF outside(-1, -1);
  QMouseEvent release(QEvent::MouseButtonRelease, outside, captured->mapToGlobal(outside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(captured.data(), &release);
}

QWidget* TForm::ObjectAtPoint(QPoint screenPoint) {
  const QPoint local = mapFromGlobal(screenPoint);
  if (!rect().contains(local)) return nullptr;
  QWidget* hit = childAt(local);
  if (hit == nullptr) return this;
  for (QWidget* w = hit; w != nullptr && w != this; w = w->parentWidget()) {
    if (auto* diverter = dynamic_cast<IPointDiverter*>(w)) {
      if (QWidget* target = diverter->DivertAt(screenPoint)) return target;
    }
  }
  return hit;
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) DoShow();
}

void TForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) {
    if (auto* app = TApplication::Instance()) app->FormClosed(this);
  }
}

void TForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!OnPaint) return;
  QPainter painter(this);
  OnPaint(painter);
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) {
    if (auto* app = TApplication::Instance()) app->FormActivated(this, isActiveWindow());
  }
}
