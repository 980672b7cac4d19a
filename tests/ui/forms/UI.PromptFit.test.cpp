// A field's prompt shown whole: drawn a step down the type scale when its
// field is too narrow, typed text at the field's own size.
#include "UI.PromptFit.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <algorithm>
#include <iterator>

#include "UI.DesignTokens.h"
#include "UI.KitLabel.h"

namespace {

bool PromptFits(const QLineEdit& edit, int size) {
  QFont font = edit.font();
  SetFontSize(font, size);
  return QFontMetrics(font).horizontalAdvance(edit.placeholderText()) <= EditTextRoom(&edit);
}

// Over field widths from roomy to too narrow for the smallest size: the
// prompt takes the largest step of the scale, from the field's own size down
// to the smallest allowed, that shows it whole, and the smallest when none does.
TEST(PromptFit, APromptTakesTheLargestStepOfTheTypeScaleThatShowsItWhole) {
  QLineEdit edit;
  QFont font = edit.font();
  SetFontSize(font, kTypeButton);
  edit.setFont(font);
  edit.setPlaceholderText("Enter the address of the receiver's wallet");
  FitPromptToField(&edit, kTypeCaption);
  edit.show();
  for (int width = 420; width >= 120; width -= 3) {
    SCOPED_TRACE(width);
    edit.resize(width, 40);
    const int size = QFontInfo(edit.font()).pixelSize();
    EXPECT_NE(std::find(std::begin(kTypeScale), std::end(kTypeScale), size), std::end(kTypeScale))
        << size << " is off the type scale";
    EXPECT_GE(size, kTypeCaption);
    EXPECT_LE(size, kTypeButton);
    if (size > kTypeCaption) {
      EXPECT_TRUE(PromptFits(edit, size));
    }
    for (const int larger : kTypeScale) {
      if (larger > size && larger <= kTypeButton) {
        EXPECT_FALSE(PromptFits(edit, larger)) << larger;
      }
    }
  }
  edit.setText("x");
  EXPECT_EQ(QFontInfo(edit.font()).pixelSize(), kTypeButton) << "typed text at the field's own size";
}

}  // namespace
