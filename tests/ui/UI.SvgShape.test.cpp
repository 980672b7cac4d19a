#include "UI.SvgShape.h"

#include <gtest/gtest.h>

#include <QFile>

#include "TempFolder.h"

namespace {

struct TShapeCase {
  const char* What;
  const char* Body;  // the drawing inside an <svg> of view box `Box`
  const char* Box;
  QRectF Bounds;                 // the shape's bounds; empty for no shape
  std::vector<QPointF> Inside;   // points the shape covers
  std::vector<QPointF> Outside;  // points it leaves out
};

const TShapeCase kCases[] = {
    {"a stroke becomes its outline, as wide as the stroke and capped round",
     R"svg(<path d="M4 12H20" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round"/>)svg",
     "0 0 24 24",
     QRectF(3, 11, 18, 2),
     {{12, 11.5}, {3.2, 12}},
     {{12, 13.5}, {3.2, 11.2}}},
    {"an even-odd hole stays open",
     R"svg(<path d="M2 2H22V22H2ZM8 8H16V16H8Z" fill="#000" fill-rule="evenodd"/>)svg",
     "0 0 24 24",
     QRectF(2, 2, 20, 20),
     {{4, 4}, {20, 12}},
     {{12, 12}}},
    {"pieces in different colours and a transform make one shape",
     R"svg(<rect x="2" y="2" width="6" height="6" fill="#f00"/>)svg"
     R"svg(<rect x="2" y="2" width="6" height="6" fill="#0f0" transform="translate(12 0)"/>)svg",
     "0 0 24 24",
     QRectF(2, 2, 18, 6),
     {{5, 5}, {17, 5}},
     {{11, 5}}},
    {"the shape is in the units of a view box that does not start at the origin",
     R"svg(<rect x="12" y="12" width="4" height="4" fill="#000"/>)svg",
     "10 10 8 8",
     QRectF(12, 12, 4, 4),
     {{14, 14}},
     {{11, 11}}},
    {"what is neither filled nor stroked covers nothing",
     R"svg(<path d="M4 4H20V20Z" fill="none"/>)svg",
     "0 0 24 24",
     QRectF(),
     {},
     {}},
};

TEST(SvgShape, TheShapeIsWhatTheDrawingCovers) {
  TTempFolder folder{"zt_ui_svgshape"};
  for (const TShapeCase& c : kCases) {
    SCOPED_TRACE(c.What);
    const QString file = QString::fromStdString(folder.File("shape.svg"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QString(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="%1">%2</svg>)svg")
                  .arg(c.Box, c.Body)
                  .toUtf8());
    out.close();
    const QPainterPath shape = SvgShape(file);
    if (c.Bounds.isEmpty()) {
      EXPECT_TRUE(shape.isEmpty());
      continue;
    }
    const QRectF bounds = shape.boundingRect();
    EXPECT_NEAR(bounds.left(), c.Bounds.left(), 0.05);
    EXPECT_NEAR(bounds.top(), c.Bounds.top(), 0.05);
    EXPECT_NEAR(bounds.right(), c.Bounds.right(), 0.05);
    EXPECT_NEAR(bounds.bottom(), c.Bounds.bottom(), 0.05);
    for (const QPointF& point : c.Inside) EXPECT_TRUE(shape.contains(point)) << point.x() << "," << point.y();
    for (const QPointF& point : c.Outside)
      EXPECT_FALSE(shape.contains(point)) << point.x() << "," << point.y();
  }
}

TEST(SvgShape, AMissingFileOrOneThatIsNoSvgHasNoShape) {
  TTempFolder folder{"zt_ui_svgshape"};
  const std::string text = folder.File("text.svg");
  QFile out(QString::fromStdString(text));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("not a drawing");
  out.close();
  for (const std::string& file : {text, folder.File("missing.svg")}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(SvgShape(QString::fromStdString(file)).isEmpty());
  }
}

}  // namespace
