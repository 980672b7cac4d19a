#pragma once
// A part of the cloud exchange's pair chart (not of the DEX client's
// screens); it keeps the DEX name its class was given.
// The candle interval picker: twelve intervals in three rows of four, from
// one minute to a month. A tap marks its interval (underlined, in the accent
// colour), makes it the chosen one and raises OnSelect.

#include <QLabel>
#include <array>
#include <functional>
#include <string>

#include "UI.KitButton.h"

// The name of an interval code ("1m" … "month"), "none" for another code.
std::string TimingName(int32_t code);

class TDEXTimingFrame : public QWidget {
 public:
  static constexpr int kWidth = 285;
  static constexpr int kHeight = 170;
  explicit TDEXTimingFrame(QWidget* parent = nullptr);

  // By interval code - 1: Interval1mRect … IntervalMonthRect, each with its
  // code in Tag, and their texts.
  struct TIntervalButton {
    TClickRectangle* Rect;
    QLabel* Text;
    QWidget* Underline;
    int32_t Tag;
  };
  std::array<TIntervalButton, 12> Intervals;
  std::function<void()> OnSelect;

  int32_t IntervalCode() const { return FIntervalCode; }
  // Marks the interval of `code` as chosen without raising OnSelect.
  void SetIntervalCode(int32_t code);
  std::string GetTimingName() const { return TimingName(FIntervalCode); }

 private:
  void Interval1mRectClick(const TIntervalButton& button);
  int32_t FIntervalCode = 1;
};
