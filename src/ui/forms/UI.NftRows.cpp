#include "UI.NftRows.h"
#include "UI.ControlNames.h"

#include <QHBoxLayout>
#include <QLayout>

#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitButton.h"
#include "UI.KitLabel.h"
#include "UI.PromptFit.h"
#include "UI.StyleObjects.h"

QLineEdit* MakeNftRowEdit(const QString& prompt, int maxLength) {
  auto* edit = new QLineEdit;
  ApplyAppStyle(edit, "UEditStyle");
  SetWidgetFontSize(edit, kTypeButton);
  edit->setFixedHeight(50);
  edit->setMaxLength(maxLength);
  SetPrompt(edit, prompt);
  SetPromptColor(edit, kSecondary);
  FitPromptToField(edit, kTypeCaption);
  return edit;
}

TClickRectangle* MakeNftRowClearButton() { return MakeIconButton("close", kSecondary, 30, 7); }

QWidget* MakeNftAddRow(TUIText textNumber, TClickRectangle*& button, QLabel*& label) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 10, 0, 0);
  button = new TClickRectangle;
  button->FillColor = kAccentTint;
  button->XRadius = button->YRadius = 8;
  button->setFixedHeight(40);
  label = MakeLabel(button, QString::fromStdString(GetUIText(textNumber)), kTypeBody, kAccent);
  label->setAlignment(Qt::AlignCenter);
  auto* inside = new QHBoxLayout(button);
  inside->setContentsMargins(0, 0, 0, 0);
  inside->addWidget(label);
  // The button follows its caption, also when the language changes.
  button->setFixedWidth(label->sizeHint().width() + 40);
  line->addWidget(button);
  line->addStretch(1);
  return row;
}

void FitToContent(QWidget* list, QLayout* column) {
  column->activate();
  list->setFixedHeight(column->sizeHint().height());
}
