#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QResizeEvent>
#include <QTest>
#include <QVBoxLayout>

#include "Frame.ToolButton.h"
#include "FramesTestSupport.h"
#include "UI.Form.h"
#include "UI.KitButton.h"
#include "WindowWait.h"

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

// Every kit button, whatever it looks like, is one of Qt's buttons: Tab
// reaches it, Space presses it down and clicks it on the release, Return
// clicks it, and disabled it takes nothing, whether clicked, keyed or called.
TEST(KitButton, EveryKindTakesTheKeyboardAsQtButtonsDoAndNothingWhileDisabled) {
  const struct {
    const char* Kind;
    std::function<TKitButton*()> Make;
    const char* Name;  // none: its screen names it
  } cases[] = {
      {"text button",
       [] {
         auto* button = new TClickRectangle;
         StyleTextButton(button, "Send", TButtonRole::Primary);
         return button;
       },
       "Send"},
      {"icon button", [] { return MakeIconButton("menu", kAccent, 40, 8); }, nullptr},
      {"bar button",
       [] {
         auto* button = new TToolButton;
         button->Image->StyleLookup = "path_menu_white";
         return button;
       },
       "Menu"},
      {"action button",
       [] {
         auto* button = new TActionButton;
         button->Text->setText("Receive");
         return button;
       },
       "Receive"},
      {"filled button", [] { return new TFilledButton("Buy", kAccent); }, "Buy"},
      {"tap label", [] { return new TClickLabel("Max"); }, "Max"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    TForm window;
    window.resize(346, 200);
    TKitButton* button = c.Make();
    button->setParent(&window);
    button->setGeometry(10, 10, 120, 48);
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(WaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);

    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(clicks, 0);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(clicks, 3);

    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::Button);
    if (c.Name != nullptr) {
      EXPECT_EQ(access->text(QAccessible::Name).toStdString(), c.Name);
    }

    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    button->Click();
    EXPECT_EQ(clicks, 3);
  }
}

}  // namespace
