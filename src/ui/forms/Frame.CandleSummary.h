#pragma once
// The popup with a tapped candle's values: its title, then open, close,
// high, low and volume. It fades in when shown and out when hidden, above
// the candle where there is room, else below it, inside its parent.

#include <QLabel>
#include <functional>

#include "Lib.Types.h"
#include "UI.FrameHelpers.h"
#include "UI.Rectangle.h"
#include "UI.ValueAnimation.h"

class TCandleSummaryFrame : public TFadeWidget {
 public:
  // The least width: the popup widens to show its values whole.
  static constexpr int kWidth = 87;
  static constexpr int kHeight = 112;
  explicit TCandleSummaryFrame(QWidget* parent = nullptr);

  TRectangle* Rectangle1;
  QLabel* Text11;  // the title
  // The captions and the values, in the order open, close, high, low, volume.
  QLabel* Text1;
  QLabel* Text2;
  QLabel* Text3;
  QLabel* Text4;
  QLabel* Text10;
  QLabel* Text8;
  QLabel* Text5;
  QLabel* Text6;
  QLabel* Text7;
  QLabel* Text9;
  TValueAnimation FloatAnimation1;
  // Once the popup has faded out.
  std::function<void()> OnHidden;

  void SetValues(const std::string& title, TDateTime dateTime, long double open, long double close,
                 long double max, long double min, long double volume);
  // Shows the popup in `parent` next to `candle` (the parent's coordinates).
  void Show(QWidget* parent, const QRectF& candle);
  void Hide();

 private:
  // Sizes the columns and the popup to the captions and values.
  void Arrange();
  void FloatAnimation1Finish();
};
