#include "Frame.Game.WinOrLose.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "Lib.Format.h"
#include "UI.AccountFields.h"
#include "UI.DesignTokens.h"
#include "UI.FigureLabel.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.Intf.h"
#include "UI.Rectangle.h"

namespace {

constexpr uint8_t kFrameDecimals = 10;

// An amount with the coin it is in, as every game's result names it.
QString FrameAmount(const char* sign, long double value, const std::string& symbol) {
  return QString::fromStdString(sign + FormatAmount(value, kFrameDecimals) +
                                (symbol.empty() ? "" : " " + symbol));
}

// A caption and its value on one line of `grid`: the caption wraps, the
// value shows whole (smaller when long), never elided. The values take the
// small size: a 17-digit result then fits beside its caption.
void ResultRow(QGridLayout* grid, int row, QLabel*& caption, QLabel*& value, uint32_t valueColor) {
  caption = MakeLabel(nullptr, {}, kTypeBody, kWhite);
  caption->setWordWrap(true);
  value = new TFigureLabel({}, kTypeSmall, kTypeFloor);
  SetLabelColor(value, valueColor);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(caption, row, 0);
  grid->addWidget(value, row, 1);
  grid->setColumnStretch(1, 1);
}

QWidget* ResultPage(QVBoxLayout*& rows) {
  auto* page = new TRectangle;
  page->FillColor = kHeadline;
  page->XRadius = page->YRadius = kCardRadius;
  rows = new QVBoxLayout(page);
  rows->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  rows->setSpacing(12);
  return page;
}

QLabel* Headline(QVBoxLayout* rows) {
  QLabel* label = MakeLabel(nullptr, {}, kTypeHeadline, kGameAccent);
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  SetTextWeightMedium(label);
  rows->addWidget(label);
  return label;
}

QWidget* Line() {
  auto* line = new TRectangle;
  line->FillColor = kGameAccent;
  line->setFixedHeight(1);
  return line;
}

}  // namespace

TWinOrLose::TWinOrLose(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kScreenMargin, kScreenMargin, kScreenMargin, kScreenMargin);
  column->addStretch();
  QVBoxLayout* win = nullptr;
  WinLayout = ResultPage(win);
  lblWinCongrats = Headline(win);
  auto* winGrid = new QGridLayout;
  ResultRow(winGrid, 0, lblWin, lblWinValue, kWhite);
  ResultRow(winGrid, 1, lblBet, lblBetValue, kWhite);
  ResultRow(winGrid, 2, lblFee, lblFeeValue, kWhite);
  winGrid->addWidget(Line(), 3, 0, 1, 2);
  ResultRow(winGrid, 4, lblTotal, lblTotalValue, kGameAccent);
  win->addLayout(winGrid);
  imgContinue = MakeTextButton(UIText(TUIText::ButtonContinue), kGameAccent, kWhite);
  imgContinue->OnClick = [this] { Remove(); };
  win->addWidget(imgContinue);
  column->addWidget(WinLayout);

  QVBoxLayout* lose = nullptr;
  LoseLayout = ResultPage(lose);
  lbllose = Headline(lose);
  auto* loseGrid = new QGridLayout;
  ResultRow(loseGrid, 0, Label4, Label5, kWhite);
  loseGrid->addWidget(Line(), 1, 0, 1, 2);
  ResultRow(loseGrid, 2, Label6, Label7, kGameAccent);
  lose->addLayout(loseGrid);
  Image1 = MakeTextButton(UIText(TUIText::TryAgain), kGameAccent, kWhite);
  Image1->OnClick = [this] { Remove(); };
  lose->addWidget(Image1);
  lblExit = MakeTextButton(UIText(TUIText::ExitFromApp), 0, kWhite);
  lblExit->OnClick = [this] {
    Remove();
    UI().ShowMenu();
  };
  lose->addWidget(lblExit);
  column->addWidget(LoseLayout);
  column->addStretch();
  hide();
}

void TWinOrLose::setWin(const std::string& symbol, long double bet, long double winAmount) {
  const long double win = winAmount > 0 ? winAmount : bet - bet * kFeeRate;
  // Paid by the player out of the balance beside the win the game sends.
  const long double fee = 2 * bet * kFeeRate;
  WinLayout->show();
  LoseLayout->hide();
  lblWinCongrats->setText(UIText(TUIText::YouWin));
  lblWin->setText(UIText(TUIText::YouWin));
  lblWinValue->setText(FrameAmount("", bet + win, symbol));
  lblBet->setText(UIText(TUIText::Bet));
  lblBetValue->setText(FrameAmount("-", bet, symbol));
  lblFee->setText(UIText(TUIText::Fee));
  lblFeeValue->setText(FrameAmount("-", fee, symbol));
  lblTotal->setText(UIText(TUIText::Total));
  lblTotalValue->setText(FrameAmount(win >= fee ? "+" : "", win - fee, symbol));
}

void TWinOrLose::setLose(const std::string& symbol, long double bet) {
  LoseLayout->show();
  WinLayout->hide();
  lbllose->setText(UIText(TUIText::YouLose));
  Label4->setText(UIText(TUIText::Bet));
  Label5->setText(FrameAmount("-", bet, symbol));
  Label6->setText(UIText(TUIText::Total));
  Label7->setText(FrameAmount("-", bet, symbol));
}

void TWinOrLose::ShowOver(QWidget* form) {
  if (parentWidget() != nullptr && parentWidget() != form) parentWidget()->removeEventFilter(this);
  setParent(form);
  form->installEventFilter(this);
  setGeometry(form->rect());
  show();
  raise();
  // Laid out now, at the figures' heights: the page is in its place from its
  // first picture on.
  layout()->activate();
}

void TWinOrLose::Remove() {
  if (parentWidget() != nullptr) parentWidget()->removeEventFilter(this);
  hide();
  setParent(nullptr);
}

void TWinOrLose::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ArgbColor(kWinOrLoseVeil));
}

bool TWinOrLose::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}
