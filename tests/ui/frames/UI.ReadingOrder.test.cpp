// Tab follows reading order however the controls were made: rows that come
// with data after the bars below them, a row's controls left to right, a
// list before what it holds, and a group (a column, a list) read whole before
// the next.
#include "UI.ReadingOrder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <string>
#include <vector>

namespace {

QPushButton* Button(QWidget* parent, const char* name, QRect place) {
  auto* button = new QPushButton(QString::fromLatin1(name), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(place);
  button->show();
  return button;
}

// The names of the window's controls in the order Tab goes round them,
// from `first`.
std::vector<std::string> Chain(QWidget& window, const char* first) {
  QWidget* start = window.findChild<QWidget*>(QString::fromLatin1(first));
  std::vector<std::string> names;
  QWidget* w = start;
  do {
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
      names.push_back(w->objectName().toStdString());
    w = w->nextInFocusChain();
  } while (w != start);
  return names;
}

// The first Tab from a window without focus starts the chain too, and
// Shift+Tab ends it.
TEST(ReadingOrder, RowsMadeAfterTheBarsBelowThemAreReachedFirstAlsoFromAWindowWithoutFocus) {
  QWidget window;
  window.resize(346, 614);
  // Each of the bar and the last row holds a caption, as a kit button does.
  new QLabel(QStringLiteral("caption"), Button(&window, "bar", {0, 560, 346, 54}));
  window.show();
  QCoreApplication::processEvents();
  // The list's rows come later, above the bar; the second row's buttons lie
  // side by side, the right one made first and a little lower.
  Button(&window, "first row", {0, 0, 346, 60});
  new QLabel(QStringLiteral("caption"), Button(&window, "right", {180, 72, 160, 40}));
  Button(&window, "left", {0, 64, 160, 40});
  QCoreApplication::processEvents();
  EXPECT_EQ(Chain(window, "first row"), (std::vector<std::string>{"first row", "left", "right", "bar"}));
  for (const auto& [key, reached] :
       {std::pair{Qt::Key_Tab, "first row"}, std::pair{Qt::Key_Backtab, "bar"}}) {
    if (QWidget* focused = window.focusWidget()) focused->clearFocus();
    QTest::keyClick(&window, key);
    ASSERT_NE(window.focusWidget(), nullptr) << reached;
    EXPECT_EQ(window.focusWidget()->objectName().toStdString(), reached);
  }
}

TEST(ReadingOrder, AMovedControlTakesItsNewPlaceAndAListComesBeforeWhatItHolds) {
  QWidget window;
  window.resize(346, 614);
  QPushButton* top = Button(&window, "top", {0, 0, 346, 40});
  Button(&window, "bottom", {0, 500, 346, 40});
  auto* list = new QScrollArea(&window);
  list->setObjectName(QStringLiteral("list"));
  list->setGeometry(0, 100, 346, 300);
  auto* rows = new QWidget;
  rows->resize(346, 300);
  Button(rows, "row", {0, 50, 346, 40});
  list->setWidget(rows);
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Chain(window, "top"), (std::vector<std::string>{"top", "list", "row", "bottom"}));
  top->move(0, 560);
  QCoreApplication::processEvents();
  EXPECT_EQ(Chain(window, "list"), (std::vector<std::string>{"list", "row", "bottom", "top"}));
}

QWidget* Group(QWidget* parent, QRect place) {
  auto* group = new QWidget(parent);
  group->setGeometry(place);
  group->show();
  return group;
}

TEST(ReadingOrder, AColumnIsReadWholeBeforeTheColumnBesideIt) {
  QWidget window;
  window.resize(346, 614);
  // The entry form beside the order book: the book's rows lie between the
  // form's fields, above its last one.
  QWidget* entry = Group(&window, {0, 100, 150, 300});
  QWidget* book = Group(&window, {150, 100, 196, 300});
  Button(entry, "price", {10, 40, 130, 30});
  Button(book, "row 1", {0, 20, 196, 20});
  Button(book, "row 2", {0, 60, 196, 20});
  Button(entry, "total", {10, 200, 130, 30});
  Button(&window, "send", {10, 450, 326, 40});
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Chain(window, "price"), (std::vector<std::string>{"price", "total", "row 1", "row 2", "send"}));
}

TEST(ReadingOrder, AListIsReadWholeBeforeTheBarItsRowsRunUnder) {
  QWidget window;
  window.resize(346, 614);
  auto* list = new QScrollArea(&window);
  list->setFocusPolicy(Qt::NoFocus);
  list->setGeometry(0, 0, 346, 544);
  auto* rows = new QWidget;
  rows->resize(346, 900);
  // The last row shown runs on under the bar; the next lies below the fold.
  Button(rows, "row", {20, 440, 306, 70});
  Button(rows, "cut row", {20, 512, 306, 105});
  Button(rows, "hidden row", {20, 620, 306, 70});
  list->setWidget(rows);
  QWidget* bar = Group(&window, {0, 544, 346, 70});
  Button(bar, "home", {4, 4, 68, 62});
  Button(bar, "settings", {274, 4, 68, 62});
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Chain(window, "row"),
            (std::vector<std::string>{"row", "cut row", "hidden row", "home", "settings"}));
}

TEST(ReadingOrder, ADialogOverTheScreenSharesNoRowWithWhatItCovers) {
  QWidget window;
  window.resize(346, 614);
  Button(&window, "back", {8, 44, 40, 32});
  auto* list = new QScrollArea(&window);
  list->setObjectName(QStringLiteral("list"));
  list->setGeometry(0, 90, 346, 400);
  // The dialog's veil takes the keys itself, over the whole screen.
  QWidget* veil = Group(&window, {0, 0, 346, 614});
  veil->setObjectName(QStringLiteral("veil"));
  veil->setFocusPolicy(Qt::StrongFocus);
  Button(veil, "yes", {20, 348, 306, 50});
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Chain(window, "veil"), (std::vector<std::string>{"veil", "yes", "back", "list"}));
}

// The steps QWidget::setTabOrder(first, second) takes: back from `second`
// over the widgets that take no focus, to see whether it follows a control
// already, and through the children of both.
size_t LinkSteps(QWidget* first, QWidget* second) {
  size_t steps = first->children().size() + second->children().size();
  for (QWidget* w = second->previousInFocusChain(); w != second && w->focusPolicy() == Qt::NoFocus;
       w = w->previousInFocusChain())
    ++steps;
  return steps;
}

// A list of 5,000 rows made after the bars above and below it, each row a
// button among captions, is ordered in steps bounded by its widgets, not by
// their square; a chain in order takes no link at all.
TEST(ReadingOrder, ALongListIsOrderedInStepsBoundedByItsWidgets) {
  constexpr int kRows = 5000;
  QWidget window;
  window.resize(346, 614);
  Button(&window, "top", {0, 0, 346, 40});
  Button(&window, "bar", {0, 560, 346, 54});
  window.show();
  QCoreApplication::processEvents();
  auto* list = new QScrollArea(&window);
  list->setFocusPolicy(Qt::NoFocus);
  list->setGeometry(0, 40, 346, 520);
  auto* rows = new QWidget;
  rows->resize(346, kRows * 40);
  std::vector<std::string> expected{"top"};
  for (int i = 0; i < kRows; ++i) {
    auto* row = new QWidget(rows);
    row->setGeometry(0, i * 40, 346, 40);
    for (int k = 0; k < 3; ++k) new QLabel(QStringLiteral("caption"), row);
    const std::string name = "row " + std::to_string(i);
    new QLabel(QStringLiteral("caption"), Button(row, name.c_str(), {120, 4, 100, 32}));
    for (int k = 0; k < 3; ++k) new QLabel(QStringLiteral("figure"), row);
    expected.push_back(name);
  }
  expected.push_back("bar");
  list->setWidget(rows);
  size_t steps = 0, links = 0;
  SetTabLink([&](QWidget* first, QWidget* second) {
    steps += LinkSteps(first, second);
    ++links;
    QWidget::setTabOrder(first, second);
  });
  list->show();
  QCoreApplication::processEvents();
  const size_t widgets = window.findChildren<QWidget*>().size();
  EXPECT_LE(steps, 4 * widgets);
  EXPECT_EQ(Chain(window, "top"), expected);
  links = 0;
  OrderTabsByReading(&window);
  EXPECT_EQ(links, 0u);
  SetTabLink({});
}

}  // namespace
