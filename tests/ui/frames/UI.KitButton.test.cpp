#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "FramesTestSupport.h"
#include "UI.KitButton.h"

namespace {

// A button of a screen that lays out its own children on resize and, as
// screens do, does not hand the event on.
class TOwnLayoutButton : public TClickRectangle {
 protected:
  void resizeEvent(QResizeEvent*) override {}
};

TEST(KitButton, ItsVeilCoversTheWholeButtonHoweverItsSubclassHandlesResizing) {
  struct TCase {
    const char* What;
    bool OwnLayout;
    bool Enabled;
  };
  const TCase cases[] = {
      {"a plain button, disabled", false, false},
      {"a button laying out its own children, disabled", true, false},
      {"a button laying out its own children, enabled", true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::unique_ptr<TClickRectangle> button(c.OwnLayout ? new TOwnLayoutButton : new TClickRectangle);
    button->FillColor = kAccent;
    button->setEnabled(c.Enabled);
    button->resize(306, 48);
    button->show();
    button->resize(300, 44);  // once more after showing, as a layout does
    const QImage shot = button->grab().toImage();
    // One colour from the left edge to the right one: no pale part.
    const QRgb left = shot.pixel(12, 22);
    for (int x : {60, 150, 290}) EXPECT_EQ(shot.pixel(x, 22), left) << "at x = " << x;
    EXPECT_EQ((left | 0xFF000000) == kAccent, c.Enabled);
  }
}

// A caption that wraps makes its button taller, its lines as clear of the
// edges as a one-line caption's; one line keeps the button's own height.
TEST(KitButton, ACaptionOnTwoLinesKeepsClearOfTheEdges) {
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  auto* button = new TClickRectangle;
  QLabel* caption = StyleTextButton(button, "Create shortcut on Desktop", TButtonRole::Secondary);
  layout->addWidget(button);
  layout->addStretch();
  for (const int width : {346, 180}) {
    column.resize(width, 400);
    column.show();
    QApplication::processEvents();
    const QRect drawn = caption->fontMetrics().boundingRect(
        caption->rect(), Qt::AlignCenter | Qt::TextWordWrap, caption->text());
    const int top = caption->mapTo(button, drawn.topLeft()).y();
    const int bottom = button->height() - 1 - caption->mapTo(button, drawn.bottomLeft()).y();
    const int lines = drawn.height() / caption->fontMetrics().lineSpacing();
    EXPECT_GE(std::min(top, bottom), kSpaceMedium - 1) << width << " px, " << lines << " lines";
    if (lines == 1) {
      EXPECT_EQ(button->height(), kButtonHeight) << width;
    }
  }
}

}  // namespace
