#include "Frame.LastTransaction.h"

#include <QEvent>
#include <algorithm>

#include "Frame.PageState.h"
#include "Lib.UIText.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitMarkers.h"

namespace {

constexpr int kLabelTop = 40;
constexpr int kLabelHeight = 28;
constexpr int kContentGap = 15;
constexpr int kTransactionSide = 30;

}  // namespace

TLastTransaction::TLastTransaction(QWidget* parent) : QWidget(parent) {
  MainRectangle = new TRectangle(this);
  MainRectangle->XRadius = MainRectangle->YRadius = kSheetRadius;
  MainRectangle->Corners = kCornerTopLeft | kCornerTopRight;
  LastTransactionsLabel = MakeLabel(MainRectangle, UIText(TUIText::LastTransactions), kTypeTitle, kHeadline);
  SetTextWeightMedium(LastTransactionsLabel);
  Content = new TStackViewFrame(MainRectangle);
  Content->installEventFilter(this);
  EmptyState = new TEmptyStateFrame("clock", UIText(TUIText::NoTransactionsYet), MainRectangle);
  EmptyState->hide();
  Loading = new TLoadingStateFrame({}, MainRectangle);
  MarkKitPiece(Loading, TKitPiece::LoadingState);
  Loading->hide();
  ContentResize();
}

void TLastTransaction::ContentResize() {
  const int width = this->width();
  LastTransactionsLabel->setGeometry(kTransactionSide + 20, kLabelTop,
                                     std::max(0, width - 2 * kTransactionSide - 20), kLabelHeight);
  const int top = kLabelTop + kLabelHeight + kContentGap;
  if (Content->width() != width - 2 * kTransactionSide || Content->y() != top) {
    Content->setGeometry(kTransactionSide, top, std::max(0, width - 2 * kTransactionSide), Content->height());
  }
  int bottom = Content->geometry().bottom() + 1;
  // A failure line under rows answered before goes below them.
  const int stateTop = Content->height() > 0 ? bottom : top;
  for (QWidget* state : {static_cast<QWidget*>(EmptyState), static_cast<QWidget*>(Loading)}) {
    if (state->isHidden()) continue;
    const int side = std::max(0, width - 2 * kTransactionSide);
    state->setGeometry(
        kTransactionSide, stateTop, side,
        state->heightForWidth(side) > 0 ? state->heightForWidth(side) : state->sizeHint().height());
    bottom = std::max(bottom, state->geometry().bottom() + 1);
  }
  const int height = bottom + 20;
  MainRectangle->setGeometry(0, 0, width, height);
  if (this->height() != height) setFixedHeight(height);
}

bool TLastTransaction::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Content && event->type() == QEvent::Resize) ContentResize();
  return QWidget::eventFilter(watched, event);
}

void TLastTransaction::SetEmpty(bool empty) {
  Loading->hide();
  EmptyState->SetIcon("clock");
  EmptyState->SetLine(UIText(TUIText::NoTransactionsYet));
  EmptyState->setVisible(empty);
  ContentResize();
}

void TLastTransaction::ShowLoading() {
  EmptyState->hide();
  Loading->show();
  ContentResize();
}

void TLastTransaction::ShowFailed() {
  Loading->hide();
  EmptyState->SetIcon("alert");
  EmptyState->SetLine(UIText(TUIText::TransactionsFailed));
  EmptyState->show();
  ContentResize();
}

void TLastTransaction::resizeEvent(QResizeEvent*) { ContentResize(); }
