#include "UI.StyleObjects.h"

#include <cmath>

#include "UI.ChildOfType.h"
#include "UI.FrameHelpers.h"

namespace {

QWidget* FindStyleObject(const QWidget* control, const char* name) {
  return ChildOfType<QWidget>(control, QString::fromUtf8(name));
}

}  // namespace

QLabel* FindStyleLabel(const QWidget* control, const char* name) {
  return ChildOfType<QLabel>(control, QString::fromUtf8(name));
}

qreal GetStyleObjectWidth(const QWidget* control, const char* name) {
  const QWidget* object = FindStyleObject(control, name);
  return object == nullptr ? 0 : object->width();
}

void SetStyleText(QWidget* control, const char* name, const QString& text) {
  QLabel* label = FindStyleLabel(control, name);
  if (label == nullptr) return;
  label->setText(text);
  // Sized to the new text at once, as a caller measures it next.
  label->adjustSize();
}

void SetStyleTextColor(QWidget* control, const char* name, uint32_t color) {
  if (QLabel* label = FindStyleLabel(control, name)) SetLabelColor(label, color);
}

void SetStyleObjectWidth(QWidget* control, const char* name, qreal width) {
  QWidget* object = FindStyleObject(control, name);
  if (object == nullptr) return;
  object->setFixedWidth(static_cast<int>(std::lround(width)));
  object->setVisible(width != 0);
}

void SetPromptColor(QLineEdit* edit, uint32_t color) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::PlaceholderText, ArgbColor(color));
  edit->setPalette(palette);
}
