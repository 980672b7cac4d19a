#pragma once
// The receive panel of the wallet screens: the coin's emblem or the QR code
// of the address, the address, "Copy address" and a warning about other
// coins. The embedding screen sets the texts and the address, shows the
// QR area and wires the copy button.

#include <QImage>
#include <QLabel>

#include "Frame.DrawerPanel.h"
#include "Frame.UpdateVersion.h"
#include "UI.ImagePanel.h"
#include "UI.WalletImages.h"

// A centred text that breaks anywhere, so that a long address fits the width.
class TWrapAnywhereLabel : public QLabel {
 public:
  using QLabel::QLabel;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TWalletsReplenish : public TDrawerPanel {
 public:
  static constexpr int kQRSize = 160;
  explicit TWalletsReplenish(QWidget* parent = nullptr);

  TImagePanel* EmblemImage;
  QWidget* QRcodeImageLayout;
  TBitmapRectangle* QRcodeImageRectangle;
  QLabel* WalletAddressLabel;
  TWrapAnywhereLabel* AddressValueLabel;
  TRectangle* AttentionRectangle;
  QLabel* AttentionLabel;
  QLabel* AttentionDescriptionLabel;
  TClickRectangle* CopyAddressRectangle;
  QLabel* CopyAddressLabel;

  // Fills the QR rectangle with the bitmap stretched; nothing for a null one.
  void SetBitmap(const QImage& bitmap);
  // The warning box fits its two texts and the panel ends 20 below it.
  void AttentionDescriptionLabelResized();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
