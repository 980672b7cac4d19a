#include "Frame.ZToken.MyPairCheckItem.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "UI.AccountFields.h"
#include "UI.Application.h"
#include "UI.DesignTokens.h"
#include "UI.FrameHelpers.h"
#include "UI.Helpers.h"
#include "UI.TokenScreens.h"

namespace {

constexpr int kRowPadding = 16;
constexpr int kCheckBoxSide = 18;
constexpr int kRingSide = 26;
constexpr int kRowRadius = kCardRadius;

// The ring the tick box sits in.
class TCheckRing : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ArgbColor(kInactive), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

}  // namespace

TZMyPairCheckItemFrame::TZMyPairCheckItemFrame(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  auto* frame = new QHBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  MyTokenFrameRectangle = new TClickRectangle;
  MyTokenFrameRectangle->FillColor = kLightChip;
  MyTokenFrameRectangle->XRadius = MyTokenFrameRectangle->YRadius = kRowRadius;
  MyTokenFrameRectangle->Corners = 0;
  MyTokenFrameRectangle->OnClick = [this] { GuardedCall([this] { MyTokenFrameRectangleClick(); }); };
  frame->addWidget(MyTokenFrameRectangle);

  auto* row = new QHBoxLayout(MyTokenFrameRectangle);
  row->setContentsMargins(kRowPadding, 0, kRowPadding, 0);
  TokenSymbolLabel = MakeLabel(nullptr, {}, kTypeBody, kDexHeadline);
  TokenSymbolLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(TokenSymbolLabel, 1);
  RectCheck = new QWidget;
  RectCheck->setFixedSize(kRingSide, kRingSide);
  RectCheck->setAttribute(Qt::WA_TransparentForMouseEvents);
  CheckBoxCircle = new TCheckRing(RectCheck);
  CheckBoxCircle->setGeometry(RectCheck->rect());
  TokenCheckBox = new QCheckBox(RectCheck);
  ApplyAppStyle(TokenCheckBox, "CheckBoxStyle.Favorites.Select");
  TokenCheckBox->setGeometry((kRingSide - kCheckBoxSide) / 2, (kRingSide - kCheckBoxSide) / 2, kCheckBoxSide,
                             kCheckBoxSide);
  // The row takes every press and turns the box; the box itself takes no focus.
  TokenCheckBox->setFocusPolicy(Qt::NoFocus);
  QObject::connect(TokenCheckBox, &QCheckBox::toggled, this, [this](bool checked) { FChecked = checked; });
  row->addWidget(RectCheck);
  // A pair that cannot be chosen says why, where its box would be.
  StateLabel = MakeLabel(nullptr, {}, kTypeSmall, kSecondary);
  StateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  StateLabel->hide();
  row->addWidget(StateLabel);

  Line = new TRectangle(this);
  Line->FillColor = kInactive;
  Line->setAttribute(Qt::WA_TransparentForMouseEvents);
  Line->hide();
}

void TZMyPairCheckItemFrame::SetIcoAndCounter(const Queries::TIco& ico, const std::string& counter) {
  FIco = ico;
  FCounter = counter;
  TokenSymbolLabel->setText(QString::fromStdString(ico.Symbol + "/" + counter));
}

void TZMyPairCheckItemFrame::SetIcoStatus(bool inListing, int32_t status) {
  // A pair that cannot be chosen is never counted as chosen.
  if (inListing) SetChecked(false);
  TokenCheckBox->setVisible(!inListing);
  CheckBoxCircle->setVisible(!inListing);
  RectCheck->setVisible(!inListing);
  StateLabel->setVisible(inListing);
  if (!inListing) return;
  StateLabel->setText(ListingStateText(status));
  SetLabelColor(StateLabel, ListingStateColor(status));
}

void TZMyPairCheckItemFrame::SetChecked(bool value) {
  TokenCheckBox->setChecked(value);
  FChecked = value;
}

void TZMyPairCheckItemFrame::SetCorners(uint8_t corners) {
  MyTokenFrameRectangle->Corners = corners;
  MyTokenFrameRectangle->update();
}

void TZMyPairCheckItemFrame::MyTokenFrameRectangleClick() {
  if (TokenCheckBox->isVisibleTo(this)) SetChecked(!TokenCheckBox->isChecked());
}

void TZMyPairCheckItemFrame::resizeEvent(QResizeEvent*) {
  Line->setGeometry(kRowPadding, height() - 1, std::max(0, width() - 2 * kRowPadding), 1);
  Line->raise();
}

QWidget* MakePairCheckList() {
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  list->setFixedHeight(0);
  return list;
}

std::vector<TZMyPairCheckItemFrame*> PairCheckRows(const QWidget* list) {
  std::vector<TZMyPairCheckItemFrame*> rows;
  QLayout* layout = list->layout();
  for (int i = 0; layout != nullptr && i < layout->count(); ++i)
    if (auto* row = dynamic_cast<TZMyPairCheckItemFrame*>(layout->itemAt(i)->widget())) rows.push_back(row);
  return rows;
}

void BuildPairCheckRows(QWidget* list, const Queries::TIco& ico, const std::vector<std::string>& counters,
                        const std::vector<QString>& names) {
  for (TZMyPairCheckItemFrame* row : PairCheckRows(list)) {
    row->hide();
    row->setParent(nullptr);
    row->deleteLater();
  }
  std::vector<TZMyPairCheckItemFrame*> made;
  for (size_t i = 0; i < counters.size(); ++i) {
    auto* row = new TZMyPairCheckItemFrame(list);
    row->setObjectName(i < names.size() ? names[i] : QString());
    row->SetIcoAndCounter(ico, counters[i]);
    row->SetCorners(PairRowCorners(i, counters.size()));
    list->layout()->addWidget(row);
    made.push_back(row);
  }
  ShowRowSeparators(list, made);
}

TDexTokens CheckedPairs(const QWidget* list) {
  TDexTokens pairs;
  for (const TZMyPairCheckItemFrame* row : PairCheckRows(list)) {
    if (!row->FChecked) continue;
    TDexToken pair;
    pair.Token = row->FIco.Symbol;
    pair.Counter = row->FCounter;
    pairs.push_back(pair);
  }
  return pairs;
}
