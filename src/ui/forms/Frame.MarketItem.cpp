#include "Frame.MarketItem.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Lib.Format.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.MakeFigure.h"

namespace {

constexpr int kMarketRowSide = TMarketItemFrame::kSide;
constexpr QSize kMarketBadge(84, 32);
constexpr int kMarketBadgeSide = 8;
constexpr int kMarketFigureSide = 4;

QString MarketLower(const std::string& text) { return QString::fromStdString(text).toLower(); }

}  // namespace

TMarketItemFrame::TMarketItemFrame(QWidget* parent) : TListBoxItem(parent) {
  setContentsMargins(0, 0, 0, 0);
  setFixedHeight(kHeight);
  MainRectangle = new TRectangle(this);
  MainRectangle->FillColor = kWhite;
  MainRectangle->setAttribute(Qt::WA_TransparentForMouseEvents);
  FirstLayout = new QWidget(MainRectangle);
  SecondLayout = new QWidget(MainRectangle);
  ThirdLayout = new QWidget(MainRectangle);

  // The name, with its volume under it once there is one, stands in the
  // middle of the row, on the line of the price and the change. The volume
  // and the price keep twice the price's side room between them.
  auto* first = new QVBoxLayout(FirstLayout);
  first->setContentsMargins(kMarketRowSide, 8, kMarketFigureSide, 8);
  first->setSpacing(2);
  first->addStretch();
  auto* name = new QHBoxLayout;
  name->setSpacing(0);
  FirstTokenText = MakeLabel(nullptr, {}, kTypeBody, kHeadline);
  SecondTokenText = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  name->addWidget(FirstTokenText);
  name->addWidget(SecondTokenText, 1, Qt::AlignBottom);
  first->addLayout(name);
  AmountText = MakeFigure(nullptr, {}, kTypeCaption, kSecondary);
  AmountText->hide();
  first->addWidget(AmountText);
  first->addStretch();

  auto* second = new QVBoxLayout(SecondLayout);
  second->setContentsMargins(kMarketFigureSide, 0, kMarketFigureSide, 0);
  LastPriceText = MakeFigure(nullptr, {}, kTypeSmall, kHeadline);
  LastPriceText->setAlignment(Qt::AlignCenter);
  second->addWidget(LastPriceText);
  LastPriceInDollarsLayout = new QWidget;
  LastPriceInDollarsText = MakeLabel(LastPriceInDollarsLayout, {}, kTypeFloor, kSecondary);
  LastPriceInDollarsLayout->hide();
  second->addWidget(LastPriceInDollarsLayout);

  auto* third = new QHBoxLayout(ThirdLayout);
  third->setContentsMargins(0, 0, kMarketRowSide, 0);
  ColorRectangle = new TRectangle;
  ColorRectangle->XRadius = ColorRectangle->YRadius = 8;
  ColorRectangle->FillColor = kCloudSell;
  ColorRectangle->setFixedSize(kMarketBadge);
  auto* badge = new QVBoxLayout(ColorRectangle);
  // The change stays clear of the badge's rounded ends.
  badge->setContentsMargins(kMarketBadgeSide, 0, kMarketBadgeSide, 0);
  ChIn24Text = MakeFigure(nullptr, {}, kTypeBody, kWhite);
  ChIn24Text->setAlignment(Qt::AlignCenter);
  badge->addWidget(ChIn24Text);
  // Until the pair's summary comes its cells say that there is no figure yet,
  // on no badge: a coloured one would read as a change.
  LastPriceText->setText(kMarketDash);
  ChIn24Text->setText(kMarketDash);
  SetLabelColor(ChIn24Text, kSecondary);
  ColorRectangle->FillColor = 0;
  third->addStretch();
  third->addWidget(ColorRectangle);
  for (QWidget* layout : {FirstLayout, SecondLayout, ThirdLayout})
    layout->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TMarketItemFrame::CreateAndFill(const std::string& symbol1, const std::string& symbol2Text,
                                     const std::string& amountText) {
  FirstTokenText->setText(QString::fromStdString(symbol1));
  SecondTokenText->setText(QString::fromStdString(symbol2Text));
  AmountText->setText(QString::fromStdString(amountText));
  AmountText->setVisible(!amountText.empty());
}

void TMarketItemFrame::SetSummary(const TPair& pair) {
  AmountText->setText(UIText(TUIText::VolumeShort) + " " +
                      QString::fromStdString(FormatAmount(pair.Volume, 10)));
  AmountText->show();
  LastPriceText->setText(QString::fromStdString(FormatAmount(pair.Ratio, 10)));
  const QString change = QString::fromStdString(FormatPercent(pair.Percent));
  ChIn24Text->setText(change);
  SetLabelColor(ChIn24Text, kWhite);
  ColorRectangle->FillColor = change.startsWith('-') ? kCloudSell : kAccent;
  ColorRectangle->update();
}

std::string TMarketItemFrame::Symbol1() const { return FirstTokenText->text().toStdString(); }

std::string TMarketItemFrame::Symbol2() const { return SecondTokenText->text().mid(1, 3).toStdString(); }

std::string TMarketItemFrame::Volume() const {
  const QString text = AmountText->text();
  const qsizetype blank = text.indexOf(' ');
  return blank < 0 ? std::string() : text.mid(blank + 1).toStdString();
}

TMarketRow TMarketItemFrame::Row() const {
  // A pair without its summary yet sorts by the "no figure" key.
  const auto figure = [](const QLabel* label) {
    return label->text() == kMarketDash ? std::string(kMarketNoFigure) : label->text().toStdString();
  };
  return {Symbol1(), Symbol2(), Volume(), figure(LastPriceText), figure(ChIn24Text)};
}

bool TMarketItemFrame::Contains(const std::string& search) const {
  if (search.empty()) return true;
  const QString text = MarketLower(search);
  return MarketLower(Symbol1()).contains(text) || MarketLower(Symbol2()).contains(text);
}

void TMarketItemFrame::resizeEvent(QResizeEvent*) {
  MainRectangle->setGeometry(rect());
  // The name's column holds the volume too, the longest figure of the row:
  // it takes the room the change badge (its width and the side) leaves.
  ArrangeColumns({FirstLayout, SecondLayout, ThirdLayout},
                 {kColumnShares[0], kColumnShares[1], kColumnShares[2]}, MainRectangle);
  for (QWidget* layout : {FirstLayout, SecondLayout, ThirdLayout})
    layout->setGeometry(layout->x(), 0, layout->width(), height());
}
