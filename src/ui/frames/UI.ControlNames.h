#pragma once
// The names assistive tools read for controls whose text lies beside them:
// a field named by its prompt, a check box by the statement next to it.

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// Shows `prompt` in the empty field and names the field by it, unless the
// field has a name of its own (its label's text).
void SetPrompt(QLineEdit* field, const QString& prompt);
void SetPrompt(QTextEdit* field, const QString& prompt);
void SetPrompt(QPlainTextEdit* field, const QString& prompt);

// Names `control` by what the labels of `text` beside it say, their markup
// and links read as plain text.
void NameAfter(QWidget* control, const QWidget* text);
// Names `field` by its label beside it and makes the label the field's, so
// that assistive tools read the two together.
void NameByLabel(QWidget* field, QLabel* label);
