#include <QLabel>
#include <QVBoxLayout>

#include "Frame.Arc.h"
#include "Frame.PageState.h"
#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"
#include "UI.Path.h"

namespace {

class PageStateTest : public FramesTest {};

// A list page that asks for its rows when Refresh is clicked: the loading
// state while it waits, then the empty state when the answer holds nothing.
TEST_F(PageStateTest, AnAskingPageShowsItsLoadingStateThenItsEmptyStateEachWhole) {
  TBaseForm page;
  QVBoxLayout* column = MakeScreenColumn(page);
  column->setContentsMargins(20, 20, 20, 20);
  auto* loading = new TLoadingStateFrame;
  auto* empty = new TEmptyStateFrame(
      "storage",
      QString::fromUtf8("Здесь пока нет ни одного файла: загрузите первый, и он появится в этом списке"));
  column->addWidget(loading);
  column->addWidget(empty);
  column->addStretch();
  auto* refresh = new TClickRectangle;
  StyleTextButton(refresh, QStringLiteral("Refresh"), TButtonRole::Secondary);
  column->addWidget(refresh);
  loading->hide();
  refresh->OnClick = [&] {
    empty->hide();
    loading->show();
  };
  page.show();
  EXPECT_TRUE(IsKitPiece(loading, TKitPiece::LoadingState));
  EXPECT_TRUE(IsKitPiece(empty, TKitPiece::EmptyState));
  EXPECT_FALSE(loading->Ring->Rotating());

  ClickThroughWindow(refresh);
  column->activate();
  EXPECT_TRUE(loading->isVisible());
  EXPECT_TRUE(loading->Ring->Rotating());
  EXPECT_EQ(loading->Line->text(), QStringLiteral("Loading..."));

  // The answer: nothing to list.
  loading->hide();
  empty->show();
  column->activate();
  EXPECT_FALSE(loading->Ring->Rotating()) << "a hidden ring stops turning";
  const QRect icon = RectInWindow(empty->Icon);
  const QRect line = RectInWindow(empty->Line);
  EXPECT_FALSE(icon.intersects(line));
  EXPECT_LT(icon.bottom(), line.top());
  EXPECT_NEAR(icon.center().x(), page.rect().center().x(), 1);
  EXPECT_GE(empty->Line->height(), empty->Line->heightForWidth(empty->Line->width())) << "the line is cut";
  EXPECT_TRUE(page.rect().contains(line));
  EXPECT_FALSE(empty->Icon->Data.isEmpty());
}

}  // namespace
