#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "Frame.ControlPopup.h"
#include "Frame.List.h"
#include "Frame.Picker.h"
#include "Frame.PickerView.h"
#include "Frame.Text.h"
#include "FramesRecordingUI.h"
#include "FramesTestSupport.h"
#include "LinkPoint.h"
#include "UI.BaseForm.h"

namespace {

TEST(PopupRect, PlacesBesideTheAnchorAndKeepsInside) {
  struct TCase {
    const char* Name;
    QPoint Point;
    TTargetPosition Position;
    QSize Extra;
    int Inset;
    QRect Expected;
  };
  // Content 100 x 50 under an anchor 40 x 20; the frame is 300 x 400.
  const TCase cases[] = {
      {"leading", {50, 100}, TTargetPosition::Leading, {2, 2}, 2, {50, 100, 102, 52}},
      {"centre", {50, 100}, TTargetPosition::Center, {2, 2}, 2, {20, 100, 102, 52}},
      {"trailing", {50, 100}, TTargetPosition::Trailing, {2, 2}, 2, {-10 + 12, 100, 102, 52}},
      {"inside", {50, 100}, TTargetPosition::Inside, {2, 2}, 2, {20, 100 - 15 - 20, 102, 52}},
      {"past the bottom ends 2 px inside",
       {50, 380},
       TTargetPosition::Leading,
       {2, 2},
       2,
       {50, 398 - 52, 102, 52}},
      {"past the right", {250, 100}, TTargetPosition::Leading, {2, 2}, 2, {298 - 102, 100, 102, 52}},
      {"popup: room and 4 px", {0, 380}, TTargetPosition::Leading, {40, 50}, 4, {4, 396 - 100, 140, 100}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(PopupRect(c.Point, QSize(100, 50), QSize(40, 20), c.Position, c.Extra, c.Inset,
                        QRect(0, 0, 300, 400)),
              c.Expected);
  }
}

class PickersTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Form.resize(300, 400);
    Anchor = new QWidget(&Form);
    Anchor->setGeometry(50, 360, 40, 20);
    Form.show();
  }
  TBaseForm Form;
  QWidget* Anchor = nullptr;
};

TEST_F(PickersTest, APickerBelowTheFormMovesUpAndBackOrADimmerReleaseHidesIt) {
  TPickerFrame picker;
  QWidget content;
  content.resize(100, 50);
  picker.Popup(&content, Anchor, TTargetPosition::Leading);
  EXPECT_EQ(picker.parentWidget(), &Form);
  EXPECT_EQ(picker.Rectangle1->geometry(), QRect(50, 398 - 52, 102, 52));
  EXPECT_EQ(content.pos(), QPoint(1, 1));
  Advance(0.2);
  EXPECT_EQ(picker.Opacity(), 1);
  uint16_t key = kHardwareBackKey;
  Form.OnKeyUp(key);
  EXPECT_EQ(key, 0);
  Advance(0.2);
  EXPECT_FALSE(picker.isVisible());
  EXPECT_FALSE(Form.OnKeyUp);

  picker.Popup(&content, Anchor, TTargetPosition::Leading);
  Advance(0.2);
  QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(5, 5));
  Advance(0.2);
  EXPECT_FALSE(picker.isVisible());
}

TEST_F(PickersTest, AResizedWindowClosesAPopup) {
  TPopupFrame popup;
  QWidget content;
  content.resize(100, 50);
  popup.Popup(&content, Anchor, TTargetPosition::Center);
  EXPECT_EQ(content.pos(), QPoint(18, 20));
  Advance(0.2);
  Form.resize(320, 420);
  QCoreApplication::processEvents();
  Advance(0.2);
  EXPECT_FALSE(popup.isVisible());
}

TEST_F(PickersTest, TheDrawerClosesOnBackOnlyWithoutAKeyboard) {
  TPickerViewFrame drawer;
  int formKeys = 0;
  Form.OnKeyUp = [&](uint16_t&) { ++formKeys; };
  QWidget content;
  content.resize(300, 120);
  drawer.ShowFrame(&Form, &content, false);
  EXPECT_TRUE(drawer.IsShowFrame(&content));
  EXPECT_EQ(drawer.MultiView1->geometry(), QRect(0, 400 - 120, 300, 120));

  drawer.VirtualKeyboardStateChanged(true);
  uint16_t key = kHardwareBackKey;
  Form.OnKeyUp(key);
  EXPECT_EQ(key, kHardwareBackKey);
  EXPECT_TRUE(drawer.IsShowFrame(&content));
  EXPECT_EQ(formKeys, 1);  // the key went on

  drawer.VirtualKeyboardStateChanged(false);
  Form.OnKeyUp(key);
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(drawer.IsShowFrame(&content));
  EXPECT_EQ(drawer.ViewControl, nullptr);
  // The form has its own handler back.
  key = kHardwareBackKey;
  Form.OnKeyUp(key);
  EXPECT_EQ(formKeys, 2);

  drawer.ShowFrame(&Form, &content, true);
  EXPECT_EQ(drawer.MultiView1->height(), 400 - 40);
  drawer.Close();
}

// The form above an open drawer lies under a veil, so that the drawer's own
// header reads as the one in front; the drawer itself is not veiled.
TEST_F(PickersTest, TheFormAboveAnOpenDrawerIsVeiled) {
  Form.show();
  const QImage before = Form.grab().toImage();
  TPickerViewFrame drawer;
  QWidget content;
  drawer.ShowFrame(&Form, &content, true);
  const QImage after = Form.grab().toImage();
  const QPoint above(5, 5);
  EXPECT_LT(qGray(after.pixel(above)), qGray(before.pixel(above)));
  const QPoint inside = drawer.MultiView1->geometry().center();
  EXPECT_EQ(QColor(after.pixel(inside)), drawer.MultiView1->palette().color(QPalette::Window));
  drawer.Close();
}

// Picker, popup and drawer alike: the keyboard's focus goes inside when one
// opens and Tab goes round its own controls, never to the form's field under
// it; Escape closes it and the focus is back on the field.
TEST_F(PickersTest, PickersPopupsAndDrawersKeepTabInsideAndCloseOnEscape) {
  auto* field = new QLineEdit(&Form);
  field->setGeometry(0, 0, 100, 20);
  field->show();
  Form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  TPickerFrame picker;
  TPopupFrame popup;
  TPickerViewFrame drawer;
  const struct {
    const char* Case;
    std::function<void(QWidget*)> Open;
    std::function<bool()> Shown;
  } cases[] = {
      {"picker", [&](QWidget* c) { picker.Popup(c, Anchor, TTargetPosition::Leading); },
       [&] { return picker.isVisible(); }},
      {"popup", [&](QWidget* c) { popup.Popup(c, Anchor, TTargetPosition::Center); },
       [&] { return popup.isVisible(); }},
      {"drawer", [&](QWidget* c) { drawer.ShowFrame(&Form, c, false); }, [&] { return drawer.isVisible(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    QWidget content;
    content.resize(100, 50);
    auto* first = new QLineEdit(&content);
    auto* second = new QLineEdit(&content);
    second->move(0, 25);
    field->setFocus();
    c.Open(&content);
    Advance(0.2);
    ASSERT_TRUE(c.Shown());
    EXPECT_FALSE(field->hasFocus());
    std::vector<QWidget*> reached;
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(Form.windowHandle(), Qt::Key_Tab);
      reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{first, second, first}));
    QTest::keyClick(Form.windowHandle(), Qt::Key_Escape);
    Advance(0.2);
    EXPECT_FALSE(c.Shown());
    EXPECT_TRUE(field->hasFocus());
  }
}

// The screen lock closes every picker, popup and drawer at once.
TEST_F(PickersTest, TheScreenLockClosesPickersPopupsAndDrawersAtOnce) {
  TRecordingUIScope scope;
  TPickerFrame picker;
  TPopupFrame popup;
  TPickerViewFrame drawer;
  QWidget pickerContent, popupContent, drawerContent;
  for (QWidget* content : {&pickerContent, &popupContent, &drawerContent}) content->resize(100, 50);
  picker.Popup(&pickerContent, Anchor, TTargetPosition::Leading);
  popup.Popup(&popupContent, Anchor, TTargetPosition::Center);
  drawer.ShowFrame(&Form, &drawerContent, false);
  Advance(0.2);
  ASSERT_TRUE(picker.isVisible() && popup.isVisible() && drawer.IsShowFrame(&drawerContent));
  scope.UI->DoLockScreen();
  EXPECT_FALSE(picker.isVisible());
  EXPECT_FALSE(popup.isVisible());
  EXPECT_FALSE(drawer.IsShowFrame(&drawerContent));
}

TEST_F(PickersTest, TheListGrowsWithItsItemsAndReportsAClick) {
  struct TCase {
    int Items;
    int Height;
  };
  for (const TCase c : {TCase{0, 50 + 2 + 40}, TCase{3, 3 * 40 + 50 + 2 + 40}}) {
    TListFrame list;
    std::vector<QString> items;
    for (int i = 0; i < c.Items; ++i) items.push_back(QString::number(i));
    list.SetContent("Pick", items);
    EXPECT_EQ(list.height(), c.Height);
    EXPECT_EQ(list.ListBox1->height(), 40 * c.Items);
  }
  TListFrame list;
  list.SetContent("Pick", {"a", "b", "c"});
  list.show();
  int changes = 0;
  list.FOnChange = [&] { ++changes; };
  QTest::mouseClick(list.ItemAt(1), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(list.GetItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  // A new style keeps the mark on the selected item.
  list.Ani.Cancel();
  QEvent styleChange(QEvent::StyleChange);
  QCoreApplication::sendEvent(list.ItemAt(1), &styleChange);
  EXPECT_EQ(list.Ani.Target(), list.ItemAt(1));
  EXPECT_TRUE(list.Ani.Running());
}

TEST_F(PickersTest, ALinkClickRunsTheCallbackAndAClickBesideItDoesNothing) {
  TTextFrame text;
  text.resize(300, 100);
  text.show();
  std::vector<QString> links;
  text.FLinkProc = [&](const QString& link) { links.push_back(link); };
  text.SetLinkText(R"(Read <a href="https://example.org/terms">the terms</a> now)", 0xFF1167E7);
  EXPECT_EQ(text.Label1->DisplayText(), "Read the terms now ");
  TLinkText* label = text.Label1;
  const QPoint onLink = LinkPoint(label);
  ASSERT_GE(onLink.x(), 0);
  QTest::mouseClick(label, Qt::LeftButton, {}, onLink);
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, onLink.y()));
  EXPECT_EQ(links, (std::vector<QString>{"https://example.org/terms"}));
  EXPECT_EQ(text.height(), label->height());

  text.SetLinkText("No links", 0xFF1167E7);
  EXPECT_EQ(text.Label1->DisplayText(), "No links ");
}

}  // namespace
