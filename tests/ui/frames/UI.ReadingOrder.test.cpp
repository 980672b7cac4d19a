// Tab follows reading order however the controls were made: rows that come
// with data after the bars below them, a row's controls left to right, and a
// list before what it holds.
#include "UI.ReadingOrder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>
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

TEST(ReadingOrder, RowsMadeAfterTheBarsBelowThemAreReachedFirst) {
  QWidget window;
  window.resize(346, 614);
  Button(&window, "bar", {0, 560, 346, 54});
  window.show();
  QCoreApplication::processEvents();
  // The list's rows come later, above the bar; the second row's buttons lie
  // side by side, the right one made first and a little lower.
  Button(&window, "first row", {0, 0, 346, 60});
  Button(&window, "right", {180, 72, 160, 40});
  Button(&window, "left", {0, 64, 160, 40});
  QCoreApplication::processEvents();
  EXPECT_EQ(Chain(window, "first row"), (std::vector<std::string>{"first row", "left", "right", "bar"}));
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

}  // namespace
