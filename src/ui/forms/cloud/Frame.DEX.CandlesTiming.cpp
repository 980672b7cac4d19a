#include "Frame.DEX.CandlesTiming.h"

#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"

namespace {

// The texts of the interval names, by code - 1.
constexpr TUIText kTimingTexts[12] = {TUIText::Period1m,  TUIText::Period5m, TUIText::Period15m,
                                      TUIText::Period30m, TUIText::Period1h, TUIText::Period2h,
                                      TUIText::Period4h,  TUIText::Period6h, TUIText::Period12h,
                                      TUIText::UnitDay,   TUIText::UnitWeek, TUIText::UnitMonth};
constexpr int kTimingColumnX[4] = {22, 90, 158, 226};
constexpr int kTimingRowY[3] = {12, 61, 108};
constexpr int kTimingUnderline = 2;

}  // namespace

std::string TimingName(int32_t code) {
  if (code < 1 || code > 12) return "none";
  return GetUIText(kTimingTexts[code - 1]);
}

TDEXTimingFrame::TDEXTimingFrame(QWidget* parent) : QWidget(parent) {
  resize(kWidth, kHeight);
  for (int i = 0; i < 12; ++i) {
    TIntervalButton& button = Intervals[static_cast<size_t>(i)];
    button.Tag = i + 1;
    button.Rect = new TClickRectangle(this);
    button.Rect->FillColor = kWhite;
    button.Text =
        MakeLabel(button.Rect, QString::fromStdString(TimingName(i + 1)), kBodyTextSize, kSecondary);
    button.Text->adjustSize();
    // Each rectangle as wide as its text and as high as the first text and 18.
    const int height = button.Text->height() + 18;
    button.Rect->setGeometry(kTimingColumnX[i % 4], kTimingRowY[i / 4], button.Text->width(), height);
    button.Text->move(0, (height - button.Text->height()) / 2);
    button.Underline = new QWidget(button.Rect);
    button.Underline->setAutoFillBackground(true);
    QPalette fill = button.Underline->palette();
    fill.setColor(QPalette::Window, ArgbColor(kAccent));
    button.Underline->setPalette(fill);
    button.Underline->setGeometry(0, height - kTimingUnderline, button.Text->width(), kTimingUnderline);
    button.Underline->hide();
    button.Rect->OnClick = [this, i] { Interval1mRectClick(Intervals[static_cast<size_t>(i)]); };
  }
  SetIntervalCode(FIntervalCode);
}

void TDEXTimingFrame::SetIntervalCode(int32_t code) {
  FIntervalCode = code;
  for (const TIntervalButton& button : Intervals) {
    const bool chosen = button.Tag == code;
    button.Underline->setVisible(chosen);
    SetLabelColor(button.Text, chosen ? kAccent : kSecondary);
  }
}

void TDEXTimingFrame::Interval1mRectClick(const TIntervalButton& button) {
  SetIntervalCode(button.Tag);
  if (OnSelect) OnSelect();
}
