#include "UI.StorageSize.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "Lib.Localization.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.KitLabel.h"

namespace {

constexpr int kSizeArcSide = 48;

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

TStorageSizeRow::TStorageSizeRow(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* line = new QHBoxLayout;
  line->setSpacing(12);
  Edit3 = new QLineEdit;
  Edit3->setMaxLength(10);
  Edit3->setPlaceholderText(QStringLiteral("100"));
  Edit3->setInputMethodHints(Qt::ImhDigitsOnly);
  QFont font = Edit3->font();
  SetFontSize(font, 18);
  Edit3->setFont(font);
  ApplyAppStyle(Edit3, "UEditStyle");
  line->addWidget(Edit3, 1);
  Circle = new TArcFrame;
  Circle->setFixedSize(kSizeArcSide, kSizeArcSide);
  Circle->CircleFillColor = kStorageArcTrack;
  Circle->SetEndAngle(0);
  FArcColor = Circle->StrokeColor;
  line->addWidget(Circle);
  column->addLayout(line);
  HowMuchIsFreeLabel = MakeLabel(nullptr, {}, 14, kSecondary);
  column->addWidget(HowMuchIsFreeLabel);
}

void TStorageSizeRow::Recompute(int64_t totalKb) {
  TotalKb = totalKb;
  UseKb = TypedSizeKb(Edit3->text(), totalKb);
  Circle->EndAngleAnimation.StopAtCurrent();
  Circle->SetEndAngle(ShareSweep(UseKb, totalKb));
  HowMuchIsFreeLabel->setText(SizeOfText(UseKb, totalKb));
  Circle->StrokeColor = SizeOutOfBounds(UseKb, totalKb) ? kError : FArcColor;
  Circle->update();
}
