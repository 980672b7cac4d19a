#include "UI.ControlNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "Frame.Text.h"
#include "UI.KitButton.h"

namespace {

// A name that is the former prompt follows the prompt; a label's stays.
template <class TField>
void Prompt(TField* field, const QString& prompt) {
  if (field->accessibleName().isEmpty() || field->accessibleName() == field->placeholderText())
    field->setAccessibleName(prompt);
  field->setPlaceholderText(prompt);
}

}  // namespace

void SetPrompt(QLineEdit* field, const QString& prompt) { Prompt(field, prompt); }
void SetPrompt(QTextEdit* field, const QString& prompt) { Prompt(field, prompt); }
void SetPrompt(QPlainTextEdit* field, const QString& prompt) { Prompt(field, prompt); }

void NameAfter(QWidget* control, const QWidget* text) {
  // A text with links shows its words without their anchors.
  if (auto* links = dynamic_cast<const TTextFrame*>(text)) {
    control->setAccessibleName(links->TextLinks.DisplayText.trimmed());
    return;
  }
  const QString caption = KitCaption(text);
  control->setAccessibleName(
      Qt::mightBeRichText(caption) ? QTextDocumentFragment::fromHtml(caption).toPlainText() : caption);
}

void NameByLabel(QWidget* field, QLabel* label) {
  NameAfter(field, label);
  label->setBuddy(field);
}
