#include "Frame.AccountItem.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "Lib.UIText.h"
#include "UI.Core.h"
#include "UI.DesignTokens.h"
#include "UI.Helpers.h"
#include "UI.KitLabel.h"
#include "UI.KitMarkers.h"
#include "UI.Resources.h"

namespace {

constexpr int kCheckLeft = 12;
constexpr int kCheckWidth = 33;
constexpr int kEmblemSize = 50;
constexpr int kPillWidth = 72;
constexpr int kPillHeight = 33;
constexpr int kRightPadding = 20;
constexpr int kGap = 12;

// A pill of the accent colour.
class TPill : public TFadeWidget {
 public:
  using TFadeWidget::TFadeWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ArgbColor(kAccent));
    painter.drawRoundedRect(QRectF(rect()), 16, 16);
  }
};

// Shows `name` in `label`, `width` wide: on one line at the row's size when
// it fits, else at the body size, an e-mail that is still too long broken
// before its "@" onto two lines, each line elided only when it alone is
// wider than the row.
void FitName(QLabel* label, const QString& name, int width) {
  QFont font = label->font();
  SetFontSize(font, kTypeButton);
  if (QFontMetrics(font).horizontalAdvance(name) > width) SetFontSize(font, kTypeBody);
  label->setFont(font);
  const QFontMetrics metrics(font);
  const qsizetype at = name.lastIndexOf(QLatin1Char('@'));
  if (metrics.horizontalAdvance(name) <= width || at <= 0) {
    label->setText(name);
    return;
  }
  label->setText(metrics.elidedText(name.left(at), Qt::ElideRight, width) + QLatin1Char('\n') +
                 metrics.elidedText(name.mid(at), Qt::ElideRight, width));
}

}  // namespace

std::string AccountEmblemStyle(const std::string& name) {
  const auto h = static_cast<int32_t>(AdminCodeHash(name));
  return "acc_logo_" + std::to_string(std::abs(h % 10));
}

TAccItemFrame::TAccItemFrame(QWidget* parent) : TClickRectangle(parent) {
  resize(kWidth, kHeight);
  FillColor = 0;
  XRadius = YRadius = kAccountCardRadius;
  MainRectangle = new TRectangle(this);
  MainRectangle->XRadius = MainRectangle->YRadius = XRadius;
  MainRectangle->setAttribute(Qt::WA_TransparentForMouseEvents);
  RectCheck = new TFadeWidget(MainRectangle);
  cbVisible = new QCheckBox(RectCheck);
  ApplyAppStyle(cbVisible, "CheckBoxStyle.Favorites.Select");
  cbVisible->resize(18, 18);
  cbVisible->setChecked(true);
  cbVisible->setAttribute(Qt::WA_TransparentForMouseEvents);
  EmblemImage = new TImagePanel(MainRectangle);
  EmblemImage->resize(kEmblemSize, kEmblemSize);
  lblMailShort = MakeLabel(EmblemImage, {}, kTypeHeadline, kWhite);
  lblMailShort->setAlignment(Qt::AlignCenter);
  AccNameLabel = MakeLabel(MainRectangle, {}, kTypeButton, kHeadline);
  // The account's own name and its first characters, in any language.
  MarkKitPiece(AccNameLabel, TKitPiece::Data);
  MarkKitPiece(lblMailShort, TKitPiece::Data);
  LogInRectangle = new TPill(MainRectangle);
  LogInRectangle->resize(kPillWidth, kPillHeight);
  LogInLabel = MakeLabel(LogInRectangle, {}, kTypeBody, kWhite);
  LogInLabel->setAlignment(Qt::AlignCenter);
  Line1 = new TRectangle(this);
  Line1->FillColor = kStroke;
  SetDisableDisappearRecursive(this);
  DoAnimationCheck(0);
}

void TAccItemFrame::SetAccount(const std::string& email) {
  FEmail = email;
  const QString name = QString::fromStdString(email);
  setAccessibleName(name);
  lblMailShort->setText(name.left(2));
  EmblemImage->StyleLookup = AccountEmblemStyle(email);
  EmblemImage->update();
  LogInLabel->setText(QString::fromStdString(GetUIText(TUIText::ButtonLogIn)));
  Realign();
}

void TAccItemFrame::DoAnimationCheck(float value) {
  FValue = value;
  RectCheck->SetOpacity(value);
  LogInRectangle->SetOpacity(1 - value);
  Realign();
}

void TAccItemFrame::Realign() {
  MainRectangle->setGeometry(rect());
  Line1->setGeometry(15, height() - 1, std::max(0, width() - 15 - 6), 1);
  // The right padding shrinks below zero, so that the pill leaves the row.
  const double padding = kRightPadding - FValue * (kPillWidth + kRightPadding);
  const int right = static_cast<int>(std::lround(width() - padding));
  const int checkWidth = static_cast<int>(std::lround(kCheckWidth * FValue));
  RectCheck->setGeometry(kCheckLeft, 0, checkWidth, height());
  cbVisible->move(std::max(0, (kCheckWidth - cbVisible->width()) / 2), (height() - cbVisible->height()) / 2);
  const int emblemLeft = kCheckLeft + checkWidth;
  EmblemImage->move(emblemLeft, (height() - kEmblemSize) / 2);
  lblMailShort->setGeometry(EmblemImage->rect());
  LogInRectangle->move(right - kPillWidth, (height() - kPillHeight) / 2);
  LogInLabel->setGeometry(LogInRectangle->rect());
  const int nameLeft = emblemLeft + kEmblemSize + kGap;
  // A row without its pill (the log-in card's) gives the name the pill's room.
  const int nameRight = LogInRectangle->isHidden() ? width() - kRightPadding : right - kPillWidth - kGap;
  AccNameLabel->setGeometry(nameLeft, 0, std::max(0, nameRight - nameLeft), height());
  FitName(AccNameLabel, QString::fromStdString(FEmail), AccNameLabel->contentsRect().width());
}

void TAccItemFrame::SetCorners(uint8_t corners) {
  Corners = MainRectangle->Corners = corners;
  update();
}

void TAccItemFrame::resizeEvent(QResizeEvent*) { Realign(); }

void TAccItemFrame::mousePressEvent(QMouseEvent* event) {
  TClickRectangle::mousePressEvent(event);
  // The list routed it here: it goes no further.
  event->accept();
  if (OnMouseDown) OnMouseDown(this, MainRectangle->mapFrom(this, event->position()));
}

void TAccItemFrame::mouseReleaseEvent(QMouseEvent*) {
  // The list has given the click already (or the press became a scroll).
  EndPress();
  if (OnMouseUp) OnMouseUp(this);
}
