#include "UI.ChildOfType.h"

#include <QLabel>
#include <QVBoxLayout>

#include "FramesTestSupport.h"
#include "UI.FigureLabel.h"
#include "UI.Path.h"
#include "UI.Rectangle.h"

namespace {

class ChildOfTypeTest : public FramesTest {};

// A row's holder as the lists make them: a separator first, then the row
// (holding a figure of its own), then a second row and a plain label.
struct THolder {
  QWidget Holder;
  TRectangle* Line = new TRectangle;
  TPath* Row = new TPath;
  TFigureLabel* Figure = new TFigureLabel({}, kTypeBody, kTypeFloor, Row);
  TPath* Second = new TPath;
  QLabel* Caption = new QLabel;
  THolder() {
    auto* column = new QVBoxLayout(&Holder);
    column->addWidget(Line);
    column->addWidget(Row);
    column->addWidget(Second);
    column->addWidget(Caption);
    Second->setObjectName("Second");
  }
};

TEST_F(ChildOfTypeTest, QtsLookupTakesAnyWidgetForOurClassesWhileOursFindsTheRow) {
  THolder h;
  // Our classes have no meta-object of their own: the check Qt's lookup
  // makes takes the separator, or any widget, for a row (the lookup itself
  // would hand the separator out as a TPath).
  EXPECT_EQ(&TPath::staticMetaObject, &QWidget::staticMetaObject);
  EXPECT_EQ(TPath::staticMetaObject.cast(static_cast<QObject*>(h.Line)), h.Line);
  EXPECT_EQ(TPath::staticMetaObject.cast(static_cast<QObject*>(h.Caption)), h.Caption);

  EXPECT_EQ(ChildOfType<TPath>(&h.Holder), h.Row);
  EXPECT_EQ(ChildOfType<TRectangle>(&h.Holder), h.Line);
  EXPECT_EQ(ChildOfType<TFigureLabel>(&h.Holder), h.Figure);
  EXPECT_EQ(ChildrenOfType<TPath>(&h.Holder), (QList<TPath*>{h.Row, h.Second}));
  // A name narrows the search; a name on a widget of another class finds nothing.
  EXPECT_EQ(ChildOfType<TPath>(&h.Holder, "Second"), h.Second);
  EXPECT_EQ(ChildOfType<TRectangle>(&h.Holder, "Second"), nullptr);
  // Direct children only: the row's figure is not the holder's own.
  EXPECT_EQ(ChildOfType<TFigureLabel>(&h.Holder, {}, Qt::FindDirectChildrenOnly), nullptr);
  EXPECT_EQ(ChildrenOfType<QLabel>(&h.Holder).size(), 2);
  EXPECT_EQ(ChildrenOfType<QLabel>(&h.Holder, Qt::FindDirectChildrenOnly), (QList<QLabel*>{h.Caption}));
}

}  // namespace
