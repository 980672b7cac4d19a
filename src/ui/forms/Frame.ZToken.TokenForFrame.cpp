#include "Frame.ZToken.TokenForFrame.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kChooserEmblem = 36;

}  // namespace

TTokenFrameForFrame::TTokenFrameForFrame(QWidget* parent) : TClickRectangle(parent) {
  setFixedHeight(kHeight);
  FillColor = kWhite;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  TokenImage = new TImagePanel;
  TokenImage->setFixedSize(kChooserEmblem, kChooserEmblem);
  row->addWidget(TokenImage);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  TokenSymbolLabel = MakeLabel(nullptr, {}, 16, kHeadline);
  SetTextWeightMedium(TokenSymbolLabel);
  TokenNameLabel = MakeLabel(nullptr, {}, 13, kSecondary);
  texts->addStretch();
  texts->addWidget(TokenSymbolLabel);
  texts->addWidget(TokenNameLabel);
  texts->addStretch();
  row->addLayout(texts, 1);
  for (QWidget* child : {static_cast<QWidget*>(TokenImage), static_cast<QWidget*>(TokenSymbolLabel),
                         static_cast<QWidget*>(TokenNameLabel)})
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  Line = new TRectangle(this);
  Line->FillColor = kStroke;
  Line->hide();
}

void TTokenFrameForFrame::SetIco(const Queries::TIco& ico) {
  FIco = ico;
  TokenSymbolLabel->setText(QString::fromStdString(ico.Symbol));
  TokenNameLabel->setText(QString::fromStdString(ico.ShortName));
  TokenImage->StyleLookup = TokenEmblemName(ico.Symbol);
  TokenImage->update();
}

void TTokenFrameForFrame::resizeEvent(QResizeEvent* event) {
  TClickRectangle::resizeEvent(event);
  Line->setGeometry(0, height() - 1, width(), 1);
}
