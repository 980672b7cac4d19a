#include <QVBoxLayout>
#include <functional>

#include "FramesTestSupport.h"
#include "UI.BaseForm.h"
#include "UI.FigureLabel.h"
#include "UI.KitButton.h"
#include "UI.KitMarkers.h"

namespace {

class FigureLabelTest : public FramesTest {};

// Whether a line ends inside a number the next line goes on with.
bool BrokenInsideANumber(const QStringList& lines) {
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (!lines[i - 1].isEmpty() && !lines[i].isEmpty() && lines[i - 1].back().isDigit() &&
        lines[i].front().isDigit())
      return true;
  return false;
}

TEST_F(FigureLabelTest, AFigureShrinksToItsFloorThenWrapsBetweenWholeWordsAndIsNeverElided) {
  struct TCase {
    const char* Text;
    bool Shrinks;
    bool Wraps;
  };
  const TCase cases[] = {
      {"12.50 ZTL", false, false},
      {"12345678901234567.12345678 ZTL", true, false},
      {"12345678901234567.12345678 ZTL = 98765432109876543.21 USDT", true, true},
      {"12 345 678 901 234 567 ZTL 98 765 432 109 876 543 USDT 1 000 000", true, true},
      {"1 234 567 890 123 456 789 012 345 678 901 234 567 890 123 ZTL", true, true},
  };
  TBaseForm form;
  QVBoxLayout* column = MakeScreenColumn(form);
  column->setContentsMargins(20, 20, 20, 20);
  auto* figure = new TFigureLabel(QString(), 24, 11);
  column->addWidget(figure);
  column->addStretch();
  // The screen's "next" button, as a user would change what is shown.
  auto* next = new TClickRectangle;
  StyleTextButton(next, QStringLiteral("Next"), TButtonRole::Primary);
  column->addWidget(next);
  size_t shown = 0;
  next->OnClick = [&] { figure->setText(QString::fromUtf8(cases[shown++].Text)); };
  form.show();
  EXPECT_TRUE(IsKitPiece(figure, TKitPiece::Figure));

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    ClickThroughWindow(next);
    column->activate();
    const QStringList lines = figure->ShownLines();
    EXPECT_EQ(lines.join(' '), QString::fromUtf8(c.Text)) << "elided or cut";
    EXPECT_EQ(figure->ShownPixelSize() < 24, c.Shrinks);
    EXPECT_GE(figure->ShownPixelSize(), 11);
    EXPECT_EQ(lines.size() > 1, c.Wraps);
    if (c.Wraps) {
      EXPECT_EQ(figure->ShownPixelSize(), 11) << "wraps only at the floor";
    }
    EXPECT_FALSE(BrokenInsideANumber(lines)) << lines.join('|').toStdString();
    QFont font = figure->font();
    font.setPixelSize(figure->ShownPixelSize());
    for (const QString& line : lines)
      EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), figure->contentsRect().width())
          << line.toStdString();
    EXPECT_GE(figure->height(), figure->heightForWidth(figure->width())) << "the layout cuts its lines";
  }
  EXPECT_EQ(shown, std::size(cases));
}

TEST_F(FigureLabelTest, ItsLayoutNeverMakesItNarrowerThanItsWidestWordAtTheFloor) {
  TFigureLabel figure(QStringLiteral("123456789012345678901234567890 ZTL"), 20, 11);
  QFont floor = figure.font();
  floor.setPixelSize(11);
  EXPECT_EQ(figure.minimumSizeHint().width(),
            QFontMetrics(floor).horizontalAdvance("123456789012345678901234567890"));
  QFont size = figure.font();
  size.setPixelSize(20);
  EXPECT_EQ(figure.sizeHint().width(), QFontMetrics(size).horizontalAdvance(figure.text()));
}

// A label measured once is measured anew when what it draws changes: its
// font, its sizes or its text, at the same width.
TEST_F(FigureLabelTest, ItFitsAnewWhenItsFontSizesOrTextChange) {
  // Shrunk a little at the width the cases use.
  const QString wide = QStringLiteral("123456.789 ZTL");
  const std::function<void(TFigureLabel&)> changes[] = {
      [](TFigureLabel& figure) {
        QFont spaced = figure.font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        figure.setFont(spaced);
      },
      [](TFigureLabel& figure) { figure.SetSizes(30, 14); },
      [](TFigureLabel& figure) { figure.setText(QStringLiteral("12 345 678 901 234 567 ZTL 98 765 USDT")); },
  };
  for (const auto& change : changes) {
    TFigureLabel figure(wide, 24, 11), fresh(wide, 24, 11);
    figure.resize(180, 40);
    fresh.resize(180, 40);
    (void)figure.heightForWidth(180);
    (void)figure.ShownLines();
    change(figure);
    change(fresh);
    EXPECT_EQ(figure.ShownPixelSize(), fresh.ShownPixelSize());
    EXPECT_EQ(figure.ShownLines(), fresh.ShownLines());
    EXPECT_EQ(figure.heightForWidth(180), fresh.heightForWidth(180));
  }
}

}  // namespace
