#include "UI.KitFieldStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <algorithm>

#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.KitIcons.h"
#include "UI.KitLabel.h"
#include "UI.KitMarkers.h"
#include "UI.Rectangle.h"

namespace {

constexpr int kMarkSide = 12;
// How far inside its own edges Qt's line edit draws its text.
constexpr int kLineEditMargin = 2;
constexpr int kLineEditTopMargin = 1;

class TKitFieldStyle final : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    if (control != CC_ComboBox) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if ((option->state & State_Enabled) == 0) painter->setOpacity(kDisabledOpacity);
    const QRectF field(option->rect);
    painter->fillPath(RoundedRectPath(field, kButtonRadius, kButtonRadius, kAllCorners),
                      QColor::fromRgba(kSurface));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor::fromRgba(kHairline), 1));
    painter->drawPath(
        RoundedRectPath(field.adjusted(0.5, 0.5, -0.5, -0.5), kButtonRadius, kButtonRadius, kAllCorners));
    // The ring only for a focus the keyboard brought, as on the kit's buttons.
    if ((option->state & State_HasFocus) != 0 && (option->state & State_KeyboardFocusChange) != 0) {
      const qreal inset = kFocusRingWidth / 2.0;
      painter->setPen(QPen(QColor::fromRgba(kFocusRing), kFocusRingWidth));
      painter->drawPath(RoundedRectPath(field.adjusted(inset, inset, -inset, -inset), kButtonRadius,
                                        kButtonRadius, kAllCorners));
    }
    const QPainterPath mark = KitIcon("dropdown");
    const QRectF box = mark.boundingRect();
    if (box.width() > 0 && box.height() > 0) {
      const QRectF place(subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget));
      const qreal scale = std::min(place.width() / box.width(), place.height() / box.height());
      painter->translate(place.center());
      painter->scale(scale, scale);
      painter->translate(-box.center());
      painter->fillPath(mark, QColor::fromRgba(kTextSecondary));
    }
    painter->restore();
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // A field's text (a date's) lies on the field's own surface.
    if (element == PE_PanelLineEdit) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element != CE_ComboBoxLabel || combo == nullptr) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QRect text = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
    if (!combo->currentIcon.isNull()) {
      const QRect icon(text.left(), text.top() + (text.height() - kFieldIconSide) / 2, kFieldIconSide,
                       kFieldIconSide);
      combo->currentIcon.paint(painter, icon);
      text.setLeft(icon.right() + 1 + kSpaceSmall);
    }
    painter->save();
    painter->setPen(QColor::fromRgba(kTextPrimary));
    // With no option yet a choice reads as any value not come yet.
    const auto* choice = qobject_cast<const QComboBox*>(widget);
    const bool none = choice != nullptr && choice->currentIndex() < 0;
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, none ? kNoValue : combo->currentText);
    painter->restore();
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    if (control != CC_ComboBox) return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect field = option->rect;
    switch (part) {
      case SC_ComboBoxArrow:
        return {field.right() + 1 - kSpaceMedium - kMarkSide, field.top() + (field.height() - kMarkSide) / 2,
                kMarkSide, kMarkSide};
      case SC_ComboBoxEditField: {
        // An edited text (a date's) stands where a chosen option's does.
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        const QRect text = field.adjusted(kSpaceMedium, 0, -(kSpaceMedium + kMarkSide + kSpaceSmall), 0);
        if (combo == nullptr || !combo->editable) return text;
        return text.translated(-kLineEditMargin, -kLineEditTopMargin);
      }
      default: return field;
    }
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // A list under the field rather than a menu over it.
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

QStyle* FieldStyle() {
  static QPointer<TKitFieldStyle> style;
  if (style == nullptr) {
    style = new TKitFieldStyle;
    style->setParent(qApp);
  }
  return style;
}

}  // namespace

QSize DropFieldSize(QSize content) {
  return {kSpaceMedium + content.width() + kSpaceSmall + kMarkSide + kSpaceMedium, content.height()};
}

void StyleDropField(QWidget* field) {
  field->setStyle(FieldStyle());
  MarkKitPiece(field, TKitPiece::DropField);
  // As tall as its row gives it room for, as the kit's buttons are.
  field->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  QFont font = field->font();
  SetFontSize(font, kTypeSmall);
  field->setFont(font);
  QPalette colours = field->palette();
  colours.setColor(QPalette::Text, QColor::fromRgba(kTextPrimary));
  colours.setColor(QPalette::ButtonText, QColor::fromRgba(kTextPrimary));
  colours.setColor(QPalette::Base, QColor::fromRgba(kSurface));
  colours.setColor(QPalette::Highlight, QColor::fromRgba(kSecondaryFill));
  colours.setColor(QPalette::HighlightedText, QColor::fromRgba(kTextPrimary));
  field->setPalette(colours);
}
