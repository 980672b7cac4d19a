/*
 * Lays out a small table of five captioned values under a title and fades it in and out beside a
 * given rectangle. SetValues fills the labels and has Arrange fit the popup's width to them; Show
 * then places the popup by that size, so the values have to be set before it is shown. One
 * animation serves both directions, and its finish handler tells them apart by the opacity
 * reached.
 */
#include "Frame.CandleSummary.h"

#include <algorithm>

#include "Lib.Format.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {

constexpr qreal kSummaryTextSize = kTypeFloor;
constexpr int kSummaryDecimals = 10;
constexpr int kSummaryRowStep = 16;
constexpr int kSummaryInset = 4;
constexpr int kSummaryLineHeight = 14;
// Between a caption and its value.
constexpr int kSummaryColumnGap = 6;

// The width `label` needs for its whole text.
int TextWidth(const QLabel* label) { return label->fontMetrics().horizontalAdvance(label->text()) + 1; }

}  // namespace

TCandleSummaryFrame::TCandleSummaryFrame(QWidget* parent) : TFadeWidget(parent) {
  resize(kWidth, kHeight);
  // Taps on the popup go through to the widget under it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  Rectangle1 = new TRectangle(this);
  Rectangle1->FillColor = kChartSelected;
  Rectangle1->setGeometry(rect());
  Text11 = MakeLabel(this, {}, kSummaryTextSize, kSummaryTitle);
  const QString captions[5] = {UIText(TUIText::CandleOpen) + ":", UIText(TUIText::CandleClose) + ":",
                               UIText(TUIText::High) + ":", UIText(TUIText::Low) + ":",
                               UIText(TUIText::VolumeShort) + ":"};
  // Index i pairs a caption with its value; the numbers in the names do not follow the rows.
  // Arrange repeats the same two orders, so a change here belongs there too.
  QLabel** captionLabels[5] = {&Text1, &Text2, &Text3, &Text4, &Text10};
  QLabel** valueLabels[5] = {&Text8, &Text5, &Text6, &Text7, &Text9};
  for (int i = 0; i < 5; ++i) {
    *captionLabels[i] = MakeLabel(this, captions[i], kSummaryTextSize, kBlack);
    *valueLabels[i] = MakeLabel(this, {}, kSummaryTextSize, kBlack);
    (*valueLabels[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Arrange reads the text of all the labels, so it can run only once they exist.
  Arrange();
  FloatAnimation1.StartValue = 0;
  FloatAnimation1.StopValue = 1;
  FloatAnimation1.Setter = [this](double value) { SetOpacity(value); };
  FloatAnimation1.OnFinish = [this] { FloatAnimation1Finish(); };
  hide();
}

void TCandleSummaryFrame::SetValues(const std::string& title, TDateTime, long double open, long double close,
                                    long double max, long double min, long double volume) {
  Text11->setText(QString::fromStdString(title));
  const std::pair<QLabel*, long double> values[] = {
      {Text8, open}, {Text5, close}, {Text6, max}, {Text7, min}, {Text9, volume}};
  for (const auto& [label, value] : values)
    label->setText(QString::fromStdString(FormatAmount(value, kSummaryDecimals)));
  // The column widths come from the texts, so they are measured again after each change.
  Arrange();
}

void TCandleSummaryFrame::Arrange() {
  QLabel* captions[5] = {Text1, Text2, Text3, Text4, Text10};
  QLabel* values[5] = {Text8, Text5, Text6, Text7, Text9};
  int captionWidth = 0;
  int valueWidth = 0;
  for (int i = 0; i < 5; ++i) {
    captionWidth = std::max(captionWidth, TextWidth(captions[i]));
    valueWidth = std::max(valueWidth, TextWidth(values[i]));
  }
  // With captions 40 wide and values 60, the columns need 40 + 6 + 60 + 8 = 114, which beats
  // kWidth. With 30 and 30 they need 74, so kWidth (87) holds and the spare 13 goes to the
  // right-aligned value column.
  const int width = std::max({kWidth, TextWidth(Text11) + 2 * kSummaryInset,
                              captionWidth + kSummaryColumnGap + valueWidth + 2 * kSummaryInset});
  resize(width, kHeight);
  Rectangle1->setGeometry(rect());
  Text11->setGeometry(kSummaryInset, 2, width - 2 * kSummaryInset, kSummaryLineHeight);
  const int valueLeft = kSummaryInset + captionWidth + kSummaryColumnGap;
  for (int i = 0; i < 5; ++i) {
    // The rows start at 20, 36, 52, 68 and 84; the last ends at 98, within kHeight.
    const int y = 20 + i * kSummaryRowStep;
    captions[i]->setGeometry(kSummaryInset, y, captionWidth, kSummaryLineHeight);
    values[i]->setGeometry(valueLeft, y, width - kSummaryInset - valueLeft, kSummaryLineHeight);
  }
}

void TCandleSummaryFrame::Show(QWidget* parent, const QRectF& candle) {
  // Starts from an invisible state even if the popup is still up for another candle. This hide()
  // does not call OnHidden.
  SetOpacity(0);
  hide();
  const QRectF bounds = parent->rect();
  // With a height of 112, a candle top at 150 gives y = 38, above the candle; a top at 100 gives
  // -12, so the popup goes below. There, in a parent 300 high, a candle bottom at 250 is limited
  // to 188, and the popup may overlap the candle.
  qreal y = candle.top() - height();
  // Above the candle when it fits, else below it, kept inside.
  if (y <= bounds.top()) y = std::min(candle.bottom(), bounds.bottom() - height());
  // Kept inside across too, so that the newest candles' values are not cut.
  const qreal x = std::max(bounds.left(), std::min(candle.left(), bounds.right() - width()));
  // A change of parent puts the widget at the new parent's origin, so the move has to come after
  // it.
  setParent(parent);
  move(QPointF(x, y).toPoint());
  FadeIn(FloatAnimation1);
  setFocusPolicy(Qt::NoFocus);
}

void TCandleSummaryFrame::Hide() {
  // A popup already hidden starts no fade, and so OnHidden is not called again.
  if (isHidden()) return;
  // Runs the same animation backwards, from 1 to 0.
  FloatAnimation1.Inverse = true;
  FloatAnimation1.Start();
}

void TCandleSummaryFrame::FloatAnimation1Finish() {
  // An opacity above 0 means that a fade-in has ended, and the popup stays.
  if (Opacity() > 0) return;
  hide();
  if (OnHidden) OnHidden();
}
