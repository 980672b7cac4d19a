#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UI.BaseForm.h"
#include "UI.ScrollBox.h"
#include "UiTestSupport.h"
#include "WindowClick.h"
#include "forms/ScrollFoldTestSupport.h"

namespace {

// A row of a list that counts the clicks a user gives it.
class TCountingRow : public QWidget {
 public:
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint()) && OnClick) OnClick();
  }
};

// A scroll box of `rows` rows of 60 px on a 346 x 614 form, each row a
// button that counts its clicks; `inCard`: the rows stand in one card of the
// content, under a heading.
struct TScrollPage {
  explicit TScrollPage(int rows, bool inCard = false) {
    form.resize(346, 614);
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(0, 0, 0, 0);
    box = new TScrollBox;
    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    RowsColumn = list;
    if (inCard) {
      list->addSpacing(100);
      auto* card = new QWidget;
      RowsColumn = new QVBoxLayout(card);
      RowsColumn->setContentsMargins(0, 0, 0, 0);
      list->addWidget(card);
    }
    AddRows(rows);
    list->addStretch();
    box->setWidget(content);
    column->addWidget(box);
    form.show();
    column->activate();
    QCoreApplication::processEvents();
  }
  // Adds `count` rows after the ones there are, as a list answered later does.
  void AddRows(int count) {
    for (int i = 0; i < count; ++i) {
      auto* row = new TCountingRow;
      row->setFixedHeight(60);
      const int index = static_cast<int>(rows.size());
      row->OnClick = [this, index] { clicked.push_back(index); };
      RowsColumn->insertWidget(index, row);
      row->show();
      rows.push_back(row);
    }
    QCoreApplication::processEvents();
  }
  TBaseForm form;
  TScrollBox* box;
  QVBoxLayout* RowsColumn;
  std::vector<TCountingRow*> rows;
  std::vector<int> clicked;
};

TEST(ScrollIndicator, ItShowsWhereTheViewIsInPlaceOfDesktopScrollBarsAndLetsClicksThrough) {
  struct TCase {
    const char* What;
    int Rows;
    bool Shown;
  };
  const TCase cases[] = {{"a short list", 3, false}, {"a long list", 40, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TScrollPage page(c.Rows);
    EXPECT_FALSE(page.box->verticalScrollBar()->isVisible());
    EXPECT_FALSE(page.box->horizontalScrollBar()->isVisible());
    EXPECT_EQ(page.box->viewport()->width(), page.box->contentsRect().width())
        << "no room kept for a desktop bar";
    TScrollIndicator* indicator = page.box->Indicator();
    ASSERT_EQ(indicator->isVisible(), c.Shown);
    if (!c.Shown) continue;
    const QRect view = page.box->viewport()->geometry();
    EXPECT_EQ(indicator->geometry().right(), view.right() - TScrollIndicator::kInset);
    EXPECT_EQ(indicator->geometry().top(), view.top() + TScrollIndicator::kInset);
    // As long as the share of the content in view.
    QScrollBar* bar = page.box->verticalScrollBar();
    const double share = bar->pageStep() / double(bar->maximum() - bar->minimum() + bar->pageStep());
    EXPECT_LT(share, 0.5);
    EXPECT_NEAR(indicator->height(), (view.height() - 2 * TScrollIndicator::kInset) * share, 1);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(indicator->geometry().bottom(), view.bottom() - TScrollIndicator::kInset);
    // A click where the indicator lies reaches the row under it.
    QWidget* content = page.box->widget();
    const QPoint centre = content->mapFrom(page.box, indicator->geometry().center());
    const auto row = std::find(page.rows.begin(), page.rows.end(), content->childAt(centre));
    ASSERT_NE(row, page.rows.end());
    ClickThroughWindow(*row, (*row)->mapFrom(content, centre));
    EXPECT_EQ(page.clicked, std::vector<int>{static_cast<int>(row - page.rows.begin())});
  }
}

// The rows may be the content's own or stand in a card taller than the view,
// and may come before the box is asked or after.
TEST(ScrollBox, AskedToEndOnAWholeRowItLeavesTheRowTheLowerEdgeWouldCutBelowIt) {
  const struct {
    const char* What;
    bool InCard;
    bool RowsLater;
  } cases[] = {
      {"the content's own", false, false},
      {"in a card", true, false},
      {"the content's own, answered later", false, true},
      {"in a card, answered later", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TScrollPage page(c.RowsLater ? 0 : 40, c.InCard);
    if (c.RowsLater) {
      page.box->SetEndOnWholeRow(true);
      page.AddRows(40);
    }
    QWidget* content = page.box->widget();
    const auto place = [content](const QWidget* row) {
      return QRect(row->mapTo(content, QPoint(0, 0)), row->size());
    };
    // Rows of 60 in a view about 614 high: one of them crosses its lower edge
    // (the box's, whatever margin it may have left already).
    const int fold = page.box->contentsRect().height();
    const auto cut = std::find_if(page.rows.begin(), page.rows.end(),
                                  [&](const QWidget* row) { return place(row).bottom() >= fold; });
    ASSERT_NE(cut, page.rows.end());
    ASSERT_LT(place(*cut).y(), fold);
    page.box->SetEndOnWholeRow(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.box->viewport()->height(), place(*cut).y()) << "the view ends on the last whole row";
    // Still a page of rows: the rest is reached by scrolling.
    QScrollBar* bar = page.box->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QRect last = place(page.rows.back()).translated(0, -bar->value());
    EXPECT_LE(last.bottom(), page.box->viewport()->height() - 1) << "the last row comes into view whole";
  }
}

// A field the lower edge would cut takes its caption (the label whose buddy
// it is) below with it: the view never ends on a caption without its field.
TEST(ScrollBox, EndingOnAWholeRowLeavesAFieldsCaptionBelowWithIt) {
  TScrollPage page(0);
  const int fold = page.box->contentsRect().height();
  auto* above = new QWidget;
  above->setFixedHeight(fold - 40);
  auto* caption = new QLabel("Price");
  caption->setFixedHeight(20);
  auto* field = new QLineEdit;
  field->setFixedHeight(40);
  caption->setBuddy(field);
  for (QWidget* row : {above, static_cast<QWidget*>(caption), static_cast<QWidget*>(field)}) {
    page.RowsColumn->insertWidget(page.RowsColumn->count() - 1, row);
    row->show();
  }
  QCoreApplication::processEvents();
  ASSERT_LT(caption->geometry().bottom(), fold);
  ASSERT_GE(field->geometry().bottom(), fold);
  page.box->SetEndOnWholeRow(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(page.box->viewport()->height(), caption->y());
}

// A wrapped text the lower edge would cut ends on its last whole line, from
// the first to one far below a third of the box: what shows of it tells that
// it goes on, and the band left is less than a line.
TEST(ScrollBox, EndingOnAWholeRowEndsAWrappedTextOnItsLastWholeLine) {
  const struct {
    const char* What;
    bool InCard;
    int LinesAbove;  // whole lines of the text above the edge
    bool Newlines;   // the text's lines end in newlines, not at its width
  } cases[] = {
      {"its first line", false, 0, false},
      {"its third line", false, 2, false},
      {"its twenty-first line", false, 20, false},
      {"its first line, in a card", true, 0, false},
      {"its third line, in a card", true, 2, false},
      {"its twenty-first line, in a card", true, 20, false},
      {"its twenty-first line, each ending in a newline", false, 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TScrollPage page(0, c.InCard);
    QWidget* content = page.box->widget();
    const int fold = page.box->contentsRect().height();
    auto* above = new QWidget;
    auto* text = new QLabel(c.Newlines ? QString("a short line\n").repeated(40)
                                       : QString("words that wrap ").repeated(80));
    text->setWordWrap(true);
    for (QWidget* row : {above, static_cast<QWidget*>(text)}) {
      page.RowsColumn->insertWidget(page.RowsColumn->count() - (c.InCard ? 0 : 1), row);
      row->show();
    }
    // The edge halfway down the line after `LinesAbove` whole ones.
    const int line = text->fontMetrics().lineSpacing();
    above->setFixedHeight(0);
    QCoreApplication::processEvents();
    above->setFixedHeight(fold - line * c.LinesAbove - line / 2 - text->mapTo(content, QPoint(0, 0)).y());
    for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    const int top = text->mapTo(content, QPoint(0, 0)).y();
    ASSERT_GT(text->height(), fold - top + 2 * line);
    ASSERT_TRUE(LabelTextCutAt(text, fold - top));
    page.box->SetEndOnWholeRow(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(RowsCutAtTheFold(page.box), std::vector<std::string>{});
    EXPECT_LT(fold - page.box->viewport()->height(), line) << "less than a line is left blank";
  }
}

// Drags through the window on the manual clock: the content follows the
// finger, a flick glides on and comes to rest further on, a finger held
// still before it lifts leaves the content where it is, and content pulled
// past its top springs back. The row pressed on never gets a click.
using ScrollBoxGlideTest = ManualClockTest;

TEST_F(ScrollBoxGlideTest, DragsThroughTheWindowGlideOnlyWhenFlicked) {
  struct TCase {
    const char* Name;
    int Step;         // pixels the finger moves each time, up < 0
    double StepTime;  // seconds between two moves
    double Hold;      // seconds held still before the finger lifts
    bool Glides;
  };
  const TCase cases[] = {
      {"a flick", -20, 0.01, 0, true},
      {"a drag held still", -20, 0.05, 0.3, false},
      {"a pull past the top", 20, 0.05, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScrollPage page(40);
    QWindow* window = page.form.windowHandle();
    const QPoint from = page.box->mapTo(&page.form, page.box->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    int moved = 0;
    for (int i = 0; i < 6; ++i) {
      Clock.Advance(c.StepTime);
      moved += c.Step;
      QTest::mouseMove(window, from + QPoint(0, moved));
    }
    // The content follows the finger on the scroller's frames; pulled down
    // at the top, the view itself moves down.
    EXPECT_EQ(page.box->Scroller()->state(), QScroller::Dragging);
    QScrollBar* bar = page.box->verticalScrollBar();
    QWidget* view = page.box->viewport();
    const int top = view->y();
    ASSERT_TRUE(ProcessEventsUntil([&] { return c.Step < 0 ? bar->value() > 0 : view->y() > top; }));
    const int dragged = bar->value();
    Clock.Advance(c.Hold);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, moved));
    EXPECT_EQ(IsScrollMoving(page.box), c.Glides);
    ASSERT_TRUE(WaitForGlideEnd(*page.box));
    const int rest = bar->value();
    if (c.Step > 0) {
      EXPECT_EQ(rest, 0);
      EXPECT_EQ(view->y(), top);
    } else if (c.Glides) {
      EXPECT_GT(rest, dragged);
    } else {
      EXPECT_EQ(rest, dragged);
    }
    // The row the finger pressed on was carried along, and is not clicked.
    EXPECT_TRUE(page.clicked.empty());
  }
}

// Content wider than the box does not follow a sideways drag, which is the
// carousel's or the slider's under the finger; an upward one still scrolls.
TEST_F(ScrollBoxGlideTest, ADragScrollsUpAndDownOnly) {
  const struct {
    const char* Name;
    QPoint Step;
    bool Scrolls;
  } cases[] = {{"sideways", QPoint(-20, 0), false}, {"upwards", QPoint(0, -20), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TScrollPage page(40);
    page.box->widget()->setMinimumWidth(800);
    QCoreApplication::processEvents();
    ASSERT_GT(page.box->horizontalScrollBar()->maximum(), 0);
    QWindow* window = page.form.windowHandle();
    const QPoint from = page.box->mapTo(&page.form, page.box->rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 6; ++i) {
      Clock.Advance(0.05);
      QTest::mouseMove(window, from + c.Step * i);
    }
    QScrollBar* bar = page.box->verticalScrollBar();
    EXPECT_EQ(page.box->Scroller()->state() == QScroller::Dragging, c.Scrolls);
    if (c.Scrolls) {
      EXPECT_TRUE(ProcessEventsUntil([bar] { return bar->value() > 0; }));
    }
    Clock.Advance(0.3);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + c.Step * 6);
    ASSERT_TRUE(WaitForGlideEnd(*page.box));
    EXPECT_EQ(page.box->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(bar->value() > 0, c.Scrolls);
  }
}

// A wheel turn during a glide takes over from it: the view moves by the turn
// and stays there.
TEST_F(ScrollBoxGlideTest, AWheelTurnDuringAGlideTakesOverFromIt) {
  TScrollPage page(40);
  StartGlide(*page.box, Clock);
  ASSERT_TRUE(IsScrollMoving(page.box));
  const int before = page.box->verticalScrollBar()->value();
  const QPointF at(page.box->viewport()->rect().center());
  QWheelEvent wheel(at, page.box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(page.box->viewport(), &wheel);
  EXPECT_FALSE(IsScrollMoving(page.box));
  const int turned = page.box->verticalScrollBar()->value();
  EXPECT_GT(turned, before);
  QCoreApplication::processEvents();
  EXPECT_EQ(page.box->verticalScrollBar()->value(), turned);
}

}  // namespace
