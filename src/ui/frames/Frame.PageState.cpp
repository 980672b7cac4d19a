#include "Frame.PageState.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Frame.Arc.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitIcons.h"
#include "UI.KitMarkers.h"
#include "UI.Path.h"

namespace {

QLabel* MakeStateLine(QVBoxLayout* column, const QString& line) {
  QLabel* label = MakeLabel(nullptr, line, kTypeBody, kTextSecondary);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  column->addWidget(label);
  return label;
}

QVBoxLayout* MakeStateColumn(QWidget* frame) {
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(kSpaceScreen, kSpaceWide, kSpaceScreen, kSpaceWide);
  column->setSpacing(kSpaceMedium);
  return column;
}

}  // namespace

TEmptyStateFrame::TEmptyStateFrame(std::string_view icon, const QString& line, QWidget* parent)
    : QWidget(parent) {
  MarkKitPiece(this, TKitPiece::EmptyState);
  QVBoxLayout* column = MakeStateColumn(this);
  Icon = new TPath;
  Icon->Data = KitIcon(icon);
  Icon->FillColor = kTextInactive;
  Icon->setFixedSize(kIconSide, kIconSide);
  column->addWidget(Icon, 0, Qt::AlignHCenter);
  Line = MakeStateLine(column, line);
}

void TEmptyStateFrame::SetLine(const QString& line) { Line->setText(line); }

void TEmptyStateFrame::SetIcon(std::string_view icon) {
  Icon->Data = KitIcon(icon);
  Icon->update();
}

TLoadingStateFrame::TLoadingStateFrame(const QString& line, QWidget* parent) : QWidget(parent) {
  MarkKitPiece(this, TKitPiece::LoadingState);
  QVBoxLayout* column = MakeStateColumn(this);
  Ring = new TArcFrame;
  Ring->CircleFillColor = 0;
  Ring->StrokeColor = kAccent;
  Ring->StrokeThickness = 3;
  Ring->setFixedSize(kRingSide, kRingSide);
  column->addWidget(Ring, 0, Qt::AlignHCenter);
  Line = MakeStateLine(column, line.isEmpty() ? UIText(TUIText::Loading) : line);
}

void TLoadingStateFrame::showEvent(QShowEvent* event) {
  Ring->SetSpinning(true);
  QWidget::showEvent(event);
}

void TLoadingStateFrame::hideEvent(QHideEvent* event) {
  Ring->SetSpinning(false);
  QWidget::hideEvent(event);
}

TListStatesFrame::TListStatesFrame(QWidget* list, std::string_view icon, const QString& emptyLine,
                                   QWidget* parent)
    : QWidget(parent) {
  auto* stack = new QGridLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(list, 0, 0);
  Loading = new TLoadingStateFrame;
  stack->addWidget(Loading, 0, 0, Qt::AlignCenter);
  Empty = new TEmptyStateFrame(icon, emptyLine);
  Empty->hide();
  stack->addWidget(Empty, 0, 0, Qt::AlignCenter);
}

void TListStatesFrame::ShowAnswer(bool empty) {
  Loading->hide();
  Empty->setVisible(empty);
}
