#include <gtest/gtest.h>

#include <QImage>
#include <QResizeEvent>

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

}  // namespace
