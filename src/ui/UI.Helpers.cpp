#include "UI.Helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QMetaObject>
#include <cmath>
#include <numeric>

#include "Lib.UIText.h"
#include "UI.Application.h"
#include "UI.FormHost.h"

namespace {

// The parent's area less its padding (its contents margins).
QRectF ContentArea(const QWidget* parent) { return QRectF(parent->contentsRect()); }

}  // namespace

void StopScrollMoving(TScrollBox* box) {
  if (box != nullptr) box->StopGlide();
}

void ScrollBoxScrollTo(TScrollBox* box, qreal x, qreal y, bool animated) {
  if (box != nullptr) box->ScrollTo(QPointF(x, y), animated);
}

void ScrollIntoView(QWidget* control, TScrollBox* box, QMarginsF margins, bool animated) {
  if (control == nullptr || box == nullptr) return;
  const QRectF c(box->mapFromGlobal(control->mapToGlobal(QPointF(0, 0))), QSizeF(control->size()));
  const QRectF v = QRectF(box->rect()).marginsRemoved(margins);
  const qreal y = box->ViewportPosition().y();
  if (c.top() < v.top()) {
    ScrollBoxScrollTo(box, 0, y - (v.top() - c.top()), animated);
  } else if (c.bottom() > v.bottom()) {
    ScrollBoxScrollTo(box, 0, y + (c.bottom() - v.bottom()), animated);
  }
}

std::vector<std::pair<qreal, qreal>> ColumnLayout(qreal left, qreal width,
                                                  const std::vector<qreal>& fractions) {
  std::vector<std::pair<qreal, qreal>> result;
  if (fractions.empty()) return result;
  const qreal sum = std::accumulate(fractions.begin(), fractions.end(), qreal(0));
  const qreal gap = fractions.size() > 1 ? (1 - sum) / qreal(fractions.size() - 1) : 0;
  qreal offset = 0;
  for (qreal fraction : fractions) {
    result.emplace_back(left + std::trunc(offset * width), std::round(fraction * width));
    offset += fraction + gap;
  }
  return result;
}

void ArrangeColumns(const std::vector<QWidget*>& controls, const std::vector<qreal>& fractions,
                    QWidget* parent) {
  if (parent == nullptr) return;
  const QRectF area = ContentArea(parent);
  const auto columns = ColumnLayout(area.left(), area.width(), fractions);
  for (size_t i = 0; i < std::min(controls.size(), columns.size()); ++i) {
    if (QWidget* c = controls[i]) {
      c->setGeometry(static_cast<int>(columns[i].first), c->y(), static_cast<int>(columns[i].second),
                     c->height());
    }
  }
}

void ArrangeColumnsWithMargins(const std::vector<QWidget*>& controls, const std::vector<qreal>& fractions,
                               QWidget* parent) {
  if (parent == nullptr) return;
  const QRectF area = ContentArea(parent);
  qreal margins = 0;
  for (QWidget* c : controls) {
    if (c != nullptr) margins += c->contentsMargins().left() + c->contentsMargins().right();
  }
  qreal x = area.left();
  for (size_t i = 0; i < std::min(controls.size(), fractions.size()); ++i) {
    const qreal w = std::round(fractions[i] * (area.width() - margins));
    if (QWidget* c = controls[i]) {
      x += c->contentsMargins().left();
      c->setGeometry(static_cast<int>(x), c->y(), static_cast<int>(w), c->height());
      x += c->contentsMargins().right();
    }
    x += w;
  }
}

QString UIText(int number) { return QString::fromStdString(GetUIText(number)); }

QString UIText(TUIText text) { return UIText(int32_t(text)); }

QLocale UILocale() {
  return GetUILanguage() == kUILanguageRussian ? QLocale(QLocale::Russian, QLocale::Russia)
                                               : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString BreakAnywhere(const std::string& text) {
  QString shown;
  for (const QChar c : QString::fromStdString(text)) shown += QString(c) + kBreakAnywhere;
  return shown;
}

void PerformClick(QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) button->click();
}

QRectF GetChildrenBounds(const QWidget* control) {
  QRectF bounds;
  for (const QObject* child : control->children()) {
    if (!child->isWidgetType()) continue;
    const auto* w = static_cast<const QWidget*>(child);
    if (!w->isVisibleTo(control)) continue;
    bounds = bounds.isEmpty() ? QRectF(w->geometry()) : bounds.united(QRectF(w->geometry()));
  }
  bounds.setHeight(bounds.height() + control->contentsMargins().bottom());
  return bounds;
}

void SetDisableDisappearRecursive(QWidget* control) {
  // Qt paints every visible widget, however far it is scrolled out: there is
  // no culling to switch off.
}

void RestackChildren(QWidget* control) {
  if (control == nullptr) return;
  control->setUpdatesEnabled(false);
  int top = 10000;
  for (QObject* child : control->children()) {
    if (!child->isWidgetType()) continue;
    auto* w = static_cast<QWidget*>(child);
    w->move(w->x(), top);
    top += 10;
  }
  control->setUpdatesEnabled(true);
}

void RealignControl(QWidget* control) {
  if (control != nullptr && control->layout() != nullptr) control->layout()->activate();
}

void SetTextWeight(QWidget* control, QFont::Weight weight) {
  if (control == nullptr) return;
  QFont font = control->font();
  font.setWeight(weight);
  control->setFont(font);
}

void SetTextWeightMedium(QWidget* control) { SetTextWeight(control, QFont::Medium); }

void SetTextWeightMediumAll(const std::vector<QWidget*>& controls) {
  for (QWidget* control : controls) SetTextWeightMedium(control);
}

void AskOnceMade(QObject* screen, std::function<void()> asks) {
  QMetaObject::invokeMethod(
      screen, [asks = std::move(asks)] { GuardedCall(asks); }, Qt::QueuedConnection);
}

QWidget* FocusToReturn(QWidget* form, const QWidget* overlay) {
  QWidget* focused = form->focusWidget();
  return focused != nullptr && focused != overlay && !overlay->isAncestorOf(focused) ? focused : nullptr;
}

bool FocusNextInside(QWidget* overlay, bool next) {
  QWidget* focused = QApplication::focusWidget();
  QWidget* current = focused != nullptr && overlay->isAncestorOf(focused) ? focused : overlay;
  QWidget* candidate = current;
  do {
    candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    if (candidate != overlay && overlay->isAncestorOf(candidate) && candidate->isVisibleTo(overlay) &&
        candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus) != 0) {
      candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  } while (candidate != current);
  return true;
}

void ReturnFocus(QWidget* control, QWidget* overlay) {
  if (control != nullptr && control->isVisible() && control->isEnabled() &&
      FormOf(control) == FormOf(overlay)) {
    control->setFocus(Qt::OtherFocusReason);
  } else if (QWidget* focused = FormOf(overlay)->focusWidget()) {
    focused->clearFocus();
  }
}
