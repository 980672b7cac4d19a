#pragma once
// A field's prompt shown whole: a prompt longer than its field would be cut
// with an ellipsis, so it is drawn a little smaller instead.
#include <QLineEdit>

// The width the edit draws its text and prompt in (its style's padding,
// text margins and the cursor's margins taken off).
int EditTextRoom(const QLineEdit* edit);

// While `edit` is empty, its font steps down the type scale from the size it
// has now, to `smallest` at the least, until its prompt fits EditTextRoom;
// typed text is shown at the edit's own size. Follows the edit's resizes.
void FitPromptToField(QLineEdit* edit, int smallest);
