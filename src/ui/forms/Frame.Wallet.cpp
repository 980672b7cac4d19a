#include "Frame.Wallet.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

#include "App.Intf.h"
#include "Forms.Palette.h"
#include "Lib.Format.h"
#include "Lib.UIText.h"
#include "UI.Helpers.h"
#include "UI.KitMarkers.h"
#include "UI.Resources.h"

namespace {

QLabel* AddLabel(QBoxLayout* column, qreal size, uint32_t color, Qt::Alignment alignment) {
  QLabel* label = MakeLabel(nullptr, {}, size, color);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(label);
  return label;
}

}  // namespace

TWalletFrame::TWalletFrame(QWidget* parent) : TClickRectangle(parent) {
  resize(kWidth, kHeight);
  FillColor = 0;
  setFixedHeight(kHeight);
  RectMain = new TRectangle(this);
  auto* frameLayout = new QHBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addWidget(RectMain);
  auto* row = new QHBoxLayout(RectMain);
  row->setContentsMargins(20, 0, 20, 0);
  row->setSpacing(0);

  RectCheck = new QWidget;
  RectCheck->setFixedWidth(0);
  cbVisible = new QCheckBox(RectCheck);
  ApplyAppStyle(cbVisible, "CheckBoxStyle.Favorites.Select");
  cbVisible->setGeometry(0, (kHeight - 18) / 2, 18, 18);
  cbVisible->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(RectCheck);

  RectImage = new QWidget;
  RectImage->setFixedWidth(44);
  EmblemImage = new TImagePanel(RectImage);
  EmblemImage->setGeometry(0, (kHeight - 32) / 2, 32, 32);
  row->addWidget(RectImage);

  // Two columns of two lines: name over ticker, amount over dollars. The
  // amounts keep every digit (their column is as wide as they are); the name
  // column takes the rest and the name gives way, elided.
  const auto column = [row](QLabel*& top, qreal topSize, uint32_t topColor, QLabel*& bottom, qreal bottomSize,
                            uint32_t bottomColor, Qt::Alignment alignment, int stretch) {
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->setContentsMargins(0, 10, 0, 10);
    top = AddLabel(lines, topSize, topColor, alignment);
    bottom = AddLabel(lines, bottomSize, bottomColor, alignment);
    row->addLayout(lines, stretch);
  };
  column(CurrencyNameLabel, kTypeCaption, kSecondary, CurrencySymbolLabel, kTypeBody, kHeadline,
         Qt::AlignLeft, 1);
  // However long the name, it ends short of the amount.
  row->addSpacing(kSpaceSmall);
  column(CurrencyBalanceLabel, kTypeBody, kHeadline, CurrencyBalanceUSDLabel, kTypeCaption, kSecondary,
         Qt::AlignRight, 0);
  for (QLabel* label : {CurrencyNameLabel, CurrencySymbolLabel})
    label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
  CurrencyNameLabel->installEventFilter(this);
  // A token's or coin's own name, as its chain or the exchange's table has it.
  MarkKitPiece(CurrencyNameLabel, TKitPiece::Data);
  SetTextWeightMediumAll({CurrencySymbolLabel, CurrencyBalanceLabel});
  DoAnimationCheck(0);
  SetDisableDisappearRecursive(this);
}

void TWalletFrame::SetAmount(const std::string& symbol, const std::string& amountS, long double amount,
                             long double amountUSD) {
  FSymbol = symbol;
  FAmount = amount;
  FAmountUSD = amountUSD;
  CurrencyBalanceLabel->setText(QString::fromStdString(amountS));
  if (!FIsCloud || FIsImitation) {
    CurrencySymbolLabel->setText(QString::fromStdString(symbol));
    if (FIsCloud) SetOpacity(0.5);
  } else {
    CurrencySymbolLabel->setText(QString::fromStdString(AppCore().GetCloudDisplaySymbol(symbol)));
    SetOpacity(1.0);
  }
  CurrencyBalanceUSDLabel->setText(QString::fromStdString(FormatDollars(amountUSD)));
}

void TWalletFrame::SetCurrencyName(const std::string& name) {
  FCurrencyName = name;
  ElideName();
}

void TWalletFrame::ElideName() {
  const QString name = QString::fromStdString(FCurrencyName);
  // Laid out only once shown: the label is resized then, and elides.
  CurrencyNameLabel->setText(
      CurrencyNameLabel->isVisible()
          ? CurrencyNameLabel->fontMetrics().elidedText(name, Qt::ElideRight, CurrencyNameLabel->width())
          : name);
}

bool TWalletFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CurrencyNameLabel && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    ElideName();
  return TClickRectangle::eventFilter(watched, event);
}

void TWalletFrame::SetUSDRate(const std::string& symbol, long double exchangeRate) {
  if (symbol != FSymbol) return;
  CurrencyBalanceUSDLabel->setText(QString::fromStdString(
      exchangeRate > 0 ? FormatDollars(FAmount * exchangeRate) : GetUIText(TUIText::NoRate)));
}

void TWalletFrame::DoAnimationCheck(float t) {
  RectCheck->setFixedWidth(static_cast<int>(std::lround(t * kCheckWidth)));
  // Qt draws an effect inside another one shifted by the inner widget's
  // place: on a card drawn see-through as a whole the box does not fade but
  // only slides in with its column.
  ApplyOpacity(cbVisible, graphicsEffect() == nullptr ? t : 1.0);
}

void TWalletFrame::SetOpacity(double value) {
  FOpacity = value;
  ApplyOpacity(this, value);
  DoAnimationCheck(static_cast<float>(RectCheck->width()) / kCheckWidth);
}

void TWalletFrame::mousePressEvent(QMouseEvent* event) {
  TClickRectangle::mousePressEvent(event);
  // The list routed it here: it goes no further.
  event->accept();
  if (OnMouseDown) OnMouseDown(event->position());
}

void TWalletFrame::mouseReleaseEvent(QMouseEvent*) {
  // The list has given the click already (or the press became a scroll).
  EndPress();
  if (OnMouseUp) OnMouseUp();
}
