#pragma once
// The parts of list items and panels that the screens reach by name: a
// styled control's style objects are its descendants of that object name
// ("TextAmount", "CancelText", "BlueRectangle"), a text object is a label
// among them. Each routine acts only on an object of the kind it needs and
// does nothing (or gives 0) when the name finds none or another kind.
// Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <cstdint>

// The label named `name` inside `control`, or nullptr.
QLabel* FindStyleLabel(const QWidget* control, const char* name);
// The width of the object named `name` inside `control`; 0 when there is none.
qreal GetStyleObjectWidth(const QWidget* control, const char* name);
// Gives the label named `name` the text and the size of that text.
void SetStyleText(QWidget* control, const char* name, const QString& text);
// Gives the label named `name` the text colour (ARGB).
void SetStyleTextColor(QWidget* control, const char* name, uint32_t color);
// Gives the object named `name` the width, and shows it exactly when the
// width is not 0 (0 hides it).
void SetStyleObjectWidth(QWidget* control, const char* name, qreal width);
// Draws the prompt of `edit` (its placeholder) in the colour (ARGB), opaque
// unless the colour is not.
void SetPromptColor(QLineEdit* edit, uint32_t color);
