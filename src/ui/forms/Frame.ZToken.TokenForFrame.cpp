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
  AddTokenTitle(row, kChooserEmblem, TokenImage, TokenSymbolLabel, TokenNameLabel);
  for (QWidget* child : {static_cast<QWidget*>(TokenImage), static_cast<QWidget*>(TokenSymbolLabel),
                         static_cast<QWidget*>(TokenNameLabel)})
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
  Line = new TRectangle(this);
  Line->FillColor = kStroke;
  Line->hide();
}

void TTokenFrameForFrame::SetIco(const Queries::TIco& ico) {
  FIco = ico;
  ShowTokenTitle(ico.Symbol, ico.ShortName, TokenImage, TokenSymbolLabel, TokenNameLabel);
}

void TTokenFrameForFrame::resizeEvent(QResizeEvent* event) {
  TClickRectangle::resizeEvent(event);
  Line->setGeometry(0, height() - 1, width(), 1);
}
