#include "UI.KitChoice.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>

#include "UI.Artwork.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.KitFieldStyle.h"

namespace {

constexpr int kOptionHeight = 44;

bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

}  // namespace

TKitChoice::TKitChoice(QWidget* parent) : QComboBox(parent) {
  StyleDropField(this);
  setIconSize(QSize(kFieldIconSide, kFieldIconSide));
  view()->setStyleSheet(ResolveStyleColors(
      QStringLiteral("QListView{background:@kSurface;border:1px solid @kHairline;outline:0;padding:%1px 0;}"
                     "QListView::item{min-height:%2px;padding-left:%4px;padding-right:%3px;border:none;"
                     "color:@kTextPrimary;}"
                     "QListView::item:selected{background:@kSecondaryFill;color:@kAccent;}")
          .arg(kSpaceTight)
          .arg(kOptionHeight)
          .arg(kSpaceLarge)
          .arg(kSpaceMedium)));
  // Qt's own option rows take no style sheet; these follow the sheet above.
  setItemDelegate(new QStyledItemDelegate(this));
  view()->installEventFilter(this);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0 && OnChange) OnChange();
  });
}

QSize TKitChoice::FieldSize(int textWidth, bool icon) const {
  if (!icon) return DropFieldSize({textWidth, fontMetrics().height()});
  return DropFieldSize(
      {kFieldIconSide + kSpaceSmall + textWidth, std::max(fontMetrics().height(), kFieldIconSide)});
}

QSize TKitChoice::sizeHint() const {
  bool anyIcon = false;
  int widest = fontMetrics().horizontalAdvance(count() == 0 ? kNoValue : QString());
  for (int i = 0; i < count(); ++i) {
    widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    anyIcon = anyIcon || !itemIcon(i).isNull();
  }
  return FieldSize(widest, anyIcon);
}

QSize TKitChoice::minimumSizeHint() const {
  const QString shown = currentIndex() < 0 ? kNoValue : currentText();
  return FieldSize(fontMetrics().horizontalAdvance(shown),
                   currentIndex() >= 0 && !itemIcon(currentIndex()).isNull());
}

void TKitChoice::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(*event) && event->modifiers() == Qt::NoModifier) {
    event->accept();
    showPopup();
    return;
  }
  QComboBox::keyPressEvent(event);
}

bool TKitChoice::eventFilter(QObject* watched, QEvent* event) {
  // Space chooses the marked option as Return does.
  if (watched == view() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && view()->currentIndex().isValid()) {
    const int row = view()->currentIndex().row();
    hidePopup();
    setCurrentIndex(row);
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}
