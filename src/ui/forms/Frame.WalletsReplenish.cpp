/*
 * Builds a sheet from top to bottom: emblem, QR area, address, copy button and warning box. The
 * address label measures and paints its own text, so that a string without spaces can wrap at any
 * character. The height of the warning box follows its description: an event filter sees the
 * description resized, works out the box's height again and moves the end of the sheet.
 */
#include "Frame.WalletsReplenish.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "Forms.Palette.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"

namespace {

QLabel* AddCentred(QVBoxLayout* rows, const QString& text, TTypeStep size, uint32_t color) {
  QLabel* label = MakeLabel(nullptr, text, size, color);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  rows->addWidget(label);
  return label;
}

// Measuring and painting must use the same flags, or the height reserved for the address would not
// match the lines drawn.
constexpr int kWrapFlags = Qt::AlignCenter | Qt::TextWrapAnywhere;

}  // namespace

// The very tall rectangle leaves the height unbounded, so only the width decides the line breaks.
// A width of 0 or less is measured as 1.
int TWrapAnywhereLabel::heightForWidth(int width) const {
  return fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), kWrapFlags, text()).height();
}

// The preferred width is the whole text on one line. The minimum width of 0 is what lets a layout
// make the label narrower and ask for its height at that width.
QSize TWrapAnywhereLabel::sizeHint() const {
  return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
}

void TWrapAnywhereLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), kWrapFlags, text());
}

TWalletsReplenish::TWalletsReplenish(QWidget* parent) : TDrawerPanel(parent, kAllCorners) {
  QVBoxLayout* rows = Rows;
  rows->setContentsMargins(20, 25, 20, 20);
  rows->setSpacing(12);
  EmblemImage = new TImagePanel;
  EmblemImage->setFixedHeight(85);
  rows->addWidget(EmblemImage);
  QRcodeImageLayout = new QWidget;
  QRcodeImageLayout->setFixedHeight(kQRSize);
  QRcodeImageRectangle = new TBitmapRectangle;
  QRcodeImageRectangle->XRadius = QRcodeImageRectangle->YRadius = 10;
  QRcodeImageRectangle->setFixedSize(kQRSize, kQRSize);
  auto* qr = new QHBoxLayout(QRcodeImageLayout);
  qr->setContentsMargins(0, 0, 0, 0);
  qr->addWidget(QRcodeImageRectangle, 0, Qt::AlignCenter);
  // Hidden widgets take no room in the layout, so the address follows the emblem until the QR area
  // is shown.
  QRcodeImageLayout->hide();
  rows->addWidget(QRcodeImageLayout);
  WalletAddressLabel = AddCentred(rows, UIText(TUIText::WalletAddress), kTypeBody, kHeadline);
  AddressValueLabel = new TWrapAnywhereLabel(UIText(TUIText::Loading));
  QFont addressFont = AddressValueLabel->font();
  SetFontSize(addressFont, kTypeTitle);
  AddressValueLabel->setFont(addressFont);
  SetLabelColor(AddressValueLabel, kSecondary);
  rows->addWidget(AddressValueLabel);

  CopyAddressRectangle = new TClickRectangle;
  CopyAddressRectangle->FillColor = kAccent;
  CopyAddressRectangle->XRadius = CopyAddressRectangle->YRadius = kButtonRadius;
  CopyAddressRectangle->setFixedHeight(50);
  CopyAddressLabel = MakeLabel(nullptr, UIText(TUIText::CopyAddress), kTypeButton, kWhite);
  CopyAddressLabel->setAlignment(Qt::AlignCenter);
  CopyAddressLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* copy = new QVBoxLayout(CopyAddressRectangle);
  copy->setContentsMargins(0, 0, 0, 0);
  copy->addWidget(CopyAddressLabel);
  rows->addWidget(CopyAddressRectangle);
  AttentionRectangle = new TRectangle;
  AttentionRectangle->FillColor = kAttentionPanel;
  AttentionRectangle->XRadius = AttentionRectangle->YRadius = 20;
  auto* attention = new QVBoxLayout(AttentionRectangle);
  attention->setContentsMargins(20, 20, 20, 20);
  AttentionLabel = MakeLabel(nullptr, UIText(TUIText::Attention), kTypeTitle, kHeadline);
  attention->addWidget(AttentionLabel);
  AttentionDescriptionLabel = MakeLabel(nullptr, {}, kTypeBody, kSecondary);
  AttentionDescriptionLabel->setWordWrap(true);
  // The number of wrapped lines is known only once the layout has given the label its width, so
  // the box is fitted on the label's resize.
  AttentionDescriptionLabel->installEventFilter(this);
  attention->addWidget(AttentionDescriptionLabel);
  rows->addWidget(AttentionRectangle);

  rows->addStretch();
  SetTextWeightMediumAll({WalletAddressLabel, AttentionLabel, CopyAddressLabel});
}

void TWalletsReplenish::SetBitmap(const QImage& bitmap) {
  // A null bitmap leaves the picture set before in place.
  if (bitmap.isNull()) return;
  QRcodeImageRectangle->SetBitmap(bitmap);
}

void TWalletsReplenish::AttentionDescriptionLabelResized() {
  // The 58 includes the box's upper and lower margins of 20 each. With a title 24 high and a
  // description of 40 the box becomes 24 + 40 + 58 = 122. A further resize that changes only the
  // description's height gives the same result, so the refitting settles.
  AttentionRectangle->setFixedHeight(
      AttentionLabel->sizeHint().height() +
      AttentionDescriptionLabel->heightForWidth(AttentionDescriptionLabel->width()) + 58);
  EndSheetBelow(AttentionRectangle);
}

bool TWalletsReplenish::eventFilter(QObject* watched, QEvent* event) {
  if (watched == AttentionDescriptionLabel && event->type() == QEvent::Resize)
    AttentionDescriptionLabelResized();
  // The event is passed on, not consumed, so the label and the base panel still handle it.
  return TDrawerPanel::eventFilter(watched, event);
}
