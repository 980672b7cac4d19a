#include <QLabel>
#include <QVBoxLayout>

#include "Frame.ClosedBar.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"

namespace {

class ClosedBarTest : public FramesTest {};

// The drawers' title bar: the title in a column between the cross and an
// equal column on the right, wrapping when long; only the cross closes.
TEST_F(ClosedBarTest, TheTitleKeepsClearOfTheCrossAndWrapsWhole) {
  const char* const titles[] = {
      "Vote",
      "A sunrise over the harbour with a rather long name",
      "Несколько слов перед торговлей",
  };
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    TBaseForm sheet;
    sheet.resize(346, 614);
    QVBoxLayout* column = MakeScreenColumn(sheet);
    auto* bar = new TClosedBarFrame;
    bar->ActionNameLabel->setText(QString::fromUtf8(title));
    column->addWidget(bar);
    column->addStretch();
    int closes = 0;
    bar->BackButton->OnClick = [&] { ++closes; };
    sheet.show();
    column->activate();

    const QRect titleRect = RectInWindow(bar->ActionNameLabel);
    const QRect closeRect = RectInWindow(bar->BackButton);
    EXPECT_FALSE(titleRect.intersects(closeRect));
    EXPECT_GE(closeRect.width(), TClosedBarFrame::kHeight);
    // Centred: as much room on its right as the cross takes on its left.
    EXPECT_LE(titleRect.right(), RectInWindow(bar).right() - TClosedBarFrame::kHeight);
    EXPECT_GE(bar->ActionNameLabel->height(),
              bar->ActionNameLabel->heightForWidth(bar->ActionNameLabel->width()))
        << "the title is cut";
    // Its first line stands beside the cross, and a wrapped title keeps as
    // far from the bar's bottom as from its top.
    const QLabel* label = bar->ActionNameLabel;
    const QRect room = label->contentsRect();
    const QRect text = QFontMetrics(label->font())
                           .boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWordWrap | Qt::AlignHCenter,
                                         label->text());
    const int textTop = label->mapTo(bar, room.topLeft()).y() + (room.height() - text.height()) / 2;
    const int lineHeight = QFontMetrics(label->font()).height();
    EXPECT_NEAR(textTop + lineHeight / 2, bar->BackButton->geometry().center().y(), 1);
    EXPECT_NEAR(bar->height() - (textTop + text.height()), textTop, 1);

    ClickThroughWindow(bar->ActionNameLabel);
    EXPECT_EQ(closes, 0);
    ClickThroughWindow(bar->BackButton);
    EXPECT_EQ(closes, 1);
  }
}

}  // namespace
