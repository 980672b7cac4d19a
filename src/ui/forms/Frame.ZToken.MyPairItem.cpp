#include "Frame.ZToken.MyPairItem.h"

#include <QHBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"

namespace {

constexpr qreal kPairRowRadius = 8;

}  // namespace

TZMyPairItemFrame::TZMyPairItemFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  MyPairFrameRectangle = new TRectangle(this);
  MyPairFrameRectangle->FillColor = kLightChip;
  MyPairFrameRectangle->XRadius = MyPairFrameRectangle->YRadius = kPairRowRadius;
  auto* row = new QHBoxLayout(MyPairFrameRectangle);
  row->setContentsMargins(16, 0, 16, 0);
  MyPairLabel = MakeLabel(nullptr, {}, kTypeBody, kHeadlineDark);
  row->addWidget(MyPairLabel);
  Line = new TRectangle(this);
  Line->FillColor = kInactive;
  Line->hide();
}

void TZMyPairItemFrame::SetToken(const TDexToken& token) {
  MyPairLabel->setText(QString::fromStdString(token.Token + "/" + token.Counter));
}

void TZMyPairItemFrame::SetCorners(uint8_t corners) {
  MyPairFrameRectangle->Corners = corners;
  MyPairFrameRectangle->update();
}

void TZMyPairItemFrame::resizeEvent(QResizeEvent*) {
  MyPairFrameRectangle->setGeometry(rect());
  Line->setGeometry(16, height() - 1, width() - 32, 1);
  Line->raise();
}
