/*
 * Builds the confirmation dialog and fits its figures to the width it is given. The constructor
 * creates one caption and one figure for each TFigure row; the owner writes the figure texts and
 * then calls FitFigures, which a resize also does. Hover and press colours come from an event
 * filter on the two buttons, while their clicks are left to the owner.
 */
#include "Frame.DEX.ConfirmOrder.h"

#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.MakeFigure.h"
#include "UI.TouchAnimation.h"

namespace {

// Between a caption's column and its figure's.
constexpr int kFigureSpacing = 12;

}  // namespace

TConfirmOrderFrame::TConfirmOrderFrame(QWidget* parent) : TBaseFrame(parent) {
  MainRectangle = new TRectangle(this);
  MainRectangle->FillColor = kWhite;
  MainRectangle->XRadius = MainRectangle->YRadius = kCardRadius;
  auto* column = new QVBoxLayout(MainRectangle);
  column->setContentsMargins(kScreenMargin, 24, kScreenMargin, 24);
  column->setSpacing(14);
  OrderConfirmationLabel = MakeLabel(nullptr, {}, kTypeButton, kDexHeadline);
  OrderConfirmationLabel->setAlignment(Qt::AlignCenter);
  column->addWidget(OrderConfirmationLabel);
  auto* figures = new QGridLayout;
  figures->setContentsMargins(0, 0, 0, 0);
  figures->setHorizontalSpacing(kFigureSpacing);
  figures->setVerticalSpacing(6);
  figures->setColumnStretch(1, 1);
  // Indexed by TFigure: the order here must follow that enum, or a figure would stand beside
  // another row's caption.
  const TUIText captions[kFigureCount] = {TUIText::Pair,   TUIText::Direction,   TUIText::Price,
                                          TUIText::Volume, TUIText::TradesTotal, TUIText::Fee,
                                          TUIText::ToPay};
  for (int i = 0; i < kFigureCount; ++i) {
    QLabel* caption = MakeLabel(nullptr, UIText(captions[i]), kTypeSmall, kDexSecondary);
    // A figure is never cut: a long one shrinks, then wraps whole at its blanks.
    QLabel* figure = MakeFigure(nullptr, {}, kTypeSmall, kDexHeadline, kTypeCaption);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(caption, i, 0, Qt::AlignLeft | Qt::AlignTop);
    figures->addWidget(figure, i, 1);
    FigureCaptions[static_cast<size_t>(i)] = caption;
    Figures[static_cast<size_t>(i)] = figure;
  }
  SetTextWeightMedium(Figures[Payment]);
  column->addLayout(figures);
  column->addStretch();
  ConfirmRectangle = MakeTextButton({}, kAccent, kWhite);
  // The button is created with its caption inside, so the label is looked up instead of being made
  // here.
  ConfirmTextLabel = ConfirmRectangle->findChild<QLabel*>();
  CancelRectangle = MakeTextButton({}, kLightButton, kAccent);
  CancelLabel = CancelRectangle->findChild<QLabel*>();
  column->addWidget(ConfirmRectangle);
  column->addWidget(CancelRectangle);
  ColorAnimation.Duration = kHoverDuration;
  // t runs from 0, the normal blue, to 1, the hover blue.
  ColorAnimation.Setter = [this](double t) {
    ConfirmRectangle->FillColor = InterpolateColor(kAccent, kAccentHover, t);
    ConfirmRectangle->update();
  };
  for (QWidget* button : {static_cast<QWidget*>(ConfirmRectangle), static_cast<QWidget*>(CancelRectangle)})
    button->installEventFilter(this);
}

// The pressed colour is not undone in this class; the drawer sets both captions back when it shows
// the next order.
void TConfirmOrderFrame::ConfirmRectangleMouseDown() { SetLabelColor(ConfirmTextLabel, kPressedWhiteText); }
void TConfirmOrderFrame::CancelRectangleMouseDown() { SetLabelColor(CancelLabel, kDexHeadline); }

// Only watches: the event goes on to the base class, so the buttons still receive their presses.
bool TConfirmOrderFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == ConfirmRectangle) ConfirmRectangleMouseDown();
    if (watched == CancelRectangle) CancelRectangleMouseDown();
  }
  if (watched == ConfirmRectangle && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    // Leaving plays the same animation backwards.
    ColorAnimation.Inverse = event->type() == QEvent::Leave;
    ColorAnimation.Start();
  }
  return TBaseFrame::eventFilter(watched, event);
}

// Wrapped figures make the height depend on the width, so the layout is asked for that width when
// it supports it. A need of 220 still gives 256, a need of 300 gives 300.
int TConfirmOrderFrame::HeightFor(int width) const {
  const QLayout* column = MainRectangle->layout();
  const int needed =
      column->hasHeightForWidth() ? column->totalHeightForWidth(width) : column->sizeHint().height();
  return std::max(kHeight, needed);
}

void TConfirmOrderFrame::FitFigures() {
  const QMargins margins = MainRectangle->layout()->contentsMargins();
  int captions = 0;
  for (const QLabel* caption : FigureCaptions) captions = std::max(captions, caption->sizeHint().width());
  // The width left for figures: a dialog 300 wide with side margins of 20 and a widest caption of
  // 88 leaves 300 - 40 - 88 - 12 = 160.
  const int column = width() - margins.left() - margins.right() - captions - kFigureSpacing;
  const auto fits = [this, column](int size) {
    return std::all_of(Figures.begin(), Figures.end(), [size, column](const QLabel* figure) {
      QFont font = figure->font();
      SetFontSize(font, size);
      return QFontMetrics(font).horizontalAdvance(figure->text()) <= column;
    });
  };
  // One size serves all rows, so the widest figure decides it. The search steps down and stops at
  // the caption size even if that is still too wide; the label then wraps the text.
  int size = kTypeSmall;
  while (size > kTypeCaption && !fits(size)) --size;
  // The cast relies on every entry of Figures having been made by MakeFigure in the constructor.
  for (QLabel* figure : Figures) static_cast<TFigureLabel*>(figure)->SetSizes(size, kTypeCaption);
}

void TConfirmOrderFrame::resizeEvent(QResizeEvent*) {
  MainRectangle->setGeometry(rect());
  FitFigures();
}
