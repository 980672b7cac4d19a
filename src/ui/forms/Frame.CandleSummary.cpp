#include "Frame.CandleSummary.h"

#include <algorithm>

#include "Lib.Format.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"

namespace {

constexpr qreal kSummaryTextSize = 8;
constexpr int kSummaryDecimals = 10;
constexpr int kSummaryRowStep = 16;

}  // namespace

TCandleSummaryFrame::TCandleSummaryFrame(QWidget* parent) : TFadeWidget(parent) {
  resize(kWidth, kHeight);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  Rectangle1 = new TRectangle(this);
  Rectangle1->FillColor = kChartSelected;
  Rectangle1->setGeometry(rect());
  Text11 = MakeLabel(this, {}, kSummaryTextSize, kSummaryTitle);
  Text11->setGeometry(4, 2, kWidth - 8, 14);
  const QString captions[5] = {UIText(1099) + ":", UIText(1100) + ":", UIText(379) + ":", UIText(380) + ":", UIText(378) + ":"};
  QLabel** captionLabels[5] = {&Text1, &Text2, &Text3, &Text4, &Text10};
  QLabel** valueLabels[5] = {&Text8, &Text5, &Text6, &Text7, &Text9};
  for (int i = 0; i < 5; ++i) {
    const int y = 20 + i * kSummaryRowStep;
    *captionLabels[i] = MakeLabel(this, captions[i], kSummaryTextSize, kBlack);
    (*captionLabels[i])->setGeometry(4, y, 32, 14);
    *valueLabels[i] = MakeLabel(this, {}, kSummaryTextSize, kBlack);
    (*valueLabels[i])->setGeometry(36, y, kWidth - 40, 14);
    (*valueLabels[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  FloatAnimation1.StartValue = 0;
  FloatAnimation1.StopValue = 1;
  FloatAnimation1.Setter = [this](double value) { SetOpacity(value); };
  FloatAnimation1.OnFinish = [this] { FloatAnimation1Finish(); };
  hide();
}

void TCandleSummaryFrame::SetValues(const std::string& title, TDateTime, long double open, long double close,
                                    long double max, long double min, long double volume) {
  Text11->setText(QString::fromStdString(title));
  const std::pair<QLabel*, long double> values[] = {{Text8, open}, {Text5, close}, {Text6, max}, {Text7, min},
                                                    {Text9, volume}};
  for (const auto& [label, value] : values) label->setText(QString::fromStdString(FormatAmount(value, kSummaryDecimals)));
}

void TCandleSummaryFrame::Show(QWidget* parent, const QRectF& candle) {
  SetOpacity(0);
  hide();
  const QRectF bounds = parent->rect();
  qreal y = candle.top() - height();
  // Above the candle when it fits, else below it, kept inside.
  if (y <= bounds.top()) y = std::min(candle.bottom(), bounds.bottom() - height());
  // Kept inside across too, so that the newest candles' values are not cut.
  const qreal x = std::max(bounds.left(), std::min(candle.left(), bounds.right() - width()));
  setParent(parent);
  move(QPointF(x, y).toPoint());
  FadeIn(FloatAnimation1);
  setFocusPolicy(Qt::NoFocus);
}

void TCandleSummaryFrame::Hide() {
  if (isHidden()) return;
  FloatAnimation1.Inverse = true;
  FloatAnimation1.Start();
}

void TCandleSummaryFrame::FloatAnimation1Finish() {
  if (Opacity() > 0) return;
  hide();
  if (OnHidden) OnHidden();
}
