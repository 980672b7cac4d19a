#pragma once
// One pair of the markets list: the pair's name and volume, its last price
// and its 24-hour change on a badge (red for a fall, blue otherwise), in
// three columns of a third each. The row keeps no record: its values are
// read back from its texts. A tap is the markets list's; a press and
// release drive its touch feedback.

#include <QLabel>
#include <array>
#include <string>

#include "DEX.Types.h"
#include "Form.NewMainMenu.h"

// The key of a figure a row does not show yet (before its pair's first summary).
inline constexpr const char* kMarketNoFigure = "- -";
// What the row shows in place of that figure.
inline const QString kMarketDash = QStringLiteral("\u2014");

// A row's values as its texts show them; LastPrice and Change are
// kMarketNoFigure and Volume empty before the first summary.
struct TMarketRow {
  std::string Symbol1;
  std::string Symbol2;
  std::string Volume;
  std::string LastPrice;
  std::string Change;
};

class TMarketItemFrame : public TListBoxItem {
 public:
  // Room under the name for a volume too wide for its column at the type
  // floor to put its number on a second line.
  static constexpr int kHeight = 72;
  // The room between the row's texts and its two sides; the list's header
  // keeps the same.
  static constexpr int kSide = 12;
  // The shares of the row's width its three columns take; the header's too.
  static constexpr std::array<qreal, 3> kColumnShares{0.41, 0.31, 0.28};
  explicit TMarketItemFrame(QWidget* parent = nullptr);

  TRectangle* MainRectangle;
  QWidget* FirstLayout;
  QWidget* SecondLayout;
  QWidget* ThirdLayout;
  QLabel* FirstTokenText;
  QLabel* SecondTokenText;
  QLabel* AmountText;
  QLabel* LastPriceText;
  QWidget* LastPriceInDollarsLayout;
  QLabel* LastPriceInDollarsText;
  TRectangle* ColorRectangle;
  QLabel* ChIn24Text;

  // `symbol2Text` is "/" and the quote symbol.
  void CreateAndFill(const std::string& symbol1, const std::string& symbol2Text,
                     const std::string& amountText);
  // Writes the pair's volume, last price and change; the badge follows the
  // change's sign.
  void SetSummary(const TPair& pair);

  std::string Symbol1() const;
  // Three characters of the quote text after its "/".
  std::string Symbol2() const;
  // The volume text: AmountText after its first blank.
  std::string Volume() const;
  TMarketRow Row() const;
  // An empty search matches; otherwise it is a part of either symbol, in
  // any case.
  bool Contains(const std::string& search) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
