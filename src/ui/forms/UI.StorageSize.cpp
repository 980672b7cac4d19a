#include "UI.StorageSize.h"
#include "UI.ControlNames.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Lib.Format.h"
#include "Lib.Localization.h"
#include "Lib.UIText.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitLabel.h"
#include "UI.MakeFigure.h"

namespace {

constexpr int kSizeArcSide = 56;

}  // namespace

double ShareSweep(int64_t part, int64_t whole) {
  if (whole <= 0) return 0;
  return static_cast<double>(static_cast<long double>(part) * 360 / static_cast<long double>(whole));
}

QString SharePercent(int64_t part, int64_t whole) {
  if (whole <= 0) return QStringLiteral("0%");
  // nearbyint under the default rounding mode takes halves to even.
  const long double percent = static_cast<long double>(part) * 100 / static_cast<long double>(whole);
  return QString::number(static_cast<int64_t>(std::nearbyint(percent))) + "%";
}

QString SizeOfText(int64_t part, int64_t whole) {
  return QString::fromStdString(FormatFileSize(part)) + " / " + QString::fromStdString(FormatFileSize(whole));
}

int64_t ShownProgress(int64_t size, int64_t position) { return std::max(position, size / 10); }

int64_t TypedSizeKb(const QString& text, int64_t totalKb) {
  bool whole = false;
  const qlonglong mib = text.toLongLong(&whole);
  if (!whole || mib <= 0) return 0;
  // Above the total before the multiplication can overflow.
  if (mib > totalKb / 1024) return std::max<int64_t>(0, totalKb);
  return static_cast<int64_t>(mib) * 1024;
}

bool SizeOutOfBounds(int64_t sizeKb, int64_t totalKb) {
  return sizeKb < kMinStorageKb || sizeKb > totalKb - kReservedDiskKb;
}

QString MbText(int64_t sizeKb) {
  return QString::fromStdString(
      FormatFixed(static_cast<long double>(sizeKb) / 1024, 0, 1, LocaleDecimalSeparator()) + " " +
      GetUIText(TUIText::UnitMb));
}

QString SizeBoundsText(int64_t totalKb) {
  const int64_t largest = totalKb - kReservedDiskKb;
  if (largest < kMinStorageKb)
    return QString::fromStdString(
        FormatUIText(TUIText::DiskNeeds, {MbText(kMinStorageKb + kReservedDiskKb).toStdString()}));
  return QString::fromStdString(FormatUIText(
      TUIText::SizeBounds, {MbText(kMinStorageKb).toStdString(), MbText(largest).toStdString()}));
}

TArcFrame* MakeShareRing(int side, qreal percentSize, QLabel*& percent) {
  auto* ring = new TArcFrame;
  ring->setFixedSize(side, side);
  ring->CircleFillColor = kAttentionPanel;
  ring->SetEndAngle(0);
  ring->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* inside = new QVBoxLayout(ring);
  inside->setContentsMargins(4, 4, 4, 4);
  percent = MakeFigure(nullptr, {}, percentSize, kHeadline);
  percent->setAlignment(Qt::AlignCenter);
  inside->addWidget(percent);
  return ring;
}

TStorageSizeRow::TStorageSizeRow(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* line = new QHBoxLayout;
  line->setSpacing(12);
  Edit3 = new QLineEdit;
  Edit3->setMaxLength(10);
  SetPrompt(Edit3, QStringLiteral("100"));
  Edit3->setInputMethodHints(Qt::ImhDigitsOnly);
  QFont font = Edit3->font();
  SetFontSize(font, kTypeButton);
  Edit3->setFont(font);
  ApplyAppStyle(Edit3, "UEditStyle");
  line->addWidget(Edit3, 1);
  // The ring as on the explorer's usage card: the share in its middle.
  Circle = MakeShareRing(kSizeArcSide, kTypeCaption, PercentLabel);
  FArcColor = Circle->StrokeColor;
  line->addWidget(Circle);
  column->addLayout(line);
  // Sentences about the size: they wrap between words at the page's text
  // size rather than shrink.
  HowMuchIsFreeLabel = MakeFigure(nullptr, {}, kTypeSmall, kSecondary, kTypeSmall);
  HowMuchIsFreeLabel->setWordWrap(true);
  column->addWidget(HowMuchIsFreeLabel);
  BoundsLabel = MakeFigure(nullptr, {}, kTypeSmall, kSecondary, kTypeSmall);
  BoundsLabel->setWordWrap(true);
  column->addWidget(BoundsLabel);
}

void TStorageSizeRow::Recompute(int64_t totalKb) {
  TotalKb = totalKb;
  UseKb = TypedSizeKb(Edit3->text(), totalKb);
  Circle->EndAngleAnimation.StopAtCurrent();
  Circle->SetEndAngle(ShareSweep(UseKb, totalKb));
  PercentLabel->setText(SharePercent(UseKb, totalKb));
  const bool room = totalKb - kReservedDiskKb >= kMinStorageKb;
  HowMuchIsFreeLabel->setVisible(room);
  HowMuchIsFreeLabel->setText(QString::fromStdString(
      FormatUIText(TUIText::DiskShare, {MbText(UseKb).toStdString(), MbText(totalKb).toStdString()})));
  const bool outside = SizeOutOfBounds(UseKb, totalKb);
  BoundsLabel->setText(SizeBoundsText(totalKb));
  SetLabelColor(BoundsLabel, outside ? kError : kSecondary);
  Circle->StrokeColor = outside ? kError : FArcColor;
  Circle->update();
}
